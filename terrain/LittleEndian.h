#pragma once
// Byte order of the field encoding, in one place: every multi-byte number is stored
// little-endian, whatever the host.
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quarry::little_endian {

inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::size_t at = out.size();
    out.resize(at + 4);
    std::uint8_t* p = out.data() + at;
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline void AppendFloat(std::vector<std::uint8_t>& out, float v) { AppendU32(out, std::bit_cast<std::uint32_t>(v)); }

inline std::uint32_t LoadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline float LoadFloat(const std::uint8_t* p) { return std::bit_cast<float>(LoadU32(p)); }

/// Appends `count` 32-bit values in stored order; on a little-endian host one copy.
template <typename T>
void AppendAll32(std::vector<std::uint8_t>& out, const T* values, std::size_t count) {
    static_assert(sizeof(T) == 4);
    if constexpr (std::endian::native == std::endian::little) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(values);
        out.insert(out.end(), bytes, bytes + count * 4);
    } else {
        out.reserve(out.size() + count * 4);
        for (std::size_t i = 0; i < count; ++i) AppendU32(out, std::bit_cast<std::uint32_t>(values[i]));
    }
}

/// Reads `count` stored 32-bit values into `values`.
template <typename T>
void LoadAll32(const std::uint8_t* bytes, T* values, std::size_t count) {
    static_assert(sizeof(T) == 4);
    if constexpr (std::endian::native == std::endian::little) {
        if (count > 0) std::memcpy(values, bytes, count * 4);
    } else {
        for (std::size_t i = 0; i < count; ++i) values[i] = std::bit_cast<T>(LoadU32(bytes + i * 4));
    }
}

}  // namespace quarry::little_endian
