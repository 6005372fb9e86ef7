/*
 * Encodes input frames as differences from the frame before and rebuilds them. Both directions
 * keep a RecordingCarry with the last keys, pointer position and gamepad axes: the encoder
 * compares against it to choose flag bits, the decoder reads changed blocks into it and copies it
 * into the frame. Frames must therefore be decoded in the order they were encoded, starting from
 * an equal carry. Injected inputs are stored as indices into a name table that grows while frames
 * are encoded, so that table is complete only after the last frame.
 */
#include "platform/input/RecordingFormat.h"

#include "platform/core/Log.h"

namespace quarry {
namespace {

// These values are stored in the file, and the encoder and decoder both handle the blocks from the
// lowest bit up. Changing a value or the order on one side makes the other misread everything
// after the flags.
enum Flag : std::uint8_t {
    kKeys = 0x01,
    kPointerPosition = 0x02,
    kPointerDelta = 0x04,
    kWheel = 0x08,
    kGamepad = 0x10,
    kTouches = 0x20,
    kInjectedButtons = 0x40,
    kInjectedAxes = 0x80,
};

// Id, four floats and the phase byte: 4 + 16 + 1 = 21 bytes in the file, whatever size Touch has
// in memory.
constexpr std::size_t kTouchBytes = 4 + 4 * 4 + 1;
// A one-byte name index and the held byte. An index of 128 or more takes a longer varuint, so this
// is only a lower bound for fits().
constexpr std::size_t kInjectedButtonMinBytes = 2;
constexpr std::size_t kInjectedAxisMinBytes = 5;

std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Works out the CRC of one byte value bit by bit, low bit first, so that Crc32() can
        // handle a whole byte with one lookup.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// Exact comparison: -0.0 counts as zero and its block is left out, while the slightest movement is
// kept.
bool isZero(Vector2 v) { return v.x == 0.0f && v.y == 0.0f; }

void writeVector(RecordingWriter& out, Vector2 v) {
    out.f32(v.x);
    out.f32(v.y);
}

bool readVector(RecordingReader& in, Vector2& v, std::string_view fieldX, std::string_view fieldY) {
    return in.f32(v.x, fieldX) && in.f32(v.y, fieldY);
}

bool readKeys(RecordingReader& in, std::bitset<kKeyCodeCount>& keys) {
    std::size_t at = in.offset();
    std::uint32_t count = 0;
    if (!in.varuint(count, "held key count")) return false;
    // Code 0 (None) can't be held, so a count equal to kKeyCodeCount is already one too many.
    if (count >= kKeyCodeCount) return in.fail("held key count", at, Concat(count, " keys, there are only ", kKeyCodeCount - 1));
    if (!in.fits(count, 1, "held key count", at)) return false;
    // The block lists the whole held set, not the changes, so keys released since the last frame
    // drop out here.
    keys.reset();
    unsigned previous = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t keyAt = in.offset();
        std::uint8_t code = 0;
        if (!in.u8(code, "held key")) return false;
        if (code == 0 || code >= kKeyCodeCount) return in.fail("held key", keyAt, Concat("no key has code ", unsigned{code}));
        // Strictly ascending codes rule out duplicates and give each key set a single encoding.
        // After a 5, another 5 or a 3 is refused; previous starts at 0, which any valid first code
        // exceeds.
        if (code <= previous) return in.fail("held key", keyAt, "key codes out of order or repeated");
        keys.set(code);
        previous = code;
    }
    return true;
}

bool readGamepad(RecordingReader& in, std::array<float, kGamepadAxisCount>& axes) {
    for (std::size_t i = 0; i < axes.size(); ++i) {
        std::size_t at = in.offset();
        if (!in.f32(axes[i], "gamepad axis")) return false;
        // Relies on the enum placing the triggers after the stick axes: indices from LeftTrigger
        // on must lie in 0..1, the ones before it in -1..1.
        bool trigger = i >= static_cast<std::size_t>(GamepadAxis::LeftTrigger);
        if (axes[i] > 1.0f || axes[i] < (trigger ? 0.0f : -1.0f)) {
            return in.fail("gamepad axis", at, Concat("value ", axes[i], " out of range"));
        }
    }
    return true;
}

bool readTouches(RecordingReader& in, std::vector<Touch>& touches) {
    std::size_t at = in.offset();
    std::uint32_t count = 0;
    // The size check has to come before resize(), or a damaged count could demand a huge
    // allocation. A count of 1000 passes only with 21000 bytes left.
    if (!in.varuint(count, "touch count") || !in.fits(count, kTouchBytes, "touch count", at)) return false;
    touches.resize(count);
    for (Touch& t : touches) {
        if (!in.i32(t.fingerId, "touch id") || !readVector(in, t.position, "touch x", "touch y") ||
            !readVector(in, t.deltaPosition, "touch delta x", "touch delta y")) {
            return false;
        }
        std::size_t phaseAt = in.offset();
        std::uint8_t phase = 0;
        if (!in.u8(phase, "touch phase")) return false;
        if (phase >= kTouchPhaseCount) return in.fail("touch phase", phaseAt, Concat("no phase ", unsigned{phase}));
        t.phase = static_cast<TouchPhase>(phase);
    }
    return true;
}

bool readName(RecordingReader& in, const std::vector<std::string>& names, std::string_view field, std::string& out) {
    std::size_t at = in.offset();
    std::uint32_t index = 0;
    if (!in.varuint(index, field)) return false;
    if (index >= names.size()) return in.fail(field, at, Concat("name ", index, " of a table of ", names.size()));
    out = names[index];
    return true;
}

// Shared by the two injected blocks. readValue reads what follows the name index and reports its
// own failures through the reader. The map must come in empty, because a name already in it counts
// as a repeat.
template <typename Value, typename ReadValue>
bool readInjected(RecordingReader& in, const std::vector<std::string>& names, std::string_view what,
                  std::size_t minBytes, std::map<std::string, Value, std::less<>>& out, ReadValue readValue) {
    std::string countField = Concat(what, " count");
    std::size_t at = in.offset();
    std::uint32_t count = 0;
    if (!in.varuint(count, countField) || !in.fits(count, minBytes, countField, at)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t entryAt = in.offset();
        std::string name;
        Value value{};
        if (!readName(in, names, what, name) || !readValue(value)) return false;
        // emplace() keeps the earlier entry and returns false when the name exists. Names are
        // compared, not indices, so two indices with equal text also clash.
        if (!out.emplace(std::move(name), value).second) return in.fail(what, entryAt, "name repeated in one frame");
    }
    return true;
}

}  // namespace

// Starting from all ones makes leading zero bytes affect the result. With the final inversion,
// empty input gives 0.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t RecordingNames::Intern(const std::string& name) {
    auto it = index.find(name);
    if (it != index.end()) return it->second;
    // The id is the table size before the push, so the first new name gets 0 and the next 1, and
    // the decoder can use it directly as an index.
    auto id = static_cast<std::uint32_t>(names.size());
    names.push_back(name);
    index.emplace(name, id);
    return id;
}

void EncodeRecordedFrame(RecordingWriter& out, const FrameInput& input, float unscaledDeltaTime, RecordingCarry& carry,
                         RecordingNames& names) {
    std::uint8_t flags = 0;
    if (input.keys != carry.keys) flags |= kKeys;
    if (!(input.mousePosition == carry.mousePosition)) flags |= kPointerPosition;
    if (!isZero(input.mouseDelta)) flags |= kPointerDelta;
    if (!isZero(input.scrollDelta)) flags |= kWheel;
    if (input.gamepadAxes != carry.gamepadAxes) flags |= kGamepad;
    if (!input.touches.empty()) flags |= kTouches;
    if (!input.injectedButtons.empty()) flags |= kInjectedButtons;
    if (!input.injectedAxes.empty()) flags |= kInjectedAxes;

    out.f32(unscaledDeltaTime);
    out.u8(flags);
    if (flags & kKeys) {
        // Bit 0 must be clear in the input, since count() would include it while the loop below
        // starts at 1. The loop's ascending order is the one readKeys() insists on.
        out.varuint(static_cast<std::uint32_t>(input.keys.count()));
        for (std::size_t k = 1; k < kKeyCodeCount; ++k) {
            if (input.keys.test(k)) out.u8(static_cast<std::uint8_t>(k));
        }
    }
    if (flags & kPointerPosition) writeVector(out, input.mousePosition);
    if (flags & kPointerDelta) writeVector(out, input.mouseDelta);
    if (flags & kWheel) writeVector(out, input.scrollDelta);
    if (flags & kGamepad) {
        for (float v : input.gamepadAxes) out.f32(v);
    }
    if (flags & kTouches) {
        out.varuint(static_cast<std::uint32_t>(input.touches.size()));
        for (const Touch& t : input.touches) {
            out.i32(t.fingerId);
            writeVector(out, t.position);
            writeVector(out, t.deltaPosition);
            out.u8(static_cast<std::uint8_t>(t.phase));
        }
    }
    if (flags & kInjectedButtons) {
        out.varuint(static_cast<std::uint32_t>(input.injectedButtons.size()));
        for (const auto& [name, held] : input.injectedButtons) {
            out.varuint(names.Intern(name));
            out.u8(held ? 1 : 0);
        }
    }
    if (flags & kInjectedAxes) {
        out.varuint(static_cast<std::uint32_t>(input.injectedAxes.size()));
        for (const auto& [name, value] : input.injectedAxes) {
            out.varuint(names.Intern(name));
            out.f32(value);
        }
    }
    // Moves the baseline on for the next call, so a recording needs the same carry passed for each
    // of its frames.
    carry.keys = input.keys;
    carry.mousePosition = input.mousePosition;
    carry.gamepadAxes = input.gamepadAxes;
}

bool DecodeRecordedFrame(RecordingReader& in, const std::vector<std::string>& names, RecordingCarry& carry,
                         FrameInput& input, float& unscaledDeltaTime) {
    std::size_t at = in.offset();
    if (!in.f32(unscaledDeltaTime, "frame time")) return false;
    if (unscaledDeltaTime < 0.0f) return in.fail("frame time", at, "negative");
    std::uint8_t flags = 0;
    if (!in.u8(flags, "flags")) return false;

    // Clears what belongs to a single frame, such as deltas and touches, because an absent block
    // means there were none.
    input = FrameInput{};
    // Lasting values are read into the carry, the rest straight into the frame. A failure part way
    // can leave the carry half updated, so decoding can't resume from it.
    if ((flags & kKeys) && !readKeys(in, carry.keys)) return false;
    if ((flags & kPointerPosition) && !readVector(in, carry.mousePosition, "pointer x", "pointer y")) return false;
    if ((flags & kPointerDelta) && !readVector(in, input.mouseDelta, "pointer delta x", "pointer delta y")) return false;
    if ((flags & kWheel) && !readVector(in, input.scrollDelta, "wheel delta x", "wheel delta y")) return false;
    if ((flags & kGamepad) && !readGamepad(in, carry.gamepadAxes)) return false;
    if ((flags & kTouches) && !readTouches(in, input.touches)) return false;
    if (flags & kInjectedButtons) {
        bool ok = readInjected(in, names, "injected button", kInjectedButtonMinBytes, input.injectedButtons,
                               [&](bool& held) {
                                   std::size_t heldAt = in.offset();
                                   std::uint8_t b = 0;
                                   if (!in.u8(b, "injected button state")) return false;
                                   if (b > 1) return in.fail("injected button state", heldAt, "not 0 or 1");
                                   held = b == 1;
                                   return true;
                               });
        if (!ok) return false;
    }
    if (flags & kInjectedAxes) {
        bool ok = readInjected(in, names, "injected axis", kInjectedAxisMinBytes, input.injectedAxes,
                               [&](float& v) { return in.f32(v, "injected axis value"); });
        if (!ok) return false;
    }
    // Copied even when no block was present: a key held for 100 frames without other key changes
    // is in the file once, and this puts it into each of those frames.
    input.keys = carry.keys;
    input.mousePosition = carry.mousePosition;
    input.gamepadAxes = carry.gamepadAxes;
    return true;
}

}  // namespace quarry
