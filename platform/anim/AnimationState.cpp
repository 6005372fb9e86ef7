/*
 * Converts running seconds to and from multiples of the clip's length; a zero length reads as 0,
 * and non-finite input leaves the time unchanged.
 */
#include "platform/anim/AnimationState.h"

#include <cmath>

namespace quarry {

AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)) {}

float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0 ? time / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) {
    if (std::isfinite(t)) time = t * length();
}

}  // namespace quarry
