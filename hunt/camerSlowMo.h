#pragma once
// The action camera on board the slow bullet: events of its flight clip release parts of
// the bullet and end the flight; once detached it sets the follow camera's framing and,
// a few seconds later, brings the touch controls back.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"

namespace quarry {

class Transform;

class camerSlowMo final : public Component {
public:
    static void DeclareOperations(Operations<camerSlowMo>& ops) {
        ops.add("stop", &camerSlowMo::stop);
        ops.add("unparent", &camerSlowMo::unparent);
        ops.add("unparent1", &camerSlowMo::unparent1);
        ops.add("smoothdelay", &camerSlowMo::smoothdelay);
        ops.add("camerashakedelay1", &camerSlowMo::camerashakedelay1);
        ops.add("CanvasEnable", &camerSlowMo::CanvasEnable);
    }

    /// Smoothing phase after detachment, and how long it lasts.
    static constexpr float kSmoothSeconds = 0.5f;
    /// Delay from detachment to the follow framing, and from there to the touch controls.
    static constexpr float kFramingDelay = 0.01f;
    static constexpr float kCanvasDelay = 3;
    /// Follow framing once detached.
    static constexpr float kFollowDistance = 5;
    static constexpr float kFollowHeight = 10;

    /// The on-board camera; set when it starts.
    static inline Ref<Transform> cam;
    static inline bool smoothbool = false;
    /// Release bulletpart2 / bulletpart1.
    static inline bool secondbool = false;
    static inline bool firstbool = false;
    /// Set on detachment; starts the follow framing and the touch-control restore.
    static inline bool camerashakebool = false;

    QUARRY_STATICS_RESET(camerSlowMo, [] {
        cam.reset();
        smoothbool = secondbool = firstbool = camerashakebool = false;
    });

    void Start() override;
    void Update() override;

    /// Detaches the camera from the bullet, keeping where it is in the world.
    static void uni();
    /// Flight clip event: the end of the flight.
    void stop();
    void unparent() { secondbool = true; }
    void unparent1() { firstbool = true; }
    void smoothdelay() { smoothbool = false; }
    /// Follow framing; the touch controls come back a few seconds later.
    void camerashakedelay1();
    /// Shows the touch controls again.
    void CanvasEnable();

private:
    // The framing (and with it the touch-control restore) is scheduled once per
    // detachment rather than every frame the flag stays set.
    bool framingScheduled_ = false;
};

}  // namespace quarry
