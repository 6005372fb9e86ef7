/*
 * Builds a clip from curves and events, maps a state's running time to a position in the clip, and
 * lists the events passed between two running times. WrapTime and CollectEvents divide running
 * time into passes of the clip's length in the same way, so both need the same resolved wrap mode
 * to keep pose and events in step.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace quarry {

namespace {
/// A frame never fires more than this many loops' worth of events: a clip a few
/// microseconds long must not turn one frame into millions of calls.
constexpr long long kMaxPassesPerStep = 1000;

struct Candidate {
    double at;  // position within the pass, in the direction time flows
    const AnimationEvent* event;
};
}  // namespace

AnimationClip::AnimationClip(std::string name_, float length, WrapMode mode) : name(std::move(name_)), wrapMode(mode) {
    SetLength(length);
}

void AnimationClip::SetLength(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Debug::LogError(Concat("animation clip '", name, "': length ", seconds, " refused"));
        return;
    }
    length_ = seconds;
}

void AnimationClip::GrowTo(const AnimationCurve& curve) {
    if (curve.length() > 0) length_ = std::max(length_, curve[curve.length() - 1].time);
}

void AnimationClip::SetCurve(std::string path, TransformProperty property, AnimationCurve curve) {
    // Must come before the push_back, which moves the curve away.
    GrowTo(curve);
    transformCurves_.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::SetFloatCurve(std::string path, std::string property,
                                  std::function<void(GameObject&, float)> setter, AnimationCurve curve) {
    // Calling an empty std::function throws, so it is turned away here rather than when a pose is
    // applied.
    if (!setter) {
        Debug::LogError(Concat("animation clip '", name, "': float curve '", property, "' has no setter"));
        return;
    }
    GrowTo(curve);
    floatCurves_.push_back({std::move(path), std::move(property), std::move(setter), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    if (!std::isfinite(event.time) || event.time < 0 || event.functionName.empty()) {
        Debug::LogError(Concat("animation clip '", name, "': event '", event.functionName, "' at ", event.time,
                               " refused"));
        return;
    }
    // upper_bound places an event after those already stored at the same time, so equal times fire
    // in the order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

WrapMode ResolveWrapMode(WrapMode state, WrapMode player) {
    if (state != WrapMode::Default) return state;
    if (player != WrapMode::Default) return player;
    return WrapMode::Once;
}

float AnimationClip::WrapTime(double t, WrapMode mode) const {
    const double L = length_;
    if (L <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop: {
            // Flooring also handles negative time: with L = 2, t = 5 gives 1 and t = -0.5 gives
            // 1.5.
            double r = t - std::floor(t / L) * L;
            return static_cast<float>(std::clamp(r, 0.0, L));
        }
        case WrapMode::PingPong: {
            // A full cycle lasts 2 * L: with L = 2, t = 3 gives r = 3 and 2 - |3 - 2| = 1, on the
            // way back.
            double r = t - std::floor(t / (2 * L)) * (2 * L);
            return static_cast<float>(std::clamp(L - std::fabs(r - L), 0.0, L));
        }
        default:
            return static_cast<float>(std::clamp(t, 0.0, L));
    }
}

void AnimationClip::CollectEvents(double t0, double t1, WrapMode mode, bool includeStart,
                                  std::vector<const AnimationEvent*>& out) const {
    if (events_.empty() || !std::isfinite(t0) || !std::isfinite(t1)) return;
    const double L = length_;
    const bool forward = t1 >= t0;
    std::vector<Candidate> found;

    // One pass over the clip: `a` to `b` are positions within the pass, `mirrored` says the
    // pass runs from the clip's end to its start (the way back of a ping-pong).
    auto scanPass = [&](double a, double b, bool mirrored, bool inclusiveStart) {
        found.clear();
        for (const AnimationEvent& e : events_) {
            if (e.time > L) continue;  // past the end: never reached
            double u = mirrored ? L - e.time : e.time;
            // The start is normally open and the end closed, so an event exactly where two steps
            // meet fires in the earlier one only.
            bool inside = forward ? (inclusiveStart ? u >= a : u > a) && u <= b
                                  : (inclusiveStart ? u <= a : u < a) && u >= b;
            // Negating backward positions lets one ascending sort serve both directions: events at
            // 0.5 and 1.5 become -0.5 and -1.5, so 1.5 comes first.
            if (inside) found.push_back({forward ? u : -u, &e});
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Candidate& x, const Candidate& y) { return x.at < y.at; });
        for (const Candidate& c : found) out.push_back(c.event);
    };

    const bool wraps = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && L > 0;
    if (!wraps) {
        if (t0 == t1 && !includeStart) return;
        // Once both times lie past the end they clamp to the same point, and the open start keeps
        // an end event from firing again.
        scanPass(std::clamp(t0, 0.0, L), std::clamp(t1, 0.0, L), false, includeStart);
        return;
    }

    // Pass numbers must fit the integer type (a clip nanoseconds long played for hours).
    if (std::fabs(t0 / L) > 1e15 || std::fabs(t1 / L) > 1e15) return;
    // With L = 2, going from 3.5 to 4.5 covers pass 1 from 1.5 to 2 and pass 2 from 0 to 0.5.
    auto k0 = static_cast<long long>(std::floor(t0 / L));
    auto k1 = static_cast<long long>(std::floor(t1 / L));
    if (t0 == t1 && !includeStart) return;
    const long long step = forward ? 1 : -1;
    long long first = k0;
    // Drops the earliest passes and keeps those leading up to t1.
    if ((k1 - k0) * step > kMaxPassesPerStep) first = k1 - step * kMaxPassesPerStep;
    for (long long k = first;; k += step) {
        double base = static_cast<double>(k) * L;
        double a = k == k0 ? t0 - base : (forward ? 0.0 : L);
        double b = k == k1 ? t1 - base : (forward ? L : 0.0);
        // Comparing with 0 also catches negative odd passes, where k % 2 is -1.
        bool mirrored = mode == WrapMode::PingPong && (k % 2 != 0);
        // Later passes include their own start, or a loop would miss an event at time 0.
        scanPass(a, b, mirrored, k == k0 ? includeStart : true);
        if (k == k1) break;
    }
}

}  // namespace quarry
