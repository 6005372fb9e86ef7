// libFuzzer target: the field readers. The first byte of each step picks a reader, the
// rest of the input is what it reads; a failed read must leave the cursor where it was.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/AnimationCurve.h"
#include "terrain/FieldReader.h"
#include "terrain/R_SerializationHelper.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

using H = quarry::R_SerializationHelper;

// One read through the static readers; true when it succeeded.
bool ReadOne(int which, std::span<const std::uint8_t> bytes, std::size_t& cursor) {
    quarry::ReadError e;
    quarry::AnimationCurve curve;
    switch (which) {
        case 0: return H::DeserializeInt(bytes, cursor, &e).has_value();
        case 1: return H::DeserializeFloat(bytes, cursor, &e).has_value();
        case 2: return H::DeserializeBool(bytes, cursor, &e).has_value();
        case 3: return H::DeserializeString(bytes, cursor, &e).has_value();
        case 4: return H::DeserializeVector2(bytes, cursor, &e).has_value();
        case 5: return H::DeserializeVector3(bytes, cursor, &e).has_value();
        case 6: return H::DeserializeVector4(bytes, cursor, &e).has_value();
        case 7: return H::DeserializeQuaternion(bytes, cursor, &e).has_value();
        case 8: return H::DeserializeColor(bytes, cursor, &e).has_value();
        case 9: return H::DeserializeIntArray(bytes, cursor, &e).has_value();
        case 10: return H::DeserializeFloatArray(bytes, cursor, &e).has_value();
        case 11: return H::DeserializeBoolArray(bytes, cursor, &e).has_value();
        case 12: return H::DeserializeVector2Array(bytes, cursor, &e).has_value();
        case 13: return H::DeserializeVector3Array(bytes, cursor, &e).has_value();
        case 14: return H::DeserializeVector4Array(bytes, cursor, &e).has_value();
        case 15: return H::DeserializeTransformArray(bytes, cursor, &e).has_value();
        case 16: return H::DeserializeAnimationCurve(bytes, cursor, curve, &e);
        case 17: return H::DeserializeAnimationCurve2(bytes, cursor, curve, &e);
        case 18: return H::DeserializeAnimationCurveExact(bytes, cursor, &e).has_value();
        case 19: return H::Deserialize2DFloatArray(bytes, cursor, &e).has_value();
        default: return H::Deserialize2DByteArrayToInt(bytes, cursor, &e).has_value();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput || size == 0) return -1;
    // The first bytes choose the readers, one per byte, up to a zero byte; the rest is read.
    std::size_t split = 0;
    while (split < size && split < 16 && data[split] != 0) ++split;
    std::span<const std::uint8_t> choices(data, split);
    std::span<const std::uint8_t> bytes(data + split, size - split);
    std::size_t cursor = 0;
    for (std::uint8_t c : choices) {
        std::size_t before = cursor;
        if (!ReadOne(c % 21, bytes, cursor)) {
            if (cursor != before) __builtin_trap();  // a failed read must not move the cursor
            break;
        }
        if (cursor > bytes.size()) __builtin_trap();
    }
    // The stateful reader over the same bytes: reads after a failure stay harmless.
    quarry::FieldReader r(bytes);
    for (int i = 0; i < 8; ++i) {
        r.ReadString("s");
        r.ReadByteGrid("g");
        r.ReadFlag("f");
        r.ReadCount("c", 60);
    }
    if (r.cursor() > bytes.size()) __builtin_trap();
    return 0;
}
