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

void emit(std::FILE* stream, const std::string& line) {
    LogState& s = state();
    for (LogCapture* c : s.captures) c->record(line);
    if (s.echo) {
        std::fputs(line.c_str(), stream);
        std::fputc('\n', stream);
        if (stream == stdout) std::fflush(stdout);
    }
}

}  // namespace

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
