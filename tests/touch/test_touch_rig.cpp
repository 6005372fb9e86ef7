// The touch rig: its layout as the game finds it, and each control feeding its named input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/touch/TouchButton.h"
#include "platform/touch/TouchLookArea.h"
#include "platform/touch/TouchRig.h"
#include "platform/touch/TouchStick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SniperKitFixture.h"

namespace quarry {
namespace {

// Drives the touch rig as a finger or mouse would and checks what the game reads through Input.
// Each test takes a control's place on screen, sends pointer events there, and steps frames so
// that the controls can pass the change on to their named buttons, keys or axes. An event alone
// changes nothing the tests read until a step has run. Pointers are left released at the end of a
// test.
class TouchRigTest : public testing::SniperKitTest {
protected:
    TouchRigTest() : rigObject(BuildTouchRig()), rig(*rigObject.GetComponent<TouchRig>()) {}

    static Vector2 CentreOf(Component& c) { return RectTransform::Of(c.gameObject()).screenRect().center(); }

    // Must stay declared before rig: members are initialised in declaration order, and rig is
    // looked up on this object.
    GameObject& rigObject;
    TouchRig& rig;
};

TEST_F(TouchRigTest, IsOneCanvasNamedForTheGameWithItsGroupAtChildZeroOfChildZero) {
    EXPECT_EQ(GameObject::Find("CF2-Rig"), &rigObject);
    ASSERT_NE(rigObject.GetComponent<Canvas>(), nullptr);
    CanvasGroup* group = TouchRig::GroupOf(rigObject);
    ASSERT_NE(group, nullptr);
    // GroupOf finds the group from the object, while rig.group is the rig's own reference; both
    // must lead to the same one.
    EXPECT_EQ(group, rig.group.get());
    EXPECT_TRUE(rig.fireButton->transform().IsChildOf(group->transform()));
    EXPECT_TRUE(rig.lookArea->transform().IsChildOf(group->transform()));
}

TEST_F(TouchRigTest, AHeldButtonHoldsItsInputFromTheNextFrameUntilReleased) {
    struct Case {
        // A pointer to member, so the table can name a control without a rig; rig.*c.button below
        // applies it to this one.
        Ref<TouchButton> TouchRig::*button;
        // Left empty for controls that feed a key instead of a named button. The held lambda then
        // asks for the key.
        std::string name;
        KeyCode key;
    };
    const std::vector<Case> cases = {
        {&TouchRig::fireButton, "Fire1", KeyCode::None}, {&TouchRig::zoomButton, "Fire2", KeyCode::None},
        {&TouchRig::jumpButton, "Jump", KeyCode::None},  {&TouchRig::reloadButton, "", KeyCode::R},
        {&TouchRig::pauseButton, "", KeyCode::Escape},
    };
    auto held = [](const Case& c) { return c.name.empty() ? Input::GetKey(c.key) : Input::GetButton(c.name); };
    steps(1);
    for (const Case& c : cases) {
        const std::string what = c.name.empty() ? std::string(KeyCodeName(c.key)) : c.name;
        const Vector2 at = CentreOf(*(rig.*c.button));
        EventSystem::PointerDown(at);
        steps(1);
        EXPECT_TRUE(held(c)) << what;
        if (!c.name.empty()) {
            // Checked after the first step, since a button counts as going down just in the frame
            // its press arrives. The later checks use the held state.
            EXPECT_TRUE(Input::GetButtonDown(c.name)) << what;
        }
        steps(3);
        EXPECT_TRUE(held(c)) << what << " stays held";
        EventSystem::PointerUp(at);
        steps(2);
        EXPECT_FALSE(held(c)) << what << " is let go";
    }

    // Hiding the rig lets go of a finger that is still down.
    const Vector2 fire = CentreOf(*rig.fireButton);
    EventSystem::PointerDown(fire);
    steps(2);
    ASSERT_TRUE(Input::GetButton("Fire1"));
    // The pointer is not lifted until the end of the test, so the input can be let go here just
    // because the canvas was disabled.
    rig.canvas->SetEnabled(false);
    steps(2);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EventSystem::PointerUp(fire);
}

TEST_F(TouchRigTest, TheMouseWorksTheControlsToo) {
    steps(1);
    FrameInput mouse;
    mouse.mousePosition = CentreOf(*rig.jumpButton);  // "Jump" has no mouse binding of its own
    mouse.SetKey(KeyCode::Mouse0);
    for (int i = 0; i < 3; ++i) {
        // Input is handed over by hand because steps() would run frames without this mouse state.
        // BeginFrame comes first, so that the frame run next sees the button held over the
        // control.
        Input::system().BeginFrame(mouse, kStep);
        engine->RunFrame(kStep);
    }
    EXPECT_TRUE(Input::GetButton("Jump"));
    steps(3);  // released
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(TouchRigTest, DraggingTheLookAreaMovesTheLookAxesAndTheStickMoves) {
    steps(1);
    const Vector2 look = CentreOf(*rig.lookArea);
    EventSystem::PointerDown(look, 1);
    // A drag of 30 by -10 pixels gives 3 and -1, a tenth of an axis unit per pixel. The axes carry
    // the movement of one frame, so they fall back to 0 in the next.
    EventSystem::PointerMove(look + Vector2{30, -10}, 1);
    steps(1);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-4f);
    steps(1);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "a finger at rest turns nothing";
    EventSystem::PointerUp(look, 1);

    const Rect stick = RectTransform::Of(rig.moveStick->gameObject()).screenRect();
    const Vector2 c = stick.center();
    // The rim is half a width from the centre, so a quarter of the width is half way: 0.25 / 0.5 =
    // 0.5. Pointer 2 keeps this finger apart from the look area's pointer 1.
    EventSystem::PointerDown({c.x + stick.width * 0.25f, c.y - stick.height * 0.25f}, 2);
    steps(2);
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.5f, 1e-3f) << "half way to the rim";
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), -0.5f, 1e-3f);
    // Two widths out is four times the rim distance, held to 1.
    EventSystem::PointerMove({c.x + stick.width * 2.0f, c.y}, 2);
    steps(1);
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 1.0f, 1e-3f) << "beyond the rim is full deflection";
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 0.0f, 1e-3f);
    EventSystem::PointerUp(stick.center(), 2);
    steps(2);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // The stick itself must return to rest, not just the axes it feeds.
    EXPECT_EQ(rig.moveStick->value().sqrMagnitude(), 0.0f);
}

}  // namespace
}  // namespace quarry
