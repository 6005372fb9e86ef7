// libFuzzer target: the WAV reader on arbitrary bytes. A file either gives a clip or an error.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto clip = quarry::ParseWav(std::span<const std::uint8_t>(data, size), "fuzz", error);
    if (!clip == error.empty()) __builtin_trap();  // a clip or an error, not both or neither
    return 0;
}
