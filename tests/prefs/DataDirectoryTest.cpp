/*
 * Checks how the game picks, creates and locks the folder it keeps its data in. The cases follow
 * the order the game would need: a path is resolved from an override and the environment, the
 * folder is then made with its parents, and a lock on it keeps a second holder out. Environment
 * variables are shared by the whole process, so they are changed only through a scope object that
 * puts them back. The disk cases work inside a scratch folder, and failures are checked by the
 * wording of the error string as well as by the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/DataDirectory.h"
#include "tests/prefs/ScratchDir.h"

namespace quarry {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string before anything is changed, because the pointer from
    // getenv may stop being valid once setenv or unsetenv runs.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Empty optional means the variable was not set at all, which the destructor restores with
    // unsetenv; a variable set to "" is kept as an empty string and set again.
    std::optional<std::string> old_;
};

struct ResolveCase {
    const char* name;
    std::optional<std::filesystem::path> override;
    const char* xdgDataHome;  // null: unset
    std::filesystem::path expected;
};

TEST(DataDirectoryTest, ResolvesOverrideThenXdgThenHome) {
    // Pins the last fallback, so the expected paths under .local/share do not depend on who runs
    // the test.
    ScopedEnv home("HOME", "/home/player");
    const auto cwd = std::filesystem::current_path();
    const ResolveCase cases[] = {
        {"override wins", "/srv/quarry-data", "/xdg", "/srv/quarry-data"},
        {"relative override is made absolute", "saves/../data", "/xdg", cwd / "data"},
        {"empty override counts as none", std::filesystem::path(), "/xdg", "/xdg/quarry"},
        {"xdg data home", std::nullopt, "/xdg/share/", "/xdg/share/quarry"},
        {"relative xdg is ignored", std::nullopt, "share", "/home/player/.local/share/quarry"},
        {"empty xdg is ignored", std::nullopt, "", "/home/player/.local/share/quarry"},
        {"no xdg", std::nullopt, nullptr, "/home/player/.local/share/quarry"},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        // Path equality compares the elements as text and does not look at the disk, so
        // "saves/../data" passes only if the ".." has already been folded away.
        EXPECT_EQ(ResolveDataDirectory(c.override), c.expected);
    }
}

TEST(DataDirectoryTest, EnsureDirectoryCreatesParentsOrExplains) {
    prefstest::ScratchDir dir;
    std::string error;
    EXPECT_TRUE(EnsureDirectory(dir / "a/b/c", &error));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(EnsureDirectory(dir / "a/b/c", &error));  // already there

    // The unnamed stream is destroyed at the end of this statement, so the file is closed and on
    // disk before the next check.
    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(EnsureDirectory(dir / "plain", &error));
    EXPECT_NE(error.find("cannot create folder " + (dir / "plain").string()), std::string::npos) << error;
    EXPECT_FALSE(EnsureDirectory(dir / "plain/below", &error));
}

// Folders the file system cannot even look at: each is one clear failure, never an exception.
TEST(DataDirectoryTest, EnsureDirectoryExplainsFoldersThatCannotBeInspected) {
    prefstest::ScratchDir dir;
    // Link targets are relative to the folder holding the link and need not exist yet, so the two
    // links can be made in turn and end up pointing at each other.
    std::filesystem::create_symlink("loop-b", dir / "loop-a");
    std::filesystem::create_symlink("loop-a", dir / "loop-b");
    const struct {
        const char* name;
        std::filesystem::path path;
        const char* cause;
    } cases[] = {
        {"a name over 255 bytes", dir / std::string(300, 'n'), "File name too long"},
        {"a symlink loop", dir / "loop-a", "Too many levels of symbolic links"},
        {"below a symlink loop", dir / "loop-a/quarry", "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Starts as true so that only a returned false passes: a call that threw would leave it
        // true.
        bool made = true;
        EXPECT_NO_THROW(made = EnsureDirectory(c.path, &error));
        EXPECT_FALSE(made);
        EXPECT_NE(error.find("cannot create folder " + c.path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
}

// One copy of the game per data folder: a second lock on the folder is refused with a
// message that says so, and the folder is free again once the first lock is gone.
TEST(DataDirectoryTest, DataFolderLockAdmitsOneHolder) {
    prefstest::ScratchDir dir;
    std::string error;
    std::optional<DataDirectoryLock> first = DataDirectoryLock::Acquire(dir.path(), &error);
    ASSERT_TRUE(first) << error;
    std::optional<DataDirectoryLock> second = DataDirectoryLock::Acquire(dir.path(), &error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find("another copy of the game is using " + dir.path().string()), std::string::npos) << error;
    // Destroying the held lock is what releases it; the successful lock taken on the next line is
    // a temporary and goes at the end of its own statement.
    first.reset();
    EXPECT_TRUE(DataDirectoryLock::Acquire(dir.path(), &error)) << error;
    EXPECT_FALSE(DataDirectoryLock::Acquire(dir / "missing", &error));
    EXPECT_NE(error.find("cannot lock"), std::string::npos) << error;
}

TEST(DataDirectoryTest, PersistentDataPathIsTheFolderSet) {
    Application::SetPersistentDataPath("/var/games/quarry/");
    // The trailing slash is dropped, so callers can append "/MyTerrain.dat" without doubling it.
    EXPECT_EQ(Application::persistentDataPath(), "/var/games/quarry");
    EXPECT_EQ(Application::persistentDataPath() + "/MyTerrain.dat", "/var/games/quarry/MyTerrain.dat");
}

}  // namespace
}  // namespace quarry
