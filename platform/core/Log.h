#pragma once
// The engine log. Game diagnostics are plain lines on standard output; engine
// warnings and errors go to standard error with a prefix. Tests capture both.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quarry {

struct Debug {
    /// A plain diagnostic line, worded by the caller (standard output).
    static void Log(const std::string& line);
    /// An engine warning (standard error, "warning: " prefix).
    static void LogWarning(const std::string& line);
    /// An engine error that the game survives (standard error, "error: " prefix).
    static void LogError(const std::string& line);
    /// Silences the console echo (the lines still reach captures); for benchmarks.
    static void SetConsoleEcho(bool on);
};

/// `text` with its control characters written as escapes ("\x0a", "\x1b", and the C1
/// controls as "\u009b"), so outside text cannot start a new line or drive the terminal.
/// Every log line goes through it; so should outside text printed any other way.
std::string EscapeControl(std::string_view text);

/// Builds a log line from streamable pieces: Debug::Log(Concat("GAME MANAGER DEER : ", n)).
template <typename... Parts>
std::string Concat(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

/// Collects every line logged while it lives (nested captures each see all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines as logged; warnings and errors keep their prefix.
    const std::vector<std::string>& lines() const { return lines_; }
    /// How many captured lines contain `text`.
    int count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear() { lines_.clear(); }
    /// Called by the log for every line.
    void record(const std::string& line) { lines_.push_back(line); }

private:
    std::vector<std::string> lines_;
};

}  // namespace quarry
