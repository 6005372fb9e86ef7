/*
 * Runs the knife as a held weapon. Awake finds the components, onstart makes the knife ready on
 * each draw, and Update starts at most one action before easing the view and pose. An attack has
 * two halves: fire picks and plays the clip, and the stab coroutine makes the sound and strike
 * after a delay.
 */
#include "infantry/knifeWeapon.h"

#include "infantry/DamageCaster.h"
#include "infantry/playercontroller.h"
#include "infantry/weaponselector.h"
#include "platform/core/Log.h"

namespace quarry {

void knifeWeapon::Awake() {
    if (rayfirer) weaponfirer = rayfirer->GetComponent<DamageCaster>();
    if (player) playercontrol = player->GetComponent<playercontroller>();
    myanimation = GetComponent<Animation>();
    // Added when absent, because later methods use myanimation without a null test.
    if (!myanimation) myanimation = gameObject().AddComponent<Animation>();
    weapon::AddClips(*myanimation, readyAnim, hideAnim, throwAnim, ambientAnim);
    for (const weapon::ClipRef& c : fireAnims) weapon::AddClips(*myanimation, c);
}

void knifeWeapon::Start() {
    myanimation->Stop();
    onstart();
}

void knifeWeapon::onstart() {
    if (myAudioSource) myAudioSource->Stop();
    if (fireAudioSource) fireAudioSource->Stop();
    // Second try, for a caster that Awake did not find.
    if (!weaponfirer && rayfirer) weaponfirer = rayfirer->GetComponent<DamageCaster>();
    if (weaponfirer) weaponfirer->SetTuning(inaccuracy, damage, range, force);
    myanimation->Stop();
    // Runs only until the inventory is found, so later draws do not set the ammo slot again.
    if (!inventory && player) {
        inventory = player->GetComponent<weaponselector>();
        // The knife has no ammunition: its column's slot goes to -1, which hides the ammo text.
        if (inventory) inventory->InitCurrentWeaponAmmo(-1);
    }
    if (myAudioSource) {
        myAudioSource->loop = false;
        myAudioSource->volume = 1;
        myAudioSource->clip = readySound;
        myAudioSource->Play();
    }
    weapon::Play(*myanimation, readyAnim);
}

void knifeWeapon::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}

void knifeWeapon::Update() {
    const float dt = Time::deltaTime();
    // Attack comes before grenade, and grenade before the idle fidget. The grenade turn is asked
    // for last in its condition, so it is not taken unless the button is held and an inventory
    // exists.
    if (weapon::Free(*myanimation, ambientAnim)) {
        if (weapon::HeldOrAxis("Fire1")) {
            fire();
        } else if (Input::GetButton("ThrowGrenade") && inventory && weapon::TakeGrenadeTurn(*inventory)) {
            ThrowGrenade();
        } else {
            weapon::TryAmbient(*this);
        }
    }

    weapon::EaseView(weapon::MainCamera(), normalFOV, dt);

    Transform& t = transform();
    // Retracting wins over running and leaves the wanted rotation as last set.
    if (retract) {
        weapon::StepToward(t, retractPos, weapon::kRetractSpeed * dt);
    } else if (playercontrol && playercontrol->running) {
        weapon::StepToward(t, runposition, weapon::kPoseSpeed * dt);
        wantedrotation = {runXrotation, runYrotation, 0};
    } else {
        wantedrotation = Vector3::zero();
        weapon::StepToward(t, normalposition, weapon::kPoseSpeed * dt);
    }
    weapon::EaseRotation(t, wantedrotation, dt);
}

void knifeWeapon::fire() {
    if (fireAnims.empty()) {
        // Logged once per knife, since a held button would otherwise repeat it.
        if (!warnedNoStabs_) Debug::LogError("knifeWeapon on '" + gameObject().name + "': no stab clips; no stab");
        warnedNoStabs_ = true;
        return;
    }
    // Relies on the integer range leaving out its upper bound: three clips must give 0, 1 or 2.
    const weapon::ClipRef& clip =
        fireAnims[static_cast<std::size_t>(Random::Range(0, static_cast<int>(fireAnims.size())))];
    myanimation->clip = clip;
    weapon::Play(*myanimation, clip);
    StartCoroutine(stab());
}

Routine knifeWeapon::stab() {
    co_await Wait(kStabDelay);
    if (fireAudioSource) weapon::PlayOn(*fireAudioSource, fireSound, 0.9f + 0.1f * Random::value());
    // Tested after the wait, when the strike is due.
    if (weaponfirer) weaponfirer->fireMelee();
}

void knifeWeapon::ThrowGrenade() {
    weapon::ThrowGrenade(*this);
}

}  // namespace quarry
