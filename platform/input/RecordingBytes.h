#pragma once
// Little-endian byte writing and bounds-checked reading for input recordings. Every value
// is written field by field; the reader never reads past its data and stops at the first
// problem with a message that names the field and its byte offset.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarry {

class RecordingWriter {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v);
    /// Unsigned LEB128: 7 bits per byte, high bit set on all but the last (1 to 5 bytes).
    void varuint(std::uint32_t v);
    /// Byte length as varuint, then the bytes.
    void string(std::string_view s);
    void bytes(std::span<const std::uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }

    const std::vector<std::uint8_t>& data() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

class RecordingReader {
public:
    explicit RecordingReader(std::span<const std::uint8_t> data) : data_(data) {}

    // Each returns false once anything has failed; `field` names the value in the message.
    bool u8(std::uint8_t& out, std::string_view field);
    bool u32(std::uint32_t& out, std::string_view field);
    bool i32(std::int32_t& out, std::string_view field);
    /// Also refuses NaN and infinities: no input value is ever one.
    bool f32(float& out, std::string_view field);
    bool varuint(std::uint32_t& out, std::string_view field);
    /// Checks the length against the remaining bytes before allocating.
    bool string(std::string& out, std::string_view field);
    /// Checks that `count` items of at least `minBytesEach` can still follow; call it before
    /// reserving room for them.
    bool fits(std::uint32_t count, std::size_t minBytesEach, std::string_view field, std::size_t fieldOffset);
    /// Records a failure at `offset` (for checks made by the caller).
    bool fail(std::string_view field, std::size_t offset, std::string_view problem);

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    /// Frame number put before field names in messages; -1 outside the frames.
    void setFrame(long frame) { frame_ = frame; }

private:
    bool need(std::size_t n, std::string_view field);

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    long frame_ = -1;
    std::string error_;
};

}  // namespace quarry
