#pragma once
// Reads the field encoding from a byte buffer that may be hostile. Every read checks the
// bytes that remain first; a read that cannot be satisfied puts the reader into a failed
// state that names the field and the byte offset, and from then on every read returns a
// default value without moving. Callers read a whole record and test ok() once.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/terrain/Array2D.h"
#include "terrain/TransformRecord.h"

namespace quarry {

/// Why a read failed: the field (with the records around it), where, and what was wrong.
struct ReadError {
    std::string field;
    std::size_t offset = 0;
    std::string what;

    /// One line: "<field> at byte <offset>: <what>".
    std::string text() const;
};

class FieldReader {
public:
    /// Reads `bytes` from `cursor` on. The buffer must outlive the reader.
    explicit FieldReader(std::span<const std::uint8_t> bytes, std::size_t cursor = 0);

    bool ok() const { return !failed_; }
    const ReadError& error() const { return error_; }
    std::size_t cursor() const { return cursor_; }
    std::size_t size() const { return bytes_.size(); }
    std::size_t remaining() const { return cursor_ < bytes_.size() ? bytes_.size() - cursor_ : 0; }

    /// Fails the read at the cursor (the first failure is kept).
    void Fail(std::string_view field, std::string what);
    /// Fails the read at an earlier offset, for a value found wrong after it was read.
    void FailAt(std::size_t offset, std::string_view field, std::string what);

    /// With this on, every float read (alone, in a vector, colour or grid) must be finite;
    /// NaN or infinity fails the read at that value. Off by default: the general readers
    /// carry any float; a terrain file turns it on.
    void SetFiniteFloatsOnly(bool on) { finiteOnly_ = on; }
    bool finiteFloatsOnly() const { return finiteOnly_; }

    /// Counts `bytes` of memory that decoding what follows will need against `budget`, over
    /// everything charged to this reader so far; fails the read at `offset` when the total
    /// would pass the budget. For checking sizes a record declares before decoding it.
    bool Charge(std::size_t offset, std::string_view field, std::uint64_t bytes, std::uint64_t budget);
    std::uint64_t charged() const { return charged_; }

    // ----- single fields -----
    std::int32_t ReadInt(std::string_view field);
    float ReadFloat(std::string_view field);
    /// True only for a byte of exactly 1.
    bool ReadBool(std::string_view field);
    /// A presence flag: 1 or 0, anything else fails the read (a misread flag would shift
    /// every field after it).
    bool ReadFlag(std::string_view field);
    /// Count n, then n bytes; a byte above 127 reads as '?'.
    std::string ReadString(std::string_view field);
    Vector2 ReadVector2(std::string_view field);
    Vector3 ReadVector3(std::string_view field);
    Vector4 ReadVector4(std::string_view field);
    Quaternion ReadQuaternion(std::string_view field);
    Color ReadColor(std::string_view field);
    TransformRecord ReadTransform(std::string_view field);

    // ----- arrays: a count, checked against the bytes that remain before anything is made -----
    std::vector<std::int32_t> ReadIntArray(std::string_view field);
    std::vector<float> ReadFloatArray(std::string_view field);
    std::vector<bool> ReadBoolArray(std::string_view field);
    std::vector<Vector2> ReadVector2Array(std::string_view field);
    std::vector<Vector3> ReadVector3Array(std::string_view field);
    std::vector<Vector4> ReadVector4Array(std::string_view field);
    std::vector<TransformRecord> ReadTransformArray(std::string_view field);
    /// A curve stored as points: (time, value) per key.
    std::vector<Vector2> ReadCurvePoints(std::string_view field);
    /// A curve stored exactly: time, value, in-tangent, out-tangent per key.
    std::vector<Keyframe> ReadCurveKeys(std::string_view field);

    // ----- grids: two lengths, then the elements with the second index fastest -----
    Array2D<float> ReadFloatGrid(std::string_view field);
    /// Same, into `out`, reusing its storage (large height maps).
    void ReadFloatGridInto(std::string_view field, Array2D<float>& out);
    /// One byte per element, read as 0 to 255.
    Array2D<int> ReadByteGrid(std::string_view field);

    // ----- building blocks for records -----
    /// An integer count of entries that take at least `minBytesEach` bytes each: fails
    /// for a negative count or one that the remaining bytes cannot hold.
    std::int32_t ReadCount(std::string_view field, std::size_t minBytesEach);
    /// The next `n` bytes as a view into the buffer (empty on failure).
    std::span<const std::uint8_t> ReadBytes(std::string_view field, std::size_t n);

    /// Names the record being read while it lives: errors read "terrain 0 / data / heights".
    class Scope {
    public:
        Scope(FieldReader& reader, std::string name);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldReader& reader_;
    };

private:
    /// True when `n` more bytes are there; fails the read otherwise.
    bool Need(std::string_view field, std::size_t n);
    template <typename T, typename ReadOne>
    std::vector<T> ReadArray(std::string_view field, std::size_t bytesEach, ReadOne readOne);
    bool ReadGridShape(std::string_view field, std::size_t bytesEach, int& length0, int& length1);
    const std::uint8_t* take(std::size_t n) {
        const std::uint8_t* p = bytes_.data() + cursor_;
        cursor_ += n;
        return p;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t cursor_;
    bool failed_ = false;
    bool finiteOnly_ = false;
    std::uint64_t charged_ = 0;
    /// Fails the read at `offset` when finite floats are required and one of `values` is not.
    bool CheckFinite(std::size_t offset, std::string_view field, const float* values, std::size_t count);
    ReadError error_;
    std::vector<std::string> scopes_;
};

}  // namespace quarry
