// The widget builder: where anchored and stretched widgets land on a scaled screen, which
// of its widgets catch the pointer, and sliders and toggles whose parts follow the value.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/UiTesting.h"
#include "platform/ui/WidgetBuilder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SameRect.h"

namespace quarry {
namespace {

using testing::EngineTest;

// Half-transparent black for the panels, tracks and toggle box below. No expectation compares it,
// so it can change without touching expected values.
const Color kShade{0, 0, 0, 0.5f};

using testing::SameRect;

// A wrong path or an object with no RectTransform gives a rectangle of negative size, which
// matches no row. The case then fails with its path printed instead of dereferencing null.
Rect ScreenRectOf(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->screenRect() : Rect{-1, -1, -1, -1};
}

class WidgetBuilderTest : public EngineTest {
protected:
    // The resolution is set through a static call, and the other tests here use pixel positions
    // without setting it first. The click at (640, 360), for instance, is the screen's centre only
    // at 1280x720, so the size is put back after each test.
    ~WidgetBuilderTest() override { Screen::SetResolution(1280, 720); }
    // Two sizes on purpose: 20 for plain text and 24 for button captions. The caption test reads
    // the 24 back, which shows that captions take the button's style and not the text's.
    const WidgetBuilder ui{{{20, TextAnchor::MiddleCenter, Color::white()}, {Color::white(), nullptr, {24}, ""}}};
};

TEST_F(WidgetBuilderTest, AnInfantryHudLandsWhereItsAnchorsSayOnAFullHdScreen) {
    // Built in a scene build, as the game builds its screens, then measured at 1.5 times the
    // 1280x720 reference.
    engine->Build([&] {
        GameObject& hud = WidgetBuilder::MakeCanvas("HUD", 60);
        // Health: an icon and a value on a strip 16 units in from the bottom-left corner.
        GameObject& health = ui.AddPanel(hud, "Health", WidgetRect::Anchored({0, 0}, {16, 16}, {180, 44}), kShade,
                                         Pointers::PassThrough);
        // An anchored widget's pivot sits at its anchor point, so this icon hangs by the middle of
        // its left edge. The strip starts at 16 and is 44 high: x is 16 + 6 = 22 and y is 16 + 22
        // - 17 = 21 units, or 33 and 31.5 pixels at 1.5 times.
        ui.AddImage(health, "Icon", WidgetRect::Anchored({0, 0.5f}, {6, 0}, {34, 34}), nullptr, Color::white());
        // The same sum for a taller box: x is 16 + 50 = 66 and y is 16 + 22 - 20 = 18 units, which
        // gives 99 and 27 pixels.
        ui.AddLabel(health, "Value", WidgetRect::Anchored({0, 0.5f}, {50, 0}, {120, 40}), "100",
                    ui.text(28).Aligned(TextAnchor::MiddleLeft));
        // Ammo: a counter at the bottom-right corner.
        ui.AddLabel(hud, "Ammo", WidgetRect::Anchored({1, 0}, {-16, 16}, {160, 44}), "30 / 90", 28);
        // Inventory: a bar along the bottom tenth of the screen, cells placed by their centres.
        GameObject& bar = ui.AddPanel(hud, "Inventory", WidgetRect::Stretched({0.25f, 0}, {0.75f, 0.1f}), kShade);
        // Kept so that the highlight can be hung on the middle cell once the loop has made all
        // three.
        GameObject* cells[3] = {};
        // Centres lie 80 units apart and cells are 64 wide, so 16 units stay free between them.
        // Without WithPivot the offset would place a cell's bottom-left corner. Cell0 starts at
        // 320 + 40 - 32 = 328 units, or 492 pixels, where 320 is the bar's left edge.
        for (int i = 0; i < 3; ++i)
            cells[i] = &ui.AddPanel(bar, "Cell" + std::to_string(i),
                                    WidgetRect::Anchored({0, 0}, {40.0f + 80.0f * static_cast<float>(i), 36}, {64, 64})
                                        .WithPivot({0.5f, 0.5f}),
                                    Color::white());
        // The selected cell's frame lies over it.
        ui.AddPanel(*cells[1], "Highlight", WidgetRect::Stretched(), Color(1, 1, 0, 0.5f), Pointers::PassThrough);
    });
    // Set after the build, so the rectangles read below have to follow the current screen and not
    // the size the widgets were built at.
    Screen::SetResolution(1920, 1080);
    struct Case {
        const char* path;
        Rect screen;  // pixels, origin bottom-left
    };
    // Ammo hangs from the right edge: 1280 - 16 - 160 = 1104 units, or 1656 pixels. Inventory has
    // only anchors, so it is a plain share of the screen: a quarter of 1920 is 480, and a tenth of
    // 1080 is 108. Highlight must equal its cell: 320 + 120 - 32 = 408 units, or 612 pixels.
    const Case cases[] = {
        {"HUD/Health", {24, 24, 270, 66}},         {"HUD/Health/Icon", {33, 31.5f, 51, 51}},
        {"HUD/Health/Value", {99, 27, 180, 60}},   {"HUD/Ammo", {1656, 24, 240, 66}},
        {"HUD/Inventory", {480, 0, 960, 108}},     {"HUD/Inventory/Cell0", {492, 6, 96, 96}},
        {"HUD/Inventory/Cell2", {732, 6, 96, 96}}, {"HUD/Inventory/Cell1/Highlight", {612, 6, 96, 96}},
    };
    for (const Case& c : cases) EXPECT_TRUE(SameRect(ScreenRectOf(c.path), c.screen)) << c.path;
}

// Each row builds a fresh canvas with one button in the middle, lays something over it and clicks
// the centre. The rows pin the builder's defaults: labels and images let the pointer through,
// while a panel catches it unless told otherwise.
TEST_F(WidgetBuilderTest, LabelsAndPassThroughPanelsLetAClickReachTheButtonBeneath) {
    struct Case {
        const char* what;
        std::function<void(const WidgetBuilder&, GameObject& canvas)> cover;  // over the button
        // Applies to the whole canvas. With PassThrough even a bare button gets no click, as the
        // last row shows.
        Pointers canvasInput;
        bool clicked;
    };
    const Case cases[] = {
        {"a bare button", [](const WidgetBuilder&, GameObject&) {}, Pointers::Catch, true},
        {"a label over it",
         [](const WidgetBuilder& ui, GameObject& c) { ui.AddLabel(c, "Hint", WidgetRect::Stretched(), "TAP"); },
         Pointers::Catch, true},
        {"a pass-through panel over it",
         [](const WidgetBuilder& ui, GameObject& c) {
             // Differs from the "Dialog" row below in the PassThrough argument, and that alone
             // turns the result round.
             ui.AddPanel(c, "Fade", WidgetRect::Stretched(), kShade, Pointers::PassThrough);
         },
         Pointers::Catch, true},
        {"an image over it",
         [](const WidgetBuilder& ui, GameObject& c) {
             // No Pointers argument is given here: letting clicks through is what AddImage does by
             // itself.
             ui.AddImage(c, "Vignette", WidgetRect::Stretched(), nullptr, kShade);
         },
         Pointers::Catch, true},
        {"a panel over it",
         [](const WidgetBuilder& ui, GameObject& c) { ui.AddPanel(c, "Dialog", WidgetRect::Stretched(), kShade); },
         Pointers::Catch, false},
        {"on a canvas that takes no pointers", [](const WidgetBuilder&, GameObject&) {}, Pointers::PassThrough, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The button's listener holds a reference to this local, so the canvas has to be destroyed
        // before the iteration ends.
        int clicks = 0;
        GameObject* canvas = nullptr;
        engine->Build([&] {
            canvas = &WidgetBuilder::MakeCanvas("Canvas", 0, c.canvasInput);
            ui.AddButton(*canvas, "Play", WidgetRect::Anchored({0.5f, 0.5f}, {0, 0}, {200, 80}), "PLAY")
                .onClick.AddListener([&] { ++clicks; });
            // Runs after AddButton, so whatever it adds is a later sibling and lies over the
            // button. The other way round, the "Dialog" row would no longer test covering.
            c.cover(ui, *canvas);
        });
        // The button is 200 by 80 around this point, spanning x 540..740 and y 320..400.
        EventSystem::Click(Vector2{640, 360});
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        // A frame runs after the destruction so that the next row, which makes another "Canvas",
        // starts with this one out of the way.
        Destroy(*canvas);
        frames(1);
    }
}

// Two builders with different looks share one canvas. With the first the caption object is named
// after its button, as in OkCaption; with the second it takes the fixed name "Label". Code that
// finds captions by path depends on both forms.
TEST_F(WidgetBuilderTest, ButtonCaptionsAreNamedAndStyledByTheLook) {
    const WidgetBuilder hud{
        {{}, {Color(0.85f, 0.62f, 0.2f, 1), nullptr, {22, TextAnchor::MiddleCenter, Color::black()}, "Label"}}};
    GameObject& canvas = WidgetBuilder::MakeCanvas("Canvas");
    ui.AddButton(canvas, "Ok", WidgetRect::Anchored({0.5f, 0}, {0, 14}, {180, 52}), "OK");
    Button& fire = hud.AddButton(canvas, "Fire", WidgetRect::Anchored({1, 0}, {-40, 40}, {170, 170}), "FIRE");
    Button& icon = ui.AddButton(canvas, "Pause", WidgetRect::Anchored({1, 1}, {-20, -20}, {70, 70}), "");

    const Text* okCaption = GameObject::Find("Canvas/Ok/OkCaption")->GetComponent<Text>();
    ASSERT_NE(okCaption, nullptr);
    EXPECT_EQ(okCaption->text, "OK");
    EXPECT_EQ(okCaption->fontSize, 24);
    const Text* fireCaption = GameObject::Find("Canvas/Fire/Label")->GetComponent<Text>();
    ASSERT_NE(fireCaption, nullptr);
    EXPECT_EQ(fireCaption->fontSize, 22);
    EXPECT_EQ(fireCaption->color, Color::black());
    EXPECT_EQ(fire.GetComponent<Image>()->color, Color(0.85f, 0.62f, 0.2f, 1));
    EXPECT_EQ(icon.transform().childCount(), 0) << "no caption object for an empty caption";
    EXPECT_TRUE(UiTesting::Click("Canvas/Ok")) << "the caption covers the face but not the click";
}

TEST_F(WidgetBuilderTest, SliderAndTogglePartsFollowTheValueOutsideASceneBuildToo) {
    // Outside a build every component wakes as it is added, before its parts exist.
    GameObject& canvas = WidgetBuilder::MakeCanvas("Canvas");
    Slider& volume = ui.AddSlider(canvas, "Volume", WidgetRect::Anchored({0.5f, 0.5f}, {0, 0}, {400, 40}), kShade);
    // Set before the fill and handle exist. Nothing sets the value again before they are measured,
    // so each has to take up 0.25 as it is added.
    volume.SetValue(0.25f);
    // The track is 400 wide around x 640, spanning 440..840, so this area covers 640..840.
    GameObject& area = ui.AddNode(volume.gameObject(), "FillArea", WidgetRect::Stretched({0.5f, 0}, {1, 1}));
    Image& fill = ui.AddSliderFill(volume, "Fill", Color::white(), &area);
    Image& knob = ui.AddSliderHandle(
        volume, "Handle", WidgetRect::Anchored({0, 0.5f}, {0, 0}, {16, 32}).WithPivot({0.5f, 0.5f}), Color::white());
    // A quarter of the area's 200 pixels is 50, counted from its left edge at 640.
    EXPECT_TRUE(SameRect(fill.rectTransform().screenRect(), {640, 340, 50, 40})) << "a quarter of the fill area";
    // The handle was given no area and runs along the whole track: its centre is at 440 + 0.25 *
    // 400 = 540, less half its width of 16.
    EXPECT_TRUE(SameRect(knob.rectTransform().screenRect(), {532, 344, 16, 32})) << "a quarter along the track";
    // The drag follows the fill's area, the right half of the track.
    EventSystem::PointerDown({740, 360});
    EventSystem::PointerUp({740, 360});
    // (740 - 640) / 200 = 0.5. Measured over the whole track it would be 0.75, so this tells the
    // two apart.
    EXPECT_FLOAT_EQ(volume.value(), 0.5f);

    Toggle& mute = ui.AddToggle(canvas, "Mute", WidgetRect::Anchored({0, 1}, {20, -20}, {36, 36}), kShade);
    // Switched off while there is no mark yet, so AddCheck must read the toggle's state and cannot
    // rely on a later change to hide the mark.
    mute.SetIsOnWithoutNotify(false);
    Image& check = ui.AddCheck(mute, "Check", WidgetRect::Anchored({0.5f, 0.5f}, {0, 0}, {22, 22}), Color::white());
    EXPECT_EQ(check.renderAlpha, 0.0f) << "a check mark added to a toggle that is off starts hidden";
    ASSERT_TRUE(UiTesting::Click("Canvas/Mute"));
    EXPECT_TRUE(mute.isOn());
    EXPECT_EQ(check.renderAlpha, 1.0f);
    EXPECT_FALSE(check.raycastTarget) << "the click belongs to the box";
}

}  // namespace
}  // namespace quarry
