#pragma once
// Opens a web or store address with the platform's opener ("xdg-open"), started directly
// with the address as its one argument: no shell ever sees the address, so nothing in it
// can run as a command. Tests and headless runs record the request instead (the default),
// so a run without a desktop never starts a browser; the windowed game switches to Launch.
#include <string>
#include <string_view>
#include <vector>

namespace quarry {

enum class UrlOpenMode {
    Record,  ///< remember the address only (tests, headless runs)
    Launch,  ///< start the platform's opener
};

struct UrlOpener {
    /// Opens `address`. An empty address does nothing. One that starts with '-' (an opener
    /// would read it as an option) or holds control characters is refused with a log line.
    /// True when the address was recorded or the opener started.
    static bool Open(std::string_view address);

    static UrlOpenMode mode();
    static void SetMode(UrlOpenMode mode);

    /// The addresses asked for, oldest first (in both modes).
    static const std::vector<std::string>& requests();
    static void ClearRequests();

    /// The program Launch mode starts, found on the PATH.
    static constexpr const char* kOpener = "xdg-open";
};

}  // namespace quarry
