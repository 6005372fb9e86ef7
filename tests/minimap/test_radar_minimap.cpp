// The radar places blips around the player.
#include <gtest/gtest.h>

#include <vector>

#include "platform/minimap/RadarBlip.h"
#include "platform/minimap/RadarMinimap.h"
#include "platform/render/Screen.h"
#include "tests/support/SniperKitFixture.h"
#include "tests/support/UiTesting.h"

namespace quarry {
namespace {

class RadarTest : public testing::SniperKitTest {
protected:
    /// A rig facing +x whose child 2's child 0 is the scope camera.
    Transform& MakeRig() {
        // Child order matters: the radar takes child 0 of child 2 as the player, so Body and Gun
        // are there to put Holder at index 2. Inserting or reordering children here breaks the
        // lookup.
        GameObject& rig = CreateGameObject("Rig");
        CreateGameObject("Body", &rig.transform());
        CreateGameObject("Gun", &rig.transform());
        GameObject& holder = CreateGameObject("Holder", &rig.transform());
        CreateGameObject("ScopeCamera", &holder.transform());
        // A yaw of 90 degrees turns the forward axis from +z to +x.
        rig.transform().SetEulerAngles({0, 90, 0});
        return rig.transform();
    }
    void Animal(const char* name, Vector3 at) {
        GameObject& go = CreateGameObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<RadarBlip>();
    }
};

TEST_F(RadarTest, PlacesBlipsAroundThePlayersHeading) {
    Transform& rig = MakeRig();
    Animal("Ahead", {50, 0, 0});
    Animal("Right", {0, 3, -30});  // right of a player facing +x; height does not matter
    Animal("FarBehind", {-1000, 0, 0});
    GameObject& hidden = CreateGameObject("Hidden");
    hidden.AddComponent<RadarBlip>().SetEnabled(false);
    RadarMinimap& radar = CreateGameObject("Radar").AddComponent<RadarMinimap>();
    radar.rig = rig;
    radar.range = 100;
    radar.screenRect = {-200, 20, 180, 180};  // from the right edge
    // The call is made for its effect: the UI system has to exist before the step whose draw
    // commands are counted below.
    UiSystem::Get();  // the GUI pass draws the radar
    steps(1);
    ASSERT_EQ(radar.player.get(), rig.GetChild(2)->GetChild(0)) << "the scope camera is the player";
    const Rect disc = radar.discRect();
    EXPECT_EQ(disc.x, Screen::width() - 200.0f);
    const Vector2 c = disc.center();

    const std::vector<RadarBlipPlacement>& blips = radar.blips();
    ASSERT_EQ(blips.size(), 3u) << "disabled markers do not show";
    const RadarBlipPlacement& ahead = blips[0];
    EXPECT_NEAR(ahead.guiPosition.x, c.x, 1e-3f);
    // The disc is 180 wide, so its radius is 90 pixels for a range of 100. A distance of 50 lands
    // 45 pixels from the centre, subtracted because GUI y grows downwards.
    EXPECT_NEAR(ahead.guiPosition.y, c.y - 0.5f * 90, 1e-3f) << "straight ahead is above the centre";
    EXPECT_NEAR(ahead.distance, 50.0f, 1e-3f);
    EXPECT_FALSE(ahead.atRim);
    int drawn = 0;
    for (const GuiDrawCommand& cmd : UiTesting::Gui().commands)
        if (cmd.kind == GuiDrawKind::Texture && cmd.source == "Radar") ++drawn;
    EXPECT_EQ(drawn, 2 + 3) << "the disc, the player's marker and one texture per blip";
    const RadarBlipPlacement& right = blips[1];
    // 30 of 100 units gives 27 pixels; the height of 3 does not add to it.
    EXPECT_NEAR(right.guiPosition.x, c.x + 0.3f * 90, 1e-3f);
    EXPECT_NEAR(right.guiPosition.y, c.y, 1e-3f);
    const RadarBlipPlacement& far = blips[2];
    EXPECT_TRUE(far.atRim);
    // At 1000 units the blip is far out of range and is held at the full radius of 90 instead of
    // being dropped.
    EXPECT_NEAR(far.guiPosition.y, c.y + 90, 1e-3f) << "behind, on the rim";

    rig.SetEulerAngles({0, 180, 0});  // now facing -z: "Right" is straight ahead
    steps(1);
    EXPECT_NEAR(radar.blips()[1].guiPosition.y, c.y - 0.3f * 90, 1e-3f);
    // Beyond-range blips are now left out, so FarBehind goes and the two nearer ones remain.
    radar.showBeyondRange = false;
    steps(1);
    EXPECT_EQ(radar.blips().size(), 2u);
}

TEST_F(RadarTest, ScalesWithTheScreenLikeTheCanvasesWhenGivenAReferenceHeight) {
    Transform& rig = MakeRig();
    Animal("Ahead", {50, 0, 0});
    RadarMinimap& radar = CreateGameObject("Radar").AddComponent<RadarMinimap>();
    radar.rig = rig;
    radar.screenRect = {16, 16, 180, 180};
    ASSERT_TRUE(Screen::SetResolution(2560, 1440));
    steps(1);
    EXPECT_EQ(radar.discRect().width, 180.0f) << "plain pixels without a reference";
    radar.referenceHeight = 720;
    steps(1);
    const Rect disc = radar.discRect();
    // The scale is 1440 / 720 = 2 and applies to the offset as well as the size: 16 becomes 32 and
    // 180 becomes 360.
    EXPECT_EQ(disc.x, 32.0f);
    EXPECT_EQ(disc.width, 360.0f);
    ASSERT_EQ(radar.blips().size(), 1u);
    EXPECT_EQ(radar.blips()[0].size, 16.0f) << "a blip of 8 pixels at 720, doubled";
}

TEST_F(RadarTest, RejectsARigWithoutAScopeCamera) {
    GameObject& bare = CreateGameObject("Bare");
    RadarMinimap& radar = CreateGameObject("Radar").AddComponent<RadarMinimap>();
    // The bare object has no children, so the lookup finds no camera; the call reports false and
    // the player stays unset.
    EXPECT_FALSE(radar.UseRig(bare.transform()));
    EXPECT_FALSE(radar.player);
    Animal("Ahead", {50, 0, 0});
    // A marker is present, so the empty list comes from the missing player, and stepping without
    // one must still work.
    steps(2);
    EXPECT_TRUE(radar.blips().empty());
}

}  // namespace
}  // namespace quarry
