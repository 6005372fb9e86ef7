#pragma once
// Records the raw input of every frame, with a few text facts about the run (seed, level,
// rifle, frame step), into the compact file that InputReplay plays back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/FrameInput.h"
#include "platform/input/RecordingFormat.h"

namespace quarry {

class InputRecorder {
public:
    /// Sets a key=value fact for the file header; a second call with the same key replaces it.
    void SetMetadata(const std::string& key, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& metadata() const { return metadata_; }

    /// Appends one frame, as handed to InputSystem::BeginFrame with its frame time. The frame
    /// is stored sanitised, exactly as the input system reads it.
    void Record(const FrameInput& input, float unscaledDeltaTime);
    std::size_t frameCount() const { return frameCount_; }

    /// The whole file.
    std::vector<std::uint8_t> ToBytes() const;
    /// Writes the file atomically; on failure any old file stays and `error` says why.
    bool Save(const std::filesystem::path& path, std::string* error) const;

private:
    std::vector<std::pair<std::string, std::string>> metadata_;
    RecordingWriter frames_;
    RecordingCarry carry_;
    RecordingNames names_;
    std::size_t frameCount_ = 0;
};

}  // namespace quarry
