/*
 * Sums weighted curve samples per target while clips are added, then divides by the summed weights
 * when the pose is applied. Add runs once for each contributing clip and Apply once at the end,
 * which also empties the slots for the next pose.
 */
#include "platform/anim/AnimationPose.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace quarry {

GameObject* AnimationPose::Resolve(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    if (Transform* t = root.transform().Find(path)) return &t->gameObject();
    if (reportedPaths.First(path))
        Debug::LogWarning(Concat("animation on '", root.name, "': no object at path '", path, "'"));
    return nullptr;
}

void AnimationPose::Add(const std::shared_ptr<const AnimationClip>& clip, float clipTime, float weight,
                        GameObject& root) {
    // Written as a negation so that NaN is refused too; each slot therefore has a positive weight
    // to divide by.
    if (!clip || !(weight > 0)) return;
    for (const TransformCurve& c : clip->transformCurves()) {
        GameObject* go = Resolve(root, c.path);
        if (!go) continue;
        Transform* target = &go->transform();
        auto slot = std::find_if(transforms_.begin(), transforms_.end(),
                                 [&](const TransformSlot& s) { return s.target == target; });
        if (slot == transforms_.end()) slot = transforms_.insert(transforms_.end(), TransformSlot{target});
        auto i = static_cast<std::size_t>(c.property);
        // Values 10 at weight 0.25 and 20 at 0.75 sum to 17.5 over weight 1. If only the first
        // clip animates the value, 2.5 / 0.25 gives 10 in full.
        slot->sum[i] += weight * c.curve.Evaluate(clipTime);
        slot->weight[i] += weight;
    }
    const auto& curves = clip->floatCurves();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const FloatCurve& c = curves[i];
        GameObject* go = Resolve(root, c.path);
        if (!go) continue;
        auto slot = std::find_if(floats_.begin(), floats_.end(), [&](const FloatSlot& s) {
            return s.target == go && *s.property == c.property;
        });
        // The slot points into the clip's own strings, so it also holds the clip. When several
        // clips share a slot, the setter of the first one added is used.
        if (slot == floats_.end()) slot = floats_.insert(floats_.end(), FloatSlot{go, &c.path, &c.property, clip, i});
        slot->sum += weight * c.curve.Evaluate(clipTime);
        slot->weight += weight;
    }
}

void AnimationPose::Apply() {
    for (TransformSlot& s : transforms_) {
        Transform& t = *s.target;
        // Starts from the current vector so that axes without weight keep their value. The offsets
        // 0, 3 and 6 rely on the order of TransformProperty.
        auto blended = [&](int first, Vector3 current) {
            float* v[3] = {&current.x, &current.y, &current.z};
            bool any = false;
            for (int k = 0; k < 3; ++k) {
                if (s.weight[first + k] > 0) {
                    *v[k] = s.sum[first + k] / s.weight[first + k];
                    any = true;
                }
            }
            return std::pair{any, current};
        };
        if (auto [any, p] = blended(0, t.localPosition()); any) t.SetLocalPosition(p);
        if (auto [any, e] = blended(3, t.localEulerAngles()); any) t.SetLocalEulerAngles(e);
        if (auto [any, sc] = blended(6, t.localScale()); any) t.SetLocalScale(sc);
    }
    // Setters run game code last, after every placement of this pose is written.
    std::vector<FloatSlot> floats = std::move(floats_);
    // The slots are emptied before any setter runs; the local list keeps the targets and clips
    // needed below.
    Clear();
    for (FloatSlot& s : floats) s.clip->floatCurves()[s.curve].setter(*s.target, s.sum / s.weight);
}

void AnimationPose::Clear() {
    transforms_.clear();
    floats_.clear();
}

}  // namespace quarry
