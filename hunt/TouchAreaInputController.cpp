/*
 * Follows each finger from touch to lift and lets the region where it went down decide its effect.
 * Update classifies new fingers, gathers look and walk for the frame, forgets fingers that are
 * gone and hands the result to the motor, while shots and zoom steps go straight to the rifle
 * holder.
 */
#include "hunt/TouchAreaInputController.h"

#include <algorithm>

#include "hunt/GunHanddle.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/render/Screen.h"

namespace quarry {

void TouchAreaInputController::Start() {
    GameObject& rig = transform().root().gameObject();
    if (!gunHanddle) gunHanddle = rig.GetComponentInChildren<GunHanddle>(true);
    if (!motor) motor = rig.GetComponentInChildren<SniperRigController>(true);
}

TouchAreaInputController::Area TouchAreaInputController::areaAt(Vector2 pixel) const {
    // On a 1000 by 500 screen, pixel (900, 100) becomes (0.9, 0.2), inside both the default shoot
    // and aim areas; the order of the tests makes it a shot.
    Vector2 p(pixel.x / static_cast<float>(Screen::width()), pixel.y / static_cast<float>(Screen::height()));
    if (shootArea.Contains(p)) return Area::Shoot;
    if (zoomArea.Contains(p)) return Area::Zoom;
    if (moveArea.Contains(p)) return Area::Move;
    if (aimArea.Contains(p)) return Area::Aim;
    return Area::None;
}

// The pointer is good only until fingers_ grows or is pruned, so Update looks it up anew for each
// touch.
TouchAreaInputController::Finger* TouchAreaInputController::find(std::int32_t id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void TouchAreaInputController::Update() {
    Vector2 look, walk;
    std::vector<std::int32_t> present;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch touch = Input::GetTouch(i);
        present.push_back(touch.fingerId);
        Finger* finger = find(touch.fingerId);
        // An unknown finger past its Began phase is adopted from its current position but does not
        // fire.
        if (touch.phase == TouchPhase::Began || !finger) {
            Finger fresh{touch.fingerId, areaAt(touch.position), touch.position, false};
            if (finger) {
                *finger = fresh;
            } else {
                fingers_.push_back(fresh);
                finger = &fingers_.back();
            }
            if (touch.phase == TouchPhase::Began && finger->area == Area::Shoot && gunHanddle) gunHanddle->Shoot();
        }
        switch (finger->area) {
        case Area::Aim:
            look += touch.deltaPosition * touchSensitivity;
            break;
        case Area::Move: {
            float radius = std::max(1.0f, moveRadius * static_cast<float>(Screen::height()));
            Vector2 stick = (touch.position - finger->start) / radius;
            // At a screen height of 1000 the default radius is 120 pixels: a 60 pixel drag walks
            // at 0.5, and 240 pixels is cut from 2 to 1.
            if (stick.magnitude() > 1) stick = stick.normalized();
            walk = stick;
            break;
        }
        default:
            break;
        }
        // The release must also land in the zoom area, so sliding off it, or a canceled touch,
        // leaves the zoom alone.
        if (touch.phase == TouchPhase::Ended && finger->area == Area::Zoom && areaAt(touch.position) == Area::Zoom &&
            gunHanddle)
            gunHanddle->ZoomToggle();
        finger->lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    }
    // Forget fingers that have lifted or vanished.
    std::erase_if(fingers_, [&](const Finger& f) {
        return f.lifted || std::find(present.begin(), present.end(), f.id) == present.end();
    });

    if (SniperRigController* m = motor.get()) {
        m->Look(look);
        m->Walk(walk);
        if (Input::GetButton("Jump")) m->Jump();
    }
}

}  // namespace quarry
