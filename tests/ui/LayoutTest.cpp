// Rectangles of widgets on a canvas scaled from its reference resolution.
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "tests/ui/UiFixture.h"
#include "tests/support/SameRect.h"

namespace quarry {
namespace {

using testing::UiTest;

using testing::SameRect;

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchorsPivotsAndScaleAtTheReferenceAndAFullHdScreen) {
    Canvas& canvas = MakeCanvas();
    // A pause button 20 units in from the top-right corner.
    GameObject& pause = CreateGameObject("Pause", &canvas.transform());
    RectTransform& pauseRect = RectTransform::Of(pause);
    pauseRect.Place({1, 1}, {-20, -20}, {80, 60});
    // A panel inset 100 units left and right, 50 top and bottom.
    GameObject& panel = CreateGameObject("Panel", &canvas.transform());
    RectTransform& panelRect = RectTransform::Of(panel);
    panelRect.anchorMin = {0, 0};
    panelRect.anchorMax = {1, 1};
    panelRect.sizeDelta = {-200, -100};
    // A bar along the panel's bottom quarter, with its pivot at its left edge, scaled to
    // half width by its transform.
    GameObject& bar = CreateGameObject("Bar", &panel.transform());
    RectTransform& barRect = RectTransform::Of(bar);
    barRect.anchorMin = {0, 0};
    barRect.anchorMax = {1, 0.25f};
    barRect.pivot = {0, 0.5f};
    barRect.sizeDelta = {0, 0};
    bar.transform().SetLocalScale({0.5f, 1, 1});

    struct Case {
        int width, height;
        Rect pause, panel, bar;  // screen pixels, origin bottom-left
    };
    const Case cases[] = {
        {1280, 720, {1180, 640, 80, 60}, {100, 50, 1080, 620}, {100, 50, 540, 155}},
        // 1.5 times the reference on both axes.
        {1920, 1080, {1770, 960, 120, 90}, {150, 75, 1620, 930}, {150, 75, 810, 232.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen::SetResolution(c.width, c.height);
        EXPECT_TRUE(SameRect(pauseRect.screenRect(), c.pause));
        EXPECT_TRUE(SameRect(panelRect.screenRect(), c.panel));
        EXPECT_TRUE(SameRect(barRect.screenRect(), c.bar));
        EXPECT_TRUE(SameRect(pauseRect.canvasRect(), {1180, 640, 80, 60})) << "canvas units do not change";
    }
    // The GUI's top-left origin: the pause button sits 20 units (30 pixels) below the top.
    EXPECT_TRUE(SameRect(pauseRect.guiRect(), {1770, 30, 120, 90}));
}

TEST_F(LayoutTest, MatchingWidthOrHeightOnAWiderScreen) {
    Canvas& canvas = MakeCanvas();
    auto& scaler = *canvas.GetComponent<CanvasScaler>();
    Screen::SetResolution(2560, 720);  // twice as wide, as high
    const std::pair<float, float> cases[] = {{0.0f, 2.0f}, {1.0f, 1.0f}, {0.5f, std::sqrt(2.0f)}};
    for (auto [match, scale] : cases) {
        scaler.matchWidthOrHeight = match;
        EXPECT_NEAR(canvas.scaleFactor(), scale, 1e-5f) << "match " << match;
    }
    scaler.uiScaleMode = ScaleModeUi::ConstantPixelSize;
    EXPECT_EQ(canvas.scaleFactor(), 1.0f);
}

}  // namespace
}  // namespace quarry
