/*
 * Keeps references to the registered clip players and animators and advances those that are active
 * and enabled, clip players first. Clip players run on scaled time, while an animator's update
 * mode picks scaled or real time. Empty references are removed only after both loops, so indices
 * stay valid while game code runs.
 */
#include "platform/anim/AnimationSystem.h"

#include <memory>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"

namespace quarry {

AnimationSystem& AnimationSystem::Get() {
    Engine& engine = Engine::current();
    if (auto* s = engine.GetSystem<AnimationSystem>()) return *s;
    auto made = std::make_shared<AnimationSystem>();
    // Taken before the pointer is moved into the engine; the object itself stays where it is.
    AnimationSystem& ref = *made;
    engine.AddSystem(std::move(made));
    return ref;
}

void AnimationSystem::Register(Animation& player) { players_.emplace_back(player); }
void AnimationSystem::Register(Animator& animator) { animators_.emplace_back(animator); }

void AnimationSystem::AfterLateUpdate() {
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    // By index: an event may create players, which register (and may reallocate) here;
    // those start advancing next frame.
    const std::size_t players = players_.size();
    for (std::size_t i = 0; i < players; ++i) {
        // A copy, since a registration during Advance may reallocate the vector and leave a
        // reference dangling.
        Ref<Animation> p = players_[i];
        if (p && p->isActiveAndEnabled()) p->Advance(scaled);
    }
    const std::size_t animators = animators_.size();
    for (std::size_t i = 0; i < animators; ++i) {
        Ref<Animator> a = animators_[i];
        if (a && a->isActiveAndEnabled())
            a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? real : scaled);
    }
    std::erase_if(players_, [](const Ref<Animation>& r) { return !r; });
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace quarry
