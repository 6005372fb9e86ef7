#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace quarry {
namespace {

struct LogState {
    std::vector<LogCapture*> captures;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

void emit(std::FILE* stream, const std::string& raw) {
    const std::string line = EscapeControl(raw);
    LogState& s = state();
    for (LogCapture* c : s.captures) c->record(line);
    if (s.echo) {
        std::fputs(line.c_str(), stream);
        std::fputc('\n', stream);
        if (stream == stdout) std::fflush(stdout);
    }
}

}  // namespace

std::string EscapeControl(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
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

void Debug::Log(const std::string& line) { emit(stdout, line); }
void Debug::LogWarning(const std::string& line) { emit(stderr, "warning: " + line); }
void Debug::LogError(const std::string& line) { emit(stderr, "error: " + line); }
void Debug::SetConsoleEcho(bool on) { state().echo = on; }

LogCapture::LogCapture() { state().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto& v = state().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

int LogCapture::count(const std::string& text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace quarry
