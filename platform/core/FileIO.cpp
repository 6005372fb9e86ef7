/*
 * Checks paths, reads whole files into memory and replaces files in one step. A save first checks
 * the target, then clears stale temporaries, creates a new one, writes, flushes and closes it, and
 * renames it over the target. Once a step fails, the later ones are skipped and the temporary is
 * unlinked. Failures come back as false, with a message when the caller passed a non-null error
 * string. The only state kept between calls is a random generator per thread, used for temporary
 * names.
 */
#include "platform/core/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>

namespace quarry {
namespace {

void describe(std::string* error, const std::string& what, const std::filesystem::path& path, int err) {
    if (error) *error = what + " " + path.string() + ": " + std::strerror(err);
}

// write() may take fewer bytes than asked, so the loop moves on by what was taken: of 10 bytes
// with 4 accepted, 6 remain for the next call. On false, errno still holds the cause, and
// WriteFileAtomic reads it straight away.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal came before any byte was written, so the same range is simply tried again.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    // A bare name such as "a.bin" has an empty parent, which stat() and open() would reject; "."
    // stands for the current folder.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Temporary files are ".<name>.<pid>.<random>.tmp" beside the target: hidden, unique to
// the writer, and telling which process made them.
std::string temporaryPrefix(const std::filesystem::path& path) {
    return "." + path.filename().string() + ".";
}

// A temporary file of this target whose writing process no longer runs.
bool isOrphan(const std::string& name, const std::string& prefix) {
    constexpr std::string_view kSuffix = ".tmp";
    // The strict length test demands at least one character between prefix and suffix, and keeps
    // the subtraction in the last comparison from wrapping below zero.
    if (name.size() <= prefix.size() + kSuffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return false;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    long pid = 0;
    // For target "a.bin", the name ".a.bin.123.9f.tmp" gives pid 123 with `end` at the dot after
    // it. Without that dot the digits are not a whole pid field. Zero and negative values are
    // refused because kill() takes them as process groups.
    auto [end, ec] = std::from_chars(first, last, pid);
    if (ec != std::errc() || end == last || *end != '.' || pid <= 0) return false;
    // Signal 0 delivers nothing and only tests for existence. EPERM would mean a live process of
    // another user, so ESRCH alone counts as gone.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes what killed writers of this target left behind (and the fixed ".tmp" name of
// earlier versions), so a save that was cut short never costs disk space for good.
void removeLeftovers(const std::filesystem::path& folder, const std::filesystem::path& path) {
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    // On success the stream owns dirFd and closedir() closes it, so only the failure branch closes
    // it by hand.
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return;
    }
    const std::string prefix = temporaryPrefix(path);
    const std::string legacy = path.filename().string() + ".tmp";
    // Names are gathered first and unlinked after the scan, so the folder does not change under
    // readdir().
    std::vector<std::string> doomed;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        struct stat st {};
        // Links are judged as themselves, not by what they point to, so they are skipped along
        // with folders and devices.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (name == legacy || isOrphan(name, prefix)) doomed.push_back(std::move(name));
    }
    for (const std::string& name : doomed) ::unlinkat(dirFd, name.c_str(), 0);
    ::closedir(dir);
}

// Creates a fresh temporary file for `path`, exclusively and without following links.
int createTemporary(const std::filesystem::path& path, std::filesystem::path* tmp, int* err) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char token[17];
        // A 64-bit value needs at most 16 hex digits, so the conversion always fits. It adds no
        // terminator, which is why the string is built from the range up to `end`.
        auto end = std::to_chars(token, token + 16, random(), 16).ptr;
        *tmp = folderOf(path) /
               (temporaryPrefix(path) + std::to_string(::getpid()) + "." + std::string(token, end) + ".tmp");
        int fd = ::open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        // Only a name already taken is worth another token; any other error would just repeat.
        if (errno != EEXIST) break;
    }
    *err = errno;
    return -1;
}

}  // namespace

bool CheckWritableTarget(const std::filesystem::path& path, std::string* error) {
    const std::filesystem::path folder = folderOf(path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        describe(error, "cannot use the folder", folder, errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        describe(error, "cannot use the folder", folder, ENOTDIR);
        return false;
    }
    // Creating and renaming entries needs write and search permission on the folder, not on the
    // file, so a read-only target still passes.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        describe(error, "cannot write in", folder, errno);
        return false;
    }
    // lstat() looks at the name itself, so a link is refused even when it leads to a regular file.
    // ENOENT means the name is free.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            if (error) *error = path.string() + " is not a regular file";
            return false;
        }
    } else if (errno != ENOENT) {
        describe(error, "cannot use", path, errno);
        return false;
    }
    return true;
}

bool CheckReadableFile(const std::filesystem::path& path, std::string* error) {
    struct stat st {};
    // stat() follows links, so unlike in CheckWritableTarget a link to a regular file is accepted.
    if (::stat(path.c_str(), &st) != 0) {
        describe(error, "cannot open", path, errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = "not a regular file: " + path.string();
        return false;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        describe(error, "cannot open", path, errno);
        return false;
    }
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
    // Special files are never replaced: as root, renaming over /dev/null would replace the device.
    if (!CheckWritableTarget(path, error)) return false;
    const std::filesystem::path folder = folderOf(path);
    removeLeftovers(folder, path);

    std::filesystem::path tmp;
    int err = 0;
    int fd = createTemporary(path, &tmp, &err);
    if (fd < 0) {
        describe(error, "cannot create a temporary file in", folder, err);
        return false;
    }
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    if (!ok) describe(error, "cannot write", tmp, errno);
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on incomplete contents.
    if (ok && ::fsync(fd) != 0) {
        describe(error, "cannot flush", tmp, errno);
        ok = false;
    }
    // Runs after a failed write too, so the descriptor is not leaked; testing `ok` keeps the first
    // error message from being overwritten.
    if (::close(fd) != 0 && ok) {
        describe(error, "cannot close", tmp, errno);
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        describe(error, "cannot replace", path, errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a power cut could bring the old name back.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, const std::string& text, std::string* error) {
    return WriteFileAtomic(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string* error,
                   std::size_t maxBytes) {
    // Emptied before the first check, so every failure leaves `out` empty.
    out.clear();
    // Opened without blocking: opening a FIFO for reading would otherwise wait for a writer
    // for ever. Only regular files are read, so the flag changes nothing else.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        describe(error, "cannot open", path, errno);
        return false;
    }
    struct stat st {};
    // Type and size come from the open descriptor, so they describe the file being read even if
    // the name is re-pointed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "not a regular file: " + path.string();
        ::close(fd);
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        if (error) *error = "file too large (" + std::to_string(st.st_size) + " bytes): " + path.string();
        ::close(fd);
        return false;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // Reads may come back short, so they repeat until the size seen by fstat() is reached. A file
    // that shrank meanwhile gives 0 early and ends as a short read; an empty file skips the loop
    // and succeeds.
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != out.size()) {
        if (error) *error = "short read of " + path.string();
        out.clear();
        return false;
    }
    return true;
}

}  // namespace quarry
