/*
 * Builds a scene holding one walker that reads the named axes and the jump button, and supplies
 * the bot that presses those same names through the frame's injected input.
 */
#include "content/BootScene.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/FrameInput.h"
#include "platform/input/Input.h"

namespace quarry {
namespace {

/// Walks its object by the "Horizontal" and "Vertical" axes and hops on "Jump".
class BootWalker final : public Component {
public:
    float speed = 3.0f;
    int jumps = 0;
    void Start() override { Debug::Log("boot: engine ready"); }
    void Update() override {
        Vector3 step{Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")};
        transform().Translate(step * (speed * Time::deltaTime()), Space::World);
        if (Input::GetButtonDown("Jump")) ++jumps;
        // Each hop turns the walker 15 degrees, so 24 hops make a full turn.
        transform().SetLocalEulerAngles({0, static_cast<float>(jumps) * 15.0f, 0});
    }
    void OnDestroy() override { Debug::Log(Concat("boot: walker hopped ", jumps, " times")); }
};

}  // namespace

void RegisterBootScene(Engine& engine) {
    engine.scenes().Register(0, "Boot", [] {
        GameObject& walker = CreateGameObject("Walker");
        walker.AddComponent<BootWalker>();
    });
}

void BootBot::Press(FrameInput& frame) {
    // hold_ starts at 0, so the first call draws a direction. A drawn hold of 10 covers this call
    // and the next nine; the one after brings the count to 0 and draws again.
    if (--hold_ <= 0) {
        hold_ = random_.Range(10, 60);
        horizontal_ = static_cast<float>(random_.Range(-1, 2));
        vertical_ = static_cast<float>(random_.Range(-1, 2));
    }
    frame.injectedAxes["Horizontal"] = horizontal_;
    frame.injectedAxes["Vertical"] = vertical_;
    frame.injectedButtons["Jump"] = random_.Range(0, 30) == 0;
}

}  // namespace quarry
