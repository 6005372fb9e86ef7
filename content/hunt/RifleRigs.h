#pragma once
// The four rifle rigs of the store. A rig's root (tagged "Player") carries the kit's
// first-person controller, its character controller and the rifle holder; child 2 is the
// camera holder, whose child 0 is the scope camera (thermal colour curves, fish-eye lens,
// the ears of the scene), child 1 the camera that draws the rifle model and child 2 the
// rifle with its clip player ("Idle", "Shoot", "Bolt", "Reload").
#include <memory>

#include "content/hunt/HuntPlan.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Object.h"

namespace quarry {

class CanvasGroup;
class GameObject;
class ModelKit;
struct BulletTemplates;

/// HUD objects every rifle is wired to.
struct RifleHudLinks {
    /// Scope overlay shown while zoomed.
    Ref<GameObject> scopeOverlay;
    /// Hidden when the shot at the last animal is fired.
    Ref<GameObject> actionCamera;
    /// Made transparent by the kill shot (the touch controls' group).
    Ref<CanvasGroup> gameplayGroup;
    /// Hidden by the rifle when it starts.
    Ref<GameObject> zoomButton;
};

struct RifleRigs {
    static constexpr int kBodyChild = 0;
    static constexpr int kInputChild = 1;
    static constexpr int kCameraHolderChild = 2;
    static constexpr int kScopeCameraChild = 0;
    static constexpr int kGunViewCameraChild = 1;
    static constexpr int kGunChild = 2;
    /// Eye height of the camera holder above the rig's feet (m).
    static constexpr float kEyeHeight = 1.6f;

    /// Builds rig `rifle` (1 to 4) as "Sniper<rifle>".
    static GameObject& Build(int rifle, const hunt_plan::Rifle& tuning, const std::shared_ptr<ModelKit>& kit,
                             const BulletTemplates& bullets, const RifleHudLinks& hud);
    /// The rifle's four clips for one rifle's timing (Bolt and Reload hold their last frame,
    /// so the rifle's polling of their normalised time cannot miss the end).
    static std::shared_ptr<const AnimationClip> IdleClip();
    static std::shared_ptr<const AnimationClip> ShootClip();
    static std::shared_ptr<const AnimationClip> BoltClip(float seconds);
    static std::shared_ptr<const AnimationClip> ReloadClip(float seconds);
};

}  // namespace quarry
