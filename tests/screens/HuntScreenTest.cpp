// The first level in play, drawn through OpenGL: the open view with its countdown and
// ammunition, the scope once zoomed, the thermal view on an animal, the failed panel after
// a scoped hunt runs out, and the kill shot's flight with the HUD out of the way.
#include <string>

#include "hunt/DeerMovement.h"
#include "hunt/GUIManager.h"
#include "hunt/Timer.h"
#include "platform/physics/Collider.h"
#include "platform/render/ColorCurvesEffect.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "tests/screens/ScreenFixture.h"

namespace quarry {
namespace {

using testing::Dark;
using testing::Describe;
using testing::Light;
using testing::Luma;
using testing::PixelBox;

/// The touch controls' fire button and the key hints that take its place on the desktop.
constexpr const char* kFireButton = "CF2-Rig/Controls/Group/Fire";
constexpr const char* kDesktopKeys = "CF2-Rig/Controls/Group/DesktopKeys";

bool SkyLike(Color32 c) { return c.b > c.r + 20 && c.b >= c.g && c.b > 90; }

class HuntScreenTest : public testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartHunt(1);
    }

    /// The level's first animal and its body zone (the box the scoring hits).
    GameObject* Animal() {
        auto animals = FindObjectsOfType<DeerMovement>();
        return animals.empty() ? nullptr : &animals.front()->gameObject();
    }
    static Bounds BodyOf(GameObject& animal) {
        for (Collider* c : animal.GetComponentsInChildren<Collider>())
            if (c->gameObject().CompareTag("body")) return c->bounds();
        return Bounds(animal.transform().position() + Vector3{0, 0.8f, 0}, Vector3::one());
    }
    /// Presses the right mouse button (zoom), then turns the wheel up `steps` notches; true
    /// once the rifle is zoomed at that step. The field of view eases in over the frames after.
    bool ZoomIn(int steps) {
        FrameInput press;
        press.SetKey(KeyCode::Mouse1);
        step(press);
        for (int i = 0; i < 6; ++i) step();
        for (int n = 0; n < steps; ++n) {
            FrameInput wheel;
            wheel.scrollDelta = {0, 1};
            step(wheel);
            step();
        }
        for (int i = 0; i < 40; ++i) step();
        return gun().Zooming && gun().IndexZoom == steps;
    }
    /// Undrawn frames turning the view onto the animal's body; true once it is centred.
    bool AimAtAnimal(GameObject& animal, int limit = 240) {
        for (int i = 0; i < limit; ++i) {
            bool aligned = false;
            FrameInput input = AimAt(BodyOf(animal).center, aligned);
            if (aligned) return true;
            step(input);
        }
        return false;
    }
};

TEST_F(HuntScreenTest, PlayShowsSkyOverGroundAndTheCountdownAtTheTop) {
    RgbaImage img = Shot("play");
    EXPECT_GT(testing::ColourVariety(img), 100) << "a drawn scene, not a blank frame";

    // Broad bands: most of the top is sky, bluish, and above the horizon it is brighter than
    // the ground below it, whatever the HUD puts in the corners.
    PixelBox top = testing::Fraction(img, 0, 0, 1, 0.1f);
    PixelBox aboveHorizon = testing::Fraction(img, 0.2f, 0.15f, 0.8f, 0.3f);
    PixelBox low = testing::Fraction(img, 0, 0.65f, 1, 0.85f);
    EXPECT_GT(testing::Share(img, top, SkyLike), 0.5f) << "top band median " << Describe(testing::Median(img, top));
    EXPECT_GT(testing::Share(img, aboveHorizon, SkyLike), 0.5f);
    Color32 sky = testing::Median(img, aboveHorizon), ground = testing::Median(img, low);
    EXPECT_GT(Luma(sky), Luma(ground) + 15) << "sky " << Describe(sky) << ", ground " << Describe(ground);
    EXPECT_GT(ground.g, ground.b) << "grass, not sky, below the horizon: " << Describe(ground);

    // The countdown: light lettering in its box at the top centre, none in the sky beside it.
    GameObject* clock = GameObject::Find("HUD/ActionCam/Countdown");
    ASSERT_NE(clock, nullptr) << "the countdown runs in play";
    const std::string shown = clock->GetComponent<Text>()->text;
    auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    EXPECT_TRUE(shown.size() == 5 && shown[2] == ':' && digit(shown[0]) && digit(shown[1]) && digit(shown[3]) &&
                digit(shown[4]))
        << "minutes and seconds: " << shown;
    PixelBox box = WidgetBox("HUD/ActionCam/Countdown");
    ASSERT_GT(box.area(), 0);
    EXPECT_LT(std::abs((box.x0 + box.x1) / 2 - img.width / 2), img.width / 10) << "at the top centre";
    EXPECT_LT(box.y1, img.height / 4);
    float lettering = testing::Share(img, box, Light);
    EXPECT_GT(lettering, 0.03f) << "digits drawn in the countdown box";
    EXPECT_LT(lettering, 0.6f) << "lettering, not a light block";
    int width = box.x1 - box.x0;
    PixelBox beside{box.x0 - width * 3 / 2, box.y0, box.x0 - width / 2, box.y1};
    EXPECT_LT(testing::Share(img, beside, Light), 0.01f) << "the sky beside it has no lettering";
}

TEST_F(HuntScreenTest, ZoomingShowsTheSceneInsideTheScopesBlackRing) {
    ASSERT_TRUE(ZoomIn(0));
    RgbaImage img = Shot("scope");
    ASSERT_TRUE(GameObject::Find("Overlay/ScopeOverlay")) << "the scope overlay is up";

    // The ring's corners: the mask's square outside its circle, black. The touch controls
    // lie over the canvas of the scope and may cover part of one corner, so each corner is
    // judged by its median and all four together by their share of black.
    PixelBox mask = WidgetBox("Overlay/ScopeOverlay/Mask");
    ASSERT_GT(mask.area(), 0);
    const int c = (mask.x1 - mask.x0) / 14;
    struct Corner {
        const char* name;
        int x, y;
    };
    float black = 0;
    for (Corner k : {Corner{"top left", mask.x0, mask.y0}, Corner{"top right", mask.x1 - c, mask.y0},
                     Corner{"bottom left", mask.x0, mask.y1 - c}, Corner{"bottom right", mask.x1 - c, mask.y1 - c}}) {
        PixelBox box{k.x, k.y, k.x + c, k.y + c};
        EXPECT_TRUE(Dark(testing::Median(img, box))) << k.name << " corner of the ring, median "
                                                     << Describe(testing::Median(img, box));
        black += testing::Share(img, box, Dark) / 4;
    }
    EXPECT_GT(black, 0.85f) << "the ring's corners are black";
    // The bars either side of the ring, at mid height, are mostly black (controls lie on them).
    for (PixelBox bar : {testing::Fraction(img, 0.02f, 0.4f, 0.1f, 0.6f), testing::Fraction(img, 0.8f, 0.4f, 0.86f, 0.6f)})
        EXPECT_GT(testing::Share(img, bar, Dark), 0.75f) << "bar median " << Describe(testing::Median(img, bar));
    // The centre shows the scene, fine reticle lines aside.
    PixelBox centre = testing::Fraction(img, 0.42f, 0.35f, 0.58f, 0.65f);
    EXPECT_LT(testing::Share(img, centre, Dark), 0.2f) << "centre median " << Describe(testing::Median(img, centre));
    EXPECT_GT(testing::ColourVariety(img), 30);
}

TEST_F(HuntScreenTest, TheThermalViewShowsTheAnimalBrightAgainstTheGround) {
    GameObject* animal = Animal();
    ASSERT_NE(animal, nullptr);
    ASSERT_TRUE(AimAtAnimal(*animal)) << "the view never settled on the animal";
    ASSERT_TRUE(ZoomIn(static_cast<int>(gun().ZoomFOVLists.size()) - 1)) << "all the way in";
    UiClickResult ir = UiTesting::Click("HUD/ActionCam/ThermalToggle");
    ASSERT_TRUE(ir) << ir.reason;
    for (int i = 0; i < 10; ++i) {
        bool aligned = false;
        step(AimAt(BodyOf(*animal).center, aligned));
    }
    auto* thermal = scopeCamera().GetComponent<ColorCurvesEffect>();
    ASSERT_TRUE(thermal && thermal->enabled()) << "the IR button turns the thermal view on";
    bool aligned = false;
    RgbaImage img = Shot("thermal", AimAt(BodyOf(*animal).center, aligned));

    // The body's box on screen, shrunk to stay inside the animal, and ground just below its
    // feet (nearer ground, so nothing stands in front of it).
    Camera& cam = scopeCamera();
    Bounds body = BodyOf(*animal);
    Vector2 mid = PixelOf(cam, body.center);
    Vector2 up = PixelOf(cam, body.center + Vector3{0, body.extents.y, 0});
    float half = std::max(2.0f, std::fabs(mid.y - up.y) * 0.6f);
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    PixelBox onAnimal{px(mid.x - half), px(mid.y - half), px(mid.x + half), px(mid.y + half)};
    Vector2 feet = PixelOf(cam, animal->transform().position());
    PixelBox onGround{px(mid.x - 2 * half), px(feet.y + half), px(mid.x + 2 * half), px(feet.y + 3 * half)};
    ASSERT_GT(onAnimal.area(), 0);
    ASSERT_LT(onGround.y1, img.height * 9 / 10) << "the ground below the animal is on screen";

    Color32 warm = testing::Median(img, onAnimal), cold = testing::Median(img, onGround);
    EXPECT_GT(Luma(warm), Luma(cold) + 40) << "animal " << Describe(warm) << ", ground " << Describe(cold);
    EXPECT_FALSE(Dark(warm));
}

TEST_F(HuntScreenTest, TheAmmunitionReadoutCountsTheRoundsAndShowsTheBolt) {
    Text* ammo = GameObject::Find("HUD/ActionCam/Ammo/Value")->GetComponent<Text>();
    Text* cycle = GameObject::Find("HUD/ActionCam/Cycle")->GetComponent<Text>();
    const int full = gun().Clip + gun().AmmoIn;
    EXPECT_EQ(ammo->text, std::to_string(full) + " | \u221E") << "rounds in the rifle | an unlimited reserve";
    EXPECT_EQ(cycle->text, "");
    RgbaImage img = Shot("ammo");
    PixelBox box = WidgetBox("HUD/ActionCam/Ammo/Value");
    ASSERT_GT(box.area(), 0);
    EXPECT_GT(testing::Share(img, box, Light), 0.01f) << "the count is drawn";

    // A shot away from the animal: one round fewer, and the bolt cue while it cycles.
    GameObject* animal = Animal();
    ASSERT_NE(animal, nullptr);
    Vector3 aside = animal->transform().position() + Vector3{40, 0, 40};
    for (int i = 0; i < 240; ++i) {
        bool aligned = false;
        FrameInput input = AimAt(aside, aligned, 1.0f);
        if (aligned) break;
        step(input);
    }
    gun().Shoot();
    bool bolted = false;
    for (int i = 0; i < 30 && !bolted; ++i) {
        step();
        bolted = cycle->text == "BOLT";
    }
    EXPECT_TRUE(bolted) << "the bolt cue shows after the shot";
    EXPECT_EQ(ammo->text, std::to_string(full - 1) + " | \u221E");
}

TEST_F(HuntScreenTest, TheFailedPanelOverAScopedHuntHasNoScopeMask) {
    ASSERT_TRUE(ZoomIn(0));
    ASSERT_TRUE(GameObject::Find("Overlay/ScopeOverlay"));
    // The countdown runs out while the player looks through the scope.
    Timer::timeOver = true;
    ASSERT_TRUE(until([] { return GUIManager::Instance->outcome() == GUIManager::Outcome::GameOver; }, 10));
    for (int i = 0; i < 30; ++i) step();
    RgbaImage img = Shot("failed");
    EXPECT_EQ(GameObject::Find("Overlay/ScopeOverlay"), nullptr) << "the scope overlay went with the zoom";
    // Where the mask's black corners were, the view shows (sky above, grass below).
    for (PixelBox corner : {testing::Fraction(img, 0.25f, 0.02f, 0.3f, 0.1f), testing::Fraction(img, 0.25f, 0.9f, 0.3f, 0.98f)})
        EXPECT_LT(testing::Share(img, corner, Dark), 0.2f) << "median " << Describe(testing::Median(img, corner));
    PixelBox panel = WidgetBox("HUD/GameOver");
    ASSERT_GT(panel.area(), 0);
    EXPECT_GT(testing::Share(img, WidgetBox("HUD/GameOver/Title"), Light), 0.03f) << "the panel's title is drawn";
    const std::string tally = GameObject::Find("HUD/GameOver/Tally")->GetComponent<Text>()->text;
    EXPECT_EQ(tally.rfind("SCORE 0   SHOTS 0   HITS 0   TIME ", 0), 0u) << tally;
}

TEST_F(HuntScreenTest, TheKillShotFliesWithoutTheHud) {
    GameObject* animal = Animal();
    ASSERT_NE(animal, nullptr);
    ASSERT_TRUE(AimAtAnimal(*animal)) << "the view never settled on the animal";
    step();  // the aim probe sees it
    ASSERT_EQ(GameManager::deers, 1) << "level 1's one animal: the shot at it is the kill shot";
    gun().Shoot();
    ASSERT_TRUE(Gun::isSlowMoTrue) << "the kill shot's flight began";
    for (int i = 0; i < 20; ++i) step();
    RgbaImage img = Shot("flight");
    for (const char* readout : {"HUD/ActionCam/Countdown", "HUD/ActionCam/Ammo/Value", "HUD/ActionCam/PauseButton"}) {
        PixelBox box = WidgetBox(readout);
        ASSERT_GT(box.area(), 0) << readout;
        EXPECT_LT(testing::Share(img, box, Light), 0.005f) << readout << " is not drawn over the flight";
    }
    // Nor is the radar's disc: its corner of the view is the scene's own.
    PixelBox radar = testing::Fraction(img, 0.04f, 0.06f, 0.12f, 0.2f);
    EXPECT_GT(Luma(testing::Median(img, radar)), 60) << Describe(testing::Median(img, radar));
}

}  // namespace
// The controls follow the device: the key hints on the desktop (the touch rig's controls
// are not drawn), the touch rig and its hints once a finger touches the screen, the pad's
// buttons once the pad is used. The level-1 tutorial keeps its steps in the device's words.
TEST_F(HuntScreenTest, TheControlsAndHintsFollowTheDeviceInUse) {
    auto textStarting = [](const char* prefix) {
        for (const GuiDrawCommand& c : RenderSystem::Get().canvasOverlay().commands)
            if (c.text.rfind(prefix, 0) == 0) return true;
        return false;
    };
    RgbaImage keys = Shot("keys");
    EXPECT_EQ(GameObject::Find(kFireButton), nullptr) << "no touch controls on the desktop";
    PixelBox legend = WidgetBox(kDesktopKeys);
    ASSERT_GT(legend.area(), 0) << "the key hints are up";
    EXPECT_GT(testing::Share(keys, legend, testing::Light), 0.02f) << "lettering in the key hints";
    EXPECT_TRUE(textStarting("MOUSE aim"));
    EXPECT_TRUE(textStarting("LEFT CLICK TO SHOOT"));
    EXPECT_FALSE(textStarting("DRAG HERE TO AIM")) << "no touch hint beside the crosshair";

    FrameInput finger;
    finger.touches.push_back(Touch{0, {900, 500}, {}, TouchPhase::Began});
    step(finger);
    finger.touches[0].phase = TouchPhase::Ended;
    step(finger);
    RgbaImage touch = Shot("touch");
    PixelBox fire = WidgetBox(kFireButton);
    ASSERT_GT(fire.area(), 0) << "the touch controls are up";
    EXPECT_GT(testing::Share(touch, fire, testing::Light), testing::Share(keys, fire, testing::Light) + 0.01f)
        << "the fire button's rim and caption are drawn where the desktop shows the field";
    EXPECT_EQ(GameObject::Find(kDesktopKeys), nullptr);
    EXPECT_TRUE(textStarting("DRAG HERE TO AIM"));
    EXPECT_TRUE(textStarting("TAP TO SHOOT"));

    FrameInput pad;
    pad.SetGamepadAxis(GamepadAxis::LeftStickX, 0.8f);
    step(pad);
    Shot("pad");
    EXPECT_EQ(GameObject::Find(kFireButton), nullptr);
    EXPECT_TRUE(textStarting("R-STICK aim"));
    EXPECT_TRUE(textStarting("RT TO SHOOT"));
}

}  // namespace quarry
