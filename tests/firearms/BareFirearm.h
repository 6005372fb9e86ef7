#pragma once
// The smallest firearm class: only the fields every firearm has (no magazine, aim pose,
// spread, view kick, cases or melee), its grenades thrown from the right of the sights. It
// runs in the model's typed suite beside the real classes, so the shared steps are checked
// for a class that leaves out everything a class may leave out.
#include <memory>

#include "firearms/model/Steps.h"
#include "platform/core/Component.h"

namespace quarry::testing {

class BareFirearm final : public Component {
public:
    static constexpr firearm::Tuning kTuning{.throwOffsetX = 0.1f};

    Ref<GameObject> player;
    Vector3 normalposition, retractPos;
    float normalFOV = 65, weaponnormalFOV = 32;
    weapon::ClipRef readyAnim, hideAnim, throwAnim, ambientAnim;
    float nextambient = 2;
    Ref<AudioSource> myAudioSource;
    std::shared_ptr<const AudioClip> readySound, throwSound;
    float runXrotation = 20, runYrotation = 0;
    Vector3 runposition;
    float nextField = 0, weaponnextfield = 0;
    Vector3 wantedrotation;
    bool canfire = true;
    bool retract = false;
    Ref<GameObject> rayfirer;
    TemplateRef grenade;
    float throwforce = 0, throwdelay = 0;
    Ref<raycastfire> weaponfirer;
    Ref<playercontroller> playercontrol;
    Ref<weaponselector> inventory;
    Ref<Camera> weaponcamera;
    Ref<Animation> myanimation;

    void Awake() override {
        firearm::FindParts(*this);
        weapon::AddClips(*myanimation, readyAnim, hideAnim, throwAnim, ambientAnim);
    }
    void Start() override { firearm::FirstActivation(*this); }
    void Update() override { firearm::FrameUpdate(*this); }
    void onstart() { firearm::OnStart(*this); }
    void ThrowGrenade() { firearm::ThrowGrenade(*this); }
};
static_assert(firearm::Firearm<BareFirearm> && !firearm::HasMagazine<BareFirearm> && !firearm::HasAim<BareFirearm>);

}  // namespace quarry::testing
