#pragma once
// Arrays of random sounds: a draw picks from entry 1 upward and swaps the played clip
// into entry 0, so the same clip never plays twice in a row. That needs two clips; with
// fewer the draw plays nothing and says so once.
#include <memory>
#include <string_view>
#include <vector>

namespace quarry {

class AudioClip;

class RandomSounds {
public:
    /// Draws the next clip of `clips` (moving it to entry 0), or null when there are
    /// fewer than two; `owner` names the array in the one log line.
    std::shared_ptr<const AudioClip> Draw(std::vector<std::shared_ptr<const AudioClip>>& clips,
                                          std::string_view owner);

private:
    bool warned_ = false;
};

}  // namespace quarry
