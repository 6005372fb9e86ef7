/*
 * Screens an address, remembers it and, in Launch mode, hands it to a child process. Open turns
 * away empty and unacceptable addresses before recording, so the request list holds only addresses
 * that passed. Mode and list share one function-local static, and the statics reset replaces it
 * whole, back to Record with an empty list.
 */
#include "platform/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

extern char** environ;

namespace quarry {
namespace {

struct OpenerState {
    UrlOpenMode mode = UrlOpenMode::Record;
    std::vector<std::string> requests;
};

OpenerState& state() {
    static OpenerState s;
    return s;
}

// Needs a non-empty address, since front() on an empty view is undefined; Open tests for that
// first.
bool Acceptable(std::string_view address) {
    if (address.front() == '-') return false;
    for (char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

bool Launch(const std::string& address) {
    // argv takes pointers to writable characters, so both strings are copied into locals that
    // outlive the spawn call.
    std::string program = UrlOpener::kOpener;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Debug::LogError(Concat("cannot start ", program, " for '", address, "': ", std::strerror(error)));
        return false;
    }
    // The opener hands the address to the desktop and exits; reap it off the game thread
    // so it never lingers as a zombie and the frame never waits for it.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait; without the retry the child would stay unreaped.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

QUARRY_SHARED_STATICS(UrlOpener, [] { state() = OpenerState{}; });

bool UrlOpener::Open(std::string_view address) {
    if (address.empty()) return false;
    if (!Acceptable(address)) {
        std::string shown(address);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        Debug::LogError(Concat("refused to open the address '", shown,
                               "': it starts with '-' or holds control characters"));
        return false;
    }
    OpenerState& s = state();
    // Recorded before the launch, so an address stays listed even when the opener fails to start.
    s.requests.emplace_back(address);
    if (s.mode == UrlOpenMode::Record) return true;
    return Launch(s.requests.back());
}

UrlOpenMode UrlOpener::mode() { return state().mode; }
void UrlOpener::SetMode(UrlOpenMode mode) { state().mode = mode; }
const std::vector<std::string>& UrlOpener::requests() { return state().requests; }
void UrlOpener::ClearRequests() { state().requests.clear(); }

}  // namespace quarry
