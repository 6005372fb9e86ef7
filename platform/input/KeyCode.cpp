/*
 * Turns key codes into names and back through one table generated from the key list, so a code's
 * numeric value is its index there and parsing is a linear scan.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace quarry {
namespace {

constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
#define QUARRY_KEY_NAME(name) #name,
    QUARRY_KEY_CODES(QUARRY_KEY_NAME)
#undef QUARRY_KEY_NAME
};

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    std::size_t i = KeyIndex(key);
    return i < kNames.size() ? kNames[i] : std::string_view("None");
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    // Starts at 1 to pass over None, so the text "none" gives no value, just like an unknown name.
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (equalsIgnoringCase(name, kNames[i])) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

}  // namespace quarry
