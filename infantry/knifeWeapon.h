#pragma once
// The knife: stabs through the damage caster's melee strike and throws the player's hand
// grenades. One of the selector's weapons; it answers "doNormal" and "doRetract".
#include <memory>
#include <vector>

#include "infantry/WeaponContacts.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Vector.h"

namespace quarry {

class Animation;
class AudioClip;
class AudioSource;
class DamageCaster;
class playercontroller;
class weaponselector;

class knifeWeapon final : public Component {
public:
    static void DeclareOperations(Operations<knifeWeapon>& ops) {
        ops.add("onstart", &knifeWeapon::onstart);
        ops.add("doNormal", &knifeWeapon::doNormal);
        ops.add("doRetract", &knifeWeapon::doRetract);
        ops.add("fire", &knifeWeapon::fire);
        ops.add("ThrowGrenade", &knifeWeapon::ThrowGrenade);
    }

    /// Seconds from the stab's start to the strike.
    static constexpr float kStabDelay = 0.2f;

    /// The player root (carries playercontroller and weaponselector).
    Ref<GameObject> player;
    /// Local position when idle, and while `retract` is set.
    Vector3 normalposition;
    Vector3 retractPos;
    /// Main camera field of view while the knife is held (degrees).
    float normalFOV = 65;
    /// Stab clips; one is drawn at random per stab.
    std::vector<weapon::ClipRef> fireAnims;
    std::shared_ptr<const AudioClip> fireSound;
    Ref<AudioSource> fireAudioSource;
    weapon::ClipRef readyAnim, hideAnim, throwAnim, ambientAnim;
    /// Game time after which the idle fidget may play again (s).
    float nextambient = 2;
    /// Plays the ready and throw sounds.
    Ref<AudioSource> myAudioSource;
    std::shared_ptr<const AudioClip> readySound, throwSound;
    /// Copied to the damage caster when the knife becomes ready.
    float inaccuracy = 0.02f;
    float force = 500;
    float damage = 50;
    float range = 100;
    /// Local tilt (degrees) and position while the player runs.
    float runXrotation = 20, runYrotation = 0;
    Vector3 runposition;
    /// Local Euler angles being eased to (degrees).
    Vector3 wantedrotation;
    /// Hold the knife at retractPos (set from outside).
    bool retract = false;
    /// Carries the damage caster.
    Ref<GameObject> rayfirer;
    /// Hand grenade to throw (carries a physics body).
    TemplateRef grenade;
    /// Forward push of a throw, and seconds from its start to the release.
    float throwforce = 0;
    float throwdelay = 0;
    Ref<DamageCaster> weaponfirer;
    Ref<playercontroller> playercontrol;
    Ref<weaponselector> inventory;
    Ref<Animation> myanimation;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Becoming ready: tuning into the caster, the draw sound and clip.
    void onstart();
    void doNormal() { onstart(); }
    void doRetract();
    /// A stab: a random stab clip, then the strike 0.2 s later.
    void fire();
    void ThrowGrenade();

private:
    Routine stab();
    bool warnedNoStabs_ = false;
};

}  // namespace quarry
