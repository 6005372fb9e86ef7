#pragma once
// Reading sounds from WAV files: 16-bit PCM, mono or stereo. Every length in the file is
// checked against the bytes that are really there before anything is read or allocated.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace quarry {

/// Decodes a WAV file held in memory into a clip called `name`. Null, with the cause in
/// `error`, for anything but a well-formed 16-bit PCM mono or stereo file with sound in it.
std::shared_ptr<AudioClip> ParseWav(std::span<const std::uint8_t> bytes, const std::string& name, std::string& error);

/// Reads and decodes a WAV file (at most 64 MiB); the clip is named after the file's stem.
std::shared_ptr<AudioClip> LoadWavFile(const std::filesystem::path& path, std::string& error);

}  // namespace quarry
