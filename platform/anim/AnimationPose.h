#pragma once
// Blends the samples of several clips into one pose and writes it to the objects. Each
// animated value is the weighted mean of the clips that animate it, so a cross-fade moves
// smoothly from one clip to the next; components no clip animates keep their value.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/ReportOnce.h"

namespace quarry {

class GameObject;
class Transform;

class AnimationPose {
public:
    /// Adds `clip` sampled at `clipTime` (seconds within the clip) with `weight`, on the
    /// hierarchy under `root`. A path that names no object is reported once per path.
    void Add(const std::shared_ptr<const AnimationClip>& clip, float clipTime, float weight, GameObject& root);
    /// Writes the blended pose (placements first, then the float setters) and empties it.
    void Apply();
    void Clear();

    /// Paths already reported missing, so each is logged once per owner.
    ReportOnce reportedPaths;

private:
    struct TransformSlot {
        Transform* target;  // resolved in this frame's Add, written in this frame's Apply
        float sum[kTransformPropertyCount] = {};
        float weight[kTransformPropertyCount] = {};
    };
    struct FloatSlot {
        GameObject* target;
        const std::string* path;
        const std::string* property;
        std::shared_ptr<const AnimationClip> clip;  // keeps the setter alive while applying
        std::size_t curve;
        float sum = 0, weight = 0;
    };
    GameObject* Resolve(GameObject& root, const std::string& path);

    std::vector<TransformSlot> transforms_;
    std::vector<FloatSlot> floats_;
};

}  // namespace quarry
