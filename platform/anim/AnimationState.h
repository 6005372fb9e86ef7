#pragma once
// The playback state of one clip in a clip player: where it is, how fast it runs and how
// much it counts in the blend. Game code reads and sets it through Animation::operator[].
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"

namespace quarry {

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    /// Seconds since the state started (not wrapped: a loop's second pass reads above the
    /// length). Setting it jumps there without firing the events in between.
    float time = 0;
    /// Playback speed; 1 is the clip's own pace, 2 twice as fast, negative plays backwards.
    float speed = 1;
    /// Share in the blend, 0 to 1; cross-fades move it over time.
    float weight = 0;
    /// Playing. A state that is not enabled neither advances nor shows.
    bool enabled = false;
    /// This state's wrap mode; Default takes the clip's, then the player's.
    WrapMode wrapMode = WrapMode::Default;

    const std::string& name() const { return name_; }
    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    /// The clip's length in seconds.
    float length() const { return clip_ ? clip_->length() : 0.0f; }
    /// time / length: 0.5 halfway through the first pass, 1.5 halfway through the second.
    float normalizedTime() const;
    void SetNormalizedTime(float t);

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    // Cross-fade bookkeeping, run by the player.
    float fadeTarget_ = 1;
    float fadeRate_ = 0;  // weight per second; 0 = not fading
    bool stopWhenFaded_ = false;
    bool fresh_ = false;  // started from rest: an event at the start time is passed too
    bool ending_ = false;  // reached its end (or faded out) this frame; stops after the pose
};

}  // namespace quarry
