#pragma once
// The engine log. Game diagnostics are plain lines; engine warnings and errors carry a
// prefix. Every line goes to the log file when one is open (bounded in size); the console
// (standard error) shows the warnings and errors, and the plain lines too when verbose.
// Standard output is never used, so it carries only what a program's caller parses.
// Tests capture every line.
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quarry {

struct Debug {
    /// Bytes a log file may reach before it is moved to "<name>.1" and begun again.
    static constexpr std::size_t kDefaultLogFileBytes = 1 << 20;

    /// A plain diagnostic line, worded by the caller.
    static void Log(const std::string& line);
    /// An engine warning ("warning: " prefix).
    static void LogWarning(const std::string& line);
    /// An engine error that the game survives ("error: " prefix).
    static void LogError(const std::string& line);
    /// Silences the console (the lines still reach the log file and captures); for benchmarks.
    static void SetConsoleEcho(bool on);
    /// Plain lines on the console too.
    static void SetVerbose(bool on);
    /// Appends every line to `path` from now on; false (and a warning) when it cannot be
    /// written. Past `maxBytes` the file is moved to "<path>.1", replacing an older one.
    static bool OpenLogFile(const std::filesystem::path& path, std::size_t maxBytes = kDefaultLogFileBytes);
    static void CloseLogFile();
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
