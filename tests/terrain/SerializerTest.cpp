// The field encoding: exact bytes, round trips of every field kind, and reads of bad
// streams that fail with the field and byte named instead of running off the buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Engine.h"
#include "terrain/FieldReader.h"
#include "terrain/R_SerializationHelper.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using H = R_SerializationHelper;
using Bytes = std::vector<std::uint8_t>;

// Runs one writer on an empty buffer, so the result is exactly what that call appends.
Bytes Written(const std::function<void(Bytes&)>& write) {
    Bytes b;
    write(b);
    return b;
}

// Fills the grid with 1 to 6, row by row: (0,0) is 1, (0,2) is 3 and (1,0) is 4. No two cells are
// equal, so swapped indices would show up in a comparison.
Array2D<float> Grid2x3() {
    Array2D<float> g(2, 3);
    float v = 1.0f;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) g(i, j) = v++;
    return g;
}

// Fixes the format itself. A round trip alone would still pass if writer and reader changed byte
// order or count width together, yet files saved earlier would stop loading. Numbers take four
// bytes, lowest byte first, so -2 is FE FF FF FF; strings and arrays start with a four-byte count,
// and grids with two lengths.
TEST(FieldEncoding, WritesTheExactBytes) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> write;
        Bytes expected;
    };
    // One byte is kept per cell: 300 is 256 + 44 and becomes 44, while 255 and -1 both become 255
    // and cannot be told apart after a load.
    Array2D<int> smallInts(1, 3);
    smallInts(0, 0) = 300;
    smallInts(0, 1) = 255;
    smallInts(0, 2) = -1;
    const Case cases[] = {
        {"integer 1", [](Bytes& b) { H::SerializeInt(b, 1); }, {0x01, 0, 0, 0}},
        {"integer -2", [](Bytes& b) { H::SerializeInt(b, -2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"float 1.0", [](Bytes& b) { H::SerializeFloat(b, 1.0f); }, {0, 0, 0x80, 0x3F}},
        {"true", [](Bytes& b) { H::SerializeBool(b, true); }, {1}},
        {"false", [](Bytes& b) { H::SerializeBool(b, false); }, {0}},
        {"abc", [](Bytes& b) { H::SerializeString(b, "abc"); }, {3, 0, 0, 0, 'a', 'b', 'c'}},
        {"non-ASCII characters become one ? each",
         [](Bytes& b) { H::SerializeString(b, "a\xC3\xA9z\xFF"); },  // a, e-acute, z, a stray byte
         {4, 0, 0, 0, 'a', '?', 'z', '?'}},
        {"2D vector", [](Bytes& b) { H::SerializeVector2(b, {1, 2}); }, {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}},
        {"colour is r g b a", [](Bytes& b) { H::SerializeColor(b, {0, 1, 0, 2}); },
         {0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40}},
        {"empty integer array", [](Bytes& b) { H::SerializeIntArray(b, {}); }, {0, 0, 0, 0}},
        {"boolean array", [](Bytes& b) { H::SerializeBoolArray(b, {true, false}); }, {2, 0, 0, 0, 1, 0}},
        {"2x3 float grid, second index fastest", [](Bytes& b) { H::Serialize2DFloatArray(b, Grid2x3()); },
         {2, 0, 0, 0, 3, 0, 0, 0,  //
          0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40, 0, 0, 0x80, 0x40, 0, 0, 0xA0, 0x40, 0, 0, 0xC0, 0x40}},
        {"small-integer grid keeps the low byte", [&](Bytes& b) { H::Serialize2DIntArrayToBytes(b, smallInts); },
         {1, 0, 0, 0, 3, 0, 0, 0, 44, 255, 255}},
        {"curve as points keeps time and value",
         [](Bytes& b) { H::SerializeAnimationCurve(b, AnimationCurve{Keyframe(0, 1, 5, 5)}); },
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F}},
    };
    for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.what;
}

TEST(FieldEncoding, ReadsAdvanceByExactlyWhatTheyConsume) {
    // The string takes its 4-byte count and 3 characters, which puts the cursor at 7; the two
    // booleans take one byte each and end at 9. A read that moved by any other amount would
    // misread the fields after it.
    Bytes b = {3, 0, 0, 0, 'a', 'b', 'c', 2, 1};
    std::size_t cursor = 0;
    EXPECT_EQ(H::DeserializeString(b, cursor), "abc");
    EXPECT_EQ(cursor, 7u);
    EXPECT_EQ(H::DeserializeBool(b, cursor), false) << "a boolean byte of 2 reads as false";
    EXPECT_EQ(H::DeserializeBool(b, cursor), true);
    EXPECT_EQ(cursor, 9u);

    // Reading limits strings to ASCII as writing does. The byte E9 becomes one question mark, so
    // the length still equals the stored count of 2.
    Bytes high = {2, 0, 0, 0, 'x', 0xE9};
    cursor = 0;
    EXPECT_EQ(H::DeserializeString(high, cursor), "x?");
}

// Transform fields are read from and written to live objects, so this round trip needs an engine.
class FieldRoundTrip : public testing::EngineTest {};

TEST_F(FieldRoundTrip, EveryFieldKindReadsBackAsWritten) {
    // The parent's scale of 2 separates the child's local scale (0.5, 1, 3) from its world scale
    // (1, 2, 6). Under an unscaled parent the two would be equal and the scale check further down
    // could not tell which one was stored.
    GameObject& parent = engine->CreateObject("parent");
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = engine->CreateObject("child", &parent.transform());
    child.transform().SetPosition({1, 2, 3});
    child.transform().SetRotation(Quaternion::Euler(10, 20, 30));
    child.transform().SetLocalScale({0.5f, 1, 3});

    AnimationCurve exact{Keyframe(0, 1, 0.5f, -2), Keyframe(1, 3, 4, 0)};
    Array2D<float> grid = Grid2x3();
    Array2D<int> bytesGrid(2, 2);
    bytesGrid(0, 0) = 7;
    bytesGrid(1, 1) = 255;
    // Edge values that a detour through another type or through text could lose: the lowest
    // integer, a negative zero, a very small float. Infinity passes at this level; it is the
    // terrain loader that refuses non-finite numbers.
    const std::vector<std::int32_t> ints = {0, -1, std::numeric_limits<std::int32_t>::min(), 99};
    const std::vector<float> floats = {0.0f, -0.0f, 1e-30f, std::numeric_limits<float>::infinity()};
    const std::vector<Vector2> v2 = {{1, 2}, {-3, 4}};
    const std::vector<Vector3> v3 = {{1, 2, 3}};
    const std::vector<Vector4> v4 = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    const std::vector<TransformRecord> transforms = {TransformRecord::Of(child.transform())};

    // The stream carries no field names or type tags, so the reads below must follow this order
    // exactly, sharing one cursor. A new kind needs its write and its read at the same place in
    // both lists. After one wrong read the later ones may fail too, so the first failure is the
    // one to look at.
    Bytes b;
    H::SerializeInt(b, -123456);
    H::SerializeFloat(b, 3.25f);
    H::SerializeBool(b, true);
    H::SerializeString(b, "");
    H::SerializeString(b, "Pine tree");
    H::SerializeVector2(b, {1.5f, -2});
    H::SerializeVector3(b, {1, 2, 3});
    H::SerializeVector4(b, {1, 2, 3, 4});
    H::SerializeQuaternion(b, Quaternion(0.1f, 0.2f, 0.3f, 0.9f));
    H::SerializeColor(b, Color(0.1f, 0.2f, 0.3f, 0.4f));
    H::SerializeTransform(b, child.transform());
    H::SerializeIntArray(b, ints);
    H::SerializeFloatArray(b, floats);
    H::SerializeBoolArray(b, {true, false, true});
    H::SerializeVector2Array(b, v2);
    H::SerializeVector3Array(b, v3);
    H::SerializeVector4Array(b, v4);
    H::SerializeTransformArray(b, transforms);
    // The same curve goes in twice. The points form drops the tangents, so its read is checked by
    // length and value; the exact form is compared key by key.
    H::SerializeAnimationCurve(b, exact);
    H::SerializeAnimationCurveExact(b, exact);
    H::Serialize2DFloatArray(b, grid);
    H::Serialize2DIntArrayToBytes(b, bytesGrid);

    std::size_t c = 0;
    EXPECT_EQ(H::DeserializeInt(b, c), -123456);
    EXPECT_EQ(H::DeserializeFloat(b, c), 3.25f);
    EXPECT_EQ(H::DeserializeBool(b, c), true);
    EXPECT_EQ(H::DeserializeString(b, c), "");
    EXPECT_EQ(H::DeserializeString(b, c), "Pine tree");
    EXPECT_EQ(H::DeserializeVector2(b, c), Vector2(1.5f, -2));
    EXPECT_EQ(H::DeserializeVector3(b, c), Vector3(1, 2, 3));
    EXPECT_EQ(H::DeserializeVector4(b, c), Vector4(1, 2, 3, 4));
    EXPECT_EQ(H::DeserializeQuaternion(b, c), Quaternion(0.1f, 0.2f, 0.3f, 0.9f));
    EXPECT_EQ(H::DeserializeColor(b, c), Color(0.1f, 0.2f, 0.3f, 0.4f));

    // The transform comes back in world position and rotation, local scale: under the
    // scaled parent it keeps its local scale, not its world scale.
    GameObject& target = engine->CreateObject("target", &parent.transform());
    ASSERT_TRUE(H::DeserializeTransform(b, c, target.transform()));
    EXPECT_NEAR((target.transform().position() - Vector3(1, 2, 3)).magnitude(), 0.0f, 1e-4f);
    EXPECT_LT(Quaternion::Angle(target.transform().rotation(), child.transform().rotation()), 1e-2f);
    EXPECT_EQ(target.transform().localScale(), Vector3(0.5f, 1, 3));

    EXPECT_EQ(H::DeserializeIntArray(b, c), ints);
    auto f = H::DeserializeFloatArray(b, c);
    // Reads return an empty optional on failure, so this must hold before the elements are
    // touched.
    ASSERT_TRUE(f);
    ASSERT_EQ(f->size(), floats.size());
    // Negative zero compares equal to zero, so only the sign bit shows whether it survived.
    EXPECT_TRUE(std::signbit((*f)[1])) << "-0 keeps its sign";
    EXPECT_EQ((*f)[2], 1e-30f);
    EXPECT_EQ((*f)[3], floats[3]);
    EXPECT_EQ(H::DeserializeBoolArray(b, c), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(H::DeserializeVector2Array(b, c), v2);
    EXPECT_EQ(H::DeserializeVector3Array(b, c), v3);
    EXPECT_EQ(H::DeserializeVector4Array(b, c), v4);
    EXPECT_EQ(H::DeserializeTransformArray(b, c), transforms);

    AnimationCurve smooth;
    ASSERT_TRUE(H::DeserializeAnimationCurve(b, c, smooth));
    ASSERT_EQ(smooth.length(), 2);
    EXPECT_EQ(smooth[1].value, 3.0f);
    EXPECT_EQ(H::DeserializeAnimationCurveExact(b, c), exact.keys());
    EXPECT_EQ(H::Deserialize2DFloatArray(b, c), grid);
    // The cell holding 255 must come back as 255 and not -1: stored bytes are read as unsigned.
    EXPECT_EQ(H::Deserialize2DByteArrayToInt(b, c), bytesGrid);
    // The cursor ends exactly at the end of the buffer, so the reads together consumed everything
    // that was written.
    EXPECT_EQ(c, b.size());
}

TEST(FieldEncoding, CurveAsPointsReadsBackSteppedOrSmooth) {
    Bytes b;
    // Two keys, value 1 at time 0 and 5 at time 2. Read as stepped, the curve holds 1 right up to
    // the second key (still 1 at 1.999) and jumps to 5 at time 2.
    H::SerializeAnimationCurve(b, AnimationCurve{Keyframe(0, 1), Keyframe(2, 5)});
    std::size_t c = 0;
    AnimationCurve stepped;
    ASSERT_TRUE(H::DeserializeAnimationCurve2(b, c, stepped));
    EXPECT_EQ(stepped.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.999f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(2.0f), 5.0f);

    // The same bytes are read again from the start. Halfway a straight line would give 3; the wide
    // bounds require a value between the keys without fixing the shape of the smoothing.
    c = 0;
    AnimationCurve smooth;
    ASSERT_TRUE(H::DeserializeAnimationCurve(b, c, smooth));
    EXPECT_GT(smooth.Evaluate(1.0f), 1.5f);
    EXPECT_LT(smooth.Evaluate(1.0f), 4.5f);
}

TEST(FieldEncoding, BadStreamsFailWithFieldAndOffsetAndLeaveTheCursor) {
    // Start is where the cursor stands before the read. Offset is where the error must point,
    // which is the beginning of the failed field and not the byte at which the data ran out.
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t start;
        std::function<bool(const Bytes&, std::size_t&, ReadError*)> read;
        const char* field;
        std::size_t offset;
    };
    // The readers return different optional types, or a bool with the result in a parameter. These
    // wrappers bring them to one signature so that a single table can drive them all.
    auto intRead = [](const Bytes& b, std::size_t& c, ReadError* e) { return H::DeserializeInt(b, c, e).has_value(); };
    auto stringRead = [](const Bytes& b, std::size_t& c, ReadError* e) {
        return H::DeserializeString(b, c, e).has_value();
    };
    auto intsRead = [](const Bytes& b, std::size_t& c, ReadError* e) {
        return H::DeserializeIntArray(b, c, e).has_value();
    };
    auto gridRead = [](const Bytes& b, std::size_t& c, ReadError* e) {
        return H::Deserialize2DFloatArray(b, c, e).has_value();
    };
    auto curveRead = [](const Bytes& b, std::size_t& c, ReadError* e) {
        AnimationCurve curve;
        return H::DeserializeAnimationCurve2(b, c, curve, e);
    };
    // Counts must be checked against the bytes that remain before anything is sized from them. The
    // grid of 65536 by 65536 has 2^32 cells, which wraps to 0 in 32 bits and would pass for an
    // empty grid. The curve promises 2 points of 8 bytes but only 4 bytes follow its count. A
    // cursor beyond the end is reported as a bad cursor, whatever field was asked for.
    const Case cases[] = {
        {"integer of 3 bytes", {1, 2, 3}, 0, intRead, "integer", 0},
        {"cursor at the end", {1, 2, 3, 4}, 4, intRead, "integer", 4},
        {"cursor past the end", {1, 2, 3, 4}, 9, intRead, "cursor", 9},
        {"string longer than the data", {5, 0, 0, 0, 'a', 'b'}, 0, stringRead, "string", 0},
        {"negative string count", {0xFF, 0xFF, 0xFF, 0xFF}, 0, stringRead, "string", 0},
        {"array count beyond the data", {1, 9, 9, 9, 0x10, 0, 0, 0}, 4, intsRead, "integer array", 4},
        {"huge array count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}, 0, intsRead, "integer array", 0},
        {"grid whose product overflows 32 bits", {0, 0, 1, 0, 0, 0, 1, 0}, 0, gridRead, "2D float grid", 0},
        {"negative grid length", {2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}, 0, gridRead, "2D float grid", 0},
        {"curve keys missing", {2, 0, 0, 0, 0, 0, 0, 0}, 0, curveRead, "curve", 0},
    };
    for (const Case& c : cases) {
        std::size_t cursor = c.start;
        ReadError error;
        EXPECT_FALSE(c.read(c.bytes, cursor, &error)) << c.what;
        // A failed read must not consume even the count it managed to read, so the caller still
        // knows where the field began.
        EXPECT_EQ(cursor, c.start) << c.what << ": the cursor stays";
        EXPECT_EQ(error.field, c.field) << c.what;
        EXPECT_EQ(error.offset, c.offset) << c.what;
        EXPECT_NE(error.text().find("at byte " + std::to_string(c.offset)), std::string::npos) << error.text();
    }
}

// A reader can be driven through a whole record without testing each call: after the first failure
// reads return zero and the cursor stays put, so one look at the result at the end is enough.
TEST(FieldReaderTest, FailureIsStickyAndNamesTheRecord) {
    Bytes b;
    H::SerializeInt(b, 7);
    FieldReader r(b);
    {
        FieldReader::Scope scope(r, "terrain 0");
        EXPECT_EQ(r.ReadInt("count"), 7);
        // The integer used up all 4 bytes, so this read fails at byte 4 with nothing left and
        // yields 0.
        EXPECT_EQ(r.ReadFloat("density"), 0.0f);
        EXPECT_FALSE(r.ok());
    }
    EXPECT_EQ(r.ReadInt("later"), 0);
    EXPECT_EQ(r.cursor(), 4u);
    // The scope has already ended here, so its name must have been joined to the field name when
    // the failure happened.
    EXPECT_EQ(r.error().field, "terrain 0 / density") << "the first failure is kept";
    EXPECT_EQ(r.error().text(), "terrain 0 / density at byte 4: needs 4 bytes, 0 remain");

    // Flags are stricter than plain booleans: a byte of 2 is an error here, while the boolean read
    // above takes it as false and goes on.
    Bytes flag = {2};
    FieldReader f(flag);
    f.ReadFlag("has normal map");
    EXPECT_FALSE(f.ok()) << "a presence flag must be 0 or 1";
}

}  // namespace
}  // namespace quarry
