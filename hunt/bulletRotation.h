#pragma once
// The slow bullet of the kill shot: a physics body pushed by a constant forward force,
// spinning its model, carrying the action camera rig (child 2) whose flight clip plays on
// board. It detaches the camera just before impact, scores and kills on a hit zone, and
// hands the game clock back from slow motion.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Statics.h"
#include "platform/core/Template.h"

namespace quarry {

class Animation;
class Rigidbody;

class bulletRotation final : public Component {
public:
    static void DeclareOperations(Operations<bulletRotation>& ops) {
        ops.add("SomeTrigger", &bulletRotation::SomeTrigger);
        ops.add("unparenntbullet", &bulletRotation::unparenntbullet);
        ops.add("unparenntbullet2", &bulletRotation::unparenntbullet2);
        ops.add("DestSlowMotion", &bulletRotation::DestSlowMotion);
        ops.add("dest", &bulletRotation::dest);
        ops.add("AnimationFunction", &bulletRotation::AnimationFunction);
        ops.add("Delay", &bulletRotation::Delay);
        ops.add("Delay1", &bulletRotation::Delay1);
    }

    /// Constant push along the bullet's heading, each physics step.
    static constexpr float kForwardForce = 80;
    /// Length of the forward probe that detaches the camera before impact.
    static constexpr float kProbeLength = 2;
    /// Close approach to the targeted animal part that sends the hit message.
    static constexpr float kCloseApproach = 1;
    /// Degrees the model spins per frame.
    static constexpr float kSpinPerFrame = 10;
    /// Time scale after impact, and the end of the camera flight.
    static constexpr float kImpactScale = 0.4f;
    static constexpr float kFlightEndScale = 0.5f;
    /// Fixed step per unit of time scale at the end of the camera flight.
    static constexpr float kFlightEndStepPerScale = 0.03f;

    /// The bullet's physics body (on its own object).
    Ref<Rigidbody> rigid;
    /// The bullet model (child 0), spun every frame.
    Ref<GameObject> bullet;
    /// Parts of the bullet assembly released into the world by camera events.
    Ref<Transform> bulletpart1, bulletpart2;
    /// The on-board camera rig (child 2) with the flight clip.
    Ref<Transform> MycameraPos;
    /// Blood effect cloned at the impact point.
    TemplateRef blood;
    /// Named message sent upward on impact and on close approach.
    std::string DoHitMethodName = "DoHit";
    /// Reference point of the close-approach test.
    Ref<Transform> playerForDist;
    /// The forward probe has fired its trigger.
    bool once = false;
    /// Part flags of the assembly: part 1 still attached, part 2 next to go.
    bool bulletpart1Attached = true;
    bool bulletpart2Next = false;

    /// The most recently created slow bullet (empty once it is removed).
    static inline Ref<bulletRotation> insctance;
    /// The targeted animal part, refreshed each frame from the rifle's aim.
    static inline Ref<Transform> animalForDist;
    /// The last slow bullet ended on scenery and already gave the clock back, so the end of
    /// its camera flight must not suspend the rifle's clock or slow time again.
    static inline bool flightEndedOnScenery = false;

    QUARRY_STATICS_RESET(bulletRotation, [] {
        insctance.reset();
        animalForDist.reset();
        flightEndedOnScenery = false;
    });

    void Awake() override;
    /// Forward force and the forward probe.
    void FixedUpdate() override;
    /// Part release, close approach, spin.
    void Update() override;
    /// Scoring and kill on a hit zone; the end of the flight on scenery.
    void OnCollisionEnter(const Collision& collision) override;

    /// Detaches the on-board camera.
    void SomeTrigger();
    void unparenntbullet();
    void unparenntbullet2();
    /// Impact: time runs at 0.4, the rifle's clock may resume, the object goes shortly.
    void DestSlowMotion();
    void dest();
    /// End of the camera flight.
    void AnimationFunction();
    void Delay();
    void Delay1();

    /// The clock side of the end of the camera flight, which holds even once the bullet is
    /// gone: suspends the rifle's slow-motion clock, stops the camera's clip player and
    /// sets the aftermath time scale. False when the flight had already ended on scenery.
    static bool EndOfFlight(Animation* cameraPlayer);

private:
    void reportOnce(std::string_view kind, const std::string& message);
    ReportOnce reported_;
};

}  // namespace quarry
