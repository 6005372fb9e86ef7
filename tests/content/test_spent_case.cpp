// The rifle's spent case, flung as the bolt flings it: a push to the side and a torque of
// ten times the Euler angles of a random rotation, on the real case template.
#include <gtest/gtest.h>

#include <memory>

#include "content/BulletTemplates.h"
#include "content/HuntLayers.h"
#include "content/HuntModels.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

class SpentCaseTest : public testing::EngineTest {};

TEST_F(SpentCaseTest, AFlungCaseTumblesAndLandsWithoutLeavingThePhysicsBehind) {
    hunt_layers::Configure();
    auto kit = std::make_shared<ModelKit>();
    BulletTemplates bullets = BulletTemplates::Make(kit);
    engine->Build([] {
        GameObject& floor = CreateGameObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({50, 1, 50});
    });
    LogCapture log;
    std::vector<Ref<GameObject>> cases;
    for (int i = 0; i < 40; ++i) {
        GameObject& shell = Instantiate(*bullets.shell, {0.1f * static_cast<float>(i % 8), 1.5f, 0}, Random::rotation());
        Rigidbody* body = shell.GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        body->AddForce(shell.transform().right() * 2.0f);
        body->AddTorque(Random::rotation().eulerAngles() * 10.0f);
        cases.emplace_back(shell);
        frames(1);
    }
    frames(120);
    for (const Ref<GameObject>& c : cases) {
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->transform().position().isFinite());
        EXPECT_GT(c->transform().position().y, -0.1f) << "the case lies on the floor";
    }
    EXPECT_FALSE(log.contains("non-finite"));
}

}  // namespace
}  // namespace quarry
