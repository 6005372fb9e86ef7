#pragma once
// Advances every clip player and animation controller once per frame, after the late
// updates, so a pose reflects the game state of the frame it is drawn in.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace quarry {

class Animation;
class Animator;

class AnimationSystem final : public EngineSystem {
public:
    /// The system of the running engine, added on first use.
    static AnimationSystem& Get();

    void Register(Animation& player);
    void Register(Animator& animator);

    void AfterLateUpdate() override;

private:
    std::vector<Ref<Animation>> players_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace quarry
