/*
 * Runs the rifle: aiming probe, shots, bolt and reload, zoom, and the slow-motion shot at the last
 * animal. FixedUpdate leaves what it finds at the screen centre in Animal and cambool, and Shoot
 * reads them with GameManager::deers to choose between a normal and a slow bullet. Shoot and
 * Reload set the counts and gunState; runCycle, called from Update, carries the cycle on and moves
 * rounds from AmmoPack to Clip to AmmoIn, the chamber. The game's time scale is shared state:
 * Shoot sets it to 0, and Update then holds it at the crawl while isSlowMoTrue is up and
 * EndSlowMobullet is not.
 */
#include "hunt/Gun.h"

#include <algorithm>

#include "hunt/DeerMovement.h"
#include "hunt/GameManager.h"
#include "hunt/TutorialHandler.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/FisheyeEffect.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"

namespace quarry {

namespace {

constexpr float kAimProbeLength = 100;
constexpr float kHeatShotDelay = 1;
constexpr float kStopSlowMotionDelay = 0.25f;
constexpr float kMuzzleFlashLife = 3;
constexpr float kShellLife = 5;
constexpr float kShellPush = 2;
constexpr float kShellSpin = 10;
// Turns whole-number spread into a shift of the unit forward vector: a roll of 10 becomes 0.01,
// roughly 0.6 degrees off the aim.
constexpr float kSpreadUnit = 0.001f;
constexpr float kBoltFade = 0.5f;
// Shares of the clip's length, 0 to 1. Acting a little before the end leaves some of the clip to
// blend into the idle pose.
constexpr float kBoltDoneTime = 0.9f;
constexpr float kReloadDoneTime = 0.8f;
// Share of the remaining gap closed per Update: from 60 towards 20 the view goes to 56, then 52.4,
// and so on.
constexpr float kZoomEase = 0.1f;
// A 10 degree view gets 0.16 of the normal sensitivity and a 20 degree view 0.32, so the picture
// does not race by at high zoom.
constexpr float kZoomSensitivityPerDegree = 0.16f / 10.0f;
constexpr float kMinPitch = 0.5f;
// The bolt rolls the zoomed view and kicks it twice: when it opens and when the case flies.
constexpr float kBoltOpenRoll = 20, kBoltOpenRecoil = 0.2f;
constexpr float kCaseOutRoll = -5, kCaseOutRecoil = 0.1f;

bool cameraOn(const Ref<Camera>& cam) { return cam && cam->isActiveAndEnabled(); }

}  // namespace

void Gun::reportOnce(std::string_view kind, const std::string& message) {
    reported_.Error(kind, "Gun on '" + gameObject().name + "': " + message);
}

void Gun::playOneShot(const std::shared_ptr<const AudioClip>& clip) {
    // Sounds are optional: a missing source or clip is passed over without a report.
    if (audiosource && clip) audiosource->PlayOneShot(clip);
}

// ---------------------------------------------------------------- start-up

void Gun::Awake() {
    isSlowMo = false;
    isSlowMoTrue = false;
    EndSlowMobullet = false;
    finishSlowMo = false;
}

void Gun::Start() {
    outlineMatBool = false;
    if (Scopecanvas) Scopecanvas->SetActive(false);
    // runCycle waits on the progress of the clips. If animation paused while the gun is hidden in
    // zoom, the bolt would not finish.
    if (Animation* anim = GetComponent<Animation>()) anim->cullingType = AnimationCullingType::AlwaysAnimate;
    FPSmotor = transform().root().gameObject().GetComponentInChildren<SniperRigController>(true);
    Zooming = false;
    audiosource = GetComponent<AudioSource>();
    // The unzoomed view, recorded before any zoom; Update eases back to it and SetActive restores
    // it.
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView();
    // The chamber holds one round at most: a designer value of 5 becomes 1. A 0 stays, and the
    // first ready pass then works the bolt.
    AmmoIn = std::min(AmmoIn, 1);
    showCrosshairImg = true;
    if (ZoomButton) ZoomButton->SetActive(false);
}

// ---------------------------------------------------------------- aim probe

void Gun::FixedUpdate() {
    if (!NormalCamera) return;
    RaycastHit hit;
    Ray ray = NormalCamera->ViewportPointToRay({0.5f, 0.5f, 0});
    if (Physics::Raycast(ray, hit, kAimProbeLength, Ignore)) {
        GameObject& struck = hit.collider->gameObject();
        // The ray may strike a child part, so the animal is recognised by the component on its
        // root. Animal keeps the struck part, and Shoot climbs to the root again.
        if (struck.transform().root().gameObject().GetComponent<DeerMovement>()) {
            Animal = struck;
            cambool = true;
            outlineMatBool = true;
            Invoke("HeatShotOff", kHeatShotDelay);
        } else {
            outlineMatBool = false;
            // During the slow-motion shot the target is kept, even if the aim drifts off it.
            if (!isSlowMoTrue) Animal.reset();
            TutorialHandler::deerInfront = false;
            cambool = false;
        }
    } else if (!isSlowMoTrue) {
        Animal.reset();
    }
}

// ---------------------------------------------------------------- per frame

void Gun::Update() {
    // Slow-motion clock of the kill shot: hold the crawl (a scale above 1 means something
    // else took the clock over, so hand it back), and keep physics steps as fine-grained
    // in game time as the scale is slow.
    if (isSlowMoTrue && !EndSlowMobullet) {
        if (Time::timeScale() > 1) {
            Time::SetTimeScale(1);
            isSlowMoTrue = false;
        } else {
            Time::SetTimeScale(kSlowMotionScale);
        }
        // Follows both branches: at a scale of 0.1 a step is a tenth of the normal one, and after
        // the hand-back to 1 it is the normal step again.
        Time::SetFixedDeltaTime(Time::timeScale() * kNormalFixedStep);
    }

    if (HideGunWhileZooming && FPSmotor && cameraOn(NormalCamera)) FPSmotor->SetGunView(!Zooming);

    Animation* anim = GetComponent<Animation>();
    if (!anim || !Active) return;

    runCycle(*anim);

    if (FPSmotor) {
        // The zoomed value is worked out further down, so a change of zoom step reaches the rig
        // one frame later.
        float sensitivity = Zooming ? MouseSensitiveZoom : MouseSensitive;
        FPSmotor->sensitivityX = sensitivity;
        FPSmotor->sensitivityY = sensitivity;
        FPSmotor->aimingSway = Zooming;
    }

    if (NormalCamera) {
        if (auto* lens = NormalCamera->GetComponent<FisheyeEffect>()) lens->SetEnabled(Zooming);
        if (Zooming) {
            if (!ZoomFOVLists.empty()) {
                // The HUD slider writes the step directly; read it within the list.
                int step = Mathf::Clamp(IndexZoom, 0, static_cast<int>(ZoomFOVLists.size()) - 1);
                float fov = ZoomFOVLists[static_cast<std::size_t>(step)];
                MouseSensitiveZoom = MouseSensitive * kZoomSensitivityPerDegree * fov;
                NormalCamera->SetFieldOfView(Mathf::Lerp(NormalCamera->fieldOfView(), fov, kZoomEase));
            }
        } else {
            NormalCamera->SetFieldOfView(Mathf::Lerp(NormalCamera->fieldOfView(), fovTemp, kZoomEase));
        }
    }

    // Sound deepens with slow motion but no lower than half pitch: scale 1 gives 1, scale 0 gives
    // 0.5.
    if (audiosource) audiosource->pitch = std::max(Time::timeScale(), kMinPitch);
}

void Gun::runCycle(Animation& anim) {
    // Handles one state per call. A bolt-action shot normally goes cooling, ready, bolting, ready;
    // with Clip empty it goes by way of the two reload states first. The two "started" flags are
    // needed because IsPlaying is false both before a clip begins and after it ends.
    switch (gunState) {
    case kReady:
        if (AmmoIn < 1) {
            if (Clip < 1) {
                gunState = kReloadRequested;
                break;
            }
            anim.clip = anim.GetClip(BoltPose);
            anim.CrossFade(BoltPose, kBoltFade, PlayMode::StopAll);
            boltClipStarted_ = true;
            gunState = kBolting;
            if (Zooming && FPSmotor) {
                FPSmotor->cameraRoll = kBoltOpenRoll;
                FPSmotor->recoil = kBoltOpenRecoil;
            }
            playOneShot(SoundBoltStart);
            // The round leaves Clip now but reaches the chamber only when the bolt is done. Shoot
            // and Reload both insist on the ready state, so neither can cut in between.
            Clip -= 1;
        }
        break;

    case kBolting: {
        // A bolt clip that has stopped has run to its end.
        bool ended = boltClipStarted_ && !anim.IsPlaying(BoltPose);
        if (!ended && anim.clip) anim.Play();
        // Forced to 1 once the clip has stopped, so a long frame that jumps past both marks still
        // ejects the case and closes the bolt in one pass.
        float t = ended ? 1.0f : anim[BoltPose].normalizedTime();
        // boltout limits this to one case per shot; Shoot clears it.
        if (t > BoltTime && !boltout) {
            ejectShell();
            boltout = true;
            if (Zooming && FPSmotor) {
                FPSmotor->cameraRoll = kCaseOutRoll;
                FPSmotor->recoil = kCaseOutRecoil;
            }
        }
        if (t > kBoltDoneTime) {
            AmmoIn = 1;
            gunState = kReady;
            boltClipStarted_ = false;
            anim.CrossFade(IdlePose);
            playOneShot(SoundBoltEnd);
        }
        break;
    }

    case kReloadRequested:
        // With no clip to play or no reserve left, the request is dropped.
        if (!anim.GetClip(ReloadPose) || (AmmoPack <= 0 && !InfinityAmmo)) {
            reloadClipStarted_ = false;
            gunState = kReady;
            break;
        }
        anim.clip = anim.GetClip(ReloadPose);
        // A reload clip that already ran to its end is not started again: the next pass
        // through the reloading state refills.
        if (!(reloadClipStarted_ && !anim.IsPlaying(ReloadPose))) {
            anim.CrossFade(ReloadPose, kBoltFade, PlayMode::StopAll);
            reloadClipStarted_ = true;
        }
        Zooming = false;
        gunState = kReloading;
        playOneShot(SoundReloadStart);
        break;

    case kReloading: {
        auto reloadClip = anim.GetClip(ReloadPose);
        if (!reloadClip) {
            reloadClipStarted_ = false;
            gunState = kReady;
            break;
        }
        if (anim.clip != reloadClip) {
            anim.clip = reloadClip;
            anim.CrossFade(ReloadPose, kBoltFade, PlayMode::StopAll);
            reloadClipStarted_ = true;
        }
        // Back to ready on each pass, finished or not. While chamber and Clip are both empty, the
        // following frames go ready, requested and reloading again, until the clip is past 0.8 or
        // has stopped.
        gunState = kReady;
        bool ended = reloadClipStarted_ && !anim.IsPlaying(ReloadPose);
        if (ended || anim[ReloadPose].normalizedTime() > kReloadDoneTime) {
            reloadClipStarted_ = false;
            if (InfinityAmmo) {
                Clip = ClipSize;
            } else {
                // Takes what the reserve can give: with ClipSize 5, a pack of 12 gives Clip 5 and
                // leaves 7, and a pack of 3 gives 3 and leaves 0. The outer max keeps a negative
                // pack from making Clip negative.
                Clip = std::max(0, std::min(AmmoPack, ClipSize));
                AmmoPack -= Clip;
            }
            // The chamber is not filled here. If it is empty, the next ready pass bolts a round
            // in, so a fresh Clip of 5 soon reads 4 with 1 in AmmoIn.
            if (Clip >= 1) {
                anim.CrossFade(IdlePose);
                playOneShot(SoundReloadEnd);
            }
        }
        break;
    }

    default:  // cooling down after a bolt-action shot
        if (Time::time() >= cooldowntime + CooldownTime) gunState = kReady;
        break;
    }
}

// ---------------------------------------------------------------- operations

void Gun::Shoot() {
    if (!Active) return;
    float now = Time::time();
    // Too soon after the last shot, or in the middle of a bolt or reload, the trigger does
    // nothing.
    if (!(now > timefire + FireRate) || gunState != kReady) return;

    if (AmmoIn > 0) {
        if (FPSmotor) FPSmotor->recoil = KickPower;
        playOneShot(SoundGunFire);

        for (int i = 0; i < BulletNum; ++i) {
            // Bullets leave from the centre of the screen at depth 0: the camera's own position.
            Vector3 origin;
            Quaternion aim;
            if (NormalCamera) {
                origin = NormalCamera->ScreenToWorldPoint(
                    {static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0});
                aim = NormalCamera->transform().rotation();
            } else {
                reportOnce("no rifle camera", "no rifle camera (NormalCamera), so no bullet can be fired");
            }

            // With 3 animals left this is true and a normal bullet flies. With 1 left and the
            // probe on it, it is false and the slow bullet below takes over, unless ShootGun is
            // set. finishSlowMo holds back normal bullets until stopSlowMotion, including the
            // later rounds of this same loop.
            bool normalBullet = !finishSlowMo && ((!isSlowMo && (GameManager::deers > 1 || !cambool)) || ShootGun);
            if (normalBullet && Bullets && NormalCamera) {
                GameObject& bullet = Instantiate(*Bullets, origin, aim);
                int rx = Random::Range(-Spread, Spread);
                int ry = Random::Range(-Spread, Spread);
                int rz = Random::Range(-Spread, Spread);
                Vector3 spread(Offset.x + static_cast<float>(rx), Offset.y + static_cast<float>(ry),
                               static_cast<float>(rz));
                // Replaces the rotation given at creation. Offset is in the same thousandths as
                // the random spread.
                bullet.transform().SetForward(NormalCamera->transform().forward() + spread * kSpreadUnit);
                Destroy(bullet, LifeTimeBullet);
            }

            if (MuzzleFX && MuzzlePoint) {
                GameObject& flash =
                    Instantiate(*MuzzleFX, MuzzlePoint->position(), MuzzlePoint->rotation(), MuzzlePoint.get());
                Destroy(flash, kMuzzleFlashLife);
            }

            if (GameManager::deers == 1 && Animal && !ShootGun) {
                if (actioncamera) actioncamera->SetActive(false);
                if (cambool) {
                    if (gameplayGUI) gameplayGUI->alpha = 0;
                    // Lowered again once the slow bullet is out, and cambool is down by then too,
                    // so a BulletNum of 3 still yields a single slow bullet.
                    isSlowMo = true;
                    isSlowMoTrue = true;
                    finishSlowMo = true;
                    cambool = false;
                }
                if (isSlowMo) {
                    GameObject& root = Animal->transform().root().gameObject();
                    if (auto* deer = root.GetComponent<DeerMovement>()) deer->SetEnabled(false);
                    if (bulletslow && NormalCamera) {
                        GameObject& slow = Instantiate(*bulletslow, origin, aim);
                        Destroy(slow, LifeTimeBullet);
                    } else if (!bulletslow) {
                        reportOnce("no slow bullet", "no slow bullet template (bulletslow) for the kill shot");
                    }
                    // Time stands still only until the next Update, which sees isSlowMoTrue and
                    // sets the crawl.
                    Time::SetTimeScale(0);
                    // A new flight: an end-of-flight mark left by an earlier slow bullet that
                    // struck nothing must not suspend this one's clock (time would stay at 0).
                    EndSlowMobullet = false;
                    Zooming = false;
                    isSlowMo = false;
                    Invoke("stopSlowMotion", kStopSlowMotionDelay);
                }
            }
        }

        boltout = false;
        if (Animation* anim = GetComponent<Animation>()) {
            anim->Stop();
            anim->Play(ShootPose);
        }
        // Stop has just cut off whatever was playing; with the flag still up, the next bolt state
        // could mistake that for a finished bolt.
        boltClipStarted_ = false;
        timefire = cooldowntime = now;

        if (SemiAuto) {
            ejectShell();
            if (Clip <= 0) {
                gunState = kReloadRequested;
            } else {
                // A semi-automatic chambers its next round at once: Clip 3 becomes 2 and AmmoIn
                // stays 1, with no bolt state.
                Clip -= 1;
                AmmoIn = 1;
            }
        } else {
            gunState = kCooling;
            AmmoIn -= 1;
        }
    }
    // Also reached when the chamber was empty and nothing was fired. After the last round of a
    // bolt-action it overrides the cooling state, so the reload starts without waiting for
    // CooldownTime.
    if (Clip <= 0) gunState = kReloadRequested;
}

void Gun::ejectShell() {
    // Both the template and the spawn point are needed; a template without a Rigidbody still
    // appears but gets no push.
    if (!Shell || !ShellSpawn) return;
    GameObject& shell = Instantiate(*Shell, ShellSpawn->position(), ShellSpawn->rotation());
    if (auto* body = shell.GetComponent<Rigidbody>()) {
        body->AddForce(ShellSpawn->right() * kShellPush);
        body->AddTorque(Random::rotation().eulerAngles() * kShellSpin);
    }
    Destroy(shell, kShellLife);
}

void Gun::ZoomToggle() {
    // With three steps, presses from unzoomed give step 1, step 2, then zoom off and step 0. The
    // cast to int matters for an empty list: the limit becomes -1, where an unsigned size minus 1
    // would wrap to a huge number.
    if (IndexZoom >= static_cast<int>(ZoomFOVLists.size()) - 1) {
        Zooming = false;
        IndexZoom = 0;
    } else {
        Zooming = true;
        IndexZoom += 1;
    }
}

void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    // Zero counts as a step down. Only the step moves, within the list; whether the view is zoomed
    // is left alone.
    if (plus > 0) {
        if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) IndexZoom += 1;
    } else if (IndexZoom > 0) {
        IndexZoom -= 1;
    }
}

void Gun::Reload() {
    if (gunState != kReady) return;
    // Rounds still in the rifle are given up, not returned to AmmoPack.
    Clip = 0;
    AmmoIn = 0;
    gunState = kReloadRequested;
}

void Gun::SetActive(bool active) {
    Active = active;
    gameObject().SetActive(active);
    IndexZoom = 0;
    Zooming = false;
    // Set in one go, because the easing in Update does not run while the gun is inactive.
    // GameManager switches the game object directly, which skips this method and leaves Active as
    // it was.
    if (NormalCamera) NormalCamera->SetFieldOfView(fovTemp);
}

// Called by name from FixedUpdate, one second after the probe was on an animal.
void Gun::HeatShotOff() { TutorialHandler::deerInfront = false; }

void Gun::stopSlowMotion() {
    // Ends Update's hold on the clock and lets FixedUpdate drop the target again; the time scale
    // itself is not changed here.
    isSlowMoTrue = false;
    finishSlowMo = false;
    Zooming = false;
}

// ---------------------------------------------------------------- GUI pass

void Gun::OnGUI() {
    if (!Active || !cameraOn(NormalCamera)) return;
    if (Zooming && CrosshairZoom) {
        if (Scopecanvas) Scopecanvas->SetActive(true);
        GUI::skin.label.textColor = Color::black();
    } else if (!Zooming && CrosshairImg && showCrosshairImg) {
        GUI::color = Color(1, 1, 1, 0.8f);
        float w = static_cast<float>(CrosshairImg->width()), h = static_cast<float>(CrosshairImg->height());
        // Centred by taking off half the image: on a 1920 wide screen a 64 wide crosshair starts
        // at 928.
        GUI::DrawTexture(Rect(Screen::width() * 0.5f - w * 0.5f, Screen::height() * 0.5f - h * 0.5f, w, h),
                         CrosshairImg);
        // GUI::color is shared, so the tint must be undone or later drawing would inherit it.
        GUI::color = Color::white();
        if (Scopecanvas) Scopecanvas->SetActive(false);
    }
}

}  // namespace quarry
