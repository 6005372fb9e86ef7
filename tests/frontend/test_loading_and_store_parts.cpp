// The loading screen's bar and readout, a buy button once its rifle is owned, and the
// fade of a purchase message.
#include <gtest/gtest.h>

#include "catalog/Scenes.h"
#include "frontend/Loadiing.h"
#include "frontend/PurchaseFadeOut.h"
#include "frontend/UnlockWeapons.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

// Checks small menu components by building just the objects they touch, running frames and reading
// the widgets back; the percentage text is checked by direct calls. Frame counts stand for time at
// 60 per second. Stored values are cleared on both sides of each fixture test, because they are
// reached through static calls and an entry such as "3" = "Unlocked" would otherwise outlive the
// test that wrote it.
class MenuPartsTest : public testing::EngineTest {
protected:
    MenuPartsTest() { Prefs::ResetForTests(); }
    ~MenuPartsTest() override { Prefs::ResetForTests(); }
};

TEST(LoadingReadout, RoundsHalvesToTheEvenPercentage) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.625, 0.375 and 0.125 are exact in binary, so 62.5, 37.5 and 12.5 are true ties and go to
    // 62, 38 and 12.
    const Case cases[] = {{0.625f, "62%"}, {0.375f, "38%"}, {0.125f, "12%"}, {0.0f, "0%"}, {0.951f, "95%"},
                          {0.004f, "0%"},  {0.006f, "1%"}};
    for (const Case& c : cases) EXPECT_EQ(Loadiing::Readout(c.value), c.text) << c.value;
}

TEST_F(MenuPartsTest, TheBarLoadsTheHuntWhenItReachesNinetyFivePercent) {
    engine->scenes().Register(scenes::kMenu.buildIndex, scenes::kMenu.name, [] {
        GameObject& panel = CreateGameObject("LoadingPanel");
        Loadiing& loading = panel.AddComponent<Loadiing>();
        // This is a rate, not a duration: at 0.5 per second the bar needs 0.95 / 0.5 = 1.9 s.
        loading.loadTime = 0.5f;
        Slider& bar = CreateGameObject("Bar", &panel.transform()).AddComponent<Slider>();
        // If 0.7 were kept, the bar would reach 0.95 after 0.5 s and the panel would be gone
        // before the first check.
        bar.SetValue(0.7f);  // whatever the scene left: the loading screen starts empty
        loading.loadSlider = bar;
        loading.loadTxt = CreateGameObject("Percent", &panel.transform()).AddComponent<Text>();
    });
    engine->scenes().Register(scenes::kHunt.buildIndex, scenes::kHunt.name, [] { CreateGameObject("Hunt"); });
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kMenu.buildIndex));

    frames(60);  // 1 s at 0.5 bar units per second
    Text* percent = GameObject::Find("Percent")->GetComponent<Text>();
    EXPECT_EQ(percent->text, "50%");
    // 112 frames in all put the bar near 0.933; the next four bring it to about 0.967, past the
    // crossing at frame 114.
    frames(52);  // 1.87 s
    EXPECT_NE(GameObject::Find("LoadingPanel"), nullptr) << "not yet at 0.95";
    frames(4);  // 1.93 s: 0.95 was reached at 1.9 s
    EXPECT_EQ(GameObject::Find("LoadingPanel"), nullptr);
    EXPECT_NE(GameObject::Find("Hunt"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "_Gameplay");
}

TEST_F(MenuPartsTest, AnOwnedRiflesBuyButtonTurnsInvisibleAndItsSelectButtonUsable) {
    Button* buy = nullptr;
    Button* select = nullptr;
    engine->Build([&] {
        GameObject& card = CreateGameObject("3");
        GameObject& selectObject = CreateGameObject("Select3", &card.transform());
        select = &selectObject.AddComponent<Button>();
        // Starts unusable, so that finding it usable at the end proves the component changed it.
        select->interactable = false;
        GameObject& buyObject = CreateGameObject("Buy3", &card.transform());
        buyObject.AddComponent<Image>();
        buy = &buyObject.AddComponent<Button>();
        buyObject.AddComponent<UnlockWeapons>().select = selectObject;
    });
    LogCapture log;
    frames(1);
    EXPECT_TRUE(log.contains("UnlockGunislocked"));
    EXPECT_TRUE(log.contains("UnlockGunNameis3"));
    EXPECT_TRUE(buy->interactable);
    EXPECT_FALSE(select->interactable);

    // Written while the button is already running, so the component must notice the new value in a
    // later frame and not only when it starts.
    Prefs::SetString("3", "Unlocked");
    frames(1);
    EXPECT_FALSE(buy->interactable);
    EXPECT_FALSE(buy->GetComponent<Image>()->enabled());
    EXPECT_TRUE(buy->gameObject().activeSelf()) << "invisible but still in place";
    EXPECT_TRUE(select->interactable);
}

TEST_F(MenuPartsTest, AMessageShownTwiceFadesFullyEachTime) {
    Text* message = nullptr;
    engine->Build([&] {
        GameObject& go = CreateGameObject("PurchaseSuccesfully");
        message = &go.AddComponent<Text>();
        message->color = Color{0.4f, 1.0f, 0.45f, 1.0f};
        go.AddComponent<PurchaseFadeOut>();
        go.SetActive(false);
    });
    // The second pass depends on the first one's restored colour: left at its faded alpha the
    // message would hide almost at once, and restored to plain white its red would be about 0.975
    // after one frame, failing the check against 0.4.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        message->gameObject().SetActive(true);
        // Each frame keeps 1 - 1.5 / 60 = 0.975 of the colour, and 0.975 to the 48th power is
        // about 0.297, the first value below 0.3.
        int framesShown = 0;
        while (message->gameObject().activeSelf() && framesShown < 600) {
            frames(1);
            ++framesShown;
            // Asked again after the frame, because the hiding frame has already restored red to
            // its starting value.
            if (message->gameObject().activeSelf()) {
                EXPECT_LT(message->color.r, 0.4f) << "every channel fades";
            }
        }
        // 1.5 of the remaining colour per second at 60 fps: about 0.8 s down to 0.3 alpha.
        EXPECT_NEAR(framesShown, 49, 2);
        EXPECT_EQ(message->color.a, 1.0f) << "restored before hiding";
        EXPECT_EQ(message->color.g, 1.0f);
    }
}

}  // namespace
}  // namespace quarry
