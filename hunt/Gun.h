#pragma once
// The hunting rifle: fires, cycles the bolt, reloads, zooms, draws the crosshair, and
// turns the shot at the last animal into the kill shot.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Statics.h"
#include "platform/core/Template.h"
#include "platform/core/Vector.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Texture2D.h"

namespace quarry {

class Animation;
class AudioSource;
class Camera;
class CanvasGroup;
class SniperRigController;

class Gun final : public Component {
public:
    static void DeclareOperations(Operations<Gun>& ops) {
        ops.add("Shoot", &Gun::Shoot);
        ops.add("Zoom", &Gun::Zoom);
        ops.add("Zoom1", &Gun::Zoom1);
        ops.add("ZoomToggle", &Gun::ZoomToggle);
        ops.add("ZoomDelta", &Gun::ZoomDelta);
        ops.add("Reload", &Gun::Reload);
        ops.add("SetActive", &Gun::SetActive);
        ops.add("HeatShotOff", &Gun::HeatShotOff);
        ops.add("stopSlowMotion", &Gun::stopSlowMotion);
    }

    /// Cycle states (`gunState`).
    static constexpr int kReady = 0;
    static constexpr int kCooling = 1;
    static constexpr int kBolting = 2;
    static constexpr int kReloadRequested = 3;
    static constexpr int kReloading = 4;

    /// Time scale of the kill shot's slow motion, and the fixed step per unit of scale.
    static constexpr float kSlowMotionScale = 0.02f;
    static constexpr float kNormalFixedStep = 0.02f;

    // ----- kill shot -----
    /// Between the moment a shot qualifies as kill shot and the launch of the slow bullet.
    bool isSlowMo = false;
    /// A kill shot is in flight; the slow-motion clock runs.
    static inline bool isSlowMoTrue = false;
    /// The action camera has finished; the slow-motion clock is suspended.
    static inline bool EndSlowMobullet = false;
    /// From the kill shot until stopSlowMotion; no normal bullets meanwhile.
    bool finishSlowMo = false;
    /// The kill-shot bullet carrying the action camera.
    TemplateRef bulletslow;

    // ----- designer values -----
    /// The current gun of its holder; an inactive gun ignores shots, zoom steps, updates and drawing.
    bool Active = true;
    /// The normal bullet.
    TemplateRef Bullets;
    /// Seconds after which a fired bullet object is removed.
    float LifeTimeBullet = 5;
    /// Spent case, ejected on the bolt (or on each shot when semi-automatic).
    TemplateRef Shell;
    Ref<Transform> ShellSpawn;
    Ref<Transform> MuzzlePoint;
    TemplateRef MuzzleFX;
    /// The rifle camera: aim ray, bullet origin, zoom. Set by the holder.
    Ref<Camera> NormalCamera;
    /// Minimum seconds between two shots.
    float FireRate = 0.2f;
    /// Recoil kick handed to the player controller on each shot.
    float KickPower = 10;
    /// Field of view of each zoom step (degrees).
    std::vector<float> ZoomFOVLists;
    /// Current zoom step (the HUD's zoom slider writes it directly).
    int IndexZoom = 0;
    /// Aim offset added to the spread of every normal bullet.
    Vector2 Offset;
    /// Seconds after a bolt-action shot before the bolt cycle may start.
    float CooldownTime = 0.8f;
    /// Normalised time of the bolt clip at which the case is ejected.
    float BoltTime = 0.35f;
    /// Crosshair drawn when not zoomed.
    std::shared_ptr<Texture2D> CrosshairImg;
    /// Its presence enables the scope overlay when zoomed.
    std::shared_ptr<Texture2D> CrosshairZoom;
    /// The crosshair may be drawn.
    static inline bool showCrosshairImg = false;
    /// Hide the rifle model while zoomed.
    bool HideGunWhileZooming = true;
    std::shared_ptr<const AudioClip> SoundGunFire, SoundBoltEnd, SoundBoltStart, SoundReloadStart, SoundReloadEnd;
    /// Look sensitivity multiplier when not zoomed.
    float MouseSensitive = 1;
    bool Zooming = false;
    /// No bolt cycle: the next cartridge is chambered on the shot.
    bool SemiAuto = false;
    /// Reloads never consume the reserve.
    bool InfinityAmmo = true;
    /// Bullets per shot.
    int BulletNum = 1;
    /// Half-width of the random spread, in thousandths.
    int Spread = 0;
    /// Rounds left in the clip (not counting the chambered one).
    int Clip = 30;
    int ClipSize = 30;
    /// Chambered rounds, 0 or 1.
    int AmmoIn = 1;
    /// Reserve rounds.
    int AmmoPack = 90;
    /// Look sensitivity multiplier while zoomed; recomputed while zoomed.
    static inline float MouseSensitiveZoom = 0.5f;
    /// The case of the current bolt cycle has been ejected.
    bool boltout = false;
    /// Game time of the last shot.
    float timefire = 0;
    int gunState = kReady;
    Ref<AudioSource> audiosource;
    /// Resting field of view of the rifle camera.
    float fovTemp = 60;
    /// Game time of the last shot, for the cool-down.
    float cooldowntime = 0;
    std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
    /// The rig's first-person player controller, found at start.
    Ref<SniperRigController> FPSmotor;
    /// The last aim probe hit an animal.
    bool cambool = false;
    /// Switched off when a shot at the last animal is fired.
    Ref<GameObject> actioncamera;
    /// Scope overlay shown while zoomed.
    Ref<GameObject> Scopecanvas;
    /// Gameplay HUD; made fully transparent by the kill shot.
    Ref<CanvasGroup> gameplayGUI;
    /// The collider object of the animal part under the crosshair at the last probe that hit one.
    static inline Ref<GameObject> Animal;
    /// The layers the aim probe can hit.
    LayerMask Ignore = Physics::kDefaultRaycastLayers;
    /// When set the kill shot never happens and normal bullets always fire.
    bool ShootGun = false;
    /// Hidden at start.
    Ref<GameObject> ZoomButton;
    /// The aim probe is on an animal.
    static inline bool outlineMatBool = false;

    QUARRY_STATICS_RESET(Gun, [] { isSlowMoTrue = false; EndSlowMobullet = false; Animal.reset(); outlineMatBool = false; showCrosshairImg = false; MouseSensitiveZoom = 0.5f; });

    // ----- lifecycle -----
    void Awake() override;
    void Start() override;
    /// The aim probe.
    void FixedUpdate() override;
    /// Slow-motion clock, gun view, cycle, sensitivity, zoom lens, audio pitch.
    void Update() override;
    /// Crosshair or scope overlay.
    void OnGUI() override;

    // ----- operations -----
    /// Fires if ready.
    void Shoot();
    /// Toggles zoom.
    void Zoom() { Zooming = !Zooming; }
    void Zoom1() { Zooming = false; }
    /// Next zoom step; past the last one zoom goes off at step 0.
    void ZoomToggle();
    /// Steps the zoom up (plus > 0) or down, within the list.
    void ZoomDelta(int plus);
    /// Only when ready: discards the clip and the chambered round and asks for a reload.
    void Reload();
    void OffsetAdjust(Vector2 adj) { Offset += adj; }
    /// Makes this the holder's current gun (or not): object on/off, zoom back to rest.
    void SetActive(bool active);
    /// Clears the tutorial's animal-in-front flag.
    void HeatShotOff();
    /// Ends the kill shot's slow-motion clock.
    void stopSlowMotion();

private:
    void runCycle(Animation& anim);
    void ejectShell();
    void playOneShot(const std::shared_ptr<const AudioClip>& clip);
    void reportOnce(std::string_view kind, const std::string& message);

    // Clip ends are also detected by the state stopping, so a frame that jumps past the
    // end of a clip that rewinds at its end cannot leave the cycle waiting for good.
    bool boltClipStarted_ = false;
    bool reloadClipStarted_ = false;
    ReportOnce reported_;
};

}  // namespace quarry
