#pragma once
// A continuous weapon on the model: a fractional magazine drained while the trigger is held,
// outside the gate (so the gate never fires), no crosshair, the idle clip cross-faded in.
// It runs in the model's typed suite so the model's switches for such classes are checked.
#include <memory>

#include "firearms/model/Steps.h"
#include "platform/core/Component.h"

namespace quarry::testing {

class SprayFirearm final : public Component {
public:
    static void DeclareOperations(Operations<SprayFirearm>& ops) {
        ops.add("pickAmmo", &SprayFirearm::pickAmmo);
        ops.add("doNormal", &SprayFirearm::onstart);
    }
    static constexpr firearm::Tuning kTuning{.triggerInGate = false, .crosshair = false, .ambientFade = 1};
    /// Magazine drained per second of firing.
    static constexpr float kDrain = 5;

    Ref<GameObject> player;
    Vector3 normalposition, aimposition, retractPos;
    float aimFOV = 45, normalFOV = 65, weaponnormalFOV = 32, weaponaimFOV = 20;
    std::shared_ptr<const AudioClip> fireSound;
    Ref<AudioSource> fireAudioSource;
    weapon::ClipRef reloadAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim;
    float nextambient = 2;
    Ref<AudioSource> myAudioSource;
    std::shared_ptr<const AudioClip> emptySound, readySound, reloadSound, meleeSound, throwSound;
    float ammo = 200, currentammo = 20, clipSize = 20;
    Ref<Camera> weaponcamera;
    float runXrotation = 20, runYrotation = 0;
    Vector3 runposition;
    float nextField = 0, weaponnextfield = 0;
    Vector3 wantedrotation;
    bool canaim = true, canfire = true, canreload = true, retract = false, isreloading = false, isaiming = false;
    Ref<GameObject> rayfirer;
    TemplateRef grenade;
    float throwforce = 0, throwdelay = 0;
    Ref<raycastfire> weaponfirer;
    Ref<playercontroller> playercontrol;
    Ref<weaponselector> inventory;
    Ref<Animation> myanimation;

    void Awake() override {
        firearm::FindParts(*this);
        weapon::AddClips(*myanimation, reloadAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim);
    }
    void Start() override { firearm::FirstActivation(*this); }
    void Update() override {
        firearm::FrameUpdate(*this);
        if (weapon::HeldOrAxis("Fire1") && currentammo > 0 && canfire) currentammo -= kDrain * Time::deltaTime();
    }
    void onstart() { firearm::OnStart(*this); }
    void reload() { firearm::Reload(*this); }
    void ThrowGrenade() { firearm::ThrowGrenade(*this); }
    void pickAmmo(int total) { firearm::PickAmmo(*this, total); }
    void setMelee(float wait) { StartCoroutine(firearm::SetMelee(*this, wait)); }
    void setreload(float length) { StartCoroutine(firearm::SetReload(*this, length)); }
};
static_assert(firearm::Firearm<SprayFirearm> && firearm::HasMagazine<SprayFirearm> &&
              !firearm::HasSpread<SprayFirearm> && !firearm::HasRecoil<SprayFirearm>);

}  // namespace quarry::testing
