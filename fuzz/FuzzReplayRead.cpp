// libFuzzer target: the input-recording reader on arbitrary bytes. A recording either loads
// or fails with an error; a loaded one plays every frame with a frame time in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/InputReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (quarry::Debug::SetConsoleEcho(false), true);
    (void)quiet;
    std::string error;
    std::optional<quarry::InputReplay> replay =
        quarry::InputReplay::FromBytes(std::vector<std::uint8_t>(data, data + size), &error);
    if (!replay) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (std::size_t i = 0; i <= replay->frameCount(); ++i) {
        float dt = replay->Next().unscaledDeltaTime;
        if (!(dt >= 0.0f && dt <= quarry::kMaxFrameSeconds)) __builtin_trap();
    }
    if (!replay->finished()) __builtin_trap();
    return 0;
}
