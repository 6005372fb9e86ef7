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
    std::optional<std::string> old_;
};

struct ResolveCase {
    const char* name;
    std::optional<std::filesystem::path> override;
    const char* xdgDataHome;  // null: unset
    std::filesystem::path expected;
};

TEST(DataDirectoryTest, ResolvesOverrideThenXdgThenHome) {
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
        EXPECT_EQ(ResolveDataDirectory(c.override), c.expected);
    }
}

TEST(DataDirectoryTest, EnsureDirectoryCreatesParentsOrExplains) {
    prefstest::ScratchDir dir;
    std::string error;
    EXPECT_TRUE(EnsureDirectory(dir / "a/b/c", &error));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(EnsureDirectory(dir / "a/b/c", &error));  // already there

    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(EnsureDirectory(dir / "plain", &error));
    EXPECT_NE(error.find("cannot create folder " + (dir / "plain").string()), std::string::npos) << error;
    EXPECT_FALSE(EnsureDirectory(dir / "plain/below", &error));
}

TEST(DataDirectoryTest, PersistentDataPathIsTheFolderSet) {
    Application::SetPersistentDataPath("/var/games/quarry/");
    EXPECT_EQ(Application::persistentDataPath(), "/var/games/quarry");
    EXPECT_EQ(Application::persistentDataPath() + "/MyTerrain.dat", "/var/games/quarry/MyTerrain.dat");
}

}  // namespace
}  // namespace quarry
