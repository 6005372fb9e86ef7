/*
 * Turns values into untagged bytes and back. Writers append to the caller's list, and the larger
 * ones are built from the smaller, so a vector is a run of floats and an array is a count followed
 * by its elements. Readers all go through ReadOne, which runs one FieldReader call and moves the
 * caller's cursor only if that call succeeded. Since the bytes carry no type, each reader must be
 * paired with the writer of the same layout; the two curve layouts in particular cannot be told
 * apart from the data.
 */
#include "terrain/R_SerializationHelper.h"

#include <cstdlib>
#include <limits>
#include <typeinfo>

#include "platform/core/Log.h"
#include "terrain/LittleEndian.h"

namespace quarry {
namespace {

using Bytes = R_SerializationHelper::Bytes;

// A count must fit the 32-bit field. Billions of elements in memory is a program
// fault, not bad input: stop with a message rather than write a stream that lies.
std::int32_t CountOf(std::size_t n, const char* what) {
    // Compared as size_t, before narrowing: 2147483647 passes, while 2147483648 would turn into a
    // negative count in the cast below.
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        Debug::LogError(Concat("cannot serialize ", what, " of ", n, " elements: the count field holds 2^31 - 1"));
        std::abort();
    }
    return static_cast<std::int32_t>(n);
}

// The cast to unsigned keeps the two's complement bits, so -2 is stored as FE FF FF FF and reads
// back as -2.
void AppendInt(Bytes& out, std::int32_t v) { little_endian::AppendU32(out, static_cast<std::uint32_t>(v)); }

// Runs one read on a FieldReader at the cursor; the cursor moves only on success.
template <typename Read>
auto ReadOne(R_SerializationHelper::Input bytes, std::size_t& cursor, ReadError* error, Read read)
    -> std::optional<decltype(read(std::declval<FieldReader&>()))> {
    // The reader gets the starting position and is asked for its own position afterwards, so a
    // record that fails halfway, such as a vector with only two floats left, does not leave the
    // caller's cursor in the middle of it.
    FieldReader reader(bytes, cursor);
    auto value = read(reader);
    // Success is judged after the read, because the reader hands back a value even when it failed;
    // that value is dropped here.
    if (!reader.ok()) {
        // The caller may pass null when it does not need the reason. On success the error object
        // is not written, so an old message in it stays.
        if (error) *error = reader.error();
        return std::nullopt;
    }
    cursor = reader.cursor();
    return value;
}

// Length of the UTF-8 sequence that starts at `at`, or 0 for a stray byte.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    // Plain char may be signed; without this cast bytes above 127 could be negative and miss every
    // range below.
    auto b = static_cast<unsigned char>(text[at]);
    std::size_t n = 0;
    // Lead bytes C0 and C1 could only start overlong forms, and those above F4 would exceed
    // U+10FFFF, so they count as stray, as do continuation bytes 80 to BF found at the start.
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) n = 3;
    else if (b >= 0xF0 && b <= 0xF4) n = 4;
    // A sequence cut off by the end of the text is also stray. This test must come before the
    // loop, which reads up to n - 1 bytes ahead.
    if (n == 0 || at + n > text.size()) return 0;
    // Continuation bytes have the bit form 10xxxxxx, so the top two bits are checked against 0x80.
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

void R_SerializationHelper::SerializeInt(Bytes& bytes, std::int32_t value) { AppendInt(bytes, value); }

void R_SerializationHelper::SerializeFloat(Bytes& bytes, float value) { little_endian::AppendFloat(bytes, value); }

void R_SerializationHelper::SerializeBool(Bytes& bytes, bool value) { bytes.push_back(value ? 1 : 0); }

void R_SerializationHelper::SerializeString(Bytes& bytes, std::string_view text) {
    // The converted text is built first because the count is written ahead of it and can be
    // smaller than the input's byte length. The bytes C3 A9 61 (an accented e, then a) become
    // "?a", stored as 02 00 00 00 3F 61.
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 128) {
            ascii.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        ascii.push_back('?');
        std::size_t n = Utf8SequenceLength(text, i);
        i += n > 0 ? n : 1;
    }
    AppendInt(bytes, CountOf(ascii.size(), "a string"));
    bytes.insert(bytes.end(), ascii.begin(), ascii.end());
}

void R_SerializationHelper::SerializeVector2(Bytes& bytes, Vector2 v) {
    little_endian::AppendFloat(bytes, v.x);
    little_endian::AppendFloat(bytes, v.y);
}

void R_SerializationHelper::SerializeVector3(Bytes& bytes, Vector3 v) {
    little_endian::AppendFloat(bytes, v.x);
    little_endian::AppendFloat(bytes, v.y);
    little_endian::AppendFloat(bytes, v.z);
}

void R_SerializationHelper::SerializeVector4(Bytes& bytes, Vector4 v) {
    little_endian::AppendFloat(bytes, v.x);
    little_endian::AppendFloat(bytes, v.y);
    little_endian::AppendFloat(bytes, v.z);
    little_endian::AppendFloat(bytes, v.w);
}

// Stored as x, y, z, w, the same 16 bytes as a 4D vector.
void R_SerializationHelper::SerializeQuaternion(Bytes& bytes, Quaternion q) {
    SerializeVector4(bytes, Vector4(q.x, q.y, q.z, q.w));
}

// Stored as r, g, b, a in full floats, so components outside 0 to 1 are kept.
void R_SerializationHelper::SerializeColor(Bytes& bytes, Color c) { SerializeVector4(bytes, Vector4(c.r, c.g, c.b, c.a)); }

// The field order here matches one element of SerializeTransformArray; change both together, along
// with the reader.
void R_SerializationHelper::SerializeTransform(Bytes& bytes, const Transform& transform) {
    SerializeVector3(bytes, transform.position());
    SerializeQuaternion(bytes, transform.rotation());
    SerializeVector3(bytes, transform.localScale());
}

void R_SerializationHelper::SerializeIntArray(Bytes& bytes, std::span<const std::int32_t> values) {
    AppendInt(bytes, CountOf(values.size(), "an integer array"));
    // An empty span adds no bytes, leaving just the zero count.
    little_endian::AppendAll32(bytes, values.data(), values.size());
}

void R_SerializationHelper::SerializeFloatArray(Bytes& bytes, std::span<const float> values) {
    AppendInt(bytes, CountOf(values.size(), "a float array"));
    little_endian::AppendAll32(bytes, values.data(), values.size());
}

void R_SerializationHelper::SerializeBoolArray(Bytes& bytes, const std::vector<bool>& values) {
    AppendInt(bytes, CountOf(values.size(), "a boolean array"));
    // std::vector<bool> packs its elements and offers no plain array to copy from, so each flag is
    // written as its own byte.
    for (bool v : values) bytes.push_back(v ? 1 : 0);
}

void R_SerializationHelper::SerializeVector2Array(Bytes& bytes, std::span<const Vector2> values) {
    AppendInt(bytes, CountOf(values.size(), "a 2D-vector array"));
    // Written component by component, so the stored layout does not depend on how Vector2 is laid
    // out in memory. Three vectors take 4 + 3 * 8 = 28 bytes.
    for (Vector2 v : values) SerializeVector2(bytes, v);
}

void R_SerializationHelper::SerializeVector3Array(Bytes& bytes, std::span<const Vector3> values) {
    AppendInt(bytes, CountOf(values.size(), "a 3D-vector array"));
    for (Vector3 v : values) SerializeVector3(bytes, v);
}

void R_SerializationHelper::SerializeVector4Array(Bytes& bytes, std::span<const Vector4> values) {
    AppendInt(bytes, CountOf(values.size(), "a 4D-vector array"));
    for (Vector4 v : values) SerializeVector4(bytes, v);
}

void R_SerializationHelper::SerializeTransformArray(Bytes& bytes, std::span<const TransformRecord> values) {
    AppendInt(bytes, CountOf(values.size(), "a transform array"));
    // Each record takes 12 + 16 + 12 = 40 bytes, so two records with their count take 84.
    for (const TransformRecord& t : values) {
        SerializeVector3(bytes, t.position);
        SerializeQuaternion(bytes, t.rotation);
        SerializeVector3(bytes, t.localScale);
    }
}

// Uses 8 bytes per key. Both DeserializeAnimationCurve and DeserializeAnimationCurve2 read this
// layout; the choice of reader decides how the curve runs between keys.
void R_SerializationHelper::SerializeAnimationCurve(Bytes& bytes, const AnimationCurve& curve) {
    AppendInt(bytes, CountOf(curve.keys().size(), "a curve"));
    for (const Keyframe& k : curve.keys()) {
        little_endian::AppendFloat(bytes, k.time);
        little_endian::AppendFloat(bytes, k.value);
    }
}

void R_SerializationHelper::SerializeAnimationCurveExact(Bytes& bytes, const AnimationCurve& curve) {
    AppendInt(bytes, CountOf(curve.keys().size(), "a curve"));
    // Uses 16 bytes per key, packed through Vector4 in the order time, value, in-tangent,
    // out-tangent. Only DeserializeAnimationCurveExact fits this layout.
    for (const Keyframe& k : curve.keys()) SerializeVector4(bytes, Vector4(k.time, k.value, k.inTangent, k.outTangent));
}

void R_SerializationHelper::Serialize2DFloatArray(Bytes& bytes, const Array2D<float>& grid) {
    // Makes room once for the two 4-byte lengths and 4 bytes per element: a 2 by 3 grid adds 8 +
    // 24 = 32 bytes.
    bytes.reserve(bytes.size() + 8 + grid.size() * 4);
    AppendInt(bytes, grid.length0());
    AppendInt(bytes, grid.length1());
    little_endian::AppendAll32(bytes, grid.elements().data(), grid.size());
}

void R_SerializationHelper::Serialize2DIntArrayToBytes(Bytes& bytes, const Array2D<int>& grid) {
    AppendInt(bytes, grid.length0());
    AppendInt(bytes, grid.length1());
    // Taken after the lengths are appended, so it marks where the first element goes. The resize
    // then adds one byte per element, to be filled by index.
    std::size_t at = bytes.size();
    bytes.resize(at + grid.size());
    std::span<const int> elements = grid.elements();
    // Only values from 0 to 255 survive a round trip: 300 is stored as 44 and -1 as 255.
    for (std::size_t i = 0; i < elements.size(); ++i) bytes[at + i] = static_cast<std::uint8_t>(elements[i] & 0xFF);
}

// ----- readers -----

std::optional<std::int32_t> R_SerializationHelper::DeserializeInt(Input bytes, std::size_t& cursor, ReadError* error) {
    // The text passed to the reader names the field for the error report; it plays no part in the
    // stored bytes. The readers below follow the same pattern.
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadInt("integer"); });
}

std::optional<float> R_SerializationHelper::DeserializeFloat(Input bytes, std::size_t& cursor, ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadFloat("float"); });
}

std::optional<bool> R_SerializationHelper::DeserializeBool(Input bytes, std::size_t& cursor, ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadBool("boolean"); });
}

std::optional<std::string> R_SerializationHelper::DeserializeString(Input bytes, std::size_t& cursor,
                                                                    ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadString("string"); });
}

std::optional<Vector2> R_SerializationHelper::DeserializeVector2(Input bytes, std::size_t& cursor, ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadVector2("2D vector"); });
}

std::optional<Vector3> R_SerializationHelper::DeserializeVector3(Input bytes, std::size_t& cursor, ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadVector3("3D vector"); });
}

std::optional<Vector4> R_SerializationHelper::DeserializeVector4(Input bytes, std::size_t& cursor, ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadVector4("4D vector"); });
}

std::optional<Quaternion> R_SerializationHelper::DeserializeQuaternion(Input bytes, std::size_t& cursor,
                                                                       ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadQuaternion("rotation"); });
}

std::optional<Color> R_SerializationHelper::DeserializeColor(Input bytes, std::size_t& cursor, ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadColor("colour"); });
}

bool R_SerializationHelper::DeserializeTransform(Input bytes, std::size_t& cursor, Transform& transform,
                                                 ReadError* error) {
    auto t = ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadTransform("transform"); });
    if (!t) return false;
    // Applied only once the whole record has been read, so position, rotation and scale change
    // together or not at all.
    t->ApplyTo(transform);
    return true;
}

std::optional<std::vector<std::int32_t>> R_SerializationHelper::DeserializeIntArray(Input bytes, std::size_t& cursor,
                                                                                    ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadIntArray("integer array"); });
}

std::optional<std::vector<float>> R_SerializationHelper::DeserializeFloatArray(Input bytes, std::size_t& cursor,
                                                                               ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadFloatArray("float array"); });
}

std::optional<std::vector<bool>> R_SerializationHelper::DeserializeBoolArray(Input bytes, std::size_t& cursor,
                                                                             ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadBoolArray("boolean array"); });
}

std::optional<std::vector<Vector2>> R_SerializationHelper::DeserializeVector2Array(Input bytes, std::size_t& cursor,
                                                                                   ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadVector2Array("2D-vector array"); });
}

std::optional<std::vector<Vector3>> R_SerializationHelper::DeserializeVector3Array(Input bytes, std::size_t& cursor,
                                                                                   ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadVector3Array("3D-vector array"); });
}

std::optional<std::vector<Vector4>> R_SerializationHelper::DeserializeVector4Array(Input bytes, std::size_t& cursor,
                                                                                   ReadError* error) {
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadVector4Array("4D-vector array"); });
}

std::optional<std::vector<TransformRecord>> R_SerializationHelper::DeserializeTransformArray(Input bytes,
                                                                                             std::size_t& cursor,
                                                                                             ReadError* error) {
    // Returns plain records; a caller with live transforms can apply them one by one, as
    // DeserializeTransform does with its single record.
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadTransformArray("transform array"); });
}

bool R_SerializationHelper::DeserializeAnimationCurve(Input bytes, std::size_t& cursor, AnimationCurve& curve,
                                                      ReadError* error) {
    // All points are read before the first key is added, so a failed read leaves the curve as it
    // was.
    auto points = ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadCurvePoints("curve"); });
    if (!points) return false;
    // Each point holds time in x and value in y. The curve is not cleared first, so keys it
    // already has remain beside the new ones; pass an empty curve to get just the stored ones.
    for (Vector2 p : *points) curve.AddKey(p.x, p.y);
    return true;
}

bool R_SerializationHelper::DeserializeAnimationCurve2(Input bytes, std::size_t& cursor, AnimationCurve& curve,
                                                       ReadError* error) {
    auto points = ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadCurvePoints("curve"); });
    if (!points) return false;
    // Same bytes as DeserializeAnimationCurve, but the tangents are given explicitly. Points (0,
    // 1) and (2, 5) hold the value 1 until time 2, then jump to 5, where smooth keys would pass
    // through the values between.
    for (Vector2 p : *points) curve.AddKey(Keyframe(p.x, p.y, Mathf::Infinity, Mathf::Infinity));
    return true;
}

std::optional<std::vector<Keyframe>> R_SerializationHelper::DeserializeAnimationCurveExact(Input bytes,
                                                                                           std::size_t& cursor,
                                                                                           ReadError* error) {
    // Hands back the keys rather than adding them to a curve, so the caller decides where they go.
    // Stored tangents are used, not worked out from neighbours.
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadCurveKeys("curve"); });
}

std::optional<Array2D<float>> R_SerializationHelper::Deserialize2DFloatArray(Input bytes, std::size_t& cursor,
                                                                             ReadError* error) {
    // Needs the layout of Serialize2DFloatArray, with four bytes per element after the two
    // lengths.
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadFloatGrid("2D float grid"); });
}

std::optional<Array2D<int>> R_SerializationHelper::Deserialize2DByteArrayToInt(Input bytes, std::size_t& cursor,
                                                                               ReadError* error) {
    // Pairs with Serialize2DIntArrayToBytes. The lengths look the same as a float grid's, but one
    // byte follows per element, so mixing up the two grid readers would misplace every later
    // field.
    return ReadOne(bytes, cursor, error, [](FieldReader& r) { return r.ReadByteGrid("2D small-integer grid"); });
}

}  // namespace quarry
