// The rifle in the real hunt scene, pressed as a player presses it: through the mouse on
// the widgets and on the view, and through "Fire1" from the other controls.
#include "hunt/GUIManager.h"
#include "hunt/Gun.h"
#include "hunt/TextTyper.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/hunt/test_hunt_scene_fixture.h"

namespace quarry {
namespace {

using testing::HuntSceneTest;

class RifleInputTest : public HuntSceneTest {
protected:
    Gun& gun() { return *manager().finalSniper->transform().GetChild(2)->GetChild(2)->gameObject().GetComponent<Gun>(); }

    /// The left button held for two frames at `at`, then let go, as a hand clicks.
    void click(Vector2 at) {
        for (bool down : {true, true, false}) {
            FrameInput f;
            f.mousePosition = at;
            f.SetKey(KeyCode::Mouse0, down);
            step(f);
        }
    }
    Vector2 centreOf(const char* path) {
        GameObject* widget = GameObject::Find(path);
        EXPECT_NE(widget, nullptr) << path;
        return widget ? widget->GetComponent<RectTransform>()->screenRect().center() : Vector2();
    }
    /// "Fire1" held for `frames` frames through the other controls (the touch rig, the pad).
    void holdFire(int frames) {
        for (int i = 0; i < frames; ++i) {
            FrameInput f;
            f.injectedButtons["Fire1"] = true;
            step(f);
        }
    }
};

TEST_F(RifleInputTest, TheRifleFiresOnlyInPlayAndNeverForAPressOnAWidget) {
    ASSERT_TRUE(load(5));  // a buffalo hunt: a shot before play would kill one
    const int animals = 5;
    Gun& rifle = gun();
    ASSERT_TRUE(until([] { return GameObject::Find("HUD/Briefing/Close") != nullptr; }, 1200));
    holdFire(30);
    EXPECT_EQ(rifle.timefire, 0.0f) << "no shot while the briefing is read";

    click(centreOf("HUD/Briefing/Close"));
    EXPECT_FALSE(TextTyper::chkTrue);
    holdFire(10);
    EXPECT_EQ(rifle.timefire, 0.0f) << "neither the close click nor the handover fires";
    ASSERT_TRUE(until([] { return TextTyper::chkTrue; }, 60));
    step();
    EXPECT_EQ(GameManager::deers, animals) << "every animal is still standing when play begins";

    click(centreOf("HUD/ActionCam/PauseButton"));
    ASSERT_TRUE(GUIManager::Instance->pause);
    holdFire(10);
    ASSERT_TRUE(until([] { return GameObject::Find("HUD/PauseMenu/Resume") != nullptr; }, 30));
    click(centreOf("HUD/PauseMenu/Resume"));
    EXPECT_FALSE(GUIManager::Instance->pause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(rifle.timefire, 0.0f) << "neither the pause button, the pause menu nor RESUME fires";

    // A click on the view itself is a shot.
    click(Vector2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f));
    EXPECT_GT(rifle.timefire, 0.0f);
}

}  // namespace
}  // namespace quarry
