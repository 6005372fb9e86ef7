// The rifle's spent cases in the real hunt scene, played by the bot as `--autoplay` plays
// it: each bolt flings a case with the rifle's push and torque (ten times the Euler angles
// of a random rotation), and on level 8 with rifle 1 that torque used to spin a 10 g case
// past what the physics can step.
#include "content/run/HuntBot.h"
#include "hunt/GUIManager.h"
#include "platform/core/Random.h"
#include "tests/content/hunt/test_hunt_scene_fixture.h"

namespace quarry {
namespace {

using testing::HuntSceneTest;

TEST_F(HuntSceneTest, SpentCasesTumbleAndLandWithoutLeavingThePhysicsBehind) {
    Random::InitState(1);
    ASSERT_TRUE(load(8, 1));
    HuntBot bot(1);
    LogCapture log;
    int cases = 0;
    for (int i = 0; i < 4000 && GUIManager::Instance->outcome() == GUIManager::Outcome::Playing; ++i) {
        FrameInput f;
        bot.Press(f);
        step(f);
        for (GameObject* go : engine->AllObjects())
            if (go->name == "Shell(Clone)") {
                ++cases;
                ASSERT_TRUE(go->transform().position().isFinite()) << "frame " << i;
            }
    }
    EXPECT_EQ(GUIManager::Instance->outcome(), GUIManager::Outcome::LevelComplete);
    EXPECT_GT(cases, 0) << "the bolt threw cases";
    EXPECT_FALSE(log.contains("non-finite"));
}

}  // namespace
}  // namespace quarry
