#pragma once
// Soldier figures built from primitives: a helmeted infantryman holding a rifle, whose
// clip player walks ("Run"), stands ("Idle"), raises the rifle to the shoulder
// ("aimPose") and falls backwards ("Death"). The figure stands on its root's origin and
// faces +z.
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace quarry {

class Animation;
class AnimationClip;
class GameObject;
class MeshRenderer;
class ModelKit;
class Transform;

struct SoldierModels {
    /// Height of the figure (m).
    static constexpr float kHeight = 1.8f;
    /// Where the shots leave from, in the root's space: chest height, ahead of the body.
    static constexpr Vector3 kMuzzle{0, 1.45f, 0.6f};
    /// Height of the hips, where the drawn figure and its clip player hang.
    static constexpr float kHips = 0.95f;

    struct Look {
        Color uniform{0.33f, 0.37f, 0.24f};
        Color gear{0.2f, 0.22f, 0.15f};
        Color skin{0.78f, 0.6f, 0.46f};
        Color rifle{0.12f, 0.12f, 0.12f};
    };
    /// Olive drab and desert tan.
    static Look Olive();
    static Look Desert();

    /// What one build made.
    struct Parts {
        /// "Model" (child 0 of the root): the drawn figure and its clip player.
        GameObject* model = nullptr;
        Animation* clips = nullptr;
        /// The flash at the rifle's muzzle, off until a shot shows it.
        MeshRenderer* flash = nullptr;
    };

    /// Builds the figure under `root`. Its parts are drawn only (no colliders).
    static Parts Build(ModelKit& kit, Transform& root, const Look& look);
    /// The four clips, made once and shared by every figure.
    static const std::vector<std::shared_ptr<const AnimationClip>>& Clips();
};

}  // namespace quarry
