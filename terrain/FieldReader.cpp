/*
 * Decodes little-endian fields by checking the size first, then moving the cursor with the
 * unchecked take, then testing the value. Need guards fixed-size fields, while ReadCount and
 * ReadGridShape do so for fields that declare their own length, before storage is made for them.
 * All failures end in FailAt, which keeps the first one, and later reads do nothing once it is
 * set. Scope objects on the caller's stack supply the path that FailAt puts before the field name.
 */
#include "terrain/FieldReader.h"

#include <cmath>
#include <limits>

#include "terrain/LittleEndian.h"

namespace quarry {

std::string ReadError::text() const { return field + " at byte " + std::to_string(offset) + ": " + what; }

// A cursor equal to the size is accepted and leaves nothing to read. One past the end fails at
// once, and remaining() then gives 0 where a plain subtraction would wrap.
FieldReader::FieldReader(std::span<const std::uint8_t> bytes, std::size_t cursor) : bytes_(bytes), cursor_(cursor) {
    if (cursor_ > bytes_.size()) Fail("cursor", "starts past the end of " + std::to_string(bytes_.size()) + " bytes");
}

void FieldReader::Fail(std::string_view field, std::string what) { FailAt(cursor_, field, std::move(what)); }

// Later failures are ignored because they tend to follow from the first. The scope names are
// copied into the error here, so it stays complete after the scopes have ended.
void FieldReader::FailAt(std::size_t offset, std::string_view field, std::string what) {
    if (failed_) return;
    failed_ = true;
    std::string path;
    for (const std::string& s : scopes_) path += s + " / ";
    error_ = ReadError{path + std::string(field), offset, std::move(what)};
}

// Must succeed before each take, directly or through a count check, as take itself tests nothing.
// On failure the cursor stays at the field's start, which is the offset reported.
bool FieldReader::Need(std::string_view field, std::size_t n) {
    if (failed_) return false;
    if (n <= remaining()) return true;
    Fail(field, "needs " + std::to_string(n) + " bytes, " + std::to_string(remaining()) + " remain");
    return false;
}

// With the finite rule off this only passes on the reader's state. `offset` is where the first
// value began, and floats are 4 bytes apart: a bad third component of a vector at byte 100 is
// reported at 108.
bool FieldReader::CheckFinite(std::size_t offset, std::string_view field, const float* values, std::size_t count) {
    if (!finiteOnly_ || failed_) return !failed_;
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            FailAt(offset + 4 * i, field, "must be finite");
            return false;
        }
    }
    return true;
}

bool FieldReader::Charge(std::size_t offset, std::string_view field, std::uint64_t bytes, std::uint64_t budget) {
    if (failed_) return false;
    // Written as a subtraction because charged_ + bytes could overflow with a huge declared size;
    // the first test keeps budget - bytes from wrapping. A refused charge is not added.
    if (bytes <= budget && charged_ <= budget - bytes) {
        charged_ += bytes;
        return true;
    }
    // Rounds up to whole MiB, so one byte over 64 MiB shows as 65.
    auto mib = [](std::uint64_t b) { return std::to_string((b + (1u << 20) - 1) >> 20); };
    FailAt(offset, field,
           "decoding needs " + mib(charged_ + std::min(bytes, budget + 1)) + (bytes > budget ? "+" : "") +
               " MiB, over the " + mib(budget) + " MiB budget for one file");
    return false;
}

std::int32_t FieldReader::ReadInt(std::string_view field) {
    if (!Need(field, 4)) return 0;
    return static_cast<std::int32_t>(little_endian::LoadU32(take(4)));
}

float FieldReader::ReadFloat(std::string_view field) {
    if (!Need(field, 4)) return 0.0f;
    // Kept before take moves the cursor, so an error points at the value and not behind it.
    std::size_t at = cursor_;
    float v = little_endian::LoadFloat(take(4));
    return CheckFinite(at, field, &v, 1) ? v : 0.0f;
}

// A byte of 2 reads as false without failing, unlike in ReadFlag.
bool FieldReader::ReadBool(std::string_view field) {
    if (!Need(field, 1)) return false;
    return *take(1) == 1;
}

bool FieldReader::ReadFlag(std::string_view field) {
    if (!Need(field, 1)) return false;
    std::uint8_t b = *take(1);
    // The byte has already been taken, so its offset is one back.
    if (b > 1) FailAt(cursor_ - 1, field, "flag byte " + std::to_string(b) + " is neither 0 nor 1");
    return b == 1;
}

// ReadCount has shown that n bytes remain, so take needs no further check. The text starts as all
// '?' and only ASCII bytes are copied over, which keeps its length at n.
std::string FieldReader::ReadString(std::string_view field) {
    std::int32_t n = ReadCount(field, 1);
    if (failed_) return {};
    const std::uint8_t* p = take(static_cast<std::size_t>(n));
    std::string text(static_cast<std::size_t>(n), '?');
    for (std::int32_t i = 0; i < n; ++i)
        if (p[i] < 128) text[static_cast<std::size_t>(i)] = static_cast<char>(p[i]);
    return text;
}

Vector2 FieldReader::ReadVector2(std::string_view field) {
    if (!Need(field, 8)) return {};
    std::size_t at = cursor_;
    const std::uint8_t* p = take(8);
    const float v[] = {little_endian::LoadFloat(p), little_endian::LoadFloat(p + 4)};
    if (!CheckFinite(at, field, v, 2)) return {};
    return {v[0], v[1]};
}

Vector3 FieldReader::ReadVector3(std::string_view field) {
    if (!Need(field, 12)) return {};
    std::size_t at = cursor_;
    const std::uint8_t* p = take(12);
    const float v[] = {little_endian::LoadFloat(p), little_endian::LoadFloat(p + 4), little_endian::LoadFloat(p + 8)};
    if (!CheckFinite(at, field, v, 3)) return {};
    return {v[0], v[1], v[2]};
}

Vector4 FieldReader::ReadVector4(std::string_view field) {
    if (!Need(field, 16)) return {};
    std::size_t at = cursor_;
    const std::uint8_t* p = take(16);
    const float v[] = {little_endian::LoadFloat(p), little_endian::LoadFloat(p + 4), little_endian::LoadFloat(p + 8),
                       little_endian::LoadFloat(p + 12)};
    if (!CheckFinite(at, field, v, 4)) return {};
    return {v[0], v[1], v[2], v[3]};
}

// Tests failed_ so that a failed read gives Quaternion's own default and not one built from the
// placeholder vector. ReadColor does the same.
Quaternion FieldReader::ReadQuaternion(std::string_view field) {
    Vector4 v = ReadVector4(field);
    return failed_ ? Quaternion{} : Quaternion{v.x, v.y, v.z, v.w};
}

Color FieldReader::ReadColor(std::string_view field) {
    Vector4 v = ReadVector4(field);
    return failed_ ? Color{} : Color{v.x, v.y, v.z, v.w};
}

TransformRecord FieldReader::ReadTransform(std::string_view field) {
    // 12 + 16 + 12 bytes. Checking the whole first reports a short record at its start, not at
    // whichever part ran out.
    if (!Need(field, 40)) return {};
    TransformRecord t;
    t.position = ReadVector3(field);
    t.rotation = ReadQuaternion(field);
    t.localScale = ReadVector3(field);
    return t;
}

// The count is compared with the bytes left before callers allocate, so a tiny file cannot ask for
// a huge array. With 20 bytes left after the count, 5 entries of 4 bytes pass and 6 fail. Errors
// point at the count itself, and zero is valid.
std::int32_t FieldReader::ReadCount(std::string_view field, std::size_t minBytesEach) {
    std::size_t at = cursor_;
    std::int32_t n = ReadInt(field);
    if (failed_) return 0;
    if (n < 0) {
        FailAt(at, field, "negative count " + std::to_string(n));
        return 0;
    }
    // Widened to 64 bits first: a 32-bit product could wrap and slip past the test.
    std::uint64_t need = static_cast<std::uint64_t>(n) * minBytesEach;
    if (need > remaining()) {
        FailAt(at, field,
               "count " + std::to_string(n) + " needs " + std::to_string(need) + " bytes, " +
                   std::to_string(remaining()) + " remain");
        return 0;
    }
    return n;
}

// Copies nothing: the view is valid only as long as the buffer given to the constructor.
std::span<const std::uint8_t> FieldReader::ReadBytes(std::string_view field, std::size_t n) {
    if (!Need(field, n)) return {};
    return {take(n), n};
}

// bytesEach must equal what readOne consumes, or the check in ReadCount does not cover the loop.
// If an element fails on its value, the loop still runs to n and fills up with defaults, so
// callers must test ok() before using the result.
template <typename T, typename ReadOne>
std::vector<T> FieldReader::ReadArray(std::string_view field, std::size_t bytesEach, ReadOne readOne) {
    std::int32_t n = ReadCount(field, bytesEach);
    if (failed_) return {};
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) out.push_back(readOne());
    return out;
}

std::vector<std::int32_t> FieldReader::ReadIntArray(std::string_view field) {
    std::int32_t n = ReadCount(field, 4);
    if (failed_) return {};
    std::vector<std::int32_t> out(static_cast<std::size_t>(n));
    // Loaded in one block, since ReadCount has already covered all n * 4 bytes.
    little_endian::LoadAll32(take(out.size() * 4), out.data(), out.size());
    return out;
}

std::vector<float> FieldReader::ReadFloatArray(std::string_view field) {
    std::int32_t n = ReadCount(field, 4);
    if (failed_) return {};
    std::size_t at = cursor_;
    std::vector<float> out(static_cast<std::size_t>(n));
    little_endian::LoadAll32(take(out.size() * 4), out.data(), out.size());
    // Unlike ReadArray, a bad value here empties the whole result.
    if (!CheckFinite(at, field, out.data(), out.size())) return {};
    return out;
}

std::vector<bool> FieldReader::ReadBoolArray(std::string_view field) {
    return ReadArray<bool>(field, 1, [&] { return ReadBool(field); });
}

std::vector<Vector2> FieldReader::ReadVector2Array(std::string_view field) {
    return ReadArray<Vector2>(field, 8, [&] { return ReadVector2(field); });
}

std::vector<Vector3> FieldReader::ReadVector3Array(std::string_view field) {
    return ReadArray<Vector3>(field, 12, [&] { return ReadVector3(field); });
}

std::vector<Vector4> FieldReader::ReadVector4Array(std::string_view field) {
    return ReadArray<Vector4>(field, 16, [&] { return ReadVector4(field); });
}

std::vector<TransformRecord> FieldReader::ReadTransformArray(std::string_view field) {
    return ReadArray<TransformRecord>(field, 40, [&] { return ReadTransform(field); });
}

std::vector<Vector2> FieldReader::ReadCurvePoints(std::string_view field) { return ReadVector2Array(field); }

// Each key goes through ReadVector4, so the finite rule covers the tangents as well as time and
// value.
std::vector<Keyframe> FieldReader::ReadCurveKeys(std::string_view field) {
    return ReadArray<Keyframe>(field, 16, [&] {
        Vector4 v = ReadVector4(field);
        return Keyframe(v.x, v.y, v.z, v.w);
    });
}

// Reads both lengths and checks them together, leaving the cursor at the first element. On failure
// the lengths may hold rejected values, so callers must not use them.
bool FieldReader::ReadGridShape(std::string_view field, std::size_t bytesEach, int& length0, int& length1) {
    std::size_t at = cursor_;
    length0 = ReadInt(field);
    length1 = ReadInt(field);
    if (failed_) return false;
    if (length0 < 0 || length1 < 0) {
        FailAt(at, field, "negative grid size " + std::to_string(length0) + " x " + std::to_string(length1));
        return false;
    }
    // Cannot overflow for the element sizes used here: two lengths of 2^31 - 1 at 4 bytes each
    // come to just under 2^64.
    std::uint64_t need = static_cast<std::uint64_t>(length0) * static_cast<std::uint64_t>(length1) * bytesEach;
    if (need > remaining()) {
        FailAt(at, field,
               "grid " + std::to_string(length0) + " x " + std::to_string(length1) + " needs " + std::to_string(need) +
                   " bytes, " + std::to_string(remaining()) + " remain");
        return false;
    }
    return true;
}

Array2D<float> FieldReader::ReadFloatGrid(std::string_view field) {
    Array2D<float> out;
    ReadFloatGridInto(field, out);
    return out;
}

// `out` is emptied on each kind of failure, so a reused grid never shows heights from an earlier
// read or a half-accepted one.
void FieldReader::ReadFloatGridInto(std::string_view field, Array2D<float>& out) {
    int length0 = 0, length1 = 0;
    if (!ReadGridShape(field, 4, length0, length1)) {
        out.Resize(0, 0);
        return;
    }
    // The old contents need no clearing because the load below writes each element.
    out.ResizeForOverwrite(length0, length1);
    std::size_t at = cursor_;
    little_endian::LoadAll32(take(out.size() * 4), out.elements().data(), out.size());
    if (!CheckFinite(at, field, out.elements().data(), out.size())) out.Resize(0, 0);
}

Array2D<int> FieldReader::ReadByteGrid(std::string_view field) {
    int length0 = 0, length1 = 0;
    if (!ReadGridShape(field, 1, length0, length1)) return {};
    Array2D<int> out;
    out.ResizeForOverwrite(length0, length1);
    const std::uint8_t* p = take(out.size());
    std::span<int> elements = out.elements();
    // Widens one byte at a time, as the grid holds ints while the file holds single bytes.
    for (std::size_t i = 0; i < elements.size(); ++i) elements[i] = p[i];
    return out;
}

// The reader is held by reference and must outlive the scope. Scopes have to end in the reverse
// order of their start, as local variables do, because the destructor removes whichever name is
// last.
FieldReader::Scope::Scope(FieldReader& reader, std::string name) : reader_(reader) {
    reader_.scopes_.push_back(std::move(name));
}

FieldReader::Scope::~Scope() { reader_.scopes_.pop_back(); }

}  // namespace quarry
