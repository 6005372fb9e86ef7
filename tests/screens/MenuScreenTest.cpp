// The menu as the player first sees it, drawn through OpenGL.
#include "catalog/Scenes.h"
#include "tests/screens/ScreenFixture.h"

namespace quarry {
namespace {

using testing::Dark;
using testing::Describe;
using testing::Light;
using testing::Luma;
using testing::ScreenTest;

TEST_F(ScreenTest, TheMenuShowsItsTitleAndButtonsOnItsBackdrop) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kMenu.buildIndex));
    for (int i = 0; i < 30; ++i) step();  // panels settle
    RgbaImage img = Shot("menu");
    ASSERT_EQ(img.width, testing::kScreenWidth);
    ASSERT_EQ(img.height, testing::kScreenHeight);
    EXPECT_GT(testing::ColourVariety(img), 20) << "a drawn menu, not a blank frame";

    // The left edge, below the title and beside the buttons, is the dusk backdrop: well
    // darker than the white lettering over it.
    Color32 backdrop = testing::Median(img, testing::Fraction(img, 0, 0.25f, 0.04f, 0.75f));
    EXPECT_LT(Luma(backdrop), 120) << Describe(backdrop);

    testing::PixelBox title = WidgetBox("MenuCanvas/MainMenuPanel/Title");
    ASSERT_GT(title.area(), 0);
    float lettering = testing::Share(img, title, Light);
    EXPECT_GT(lettering, 0.03f) << "the title's letters are light on the backdrop";
    EXPECT_LT(lettering, 0.6f);

    testing::PixelBox play = WidgetBox("PlayButton");
    ASSERT_GT(play.area(), 0);
    float warm = testing::Share(img, play, [](Color32 c) { return c.r > 120 && c.r > c.b + 60; });
    EXPECT_GT(warm, 0.6f) << "the play button is a warm block, median " << Describe(testing::Median(img, play));
    EXPECT_GT(testing::Share(img, play, Light), 0.01f) << "with its caption on it";
    EXPECT_LT(testing::Share(img, play, Dark), 0.05f);
}

}  // namespace
}  // namespace quarry
