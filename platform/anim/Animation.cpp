/*
 * Plays clips by blending the states that are enabled, each with its own time and weight. Play,
 * CrossFade and Stop only change states and the queue; the pose follows at the next Advance or
 * Sample. Advance moves times and fades, writes the pose, stops what has ended, starts a queued
 * clip and sends events last, an order that lets final frames show and lets event receivers change
 * the player.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace quarry {

void Animation::Awake() {
    if (!registered_) {
        registered_ = true;
        AnimationSystem::Get().Register(*this);
    }
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::reportOnce(const std::string& key, const std::string& message) {
    // Each key stands for one kind of report. The keys not made from a clip name start with \x01,
    // which keeps them apart from the names that findOrReport uses as keys.
    reported_.Error(key, Concat("animation on '", gameObject().name, "': ", message));
}

// ---------------------------------------------------------------- clips

void Animation::AddClip(std::shared_ptr<const AnimationClip> c) {
    if (!c) {
        reportOnce("\x01null clip", "a null clip cannot be added");
        return;
    }
    // The name is copied out first because the next call moves the pointer away.
    std::string n = c->name;
    AddClip(std::move(c), std::move(n));
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> c, std::string name) {
    if (!c) {
        reportOnce("\x01null clip", "a null clip cannot be added");
        return;
    }
    // A replacement is assigned into the existing state object, so pointers obtained from GetState
    // stay valid, while its time, weight and other settings start afresh.
    for (auto& s : states_) {
        if (s->name() == name) {
            *s = AnimationState(std::move(name), std::move(c));
            return;
        }
    }
    states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(c)));
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const auto& s) { return s->name() == name; });
    // Queued plays of the name go too, or Advance would later try to play a clip that is no longer
    // there.
    std::erase(queued_, std::string(name));
}

std::shared_ptr<const AnimationClip> Animation::GetClip(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s ? s->clip() : nullptr;
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState* Animation::findOrReport(std::string_view name) {
    AnimationState* s = GetState(name);
    if (!s) reportOnce(std::string(name), Concat("no clip named '", name, "'"));
    return s;
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* s = findOrReport(name)) return *s;
    // The scratch state is reset on each miss, so values written through an earlier unknown name
    // do not linger. All misses share this one object.
    scratch_ = AnimationState("", nullptr);
    return scratch_;
}

// ---------------------------------------------------------------- playback

WrapMode Animation::modeOf(const AnimationState& s) const {
    // The state's own mode comes first, then the clip's, then the player's.
    return ResolveWrapMode(s.wrapMode, ResolveWrapMode(s.clip() ? s.clip()->wrapMode : WrapMode::Default, wrapMode));
}

void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
    s.fadeRate_ = 0;
    s.stopWhenFaded_ = false;
    s.fresh_ = false;
    s.ending_ = false;
}

bool Animation::Play() {
    if (!clip) {
        reportOnce("\x01no default clip", "Play() without a default clip");
        return false;
    }
    if (!GetState(clip->name)) AddClip(clip);
    return Play(clip->name);
}

bool Animation::Play(std::string_view name, PlayMode) {
    AnimationState* s = findOrReport(name);
    if (!s) return false;
    for (auto& other : states_)
        if (other.get() != s) stopState(*other);
    // Only a stopped state is marked fresh; Advance passes the mark to CollectEvents on the first
    // step and then clears it. Playing a running state again therefore does not restart its
    // events.
    if (!s->enabled) {
        s->enabled = true;
        s->fresh_ = true;
    }
    s->weight = 1;
    s->fadeTarget_ = 1;
    s->fadeRate_ = 0;
    s->stopWhenFaded_ = false;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength, PlayMode) {
    return CrossFade(name, fadeLength, true);
}

bool Animation::CrossFade(std::string_view name, float fadeLength, bool stopOthers) {
    AnimationState* s = findOrReport(name);
    if (!s) return false;
    // The negated test also catches NaN. Without stopOthers, an unusable length becomes 0 and the
    // state jumps to full weight while the others carry on.
    if (!(fadeLength > 0) || !std::isfinite(fadeLength)) {
        if (stopOthers) return Play(name);
        fadeLength = 0;
    }
    // A fixed rate of one full weight per fade length, so a cross-fade asked for again
    // every frame still completes in fadeLength instead of creeping towards its target.
    auto fadeTo = [fadeLength](AnimationState& st, float target, bool stopAtZero) {
        st.fadeTarget_ = target;
        st.stopWhenFaded_ = stopAtZero;
        if (fadeLength > 0) {
            // A length of 0.5 gives a rate of 2 per second, so a step of 0.1 seconds moves the
            // weight by 0.2. A state already at its target gets rate 0, which Advance reads as a
            // finished fade.
            st.fadeRate_ = st.weight == target ? 0.0f : 1.0f / fadeLength;
        } else {
            st.weight = target;
            st.fadeRate_ = 0;
        }
    };
    // Only a stopped state starts from weight 0; one that is still fading out turns round from its
    // present weight, without a jump.
    if (!s->enabled) {
        s->enabled = true;
        s->fresh_ = true;
        s->weight = 0;
    }
    fadeTo(*s, 1, false);
    if (stopOthers) {
        for (auto& other : states_)
            if (other.get() != s && other->enabled) fadeTo(*other, 0, true);
    }
    return true;
}

bool Animation::PlayQueued(std::string_view name, QueueMode mode) {
    if (!findOrReport(name)) return false;
    if (mode == QueueMode::PlayNow || !isPlaying()) return Play(name);
    // Repeated requests are kept as separate entries and play one after another.
    queued_.emplace_back(name);
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) stopState(*s);
    queued_.clear();
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = findOrReport(name)) stopState(*s);
}

void Animation::Rewind() {
    for (auto& s : states_) s->time = 0;
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = findOrReport(name)) s->time = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

// ---------------------------------------------------------------- advancing

void Animation::samplePose() {
    // Disabled, clipless and zero-weight states add nothing to the pose. The wrapped time is used
    // only for sampling, so s->time itself may run past the clip's length.
    for (auto& s : states_)
        if (s->enabled && s->clip() && s->weight > 0)
            pose_.Add(s->clip(), s->clip()->WrapTime(s->time, modeOf(*s)), s->weight, gameObject());
    pose_.Apply();
}

void Animation::Sample() { samplePose(); }

void Animation::Advance(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    std::vector<const AnimationEvent*> passed;
    // The clips whose events are queued stay alive even if a receiver removes them.
    std::vector<std::shared_ptr<const AnimationClip>> keep;

    for (auto& owned : states_) {
        AnimationState& s = *owned;
        if (!s.enabled || !s.clip()) continue;
        const AnimationClip& c = *s.clip();
        WrapMode mode = modeOf(s);
        double t0 = s.time;
        double t1 = t0 + static_cast<double>(dt) * s.speed;
        // Holding the old time here keeps NaN, infinity and huge values out of the state.
        if (!std::isfinite(t1) || std::fabs(t1) > 1e30) t1 = t0;  // a runaway speed holds the state
        std::size_t before = passed.size();
        c.CollectEvents(t0, t1, mode, s.fresh_, passed);
        if (passed.size() != before) keep.push_back(s.clip());
        s.fresh_ = false;
        // Only Once ends by itself, at the end when playing forwards and at 0 when backwards. With
        // length 1, time 0.9, speed 1 and dt 0.2, t1 is 1.1, so the state ends and its time is
        // held at 1.
        bool ends = mode == WrapMode::Once && (s.speed >= 0 ? t1 >= c.length() : t1 <= 0);
        // A clip that ends shows its last frame before it stops.
        s.time = static_cast<float>(ends ? std::clamp(t1, 0.0, static_cast<double>(c.length())) : t1);

        if (s.fadeRate_ > 0) {
            float step = s.fadeRate_ * dt;
            // The tolerance absorbs float drift, so a fade ends in the frame it is due.
            if (std::fabs(s.fadeTarget_ - s.weight) <= step + 1e-5f) {
                s.weight = s.fadeTarget_;
                s.fadeRate_ = 0;
            } else {
                s.weight += s.fadeTarget_ > s.weight ? step : -step;
            }
        }
        // This also catches a state whose weight was already 0 when its fade-out was requested,
        // since its rate is 0 from the start.
        bool fadedOut = s.stopWhenFaded_ && s.fadeRate_ == 0 && s.weight <= 0;
        s.ending_ = ends || fadedOut;
    }

    // Ending states are still enabled here, so they take part in this last pose; stopping them
    // first would lose it.
    samplePose();
    // Flags rather than pointers: the pose's setters run game code, which may remove clips.
    for (auto& s : states_)
        if (s->ending_) stopState(*s);
    if (!queued_.empty() && !isPlaying()) {
        // The name is copied before its entry is erased. The queued state starts at full weight
        // now and first shows in the next Advance or Sample.
        std::string next = queued_.front();
        queued_.erase(queued_.begin());
        Play(next);
    }
    // Sending comes after all loops over the states, so a receiver that adds, removes or plays
    // clips cannot disturb them.
    events_.Send(*this, passed);
}

}  // namespace quarry
