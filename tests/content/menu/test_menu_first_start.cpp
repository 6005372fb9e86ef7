// A first start from an empty data folder through the boot scene to the menu, the road to
// a hunt, and the hunt's ways back.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "catalog/Campaign.h"
#include "catalog/Scenes.h"
#include "frontend/AdsManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/content/menu/test_menu_fixture.h"

namespace quarry {
namespace {

using testing::MenuSceneTest;

/// An empty data folder of its own, removed afterwards.
class FreshDataFolder {
public:
    // The process id in the name keeps test processes running at the same time apart. Anything
    // left under that name is deleted first, since old preferences would make this no first start;
    // a failure here throws and so fails the test.
    FreshDataFolder()
        : path_(std::filesystem::temp_directory_path() / ("quarry-menu-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~FreshDataFolder() {
        std::error_code ignored;
        // The overload with an error code does not throw on a file system error. An exception
        // leaving a destructor would end the whole test program.
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST_F(MenuSceneTest, AFreshDataFolderOpensTheMenuWithMusicOnRifleOneAndOnlyLevelOne) {
    FreshDataFolder folder;
    // Has to come before the boot scene loads, so that the defaults of a first start are written
    // to this folder.
    Prefs::Install(PrefsStore::OpenFile(folder.path()));
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kBoot.buildIndex));
    frames(2);  // the boot scene's frame, then the menu's first
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, scenes::kMenu.buildIndex);
    ASSERT_TRUE(AdsManager::Instance) << "the ad service came with the boot scene and stayed";
    EXPECT_EQ(FindObjectsOfType<AdsManager>().size(), 1u);

    // Nothing was stored beforehand, so these values were put there by the start itself.
    EXPECT_EQ(Prefs::GetString("Music"), "On");
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Prefs::GetInt("Sniper"), 1);
    EXPECT_EQ(Prefs::GetInt("DeerLevelCompleted"), 1);
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("WeaponsCamera"));
    EXPECT_TRUE(ShownSelf("MedGra")) << "in the settings panel, not open yet";
    EXPECT_EQ(TextOf("Coins"), "0");

    Click("PlayButton");
    EXPECT_TRUE(Shown("WeaponsPanel"));
    EXPECT_TRUE(Shown("1")) << "rifle 1's card";
    EXPECT_TRUE(Shown("Rifle1"));
    EXPECT_TRUE(Shown("WeaponsCamera"));
    EXPECT_FALSE(Shown("MainMenuPanel"));

    Click("Select1");
    EXPECT_TRUE(Shown("LevelSelectionPanel"));
    EXPECT_FALSE(Shown("Rifle1"));
    EXPECT_TRUE(Usable("Level1"));
    EXPECT_TRUE(ShownSelf("LevelText1"));
    EXPECT_TRUE(ShownSelf("Glow1")) << "level 1 preselected";
    for (int n = 2; n <= kLevelCount; ++n) {
        EXPECT_FALSE(Usable("Level" + std::to_string(n))) << n;
        EXPECT_FALSE(ShownSelf("LevelText" + std::to_string(n))) << n;
    }
    // Calls UiTesting directly because the fixture's Click treats a refused click as a failure,
    // and here the refusal is the expected result.
    EXPECT_FALSE(UiTesting::Click("Level2")) << "a locked level cannot be picked";
    EXPECT_TRUE(Usable("GoHunt"));
    // No level button has been accepted yet: the preselection alone stores the level to play.
    EXPECT_EQ(Prefs::GetInt("StartDeerlevel"), 1);

    Click("GoHunt");
    EXPECT_TRUE(Shown("LoadingPanel"));
    frames(120);  // 1.9 s of loading bar
    EXPECT_EQ(SceneManager::GetActiveScene().name, "_Gameplay");
    EXPECT_TRUE(AdsManager::Instance);
    EXPECT_EQ(Prefs::GetInt("Sniper"), 1);

    // What was written is in the folder's store.
    Prefs::Install(PrefsStore::OpenFile(folder.path()));
    EXPECT_EQ(Prefs::GetString("Music"), "On");
    EXPECT_EQ(Prefs::GetInt("StartDeerlevel"), 1);
    // Resets the preferences while the folder still exists. The folder is deleted when this test
    // body ends, before the fixture's destructor makes its own reset.
    Prefs::ResetForTests();
}

TEST_F(MenuSceneTest, TheHuntsButtonsLandOnTheMenuOrTheHuntAgain) {
    struct Case {
        const char* what;
        void (GUIManager::*button)();
        const char* scene;
        bool weaponPanel;
    };
    const Case cases[] = {
        {"home: the main menu", &GUIManager::Home, "MainMenu", false},
        {"next level: the weapon panel, camera on", &GUIManager::NextLevel, "MainMenu", true},
        {"replay: the hunt again", &GUIManager::Replay, "_Gameplay", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A rifle other than 1, so that the check for rifle 1 after the return proves a reset and
        // not a leftover.
        Prefs::SetInt("Sniper", 4);
        ASSERT_TRUE(engine->LoadSceneNow(scenes::kHunt.buildIndex));
        frames(1);
        Time::SetTimeScale(0);  // an end panel stops the game
        // Looked up again in each round, because loading the scene creates a new HUD.
        GUIManager* hud = FindObjectOfType<GUIManager>();
        ASSERT_NE(hud, nullptr);
        (hud->*c.button)();
        frames(2);
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene);
        // Replay stops here, as the rest describes the menu. The std::string makes this compare
        // the text; two char pointers would compare addresses.
        if (std::string(c.scene) != "MainMenu") continue;
        EXPECT_EQ(Prefs::GetInt("Sniper"), 1) << "every menu visit starts with rifle 1";
        EXPECT_EQ(Time::timeScale(), 1.0f);
        // True after Home and after NextLevel alike, so the flag does not tell the two ways back
        // apart; the panels below do.
        EXPECT_TRUE(MenuManager::nextBool);
        EXPECT_EQ(Shown("WeaponsPanel"), c.weaponPanel);
        EXPECT_EQ(Shown("WeaponsCamera"), c.weaponPanel);
        EXPECT_EQ(Shown("Rifle1"), c.weaponPanel);
        // The two panels exclude each other: whichever one the button leads to, the other must be
        // hidden.
        EXPECT_EQ(Shown("MainMenuPanel"), !c.weaponPanel);
    }
}

}  // namespace
}  // namespace quarry
