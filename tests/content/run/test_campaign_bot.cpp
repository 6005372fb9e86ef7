// The campaign bot in the menu: what it buys with the coins it has, which rifle and level
// it takes to the hunt, and how it gives up when a control never takes its clicks. The
// hunt is the menu fixture's stand-in; whole campaigns run in the app checks.
#include <string>

#include "catalog/Campaign.h"
#include "catalog/Scenes.h"
#include "content/run/CampaignBot.h"
#include "platform/input/FrameInput.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefKeys.h"
#include "tests/content/menu/test_menu_fixture.h"

namespace quarry {
namespace {

using testing::MenuSceneTest;

class CampaignBotTest : public MenuSceneTest {
public:
    CampaignBotTest() { Input::system().Reset(); }
    ~CampaignBotTest() override { Input::system().Reset(); }

    /// Frames driven by the bot until `done` holds, at most `limit`; false if it never did.
    template <typename Done>
    bool playUntil(CampaignBot& bot, Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            FrameInput input;
            bot.Press(input);
            Input::system().BeginFrame(input, 1.0f / 60.0f);
            engine->RunFrame(1.0 / 60.0);
        }
        return done();
    }
    static bool InHunt() { return SceneManager::GetActiveScene().name == "_Gameplay"; }
};

TEST_F(CampaignBotTest, ItBuysWhatTheCoinsCoverRiflesFirstAndHuntsTheHighestLevelWithItsBestRifle) {
    struct Case {
        const char* what;
        int coins, unlocked;
        int rifle;          // the rifle it hunts with
        const char* owned;  // rifles 2, 3, 4 owned afterwards ('1') or not
        int coinsLeft;
        int scope, muzzle;  // upgrade levels of the hunting rifle
    };
    const Case cases[] = {
        {"too few for rifle 2: nothing bought", 999, 1, 1, "000", 999, 0, 0},
        {"rifles 2 and 3; the rest is saved for rifle 4", 3600, 5, 3, "110", 100, 0, 0},
        {"every rifle, then a scope and a muzzle", 9000, 12, 4, "111", 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::ResetForTests();
        Prefs::SetInt("Coins", c.coins);
        Prefs::SetInt("DeerLevelCompleted", c.unlocked);
        ASSERT_TRUE(engine->LoadSceneNow(scenes::kMenu.buildIndex));
        CampaignBot bot(7);
        ASSERT_TRUE(playUntil(bot, InHunt, 1200)) << bot.stuckReason();
        EXPECT_FALSE(bot.stuck());
        EXPECT_EQ(Prefs::GetInt("Sniper"), c.rifle);
        EXPECT_EQ(Prefs::GetInt("StartDeerlevel"), c.unlocked) << "the highest unlocked level";
        for (int r = 2; r <= kRifleCount; ++r)
            EXPECT_EQ(Prefs::GetString(std::to_string(r)) == "Unlocked", c.owned[r - 2] == '1') << "rifle " << r;
        EXPECT_EQ(Prefs::GetInt("Coins"), c.coinsLeft);
        EXPECT_EQ(PrefKeys::Scope.For(c.rifle)->Get(), c.scope);
        EXPECT_EQ(PrefKeys::Muzzle.For(c.rifle)->Get(), c.muzzle);
        EXPECT_EQ(PrefKeys::BodyColor.For(c.rifle)->Get(), 0);
    }
}

TEST_F(CampaignBotTest, AControlThatNeverTakesAClickMakesItGiveUpNamingTheControl) {
    OpenMenu();
    Object("PlayButton").GetComponent<Button>()->interactable = false;  // a broken scene
    CampaignBot::Limits limits;
    limits.menuFrames = 90;
    CampaignBot bot(7, limits);
    ASSERT_TRUE(playUntil(bot, [&] { return bot.stuck(); }, 200));
    EXPECT_NE(bot.stuckReason().find("still in the menu"), std::string::npos) << bot.stuckReason();
    EXPECT_NE(bot.stuckReason().find("'PlayButton' is not interactable"), std::string::npos) << bot.stuckReason();
    EXPECT_TRUE(Shown("MainMenuPanel"));
}

}  // namespace
}  // namespace quarry
