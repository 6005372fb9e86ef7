#pragma once
// Curves of one float over time: cubic Hermite segments between keys, held flat
// outside the key range. Used for tuning curves, fades and the terrain file's curves.
#include <initializer_list>
#include <span>
#include <vector>

namespace quarry {

/// One key of a curve. Tangents are slopes (value per second); an infinite out-tangent
/// (or in-tangent of the next key) holds the value until the next key.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Adds each key as AddKey(Keyframe) would; rejected keys are left out.
    AnimationCurve(std::initializer_list<Keyframe> keys) { setKeys(keys); }
    explicit AnimationCurve(std::span<const Keyframe> keys) { setKeys(keys); }

    /// The keys, sorted by time, no two at the same time.
    const std::vector<Keyframe>& keys() const { return keys_; }
    /// Replaces every key; keys are sorted, and invalid or same-time keys left out.
    void setKeys(std::span<const Keyframe> keys);
    void setKeys(std::initializer_list<Keyframe> keys) { setKeys(std::span<const Keyframe>(keys.begin(), keys.size())); }
    /// Number of keys.
    int length() const { return static_cast<int>(keys_.size()); }
    /// Key at `index`, which must be in [0, length()).
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

    /// Adds a smooth key: its tangents follow its neighbours, and are recomputed whenever
    /// its neighbours change. Returns the key's index, or -1 if a key already sits at
    /// `time` or the numbers are not finite.
    int AddKey(float time, float value);
    /// Adds a key with the tangents it carries. Returns its index, or -1 if a key already
    /// sits at its time, its time or value is not finite, or a tangent is NaN.
    int AddKey(const Keyframe& key);
    /// Replaces the key at `index` by `key` (tangents as given) and re-sorts. If another
    /// key already sits at key.time the old time is kept. Returns the key's new index, or
    /// -1 (curve unchanged) for a bad index or key.
    int MoveKey(int index, const Keyframe& key);
    /// Removes the key at `index`; false (and nothing removed) for a bad index.
    bool RemoveKey(int index);

    /// The curve's value at `time`: the first key's value before it, the last key's after
    /// it, 0 for an empty curve.
    float Evaluate(float time) const;

    /// Straight line from (t0, v0) to (t1, v1); equal times give one key holding v1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Flat value between t0 and t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    /// S-curve from (t0, v0) to (t1, v1) with flat ends; equal times give one key holding v1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

private:
    int Insert(const Keyframe& key, bool smooth);
    void RefreshSmooth(int index);
    void RefreshAround(int index);

    std::vector<Keyframe> keys_;
    std::vector<bool> smooth_;  // parallel to keys_: tangents follow the neighbours
};

}  // namespace quarry
