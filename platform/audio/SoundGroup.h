#pragma once
// The groups of sounds the player sets a volume for.
#include <cstddef>
#include <cstdint>

namespace quarry {

enum class SoundGroup : std::uint8_t { Effects, Music };
inline constexpr std::size_t kSoundGroupCount = 2;

}  // namespace quarry
