#pragma once
// Where the game keeps what outlives a run: the preference database, the terrain save,
// screenshots. One folder per user, chosen once at start-up.
#include <filesystem>
#include <optional>
#include <string>

namespace quarry {

/// The data folder: `override` (the --data-dir argument) when given and not empty, else
/// $XDG_DATA_HOME/quarry when that is an absolute path, else $HOME/.local/share/quarry.
/// The result is absolute; nothing is created.
std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& override);

/// Creates `path` and any missing parents. True when it exists as a folder afterwards;
/// otherwise false with the cause in `error`.
bool EnsureDirectory(const std::filesystem::path& path, std::string* error);

/// Holds the data folder for this process, so two copies of the game never share one
/// folder: their read-modify-write of the same counters would lose updates. The lock is an
/// open-file-description lock on "<folder>/quarry.lock", released when the holder closes
/// it or the process ends (also by a kill).
class DataDirectoryLock {
public:
    /// The lock, or nothing with the cause in `error` (another copy holds it, or the lock
    /// file cannot be opened).
    static std::optional<DataDirectoryLock> Acquire(const std::filesystem::path& folder, std::string* error);

    DataDirectoryLock(DataDirectoryLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    ~DataDirectoryLock();

private:
    explicit DataDirectoryLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

/// Process-wide facts about the running application that game code asks for.
class Application {
public:
    /// The data folder as text without a trailing separator, so callers can append
    /// "/name". Until the app sets one, the default location of ResolveDataDirectory.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);
};

}  // namespace quarry
