// The bonus panel's rewarded video, from the boot scene's ad service to the coins the
// menu shows.
#include "catalog/Scenes.h"
#include "frontend/AdsManager.h"
#include "platform/ads/AdNetworkSystem.h"
#include "tests/content/menu/test_menu_fixture.h"

namespace quarry {
namespace {

using testing::MenuSceneTest;

TEST_F(MenuSceneTest, AWatchedBonusVideoPaysTheCoinsTheMenuShowsAndSaysSo) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kBoot.buildIndex));
    frames(2);  // the boot scene hands over to the menu
    ASSERT_NE(FindObjectOfType<MenuManager>(), nullptr);
    frames(120);  // the rewarded placement loads
    Click("PlayButton");
    Click("BonusButton");
    Settle();
    Click("WatchVideoButton");
    ASSERT_TRUE(AdNetworkSystem::Get().showing()) << "the video is on screen";
    for (int i = 0; i < 600 && AdNetworkSystem::Get().showing(); ++i) frames(1);
    frames(2);
    EXPECT_EQ(Prefs::GetInt("Coins"), MenuManager::kRewardedVideoCoins) << "the balance the player sees grows";
    EXPECT_EQ(TextOf("Coins"), std::to_string(MenuManager::kRewardedVideoCoins));
    EXPECT_EQ(Prefs::GetInt("Cash"), AdsManager::kRewardCash) << "the ad service's own balance is kept too";
    EXPECT_TRUE(ShownSelf("RewardPaid")) << "and the player is told";
}

}  // namespace
}  // namespace quarry
