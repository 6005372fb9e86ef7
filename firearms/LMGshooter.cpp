/*
 * Drives a belt-fed weapon whose last cartridges vanish one by one and whose chain rattles while
 * the player runs. The shared steps do the shooting, gating and posing; this class joins in
 * through two hooks, gateOpen and afterPose. On each call afterPose derives the belt display from
 * currentammo, picks the cartridge that the next fire() will hide, and starts a reload by itself
 * when the belt is empty and reserve remains. The chain shares myAudioSource with the other
 * sounds, so the code checks which sound is loaded before stopping it.
 */
#include "firearms/LMGshooter.h"

#include <array>

#include "firearms/model/Variants.h"

namespace quarry {

static_assert(firearm::Firearm<LMGshooter> && firearm::HasGateHook<LMGshooter> && firearm::HasAfterPose<LMGshooter>);

namespace {
constexpr int kBeltShown = 7;
}

void LMGshooter::Awake() {
    firearm::FindParts(*this);
    weapon::AddClips(*myanimation, fireAnim, reloadAnim, reloadBAnim, readyAnim, hideAnim, chainAnim, meleeAnim, throwAnim,
                     ambientAnim);
}
void LMGshooter::Start() {
    firearm::FirstActivation(*this);
}
void LMGshooter::Update() {
    flash_.Tick();
    cases_.Tick(shell, shellPos, transform().localRotation());
    firearm::FrameUpdate(*this);
}
void LMGshooter::OnDisable() {
    flash_.Drop();
    cases_.Drop();
}

// True while the chain clip plays. afterPose keeps that clip going during a run, so the shared
// gate needs a way to tell it from clips that block input.
bool LMGshooter::gateOpen() const {
    return weapon::Playing(*myanimation, chainAnim);
}

void LMGshooter::afterPose() {
    // The chain rattles in the run pose while no other clip plays, and stops at the hip and aim.
    if (!retract) {
        if (playercontrol && playercontrol->running) {
            if (weapon::Free(*myanimation, ambientAnim) && myAudioSource) {
                // Waiting for silence lets a ready or reload sound finish first, and keeps the
                // loop from restarting on every frame.
                if (!myAudioSource->isPlaying()) {
                    myAudioSource->clip = chainSound;
                    myAudioSource->loop = true;
                    myAudioSource->Play();
                }
                if (chainAnim) myanimation->CrossFade(chainAnim->name, 0.5f);
            }
        } else {
            // The source also carries other sounds, so it is stopped only if the chain sound is
            // the one loaded; otherwise a reload sound would be cut off at the hip.
            if (myAudioSource && chainSound && myAudioSource->clip == chainSound) {
                myAudioSource->Stop();
                myAudioSource->loop = false;  // the next sound of this source is no loop
            }
            if (chainAnim) myanimation->Stop(chainAnim->name);
        }
    }
    // The belt: a full belt shows all seven; with c of 1 to 5 the cartridges past c + 1 are
    // gone and the next shot hides cartridge c + 1.
    const std::array<Ref<GameObject>*, kBeltShown> belt{&bullet1, &bullet2, &bullet3, &bullet4,
                                                        &bullet5, &bullet6, &bullet7};
    auto show = [&](int i, bool on) {
        if (*belt[static_cast<std::size_t>(i - 1)]) (*belt[static_cast<std::size_t>(i - 1)])->SetActive(on);
    };
    const int c = currentammo;
    if (c >= 6) {
        for (int i = 1; i <= kBeltShown; ++i) show(i, true);
        nextbullet = {};
    } else if (c >= 1) {
        // With c = 3, cartridges 5 to 7 are hidden and nextbullet is belt[3], which is bullet4.
        // The next shot hides bullet4, and with c = 2 this loop then starts at 4 and agrees.
        for (int i = c + 2; i <= kBeltShown; ++i) show(i, false);
        nextbullet = *belt[static_cast<std::size_t>(c)];
    } else {
        for (int i = 1; i <= kBeltShown; ++i) show(i, false);
        nextbullet = bullet1;
        if (ammo > 0) {
            // Requested on every frame while the belt is empty; the guard in reload() turns away
            // the repeats once isreloading is set.
            reload();
        } else {
            canfire = false;
            canreload = false;
            // With no rounds left at all, a held trigger repeats the empty sound each time it
            // ends, and canreload comes back only once the trigger is released.
            if (Input::GetAxis("Fire1") > weapon::kAxisHeld) {
                if (myAudioSource && !myAudioSource->isPlaying()) {
                    myAudioSource->clip = emptySound;
                    myAudioSource->Play();
                }
            } else {
                canreload = true;
            }
        }
    }
}

void LMGshooter::onstart() {
    firearm::OnStart(*this);
}
void LMGshooter::fire() {
    // Uses the choice made by the last afterPose, so it must come before the next one replaces
    // nextbullet. It is empty at six rounds or more, when no cartridge disappears.
    if (nextbullet) nextbullet->SetActive(false);
    firearm::Fire(*this);
}
// The short clip for a part-used belt or a small reserve, the long one for an empty belt.
void LMGshooter::reload() {
    if (!canreload || isreloading) return;
    // Examples: 4 rounds in the belt take the short clip whatever the reserve; 0 rounds take the
    // long clip with 50 in reserve but the short one with 5; 20 rounds with 50 in reserve take the
    // long clip.
    const ClipRef& clip = (currentammo >= 1 && currentammo <= 6) || ammo < 6 ? reloadBAnim : reloadAnim;
    firearm::ReloadSound(*this, reloadSound);
    weapon::Play(*myanimation, clip);
    setreload(firearm::Length(clip));
}
void LMGshooter::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void LMGshooter::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void LMGshooter::pickAmmo(int total) {
    firearm::PickAmmo(*this, total);
}
void LMGshooter::setMelee(float wait) {
    StartCoroutine(firearm::SetMelee(*this, wait));
}
void LMGshooter::flashthemuzzle() {
    flash_.Flash(muzzle, particlesmuzzle);
}
void LMGshooter::ejectshell(float wait) {
    cases_.Eject(wait);
}
void LMGshooter::setreload(float length) {
    StartCoroutine(firearm::SetReload(*this, length));
}
void LMGshooter::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, weapon::kThrowOffset, wait, throwforce));
}

}  // namespace quarry
