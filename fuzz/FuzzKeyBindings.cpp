// libFuzzer target: the key-bindings text of the settings. Any text either parses or fails
// with an error; what parses writes back to a text that parses to the same bindings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/input/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (quarry::Debug::SetConsoleEcho(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    quarry::InputBindings bindings = quarry::InputBindings::Defaults();
    std::string error;
    if (!bindings.Parse(text, &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::string written = bindings.Serialize();
    quarry::InputBindings again = quarry::InputBindings::Defaults();
    if (!again.Parse(written, &error) || again.Serialize() != written) __builtin_trap();
    return 0;
}
