// The animation controller: damped float parameters, transitions on bools and triggers,
// exit times, real-time updates while the game is paused, and misspelt parameter names.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/anim/Animator.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

std::shared_ptr<AnimationClip> HoldX(const std::string& name, float length, float x) {
    auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::Once);
    clip->SetCurve("", TransformProperty::LocalPositionX, AnimationCurve::Constant(0, length, x));
    return clip;
}

class AnimatorTest : public EngineTest {
protected:
    GameObject& go = CreateGameObject("PauseMenuPanel");
    Animator& animator = go.AddComponent<Animator>();
};

TEST_F(AnimatorTest, DampedFloatFollowsTheCriticallyDampedSpringPerParameter) {
    auto c = std::make_shared<AnimatorController>("Player");
    c->AddParameter("speed", AnimatorParameterType::Float);
    c->AddParameter("lean", AnimatorParameterType::Float);
    animator.controller = c;

    // Two parameters damped in turn: each keeps its own spring velocity between calls.
    // Closed form from rest: x(t) = T (1 - (1 + w t) e^(-w t)) with w = 2 / dampTime.
    auto closedForm = [](float target, float dampTime, float t) {
        float w = 2.0f / dampTime;
        return target * (1.0f - (1.0f + w * t) * std::exp(-w * t));
    };
    for (int k = 1; k <= 8; ++k) {
        animator.SetFloat("speed", 10.0f, 2.0f, 0.8f);
        animator.SetFloat("lean", -4.0f, 0.5f, 0.1f);
        EXPECT_NEAR(animator.GetFloat("speed"), closedForm(10.0f, 2.0f, 0.8f * k), 0.015f) << "call " << k;
        EXPECT_NEAR(animator.GetFloat("lean"), closedForm(-4.0f, 0.5f, 0.1f * k), 0.006f) << "call " << k;
    }
}

TEST_F(AnimatorTest, TransitionsFollowParametersAndRunInRealTimeWhilePaused) {
    auto c = std::make_shared<AnimatorController>("PausePanel");
    c->AddParameter("PauseMenuOff", AnimatorParameterType::Bool, 1);
    c->AddParameter("Points", AnimatorParameterType::Trigger);
    c->AddState("Hidden", HoldX("Hidden", 0.5f, -100));
    c->AddState("Shown", HoldX("Shown", 0.5f, 0));
    c->AddState("PointsAnim", HoldX("PointsAnim", 0.3f, 50));
    c->AddTransition("Hidden", "Shown", {{AnimatorConditionMode::IfNot, "PauseMenuOff"}}, 0.2f);
    c->AddTransition("Shown", "Hidden", {{AnimatorConditionMode::If, "PauseMenuOff"}}, 0);
    c->AddAnyStateTransition("PointsAnim", {{AnimatorConditionMode::If, "Points"}}, 0);
    AnimatorTransition& back = c->AddTransition("PointsAnim", "Shown", {}, 0);
    back.hasExitTime = true;
    std::string problems;
    ASSERT_TRUE(c->Validate(problems)) << problems;

    animator.controller = c;
    animator.updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::SetTimeScale(0);  // the pause menu slides in while the game stands still
    frames(1, 0.1);
    EXPECT_EQ(animator.currentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, -100);

    animator.SetBool("PauseMenuOff", false);
    frames(1, 0.1);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.nextStateName(), "Shown");
    EXPECT_NEAR(go.transform().localPosition().x, -50, 1e-3);
    frames(1, 0.1);
    EXPECT_EQ(animator.currentStateName(), "Shown");
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0);

    animator.SetTrigger("Points");
    frames(1, 0.1);
    EXPECT_EQ(animator.currentStateName(), "PointsAnim");
    frames(4, 0.1);  // past its exit time, back to Shown; the trigger was used up
    EXPECT_EQ(animator.currentStateName(), "Shown");
    frames(3, 0.1);
    EXPECT_EQ(animator.currentStateName(), "Shown");

    animator.Play("PointsAnim");
    EXPECT_EQ(animator.currentStateName(), "PointsAnim");
    EXPECT_FLOAT_EQ(animator.currentNormalizedTime(), 0);

    LogCapture capture;
    animator.SetBool("PauseMenuOf", true);
    animator.SetBool("PauseMenuOf", false);
    EXPECT_FALSE(animator.GetBool("PauseMenuOf"));
    animator.SetFloat("PauseMenuOff", 1.0f);  // wrong type
    EXPECT_EQ(capture.count("no parameter named 'PauseMenuOf'"), 1);
    EXPECT_EQ(capture.count("'PauseMenuOff' is a bool, not a float"), 1);
    EXPECT_EQ(capture.lines().size(), 2u);
}

}  // namespace
}  // namespace quarry
