// The immediate-mode GUI pass and the widget draw list.
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureShapes.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "tests/support/UiTesting.h"
#include "tests/ui/UiFixture.h"

namespace quarry {
namespace {

using testing::UiTest;

/// Draws a crosshair at its own size in the middle of the screen, as the rifle does.
class Crosshair : public Component {
public:
    // 32 pixels square; the expected rectangle in the first test depends on this size.
    std::shared_ptr<Texture2D> image = TextureShapes::Crosshair(32);
    int clicks = 0;
    void OnGUI() override {
        GUI::color = {1, 1, 1, 0.8f};
        GUI::DrawTexture(Rect(Screen::width() / 2 - image->width() / 2.0f, Screen::height() / 2 - image->height() / 2.0f,
                              static_cast<float>(image->width()), static_cast<float>(image->height())),
                         image.get());
        // Restored before the button, which would otherwise take on the 0.8 alpha as well.
        GUI::color = Color::white();
        if (GUI::Button(Rect(0, 0, 100, 50), "Fire")) ++clicks;
    }
};

/// Sets a tint and never restores it.
class Careless : public Component {
public:
    void OnGUI() override {
        GUI::color = Color::red();
        GUI::Label(Rect(10, 10, 100, 20), "hit");
    }
};

// Draws without setting a tint. Created after Careless in the test, so a red left over from that
// component would show in its text.
class Follower : public Component {
public:
    void OnGUI() override { GUI::Label(Rect(10, 40, 100, 20), "after"); }
};

class GuiPassTest : public UiTest {};

TEST_F(GuiPassTest, RecordsACentredTextureWithItsTintFromActiveComponentsOnly) {
    CreateGameObject("Camera").AddComponent<Camera>();  // brings the GUI pass with it
    auto& rifle = CreateGameObject("Rifle").AddComponent<Crosshair>();
    CreateGameObject("Flash").AddComponent<Careless>();
    CreateGameObject("Later").AddComponent<Follower>();
    // OnGUI runs as part of a frame, so there are no commands to look at before this.
    frames(1);

    const GuiFrame& gui = UiTesting::Gui();
    const GuiDrawCommand* cross = gui.FindBySource("Rifle");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->kind, GuiDrawKind::Texture);
    // On the 1280 x 720 test screen the centre is (640, 360); less half of 32 on each axis, that
    // is (624, 344).
    EXPECT_EQ(cross->rect, Rect(624, 344, 32, 32));
    EXPECT_EQ(cross->color, Color(1, 1, 1, 0.8f));
    EXPECT_EQ(cross->texture.get(), rifle.image.get());
    EXPECT_EQ(gui.FindText("Fire")->kind, GuiDrawKind::Button);
    EXPECT_EQ(gui.FindText("hit")->textColor, Color::red());
    EXPECT_EQ(gui.FindText("after")->textColor, Color::white()) << "one component's tint does not leak";
    // Compares just the number of commands, as a sign that the recorded list reached the renderer.
    EXPECT_EQ(RenderSystem::Get().guiOverlay().commands.size(), gui.commands.size()) << "handed to the renderer";

    // A GUI button is clicked by a press and release on it (screen coordinates run up from
    // the bottom; the button sits in the top-left corner).
    EventSystem::Click({50, 700});
    // On a screen 720 high, y = 700 is 20 below the top, within the button's 50. GUI::Button
    // returns true when OnGUI next runs, so the count changes in this frame, and the second frame
    // shows that the click was used up.
    frames(1);
    EXPECT_EQ(rifle.clicks, 1);
    frames(1);
    EXPECT_EQ(rifle.clicks, 1) << "one click, one press";

    rifle.gameObject().SetActive(false);
    frames(1);
    // Fetched anew, so that the lookup is made in the latest frame's list.
    EXPECT_EQ(UiTesting::Gui().FindBySource("Rifle"), nullptr);

    LogCapture log;
    GUI::Label(Rect(0, 0, 1, 1), "outside");
    GUI::Label(Rect(0, 0, 1, 1), "outside");
    // Two calls outside the pass give one message, so a call repeated each frame would not flood
    // the log.
    EXPECT_EQ(log.count("outside OnGUI"), 1);
}

TEST_F(GuiPassTest, WidgetDrawListFollowsCanvasOrderGroupAlphaAndFill) {
    // Made before Back but with the higher sorting order, so drawing in order of creation would
    // fail the check below.
    Canvas& hud = MakeCanvas("Hud", 1);
    Canvas& back = MakeCanvas("Back", 0);
    MakeCover("Backdrop", back);
    GameObject& bar = MakeRect("Health", hud, {0, 0}, {200, 20});
    Image& fill = bar.AddComponent<Image>();
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.SetFillAmount(0.25f);
    fill.sprite = std::make_shared<Sprite>(TextureShapes::Solid(8, 8, Color::green()));
    // The group sits on the canvas object, and its alpha reaches the bar below it: the image's own
    // 1 times 0.5 is 0.5.
    hud.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    frames(1);

    const GuiFrame& widgets = UiTesting::Widgets();
    ASSERT_EQ(widgets.commands.size(), 2u);
    EXPECT_EQ(widgets.commands[0].source, "Backdrop") << "the lower sorting order draws first";
    const GuiDrawCommand& health = widgets.commands[1];
    // The full bar, 200 x 20 centred on (640, 360), starts at (540, 350); a quarter of its width
    // is 50.
    EXPECT_EQ(health.rect, Rect(540, 350, 50, 20)) << "a quarter of the bar, from the left";
    // The texture is cut by the same quarter as the rectangle, so the picture is cropped and not
    // squeezed.
    EXPECT_EQ(health.uv, Rect(0, 0, 0.25f, 1));
    EXPECT_FLOAT_EQ(health.color.a, 0.5f);

    fill.SetFillAmount(-3);
    EXPECT_EQ(fill.fillAmount(), 0.0f) << "clamped: a health bar never goes below empty";
    frames(1);
    // The one command left is the backdrop's.
    EXPECT_EQ(UiTesting::Widgets().commands.size(), 1u) << "an empty fill draws nothing";
}

}  // namespace
}  // namespace quarry
