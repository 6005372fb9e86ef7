// A hunt started straight from the command line: the boot scene's services come first,
// so it has everything a hunt reached through the menu has.
#include "catalog/Scenes.h"
#include "content/menu/BootScene.h"
#include "frontend/AdsManager.h"
#include "hunt/GUIManager.h"
#include "platform/audio/AudioListener.h"
#include "tests/content/hunt/test_hunt_scene_fixture.h"

namespace quarry {
namespace {

using testing::HuntSceneTest;

TEST_F(HuntSceneTest, ADirectHuntHasTheAdServiceAndTheStoredMusicSwitch) {
    Prefs::SetString("Music", "Off");
    AudioListener::SetVolume(1);
    ASSERT_TRUE(StartBootServices(*engine));
    ASSERT_TRUE(load(3));
    step();
    EXPECT_NE(AdsManager::Instance.get(), nullptr) << "the ad service outlived the boot scene";
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, scenes::kHunt.buildIndex) << "no detour through the menu";
    EXPECT_EQ(AudioListener::volume(), 0.0f) << "the stored music switch holds";

    LogCapture log;
    GUIManager::Instance->PauseMenu();
    EXPECT_TRUE(log.contains("show inter"));
    EXPECT_FALSE(log.contains("no ad service"));
    AudioListener::SetVolume(1);
}

}  // namespace
}  // namespace quarry
