// Every setter and operation that takes numbers refuses non-finite and out-of-range
// values with exactly one log line, and leaves the state as it was.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/NonFinite.h"

namespace quarry {
namespace {

using testing::kInf;
using testing::kNaN;

// Runs a table of bad calls against one live scene and compares a text snapshot of the affected
// state from before and after each call. Every row pairs a lambda that makes the call with one
// that prints the state it might touch. The loop near the end takes a snapshot, starts capturing
// the log, makes the call, checks the log and takes the snapshot again. Text suits the comparison
// because a NaN that reached a field would print as nan and differ from the old number. All rows
// share the scene, so each takes its own fresh snapshot.
std::string show(Vector3 v) {
    std::ostringstream out;
    out << v.x << "," << v.y << "," << v.z;
    return out.str();
}

class InvalidInput : public testing::PhysicsTest {};

TEST_F(InvalidInput, IsRefusedOnceAndChangesNothing) {
    GameObject& ground = CreateGameObject("ground");
    // The position is the terrain's corner, not its centre: with a size of 10 it spans -5 to 5 in
    // x and z. Heights are fractions of the y size, so the flat surface lies at 0.5 * 2 = 1, below
    // the crate.
    ground.transform().SetPosition({-5, 0, -5});
    auto& terrain = ground.AddComponent<HeightfieldCollider>();
    ASSERT_TRUE(terrain.SetHeights(3, std::vector<float>(9, 0.5f), {10, 2, 10}));

    GameObject& crate = CreateGameObject("crate");
    crate.transform().SetPosition({0, 3, 0});
    auto& box = crate.AddComponent<BoxCollider>();
    auto& rb = crate.AddComponent<Rigidbody>();
    rb.SetVelocity({1, 2, 3});

    GameObject& ball = CreateGameObject("ball");
    auto& sphere = ball.AddComponent<SphereCollider>();
    auto& capsule = ball.AddComponent<CapsuleCollider>();
    auto& mesh = ball.AddComponent<MeshCollider>();
    ASSERT_TRUE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));

    GameObject& player = CreateGameObject("player");
    player.transform().SetPosition({2, 2, 2});
    auto& cc = player.AddComponent<CharacterController>();
    // The step comes before the first snapshot, and no step runs between the rows. Falling or
    // sliding therefore cannot change the state between two snapshots, and a difference can come
    // only from the call under test.
    steps(1);

    // Captures by reference, so each call reads the live values. Velocity is included because an
    // impulse or velocity change acts on it at once, without waiting for a step.
    auto bodyState = [&] {
        return show(rb.velocity()) + show(rb.angularVelocity()) + show(crate.transform().position()) + " m" +
               std::to_string(rb.mass()) + " d" + std::to_string(rb.drag()) + " a" + std::to_string(rb.angularDrag());
    };
    auto colliderState = [&] {
        return show(box.size()) + show(box.center()) + std::to_string(sphere.radius()) + show(sphere.center()) +
               std::to_string(capsule.radius()) + std::to_string(capsule.height()) + show(capsule.center()) +
               std::to_string(mesh.vertices().size()) + std::to_string(mesh.triangles().size());
    };
    // The position is there for Move and SimpleMove, which displace the player rather than change
    // a setting; the other values cover the setters.
    auto controllerState = [&] {
        return show(player.transform().position()) + std::to_string(cc.radius()) + std::to_string(cc.height()) +
               show(cc.center()) + std::to_string(cc.slopeLimit()) + std::to_string(cc.stepOffset()) +
               std::to_string(cc.skinWidth());
    };
    // Prints all nine heights, not just their count, so that a block edit that wrote some of its
    // samples before being refused would show.
    auto terrainState = [&] {
        std::string s = std::to_string(terrain.resolution()) + show(terrain.size());
        for (float h : terrain.heights()) s += "," + std::to_string(h);
        return s;
    };
    // Gravity and the layer matrix belong to the whole world rather than to a component, so they
    // are read through Physics. The matrix is sampled at one pair, layers 0 and 1.
    auto worldState = [&] {
        return show(Physics::gravity()) + (Physics::GetIgnoreLayerCollision(0, 1) ? "i" : "c");
    };

    struct Case {
        const char* what;
        std::function<void()> bad;
        std::function<std::string()> state;
    };
    // Each row breaks one rule and keeps the other arguments valid, so the refusal can be pinned
    // on that rule. For instance, resolution 1 comes with exactly 1 * 1 height, and index 3 is one
    // past the last of three vertices. The block at (2, 2) of size 2 by 2 covers samples 2 and 3
    // of a grid that ends at 2; its one corner inside the grid must stay 0.5 and not become 0.
    const std::vector<Case> cases = {
        {"mass NaN", [&] { rb.SetMass(kNaN); }, bodyState},
        {"mass zero", [&] { rb.SetMass(0); }, bodyState},
        {"drag negative", [&] { rb.SetDrag(-1); }, bodyState},
        {"angular drag infinite", [&] { rb.SetAngularDrag(kInf); }, bodyState},
        {"velocity NaN", [&] { rb.SetVelocity({kNaN, 0, 0}); }, bodyState},
        {"angular velocity infinite", [&] { rb.SetAngularVelocity({0, kInf, 0}); }, bodyState},
        {"force NaN", [&] { rb.AddForce({0, kNaN, 0}, ForceMode::VelocityChange); }, bodyState},
        {"relative force infinite", [&] { rb.AddRelativeForce({kInf, 0, 0}, ForceMode::Impulse); }, bodyState},
        {"torque NaN", [&] { rb.AddTorque({kNaN, 0, 0}, ForceMode::VelocityChange); }, bodyState},
        {"relative torque NaN", [&] { rb.AddRelativeTorque({0, 0, kNaN}); }, bodyState},
        {"force at NaN point", [&] { rb.AddForceAtPosition({1, 0, 0}, {kNaN, 0, 0}, ForceMode::Impulse); }, bodyState},
        {"explosion NaN power", [&] { rb.AddExplosionForce(kNaN, {0, 0, 0}, 5, 0, ForceMode::Impulse); }, bodyState},
        {"explosion infinite radius", [&] { rb.AddExplosionForce(5, {0, 0, 0}, kInf); }, bodyState},
        {"box size NaN", [&] { box.SetSize({1, kNaN, 1}); }, colliderState},
        {"box size negative", [&] { box.SetSize({1, -1, 1}); }, colliderState},
        {"box centre infinite", [&] { box.SetCenter({kInf, 0, 0}); }, colliderState},
        {"sphere radius negative", [&] { sphere.SetRadius(-0.5f); }, colliderState},
        {"sphere centre NaN", [&] { sphere.SetCenter({0, kNaN, 0}); }, colliderState},
        {"capsule height NaN", [&] { capsule.SetHeight(kNaN); }, colliderState},
        {"capsule radius infinite", [&] { capsule.SetRadius(kInf); }, colliderState},
        {"mesh vertex NaN", [&] { mesh.SetMesh({{kNaN, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}); }, colliderState},
        {"mesh index out of range", [&] { mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}); }, colliderState},
        {"mesh index count", [&] { mesh.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}); }, colliderState},
        {"move NaN", [&] { cc.Move({kNaN, 0, 0}); }, controllerState},
        {"simple move infinite", [&] { cc.SimpleMove({0, 0, kInf}); }, controllerState},
        {"controller radius NaN", [&] { cc.SetRadius(kNaN); }, controllerState},
        {"controller height negative", [&] { cc.SetHeight(-2); }, controllerState},
        {"controller centre infinite", [&] { cc.SetCenter({0, kInf, 0}); }, controllerState},
        {"slope limit NaN", [&] { cc.SetSlopeLimit(kNaN); }, controllerState},
        {"step offset negative", [&] { cc.SetStepOffset(-0.1f); }, controllerState},
        {"skin width infinite", [&] { cc.SetSkinWidth(kInf); }, controllerState},
        {"heights NaN", [&] { terrain.SetHeights(3, {0, 0, 0, 0, kNaN, 0, 0, 0, 0}, {10, 2, 10}); }, terrainState},
        {"heights count", [&] { terrain.SetHeights(3, std::vector<float>(8, 0.1f), {10, 2, 10}); }, terrainState},
        {"heights resolution", [&] { terrain.SetHeights(1, {0.1f}, {10, 2, 10}); }, terrainState},
        {"heights size", [&] { terrain.SetHeights(3, std::vector<float>(9, 0.1f), {10, 0, 10}); }, terrainState},
        {"height block outside", [&] { terrain.SetHeightsBlock(2, 2, 2, 2, {0, 0, 0, 0}); }, terrainState},
        {"height block NaN", [&] { terrain.SetHeightsBlock(0, 0, 1, 1, {kNaN}); }, terrainState},
        {"terrain size infinite", [&] { terrain.SetSize({kInf, 1, 1}); }, terrainState},
        {"gravity NaN", [&] { Physics::SetGravity({0, kNaN, 0}); }, worldState},
        {"layer out of range", [&] { Physics::IgnoreLayerCollision(0, 32); }, worldState},
    };
    for (const Case& c : cases) {
        std::string before = c.state();
        // Created inside the loop and after the snapshot, so the count below covers this row's
        // call and nothing logged by earlier rows.
        LogCapture log;
        c.bad();
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
        // EXPECT_EQ lets the test carry on after a failure, so the list may be empty here and
        // indexing it would be undefined.
        if (!log.lines().empty()) {
            EXPECT_NE(log.lines()[0].find("refused"), std::string::npos) << c.what;
        }
        EXPECT_EQ(c.state(), before) << c.what;
    }
    // The world still steps and answers afterwards.
    steps(1);
    // The terrain covers x = 0, z = 0, so the ray has ground to strike wherever the crate has
    // moved to.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down()));
}

}  // namespace
}  // namespace quarry
