#include "platform/core/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace quarry {
namespace {

std::optional<std::filesystem::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

// $HOME can be missing under service managers and in stripped environments; the
// password database still knows the home folder then.
std::filesystem::path homeDirectory() {
    if (auto home = environmentPath("HOME")) return *home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return std::filesystem::path(found->pw_dir);
    }
    return std::filesystem::path(".");
}

std::filesystem::path makeAbsolute(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

std::optional<std::string>& configuredDataPath() {
    static std::optional<std::string> path;
    return path;
}

std::string withoutTrailingSeparator(const std::filesystem::path& path) {
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& override) {
    if (override && !override->empty()) return makeAbsolute(*override);
    // A relative XDG_DATA_HOME is to be ignored, as the XDG base-directory rules say.
    if (auto xdg = environmentPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        return makeAbsolute(*xdg / "quarry");
    }
    return makeAbsolute(homeDirectory() / ".local" / "share" / "quarry");
}

bool EnsureDirectory(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (std::filesystem::is_directory(path)) return true;
    if (error) {
        *error = "cannot create folder " + path.string() + ": " +
                 (ec ? ec.message() : std::string("a file of that name is in the way"));
    }
    return false;
}

std::string Application::persistentDataPath() {
    auto& configured = configuredDataPath();
    if (!configured) configured = withoutTrailingSeparator(ResolveDataDirectory(std::nullopt));
    return *configured;
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    configuredDataPath() = withoutTrailingSeparator(makeAbsolute(path));
}

}  // namespace quarry
