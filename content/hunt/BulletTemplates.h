#pragma once
// The rifle's projectiles and the small effects around a shot: the normal bullet, the
// kill shot's slow bullet with its on-board action camera, the spent case, the muzzle
// flash, the impact dust and the blood.
#include <memory>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Template.h"

namespace quarry {

class ModelKit;

struct BulletTemplates {
    /// Names of the templates (their clones add "(Clone)").
    static constexpr const char* kBullet = "Bullet";
    static constexpr const char* kSlowBullet = "BulletSlow";
    /// The slow bullet's children: 0 the model, 1 the two released parts, 2 the camera rig
    /// (flight clip, camerSlowMo), whose child "Lens" carries the camera the clip moves.
    static constexpr int kModelChild = 0;
    static constexpr int kPartsChild = 1;
    static constexpr int kCameraRigChild = 2;
    static constexpr const char* kLensName = "Lens";
    /// Name of the action camera's flight clip.
    static constexpr const char* kFlightClip = "Flight";

    TemplateRef bullet;
    TemplateRef slowBullet;
    TemplateRef shell;
    TemplateRef muzzleFlash;
    TemplateRef impactDust;
    /// Sprayed where the slow bullet strikes.
    TemplateRef blood;
    /// Left where a normal bullet went in (the hit reactions' decay effect).
    TemplateRef bloodSpray;

    static BulletTemplates Make(const std::shared_ptr<ModelKit>& kit);
    /// The action camera's flight: it swings the lens around the bullet and calls
    /// "unparent1", "unparent" and "stop" on the way.
    static std::shared_ptr<const AnimationClip> FlightClip();
};

}  // namespace quarry
