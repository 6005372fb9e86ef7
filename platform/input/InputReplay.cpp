/*
 * Checks a recording completely, then hands its frames out one at a time. Loading walks the bytes
 * in file order, from header to checksum, and keeps them along with the offsets where the frames
 * start and end. Playback runs a cursor over that range and decodes into a single current frame.
 * Because the carry is passed from one frame to the next, decoding only goes forwards, and
 * reaching an earlier frame means starting again from the first.
 */
#include "platform/input/InputReplay.h"

#include <algorithm>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace quarry {
namespace {

constexpr std::size_t kChecksumBytes = 4;
constexpr std::size_t kHeaderBytes = 4 + 4;  // magic and version

}  // namespace

std::optional<InputReplay> InputReplay::Load(const std::filesystem::path& path, std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::string readError;
    if (!ReadWholeFile(path, bytes, &readError, kMaxFileBytes)) {
        if (error) *error = readError;
        return std::nullopt;
    }
    std::string parseError;
    std::optional<InputReplay> replay = FromBytes(std::move(bytes), &parseError);
    if (!replay && error) *error = Concat(path.string(), ": ", parseError);
    return replay;
}

std::optional<InputReplay> InputReplay::FromBytes(std::vector<std::uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<InputReplay> {
        if (error) *error = "input recording: " + message;
        return std::nullopt;
    };
    if (bytes.size() < kHeaderBytes + kChecksumBytes) {
        return fail(Concat("file is ", bytes.size(), " bytes, too short for a header (", kHeaderBytes + kChecksumBytes, ")"));
    }
    if (!std::equal(kRecordingMagic.begin(), kRecordingMagic.end(), bytes.begin())) {
        return fail("magic at byte 0: not an input recording (expected \"QRIN\")");
    }

    // The checksum is the last field; everything else is read from the bytes before it.
    std::span<const std::uint8_t> body(bytes.data(), bytes.size() - kChecksumBytes);
    RecordingReader in(body);
    std::uint32_t magic = 0, version = 0;
    in.u32(magic, "magic");
    std::size_t versionAt = in.offset();
    in.u32(version, "version");
    if (version != kRecordingVersion) {
        return fail(Concat("version at byte ", versionAt, ": version ", version, " is not supported (", kRecordingVersion, ")"));
    }

    InputReplay replay;
    std::size_t at = in.offset();
    std::uint32_t metadataCount = 0;
    // The count comes from the file, so it has to pass fits before it sizes the reserve below.
    if (in.varuint(metadataCount, "metadata count") && in.fits(metadataCount, 2, "metadata count", at)) {
        replay.metadata_.reserve(metadataCount);
        for (std::uint32_t i = 0; i < metadataCount && !in.failed(); ++i) {
            std::size_t keyAt = in.offset();
            std::string key, value;
            if (!in.string(key, "metadata key") || !in.string(value, "metadata value")) break;
            if (replay.Metadata(key)) {
                // A repeated key fails the load, since Metadata returns the first match and would
                // hide the second value.
                in.fail("metadata key", keyAt, Concat("\"", key, "\" appears twice"));
                break;
            }
            replay.metadata_.emplace_back(std::move(key), std::move(value));
        }
    }

    at = in.offset();
    std::uint32_t nameCount = 0;
    if (in.varuint(nameCount, "name count") && in.fits(nameCount, 1, "name count", at)) {
        replay.names_.reserve(nameCount);
        for (std::uint32_t i = 0; i < nameCount && !in.failed(); ++i) {
            std::string name;
            if (in.string(name, "name")) replay.names_.push_back(std::move(name));
        }
    }

    at = in.offset();
    std::uint32_t frameCount = 0;
    if (in.varuint(frameCount, "frame count")) in.fits(frameCount, kRecordingMinFrameBytes, "frame count", at);
    // One test covers the metadata, the names and the frame count, as the reader remembers a
    // failure from any of them.
    if (in.failed()) return fail(in.error());
    std::size_t framesStart = in.offset();

    // Decode every frame once now, so playback can never meet a bad one.
    RecordingCarry carry;
    // Reused for every frame, so after the loop it holds the last one, whose frame time is kept
    // below for reads past the end.
    RecordedFrame scratch;
    for (std::uint32_t i = 0; i < frameCount; ++i) {
        in.setFrame(static_cast<long>(i));
        if (!DecodeRecordedFrame(in, replay.names_, carry, scratch.input, scratch.unscaledDeltaTime)) {
            return fail(in.error());
        }
    }
    in.setFrame(-1);
    if (in.remaining() != 0) {
        return fail(Concat("checksum at byte ", in.offset(), ": ", in.remaining(), " unexpected bytes before it"));
    }
    std::size_t checksumAt = body.size();
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < kChecksumBytes; ++i) {
        // Lowest byte first: 01 02 00 00 gives 1 + 2 * 256 = 513.
        stored |= static_cast<std::uint32_t>(bytes[checksumAt + i]) << (8 * i);
    }
    if (stored != Crc32(body)) return fail(Concat("checksum at byte ", checksumAt, ": does not match the contents"));

    replay.frameCount_ = frameCount;
    replay.framesStart_ = framesStart;
    replay.framesEnd_ = body.size();
    replay.lastDeltaTime_ = frameCount > 0 ? ClampFrameSeconds(scratch.unscaledDeltaTime) : 0.0f;
    // Moved only after body has been used for the last time, because body points into this buffer.
    replay.bytes_ = std::move(bytes);
    replay.pastEnd_.unscaledDeltaTime = replay.lastDeltaTime_;
    replay.rewind();
    return replay;
}

std::optional<std::string> InputReplay::Metadata(std::string_view key) const {
    for (const auto& [k, v] : metadata_) {
        if (k == key) return v;
    }
    return std::nullopt;
}

// carry_ must go back to its initial state together with the cursor, or the first frame would be
// decoded against leftovers of a later one.
void InputReplay::rewind() {
    cursor_ = framesStart_;
    decoded_ = 0;
    carry_ = RecordingCarry{};
    current_ = RecordedFrame{};
}

bool InputReplay::decodeNext() {
    std::span<const std::uint8_t> frames(bytes_.data() + cursor_, framesEnd_ - cursor_);
    RecordingReader in(frames);
    if (!DecodeRecordedFrame(in, names_, carry_, current_.input, current_.unscaledDeltaTime)) {
        // Unreachable for a loaded replay (every frame was decoded once already); end it
        // rather than hand out a half-read frame.
        Debug::LogError("input replay: " + in.error());
        frameCount_ = decoded_;
        return false;
    }
    current_.unscaledDeltaTime = ClampFrameSeconds(current_.unscaledDeltaTime);
    // The reader began at cursor_, so its offset is the length of the frame just read.
    cursor_ += in.offset();
    ++decoded_;
    return true;
}

// Returns a reference to current_ or pastEnd_, so a later call can overwrite the frame it refers
// to.
const RecordedFrame& InputReplay::Frame(std::size_t index) {
    nextIndex_ = index < frameCount_ ? index + 1 : frameCount_;
    if (index >= frameCount_) return pastEnd_;
    // With decoded_ at 5, index 4 is still in current_ and needs no decoding, index 5 decodes one
    // frame, and index 3 rewinds and decodes four.
    if (index + 1 < decoded_) rewind();
    while (decoded_ <= index) {
        if (!decodeNext()) return pastEnd_;
    }
    return current_;
}

}  // namespace quarry
