/*
 * Builds an input recording in memory and turns it into one checksummed file. Each frame is
 * encoded at once onto a growing byte buffer, with the carry and the name table handed on from
 * frame to frame, so frames must be recorded in playing order.
 */
#include "platform/input/InputRecorder.h"

#include <cmath>

#include "platform/core/FileIO.h"

namespace quarry {

void InputRecorder::SetMetadata(const std::string& key, const std::string& value) {
    for (auto& [k, v] : metadata_) {
        if (k == key) {
            v = value;
            return;
        }
    }
    metadata_.emplace_back(key, value);
}

void InputRecorder::Record(const FrameInput& input, float unscaledDeltaTime) {
    float dt = std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;
    EncodeRecordedFrame(frames_, SanitizedFrameInput(input), dt, carry_, names_);
    ++frameCount_;
}

std::vector<std::uint8_t> InputRecorder::ToBytes() const {
    RecordingWriter out;
    out.bytes(kRecordingMagic);
    out.u32(kRecordingVersion);
    out.varuint(static_cast<std::uint32_t>(metadata_.size()));
    for (const auto& [key, value] : metadata_) {
        out.string(key);
        out.string(value);
    }
    // The name table fills up while frames are encoded, yet it is written ahead of them.
    out.varuint(static_cast<std::uint32_t>(names_.names.size()));
    for (const std::string& name : names_.names) out.string(name);
    out.varuint(static_cast<std::uint32_t>(frameCount_));
    out.bytes(frames_.data());
    // Covers every byte written so far, so it has to come last.
    out.u32(Crc32(out.data()));
    return out.take();
}

bool InputRecorder::Save(const std::filesystem::path& path, std::string* error) const {
    std::vector<std::uint8_t> bytes = ToBytes();
    return WriteFileAtomic(path, std::span<const std::uint8_t>(bytes), error);
}

}  // namespace quarry
