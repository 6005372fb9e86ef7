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

/// Process-wide facts about the running application that game code asks for.
class Application {
public:
    /// The data folder as text without a trailing separator, so callers can append
    /// "/name". Until the app sets one, the default location of ResolveDataDirectory.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);
};

}  // namespace quarry
