/*
 * Writes and reads the primitive values of a recording: integers low byte first, floats as their
 * bit pattern, counts in groups of seven bits, strings behind a length. On the reading side,
 * need() tests the failure state and the bytes left before a fixed-size value is taken and the
 * position moves. The first failure leaves a message in error_, and from then on reads return
 * false, so callers can chain them with && and look at the error once.
 */
#include "platform/input/RecordingBytes.h"

#include <bit>
#include <cmath>

#include "platform/core/Log.h"

namespace quarry {

void RecordingWriter::u32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
}

void RecordingWriter::f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }

// 300 (0x12C) goes out as 0xAC 0x02: the low seven bits 0x2C with the high bit set, then 300 >> 7
// = 2.
void RecordingWriter::varuint(std::uint32_t v) {
    while (v >= 0x80) {
        bytes_.push_back(static_cast<std::uint8_t>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(v));
}

void RecordingWriter::string(std::string_view s) {
    varuint(static_cast<std::uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

bool RecordingReader::fail(std::string_view field, std::size_t offset, std::string_view problem) {
    // Later failures leave the first message standing, since it names the place where reading went
    // wrong.
    if (failed()) return false;
    std::string where = frame_ >= 0 ? Concat("frame ", frame_, " ") : std::string();
    error_ = Concat(where, field, " at byte ", offset, ": ", problem);
    return false;
}

bool RecordingReader::need(std::size_t n, std::string_view field) {
    if (failed()) return false;
    if (remaining() >= n) return true;
    return fail(field, pos_, Concat("needs ", n, " bytes, ", remaining(), " remain"));
}

bool RecordingReader::u8(std::uint8_t& out, std::string_view field) {
    if (!need(1, field)) return false;
    out = data_[pos_++];
    return true;
}

bool RecordingReader::u32(std::uint32_t& out, std::string_view field) {
    if (!need(4, field)) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) out |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return true;
}

bool RecordingReader::i32(std::int32_t& out, std::string_view field) {
    std::uint32_t u = 0;
    if (!u32(u, field)) return false;
    out = static_cast<std::int32_t>(u);
    return true;
}

bool RecordingReader::f32(float& out, std::string_view field) {
    // Taken before the read moves pos_, so the message points to the number's first byte.
    std::size_t at = pos_;
    std::uint32_t u = 0;
    if (!u32(u, field)) return false;
    out = std::bit_cast<float>(u);
    if (!std::isfinite(out)) return fail(field, at, "not a finite number");
    return true;
}

bool RecordingReader::varuint(std::uint32_t& out, std::string_view field) {
    std::size_t at = pos_;
    out = 0;
    for (int i = 0; i < 5; ++i) {
        std::uint8_t b = 0;
        if (!u8(b, field)) return false;
        // Four bytes carry 28 bits, so the fifth may add only 4 more. 0x0F is the most that fits,
        // and the test also refuses a continuation bit there.
        if (i == 4 && b > 0x0F) return fail(field, at, "number larger than 32 bits");
        out |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) return true;
    }
    return fail(field, at, "number longer than 5 bytes");
}

bool RecordingReader::string(std::string& out, std::string_view field) {
    std::size_t at = pos_;
    std::uint32_t length = 0;
    if (!varuint(length, field)) return false;
    if (length > remaining()) {
        return fail(field, at, Concat("length ", length, " exceeds the ", remaining(), " bytes that remain"));
    }
    out.assign(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    return true;
}

bool RecordingReader::fits(std::uint32_t count, std::size_t minBytesEach, std::string_view field,
                           std::size_t fieldOffset) {
    if (failed()) return false;
    // Dividing avoids an overflow that count * minBytesEach could have. With 20 bytes left and 21
    // per entry, 20 / 21 is 0, so even one entry is refused.
    if (minBytesEach == 0 || count <= remaining() / minBytesEach) return true;
    return fail(field, fieldOffset,
                Concat(count, " entries need at least ", static_cast<std::uint64_t>(count) * minBytesEach,
                       " bytes, ", remaining(), " remain"));
}

}  // namespace quarry
