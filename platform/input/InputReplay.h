#pragma once
// Plays back a file written by InputRecorder. The whole file is checked when it is loaded,
// so a replay that exists is sound; frames are then decoded on demand, which keeps memory
// at the size of the file however long the run was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/FrameInput.h"
#include "platform/input/RecordingFormat.h"

namespace quarry {

/// One recorded frame: the input and the frame time the run used with it, held to
/// 0..kMaxFrameSeconds whatever the file says.
struct RecordedFrame {
    FrameInput input;
    float unscaledDeltaTime = 0.0f;
};

class InputReplay {
public:
    /// Largest file Load reads (about 12 hours of busy input at 60 frames per second).
    static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

    /// Reads and checks a recording. On any problem returns nothing and `error` names the
    /// field and its byte offset.
    static std::optional<InputReplay> Load(const std::filesystem::path& path, std::string* error);
    static std::optional<InputReplay> FromBytes(std::vector<std::uint8_t> bytes, std::string* error);

    const std::vector<std::pair<std::string, std::string>>& metadata() const { return metadata_; }
    /// The value of a header fact, if present.
    std::optional<std::string> Metadata(std::string_view key) const;

    std::size_t frameCount() const { return frameCount_; }
    /// Frame `index`. Past the end: no input, with the last recorded frame time (0 for an
    /// empty recording). Reading forwards is cheap; stepping back decodes from the start.
    const RecordedFrame& Frame(std::size_t index);
    /// The frame after the one handed out last (the first frame to begin with).
    const RecordedFrame& Next() { return Frame(nextIndex_); }
    /// True once the last recorded frame, or one past it, has been handed out.
    bool finished() const { return nextIndex_ >= frameCount_; }

private:
    InputReplay() = default;
    void rewind();
    bool decodeNext();

    std::vector<std::uint8_t> bytes_;
    std::vector<std::pair<std::string, std::string>> metadata_;
    std::vector<std::string> names_;
    std::size_t frameCount_ = 0;
    std::size_t framesStart_ = 0;
    std::size_t framesEnd_ = 0;
    float lastDeltaTime_ = 0.0f;

    // Decoding cursor: `current_` is frame `decoded_ - 1`.
    std::size_t cursor_ = 0;
    std::size_t decoded_ = 0;
    RecordingCarry carry_;
    RecordedFrame current_;
    RecordedFrame pastEnd_;
    std::size_t nextIndex_ = 0;
};

}  // namespace quarry
