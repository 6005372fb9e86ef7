/*
 * Turns the camera's detachment and its flight clip's events into static flags that are polled
 * each frame: bulletRotation calls uni, Update here then schedules the follow framing, and
 * firstbool and secondbool tell bulletRotation::Update which parts to release.
 */
#include "hunt/camerSlowMo.h"

#include "hunt/Gun.h"
#include "hunt/bulletRotation.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sniperkit/SmoothFollow.h"
#include "platform/ui/CanvasGroup.h"

namespace quarry {

void camerSlowMo::Start() {
    cam = transform();
    // The flags are static and outlast a bullet; left set, they would make the next one shed its
    // parts at once.
    smoothbool = secondbool = firstbool = camerashakebool = false;
    Gun::showCrosshairImg = false;
}

void camerSlowMo::Update() {
    if (smoothbool && !IsInvoking("smoothdelay")) Invoke("smoothdelay", kSmoothSeconds);
    // A cleared flag re-arms the scheduling, so a later detachment gets its own framing.
    if (!camerashakebool) {
        framingScheduled_ = false;
    } else if (!framingScheduled_) {
        Invoke("camerashakedelay1", kFramingDelay);
        framingScheduled_ = true;
    }
}

void camerSlowMo::uni() {
    if (cam) cam->SetParent(nullptr, true);
    smoothbool = true;
    camerashakebool = true;
}

void camerSlowMo::stop() {
    // The bullet is usually gone by now (removed at impact); the end of the flight still
    // holds for the clock and this camera's clip player.
    if (bulletRotation* bullet = bulletRotation::insctance.get())
        bullet->AnimationFunction();
    else
        bulletRotation::EndOfFlight(GetComponent<Animation>());
    secondbool = true;
}

// Scheduled 0.01 s after detachment is noticed, so the touch controls return about 3.01 s after
// it.
void camerSlowMo::camerashakedelay1() {
    SmoothFollow::distance = kFollowDistance;
    SmoothFollow::height = kFollowHeight;
    Invoke("CanvasEnable", kCanvasDelay);
}

void camerSlowMo::CanvasEnable() {
    GameObject* rig = GameObject::Find("CF2-Rig");
    Transform* panel = rig ? rig->transform().GetChild(0) : nullptr;
    Transform* controls = panel ? panel->GetChild(0) : nullptr;
    CanvasGroup* group = controls ? controls->gameObject().GetComponent<CanvasGroup>() : nullptr;
    if (!group) {
        Debug::LogWarning("touch controls not restored: no canvas group on child 0 of child 0 of \"CF2-Rig\"");
        return;
    }
    group->alpha = 1;
}

}  // namespace quarry
