/*
 * Keeps a time-sorted list of keys and interpolates between them. Additions go through Insert,
 * which refuses bad or same-time keys and so upholds the strict ordering that the binary searches
 * and divisions here depend on. A parallel list of flags marks the keys whose tangents are derived
 * from their neighbours, so each insertion or removal must change both lists and then refresh the
 * keys next to the change.
 */
#include "platform/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace quarry {
namespace {

// Infinite tangents pass because Evaluate reads them as a hold; a NaN time would break the sorted
// order.
bool Acceptable(const Keyframe& k) {
    return std::isfinite(k.time) && std::isfinite(k.value) && !std::isnan(k.inTangent) &&
           !std::isnan(k.outTangent);
}

}  // namespace

// Of several keys at the same time the first one given wins, as Insert refuses the later ones.
void AnimationCurve::setKeys(std::span<const Keyframe> keys) {
    keys_.clear();
    smooth_.clear();
    keys_.reserve(keys.size());
    smooth_.reserve(keys.size());
    for (const Keyframe& k : keys) AddKey(k);
}

int AnimationCurve::Insert(const Keyframe& key, bool smooth) {
    if (!Acceptable(key)) return -1;
    // With keys at 0, 1 and 3, a new time of 2 gives index 2. A key at the same time could only be
    // the one found here.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    auto index = static_cast<int>(at - keys_.begin());
    keys_.insert(at, key);
    smooth_.insert(smooth_.begin() + index, smooth);
    RefreshAround(index);
    return index;
}

int AnimationCurve::AddKey(float time, float value) { return Insert(Keyframe(time, value), true); }

int AnimationCurve::AddKey(const Keyframe& key) { return Insert(key, false); }

// Everything that could make Insert refuse the key is settled before the erase, so the old key is
// never lost. The moved key stops following its neighbours, even if it was smooth before.
int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length() || !Acceptable(key)) return -1;
    Keyframe moved = key;
    auto clash = std::find_if(keys_.begin(), keys_.end(), [&](const Keyframe& k) { return k.time == key.time; });
    if (clash != keys_.end() && clash - keys_.begin() != index) moved.time = keys_[static_cast<std::size_t>(index)].time;
    keys_.erase(keys_.begin() + index);
    smooth_.erase(smooth_.begin() + index);
    // The old neighbours are now next to each other.
    if (index > 0) RefreshSmooth(index - 1);
    // After the erase this index names the former right neighbour.
    if (index < length()) RefreshSmooth(index);
    return Insert(moved, false);
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys_.erase(keys_.begin() + index);
    smooth_.erase(smooth_.begin() + index);
    if (index > 0) RefreshSmooth(index - 1);
    if (index < length()) RefreshSmooth(index);
    return true;
}

void AnimationCurve::RefreshAround(int index) {
    for (int i = std::max(0, index - 1); i <= std::min(length() - 1, index + 1); ++i) RefreshSmooth(i);
}

void AnimationCurve::RefreshSmooth(int index) {
    if (!smooth_[static_cast<std::size_t>(index)]) return;
    Keyframe& k = keys_[static_cast<std::size_t>(index)];
    float slope = 0.0f;  // end keys are flat, so a curve settles on its first and last value
    if (index > 0 && index + 1 < length()) {
        // Catmull-Rom: the slope of the chord between the two neighbours.
        const Keyframe& prev = keys_[static_cast<std::size_t>(index - 1)];
        const Keyframe& next = keys_[static_cast<std::size_t>(index + 1)];
        // Neighbours at (0, 0) and (4, 2) give 2 / 4 = 0.5. An infinite result must not be stored,
        // or Evaluate would turn the segment into a step.
        slope = (next.value - prev.value) / (next.time - prev.time);
        if (!std::isfinite(slope)) slope = 0.0f;  // neighbours too close for a float slope
    }
    k.inTangent = k.outTangent = slope;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    if (!(time > first.time)) return first.value;  // also catches NaN
    const Keyframe& last = keys_.back();
    if (time >= last.time) return last.value;

    // The time now lies strictly between the first and last keys, so the search returns neither
    // the first key nor the end, and both neighbours exist. A time exactly on a key starts that
    // key's own segment.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    // Tested before the blend, where zero times an infinite tangent would give NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    float dt = k1.time - k0.time;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per second, so they are scaled by dt to fit s, which runs from 0 to 1.
    // Flat keys (0, 0) and (2, 10) at time 0.5 give s = 0.25, h01 = 0.15625 and a value of 1.5625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v1)};
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{Keyframe(t0, value), Keyframe(t1, value)};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Without this case the second key would be refused as a duplicate and v0 would remain instead
    // of v1.
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v1)};
    return AnimationCurve{Keyframe(t0, v0), Keyframe(t1, v1)};
}

}  // namespace quarry
