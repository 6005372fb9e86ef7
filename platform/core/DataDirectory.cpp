/*
 * Chooses the per-user data folder, creates it and locks it for one running copy.
 * ResolveDataDirectory only works out a path and EnsureDirectory makes the folder, which must
 * exist before DataDirectoryLock::Acquire can create its lock file inside. Application keeps the
 * chosen path as text, shared by its getter and setter through one static value.
 */
#include "platform/core/DataDirectory.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
    // sysconf gives -1 when there is no fixed limit, hence the fallback size. The entry's strings
    // live in this buffer, so the folder is copied into a path before returning.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is reported as success with a null result, so both need checking.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return std::filesystem::path(found->pw_dir);
    }
    return std::filesystem::path(".");
}

std::filesystem::path makeAbsolute(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // If the working directory cannot be read, the path is kept as given. Normalising works on the
    // text alone: "/a/../b" becomes "/b" without looking at links.
    return (ec ? path : absolute).lexically_normal();
}

std::optional<std::string>& configuredDataPath() {
    static std::optional<std::string> path;
    return path;
}

// "/data/" becomes "/data", while the root "/" stays whole.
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
    // Every step takes an error code: a name too long, a symlink loop or an unreadable
    // parent is a message for the player, never an exception.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    std::error_code statError;
    // The folder's presence decides, not the creation result, so a folder made meanwhile by
    // another process counts as success.
    if (std::filesystem::is_directory(path, statError)) return true;
    if (!ec) ec = statError;
    if (error) {
        *error = "cannot create folder " + path.string() + ": " +
                 (ec ? ec.message() : std::string("a file of that name is in the way"));
    }
    return false;
}

std::optional<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& folder, std::string* error) {
    const std::filesystem::path file = folder / "quarry.lock";
    // The lock belongs to the open file description, so a descriptor inherited by a launched
    // program would keep it held; O_CLOEXEC prevents that. O_NOFOLLOW refuses a lock file that is
    // a symbolic link.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error) *error = "cannot lock " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // The zeroed start and length cover the whole file, and open-file-description locks require
    // the zeroed process id.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // This request does not wait: a lock held elsewhere fails at once.
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // Saved first, because close may overwrite errno.
        int err = errno;
        ::close(fd);
        if (error) {
            *error = err == EAGAIN || err == EACCES ? "another copy of the game is using " + folder.string() +
                                                          " (close it, or pick another --data-dir)"
                                                    : "cannot lock " + file.string() + ": " + std::strerror(err);
        }
        return std::nullopt;
    }
    return DataDirectoryLock(fd);
}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
    // Moving onto itself would otherwise close the descriptor and drop the lock. Clearing the
    // source leaves one owner to close it.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::string Application::persistentDataPath() {
    auto& configured = configuredDataPath();
    // The default is worked out once and kept, so later changes to the environment do not move the
    // folder during a run.
    if (!configured) configured = withoutTrailingSeparator(ResolveDataDirectory(std::nullopt));
    return *configured;
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    configuredDataPath() = withoutTrailingSeparator(makeAbsolute(path));
}

}  // namespace quarry
