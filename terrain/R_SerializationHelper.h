#pragma once
// The compact field encoding: little-endian 32-bit integers and floats, one-byte
// booleans, count-prefixed ASCII strings and arrays, row-major 2D grids. No header, no
// tags, no version: a reader calls the readers in the order the writer called the writers.
//
// Writers append to a growable byte list. Readers take the bytes and a cursor; on
// success they return the value and advance the cursor by exactly what they consumed.
// A read that would run past the end, or a count larger than the data that follows,
// returns nothing (an empty optional, or false), leaves the cursor where it was and, when
// asked, says which field failed and at which byte. Record readers use FieldReader.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"
#include "platform/terrain/Array2D.h"
#include "terrain/FieldReader.h"
#include "terrain/TransformRecord.h"

namespace quarry {

class R_SerializationHelper {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Input = std::span<const std::uint8_t>;

    // ----- writers -----
    static void SerializeInt(Bytes& bytes, std::int32_t value);
    static void SerializeFloat(Bytes& bytes, float value);
    /// 1 for true, 0 for false.
    static void SerializeBool(Bytes& bytes, bool value);
    /// Character count, then one byte per character; a character outside 7-bit ASCII
    /// (a whole UTF-8 sequence, or a stray byte) becomes one '?'.
    static void SerializeString(Bytes& bytes, std::string_view text);
    static void SerializeVector2(Bytes& bytes, Vector2 v);
    static void SerializeVector3(Bytes& bytes, Vector3 v);
    static void SerializeVector4(Bytes& bytes, Vector4 v);
    static void SerializeQuaternion(Bytes& bytes, Quaternion q);
    static void SerializeColor(Bytes& bytes, Color c);
    /// World position, world rotation, local scale (40 bytes).
    static void SerializeTransform(Bytes& bytes, const Transform& transform);
    static void SerializeIntArray(Bytes& bytes, std::span<const std::int32_t> values);
    static void SerializeFloatArray(Bytes& bytes, std::span<const float> values);
    static void SerializeBoolArray(Bytes& bytes, const std::vector<bool>& values);
    static void SerializeVector2Array(Bytes& bytes, std::span<const Vector2> values);
    static void SerializeVector3Array(Bytes& bytes, std::span<const Vector3> values);
    static void SerializeVector4Array(Bytes& bytes, std::span<const Vector4> values);
    static void SerializeTransformArray(Bytes& bytes, std::span<const TransformRecord> values);
    /// Key count, then time and value of each key (the tangents are not kept).
    static void SerializeAnimationCurve(Bytes& bytes, const AnimationCurve& curve);
    /// Key count, then time, value, in-tangent and out-tangent of each key.
    static void SerializeAnimationCurveExact(Bytes& bytes, const AnimationCurve& curve);
    /// Both lengths, then every element with the second index fastest.
    static void Serialize2DFloatArray(Bytes& bytes, const Array2D<float>& grid);
    /// Both lengths, then the low byte of every element with the second index fastest.
    static void Serialize2DIntArrayToBytes(Bytes& bytes, const Array2D<int>& grid);

    // ----- readers -----
    static std::optional<std::int32_t> DeserializeInt(Input bytes, std::size_t& cursor, ReadError* error = nullptr);
    static std::optional<float> DeserializeFloat(Input bytes, std::size_t& cursor, ReadError* error = nullptr);
    /// True only for a byte of exactly 1.
    static std::optional<bool> DeserializeBool(Input bytes, std::size_t& cursor, ReadError* error = nullptr);
    /// A byte above 127 reads as '?'.
    static std::optional<std::string> DeserializeString(Input bytes, std::size_t& cursor, ReadError* error = nullptr);
    static std::optional<Vector2> DeserializeVector2(Input bytes, std::size_t& cursor, ReadError* error = nullptr);
    static std::optional<Vector3> DeserializeVector3(Input bytes, std::size_t& cursor, ReadError* error = nullptr);
    static std::optional<Vector4> DeserializeVector4(Input bytes, std::size_t& cursor, ReadError* error = nullptr);
    static std::optional<Quaternion> DeserializeQuaternion(Input bytes, std::size_t& cursor,
                                                           ReadError* error = nullptr);
    static std::optional<Color> DeserializeColor(Input bytes, std::size_t& cursor, ReadError* error = nullptr);
    /// Sets the transform's world position, world rotation and local scale; false (and the
    /// transform untouched) when the read fails.
    static bool DeserializeTransform(Input bytes, std::size_t& cursor, Transform& transform,
                                     ReadError* error = nullptr);
    static std::optional<std::vector<std::int32_t>> DeserializeIntArray(Input bytes, std::size_t& cursor,
                                                                        ReadError* error = nullptr);
    static std::optional<std::vector<float>> DeserializeFloatArray(Input bytes, std::size_t& cursor,
                                                                   ReadError* error = nullptr);
    static std::optional<std::vector<bool>> DeserializeBoolArray(Input bytes, std::size_t& cursor,
                                                                 ReadError* error = nullptr);
    static std::optional<std::vector<Vector2>> DeserializeVector2Array(Input bytes, std::size_t& cursor,
                                                                       ReadError* error = nullptr);
    static std::optional<std::vector<Vector3>> DeserializeVector3Array(Input bytes, std::size_t& cursor,
                                                                       ReadError* error = nullptr);
    static std::optional<std::vector<Vector4>> DeserializeVector4Array(Input bytes, std::size_t& cursor,
                                                                       ReadError* error = nullptr);
    /// Plain placement records: nothing in the game reads transforms back in bulk, and
    /// records need no live objects to fill.
    static std::optional<std::vector<TransformRecord>> DeserializeTransformArray(Input bytes, std::size_t& cursor,
                                                                                 ReadError* error = nullptr);
    /// Adds each stored point to `curve` as a smooth key (tangents from its neighbours).
    static bool DeserializeAnimationCurve(Input bytes, std::size_t& cursor, AnimationCurve& curve,
                                          ReadError* error = nullptr);
    /// Adds each stored point to `curve` as a stepped key (both tangents +infinity: the
    /// value holds until the next key).
    static bool DeserializeAnimationCurve2(Input bytes, std::size_t& cursor, AnimationCurve& curve,
                                           ReadError* error = nullptr);
    /// Keys rebuilt from time, value and both tangents.
    static std::optional<std::vector<Keyframe>> DeserializeAnimationCurveExact(Input bytes, std::size_t& cursor,
                                                                               ReadError* error = nullptr);
    static std::optional<Array2D<float>> Deserialize2DFloatArray(Input bytes, std::size_t& cursor,
                                                                 ReadError* error = nullptr);
    /// Elements read back as 0 to 255.
    static std::optional<Array2D<int>> Deserialize2DByteArrayToInt(Input bytes, std::size_t& cursor,
                                                                   ReadError* error = nullptr);

    R_SerializationHelper() = delete;
};

}  // namespace quarry
