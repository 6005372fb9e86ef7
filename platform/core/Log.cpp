/*
 * Sends each log line to the registered captures, to an optional size-limited file and to standard
 * error. The public calls add a prefix where needed and go through one function, which escapes
 * control characters before any destination sees the line. Captures, switches and the open file
 * live in one shared record. A capture registers itself when built and leaves when destroyed.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

namespace quarry {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

struct LogState {
    // Not owned: each pointer is valid because the capture's destructor removes it.
    std::vector<LogCapture*> captures;
    bool echo = true;
    bool verbose = false;
    std::unique_ptr<std::FILE, FileCloser> file;
    std::filesystem::path path;
    std::size_t maxBytes = 0;
    std::size_t written = 0;  // bytes in the current file
};

LogState& state() {
    // Built on first use, so static initialisers elsewhere can already log.
    static LogState s;
    return s;
}

/// Moves a full log file to "<name>.1" (replacing the older one) and starts it again, so
/// the log never takes more than twice its limit.
void rotate(LogState& s) {
    // Closed first, so buffered text is written out before the file changes its name.
    s.file.reset();
    std::error_code ignored;
    std::filesystem::path old = s.path;
    old += ".1";
    std::filesystem::rename(s.path, old, ignored);
    // Mode "w" empties the file even if the rename failed, so the zero count below holds either
    // way.
    s.file.reset(std::fopen(s.path.c_str(), "w"));
    s.written = 0;
}

void toFile(LogState& s, const std::string& line) {
    if (!s.file) return;
    // The extra 1 is the newline: with a limit of 100 and 95 written, a 5-character line makes 101
    // and rotates. An empty file never rotates, so a line longer than the limit is still written.
    if (s.written > 0 && s.written + line.size() + 1 > s.maxBytes) rotate(s);
    if (!s.file) return;
    std::fputs(line.c_str(), s.file.get());
    std::fputc('\n', s.file.get());
    std::fflush(s.file.get());
    s.written += line.size() + 1;
}

void emit(bool plain, const std::string& raw) {
    const std::string line = EscapeControl(raw);
    LogState& s = state();
    for (LogCapture* c : s.captures) c->record(line);
    toFile(s, line);
    // Standard output is left to what callers parse; the console hears warnings and
    // errors, and every line when asked to be verbose.
    if (s.echo && (!plain || s.verbose)) {
        std::fputs(line.c_str(), stderr);
        std::fputc('\n', stderr);
    }
}

}  // namespace

std::string EscapeControl(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A newline becomes "\x0a", so one message stays on one line; escape, 0x1b, splits into
        // the digits 1 and b.
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080..U+009F in UTF-8: the C1 controls, which some terminals obey.
            auto low = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += kHex[low >> 4];
            out += kHex[low & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Debug::Log(const std::string& line) { emit(true, line); }
void Debug::LogWarning(const std::string& line) { emit(false, "warning: " + line); }
void Debug::LogError(const std::string& line) { emit(false, "error: " + line); }
void Debug::SetConsoleEcho(bool on) { state().echo = on; }
void Debug::SetVerbose(bool on) { state().verbose = on; }

bool Debug::OpenLogFile(const std::filesystem::path& path, std::size_t maxBytes) {
    LogState& s = state();
    s.file.reset(std::fopen(path.c_str(), "a"));
    if (!s.file) {
        // The file is null at this point, so this warning reaches only the captures and the
        // console.
        LogWarning("cannot write the log file " + path.string() + "; the log goes to the console only");
        return false;
    }
    s.path = path;
    s.maxBytes = std::max<std::size_t>(maxBytes, 1);
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    // Appending counts what the file already holds, so the limit spans earlier runs.
    s.written = error ? 0 : static_cast<std::size_t>(size);
    return true;
}

void Debug::CloseLogFile() { state().file.reset(); }

LogCapture::LogCapture() { state().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto& v = state().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::count(const std::string& text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace quarry
