// The services working together in one scene: animation with an event, widgets and
// clicks, particles and sound, for a few seconds of headless frames.
#include <gtest/gtest.h>

#include "tests/support/DemoScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/UiTesting.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

TEST_F(EngineTest, DemoSceneRunsTheServicesTogether) {
    RegisterDemoScene(*engine);
    ASSERT_TRUE(engine->LoadSceneNow(kDemoSceneIndex));
    GameObject* spinner = GameObject::Find("Spinner");
    ASSERT_NE(spinner, nullptr);

    frames(150);  // 2.5 s: the clip's 1 s event has fired once
    EXPECT_NEAR(spinner->transform().localEulerAngles().y, 90.0f, 3.0f) << "2.5 s into a 2 s loop is a quarter turn";

    for (int i = 0; i < 2; ++i) {
        UiClickResult click = UiTesting::Click("Canvas/Panel/Press");
        ASSERT_TRUE(click) << click.reason;
    }
    frames(160);  // to 5.2 s: events at 1 s, 3 s and 5 s
    GameObject* label = GameObject::Find("Canvas/Panel/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text, "beats 3  clicks 2");

    EXPECT_GT(FindObjectOfType<ParticleSystem>()->particleCount(), 0);
    EXPECT_TRUE(FindObjectOfType<AudioSource>()->isPlaying());

    Slider* slider = GameObject::Find("Canvas/Panel/Slider")->GetComponent<Slider>();
    slider->SetValue(2.6f);
    EXPECT_EQ(slider->value(), 3.0f);
}

}  // namespace
}  // namespace quarry
