// Buttons, toggles and sliders: who a click reaches and what the bindings receive.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/support/UiTesting.h"
#include "tests/ui/UiFixture.h"

namespace quarry {
namespace {

using testing::UiTest;

/// Stands in for a menu: operations the widgets are bound to by name.
class Menu : public Component {
public:
    // Bindings find an operation by the string given here, so these names must match those the
    // tests pass to AddCall and AddDynamicCall. The three take an int, a bool and a float, one for
    // each kind of argument the tests send.
    static void DeclareOperations(Operations<Menu>& ops) {
        ops.add("PlayLevel", &Menu::PlayLevel);
        ops.add("ToggleLowGraphics", &Menu::ToggleLowGraphics);
        ops.add("ChangeZoom", &Menu::ChangeZoom);
    }
    // The operations only record their argument, so a test can compare the number and order of
    // calls as well as the values.
    void PlayLevel(int n) { levels.push_back(n); }
    void ToggleLowGraphics(bool on) { toggles.push_back(on); }
    void ChangeZoom(float v) { zooms.push_back(v); }
    std::vector<int> levels;
    std::vector<bool> toggles;
    std::vector<float> zooms;
};

class WidgetTest : public UiTest {
public:  // the case tables arrange scenes through the fixture
    // The menu lives on a root object of its own, so rows that deactivate the canvas leave the
    // receiver of the calls alone.
    void SetUp() override {
        canvas = &MakeCanvas();
        menu = &CreateGameObject("MenuManager").AddComponent<Menu>();
    }
    // Builds a button the way a menu has it: an image as its face and a text child of the same
    // size on top. The pointer meets the label first, so a click has to find its way up to the
    // parent button. The label must stay a child of the button for that.
    Button& MakeButton(const std::string& name, Component& parent, Vector2 centre = {0, 0}) {
        GameObject& go = MakeRect(name, parent, centre, {200, 80});
        go.AddComponent<Image>();
        Button& b = go.AddComponent<Button>();
        GameObject& label = MakeRect(name + "Label", b, {0, 0}, {200, 80});
        label.AddComponent<Text>().text = name;
        return b;
    }
    // Neither pointer owns its object. Both are set in SetUp and stay valid through a test, which
    // is why the clean-up between rows spares these two objects.
    Canvas* canvas = nullptr;
    Menu* menu = nullptr;
};

// Each row changes one thing about an otherwise clickable button, then checks three results
// together: whether the click went through, the reason given if not, and what the bound operation
// received.
TEST_F(WidgetTest, AClickReachesOnlyAButtonThatEveryLayerLetsThrough) {
    struct Case {
        const char* what;
        std::function<void(WidgetTest&, Button&)> arrange;
        bool clicked;
        // Searched for inside the reported reason, so a row needs just the telling words and not
        // the full sentence.
        const char* reason;  // part of the refusal
    };
    const Case cases[] = {
        {"a plain button", [](WidgetTest&, Button&) {}, true, ""},
        {"its object is inactive", [](WidgetTest&, Button& b) { b.gameObject().SetActive(false); }, false, "inactive"},
        {"a parent is inactive",
         [](WidgetTest& t, Button&) { t.canvas->gameObject().SetActive(false); }, false, "inactive"},
        {"not interactable", [](WidgetTest&, Button& b) { b.interactable = false; }, false, "not interactable"},
        {"its group is not interactable",
         [](WidgetTest& t, Button&) { t.canvas->gameObject().AddComponent<CanvasGroup>().interactable = false; },
         false, "not interactable"},
        {"an inner group ignores a parent group that is not interactable",
         [](WidgetTest& t, Button& b) {
             // With this line alone the click is refused, as in the row before. The inner group's
             // flag below is what lets it through again.
             t.canvas->gameObject().AddComponent<CanvasGroup>().interactable = false;
             b.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
         },
         true, ""},
        {"a disabled group counts for nothing",
         [](WidgetTest& t, Button&) {
             // The flag stays false while the component is off, so the row shows that a disabled
             // group's settings are not consulted.
             auto& g = t.canvas->gameObject().AddComponent<CanvasGroup>();
             g.interactable = false;
             g.SetEnabled(false);
         },
         true, ""},
        {"its group lets pointers through",
         [](WidgetTest& t, Button&) { t.canvas->gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; },
         false, "lets pointers through"},
        {"the ray-caster is disabled",
         [](WidgetTest& t, Button&) { t.canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false); }, false,
         "ray-caster"},
        {"the canvas is disabled", [](WidgetTest& t, Button&) { t.canvas->SetEnabled(false); }, false, "not drawn"},
        {"the button component is disabled", [](WidgetTest&, Button& b) { b.SetEnabled(false); }, false, "disabled"},
        {"an overlay on a higher canvas covers it",
         [](WidgetTest& t, Button&) { t.MakeCover("Fade", t.MakeCanvas("Overlay", 5)); }, false, "covered by 'Fade'"},
        {"an overlay on a lower canvas is beneath it",
         [](WidgetTest& t, Button&) { t.MakeCover("Fade", t.MakeCanvas("Overlay", -5)); }, true, ""},
        {"a later sibling covers it", [](WidgetTest& t, Button&) { t.MakeCover("Blocker", *t.canvas); }, false,
         "covered by 'Blocker'"},
        {"a later sibling that catches no pointers",
         [](WidgetTest& t, Button&) { t.MakeCover("Tint", *t.canvas).raycastTarget = false; }, true, ""},
        {"an overlay whose ray-caster is off",
         [](WidgetTest& t, Button&) {
             // At order 5 this canvas is above the button's, which has order 0. Its cover would
             // block the click as "Fade" does in the earlier row if the ray-caster were left on.
             Canvas& over = t.MakeCanvas("Overlay", 5);
             t.MakeCover("Dimg", over);
             over.GetComponent<GraphicRaycaster>()->SetEnabled(false);
         },
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The button is new for each row, while the canvas and menu come from SetUp and serve them
        // all.
        Button& play = MakeButton("Play", *canvas);
        // The 3 is fixed when the call is bound, so finding it in levels proves that the stored
        // argument was passed.
        play.onClick.AddCall(*menu, "PlayLevel", 3);
        // Comes after the binding and before the click, so a row can spoil a button that is
        // complete and wired up.
        c.arrange(*this, play);
        UiClickResult r = UiTesting::Click("Play");
        EXPECT_EQ(r.clicked, c.clicked) << r.reason;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        // Comparing the whole list also catches a second call, or a call made although the click
        // was refused.
        EXPECT_EQ(menu->levels, c.clicked ? std::vector<int>{3} : std::vector<int>{});

        // Clean slate for the next case.
        menu->levels.clear();
        // Removes extra root objects, such as the overlay canvases; their children go with them. A
        // cover hung on the shared canvas has a parent and is passed over, but the next button is
        // added after it and so lies on top.
        for (GameObject* go : engine->AllObjects())
            if (go != &menu->gameObject() && go != &canvas->gameObject() && !go->transform().parent()) Destroy(*go);
        // The button is a child of the canvas, so the loop above does not reach it.
        Destroy(play.gameObject());
        frames(1);
        // Rows switch off the canvas object, its Canvas component or its ray-caster. All three are
        // turned back on whatever the row did, so a new row that changes something else on the
        // canvas needs its own reset here.
        canvas->gameObject().SetActive(true);
        canvas->SetEnabled(true);
        canvas->GetComponent<GraphicRaycaster>()->SetEnabled(true);
        // The rows add groups to the shared canvas. One left behind with interactable false would
        // refuse the clicks of later rows.
        for (CanvasGroup* g : canvas->gameObject().GetComponents<CanvasGroup>()) Destroy(*g);
        frames(1);
    }
}

TEST_F(WidgetTest, PressAndReleaseMustMeetOnOneButtonAndMissingOperationsAreLogged) {
    // At 200 wide, the buttons cover x 240..440 and 840..1040 and do not overlap, so each point
    // below belongs to one of them.
    Button& left = MakeButton("Left", *canvas, {-300, 0});
    Button& right = MakeButton("Right", *canvas, {300, 0});
    int leftClicks = 0, rightClicks = 0;
    left.onClick.AddListener([&] { ++leftClicks; });
    right.onClick.AddListener([&] { ++rightClicks; });
    // Canvas centre is (640, 360); the buttons sit 300 units either side.
    EventSystem::PointerDown({340, 360});
    // Pressed on the left button and released on the right one: neither of the two may count it.
    EventSystem::PointerUp({940, 360});
    EXPECT_EQ(leftClicks + rightClicks, 0) << "dragged off the button: no click";
    EventSystem::Click({340, 360});
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(EventSystem::RaycastObject({940, 360})->name, "RightLabel") << "the label on top catches the pointer";

    // Opened before the calls are bound, so a message is caught whether it is written at the
    // binding or at the click.
    LogCapture log;
    right.onClick.AddCall(*menu, "NoSuchOperation");
    // The operation exists but takes an int, so this tests a wrong argument, where the call above
    // tests a wrong name. Neither may stop the listener added earlier, and PlayLevel must not run
    // with a made-up number.
    right.onClick.AddCall(*menu, "PlayLevel", std::string("three"));
    EXPECT_TRUE(UiTesting::Click("Right"));
    EXPECT_EQ(rightClicks, 1) << "the code listener still runs";
    EXPECT_TRUE(log.contains("has no operation 'NoSuchOperation'"));
    EXPECT_TRUE(log.contains("PlayLevel needs an integer"));
    EXPECT_TRUE(menu->levels.empty());
    // An unknown name must come back as a failed click.
    EXPECT_FALSE(UiTesting::Click("Nowhere"));
}

TEST_F(WidgetTest, MouseInputFromTheInputSystemClicksAButton) {
    Button& play = MakeButton("Play", *canvas);
    play.onClick.AddCall(*menu, "PlayLevel", 7);
    InputSystem& input = Input::system();
    // The input system is shared between tests, so keys left over from elsewhere are cleared
    // first, and this test's own are cleared at the end.
    input.Reset();
    FrameInput f;
    f.mousePosition = {640, 360};
    f.SetKey(KeyCode::Mouse0);
    // Input has to be handed over before the frame runs, since the press is noticed while the
    // frame is processed.
    input.BeginFrame(f, 1.0f / 60);
    frames(1);
    EXPECT_TRUE(play.isPressed());
    // The same FrameInput is used again, so the pointer stays at the centre and the release meets
    // the press on one button.
    f.SetKey(KeyCode::Mouse0, false);
    input.BeginFrame(f, 1.0f / 60);
    frames(1);
    input.Reset();
    EXPECT_EQ(menu->levels, std::vector<int>{7});
    EXPECT_FALSE(play.isPressed());
}

TEST_F(WidgetTest, SliderKeepsItsValueInRangeAndWholeAndReportsEveryChange) {
    GameObject& go = MakeRect("Zoom", *canvas, {0, 0}, {400, 40});
    go.AddComponent<Image>();  // the track, which catches the pointer
    Slider& zoom = go.AddComponent<Slider>();
    // A dynamic call passes on the slider's current value, unlike AddCall, which sends an argument
    // fixed at binding.
    zoom.onValueChanged.AddDynamicCall(*menu, "ChangeZoom");
    zoom.SetMaxValue(4);
    zoom.SetWholeNumbers(true);
    struct Step {
        const char* what;
        std::function<void()> act;
        float value;
    };
    // The steps run in order on one slider and build on each other. The NaN step expects 1.25
    // because the step before it left that value, so moving or removing a step changes what later
    // ones should see.
    const Step steps[] = {
        {"inside the range", [&] { zoom.SetValue(3); }, 3},
        {"rounded, halves to even", [&] { zoom.SetValue(2.5f); }, 2},
        {"above the maximum", [&] { zoom.SetValue(9); }, 4},
        {"below the minimum", [&] { zoom.SetValue(-1); }, 0},
        {"a maximum lowered under the value pulls it in", [&] { zoom.SetValue(4), zoom.SetMaxValue(2); }, 2},
        {"a fraction with whole numbers off", [&] { zoom.SetWholeNumbers(false), zoom.SetValue(1.25f); }, 1.25f},
        {"NaN is refused", [&] { zoom.SetValue(std::nanf("")); }, 1.25f},
    };
    LogCapture log;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(zoom.value(), s.value);
        ASSERT_FALSE(menu->zooms.empty());
        EXPECT_EQ(menu->zooms.back(), s.value) << "the binding saw the value";
    }
    // Each real change is reported once. Raising the maximum during set-up left the value at 0 and
    // reported nothing; the step that lowers the maximum reports 4 and then 2; the refused NaN
    // adds no entry.
    EXPECT_EQ(menu->zooms, (std::vector<float>{3, 2, 4, 0, 4, 2, 1.25f}));
    EXPECT_TRUE(log.contains("refused"));

    // Dragging: the slider spans x 440..840 on screen.
    zoom.SetWholeNumbers(true);
    // The press alone already moves the slider. (540 - 440) / 400 is 0.25, which is 0.5 in the
    // range 0..2, and the half rounds to the even 0.
    EventSystem::PointerDown({540, 360});
    EXPECT_EQ(zoom.value(), 0) << "a quarter of 0..2, rounded";
    // (800 - 440) / 400 is 0.9, or 1.8 of 2, which rounds to 2.
    EventSystem::PointerMove({800, 360});
    EXPECT_EQ(zoom.value(), 2);
    EventSystem::PointerUp({800, 360});
    zoom.interactable = false;
    // This is the track's left end, which would give 0, so a slider that still reacted would show
    // it.
    EventSystem::PointerDown({440, 360});
    EventSystem::PointerUp({440, 360});
    EXPECT_EQ(zoom.value(), 2) << "a slider that is not interactable does not move";
}

TEST_F(WidgetTest, TogglesPassTheirStateAndAGroupKeepsOneOn) {
    auto makeToggle = [&](const char* name, Vector2 at) -> Toggle& {
        GameObject& go = MakeRect(name, *canvas, at, {100, 100});
        go.AddComponent<Image>();
        Toggle& t = go.AddComponent<Toggle>();
        GameObject& check = MakeRect(std::string(name) + "Check", t, {0, 0}, {50, 50});
        // The mark is a separate image that the toggle shows or hides; the box itself stays
        // visible and clickable.
        t.graphic = Ref<Graphic>(check.AddComponent<Image>());
        return t;
    };
    Toggle& low = makeToggle("Low", {-200, 0});
    Toggle& high = makeToggle("High", {200, 0});
    low.onValueChanged.AddDynamicCall(*menu, "ToggleLowGraphics");
    ASSERT_TRUE(UiTesting::Click("Low"));
    ASSERT_TRUE(UiTesting::Click("Low"));
    // The first click reports false, so a new toggle starts switched on.
    EXPECT_EQ(menu->toggles, (std::vector<bool>{false, true}));

    auto& group = canvas->gameObject().AddComponent<ToggleGroup>();
    low.SetGroup(&group);
    // High is still on when it joins. Low joined first and is on, so High is the one that gives
    // way.
    high.SetGroup(&group);
    EXPECT_TRUE(low.isOn());
    EXPECT_FALSE(high.isOn()) << "joining a group that has one on";
    ASSERT_TRUE(UiTesting::Click("High"));
    EXPECT_TRUE(high.isOn());
    EXPECT_FALSE(low.isOn());
    // Only Low is bound to the menu, and its last report was true, so this false comes from the
    // click on High.
    EXPECT_EQ(menu->toggles.back(), false) << "switched off by the group, with notice";
    ASSERT_TRUE(UiTesting::Click("High"));
    EXPECT_TRUE(high.isOn()) << "the group keeps one on";

    // The draw commands are read after a frame so that they show the toggles' latest state.
    frames(1);
    const GuiDrawCommand* lowCheck = UiTesting::Widgets().FindBySource("LowCheck");
    ASSERT_NE(lowCheck, nullptr);
    // The hidden mark still has a draw command, with zero alpha. Looking for a missing command
    // would be the wrong test for "hidden".
    EXPECT_EQ(lowCheck->color.a, 0.0f) << "the check mark of a toggle that is off is hidden";
    EXPECT_EQ(UiTesting::Widgets().FindBySource("HighCheck")->color.a, 1.0f);
}

}  // namespace
}  // namespace quarry
