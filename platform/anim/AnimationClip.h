#pragma once
// A clip: keyframed curves on the placement of an object and its named children, float
// curves that drive any property through a setter, and events that call operations by
// name at given times. Clips are immutable once built and shared between players.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Operations.h"

namespace quarry {

class GameObject;

/// What happens when playback reaches the end of a clip.
enum class WrapMode : std::uint8_t {
    /// Take the player's wrap mode (and Once if that is Default too).
    Default,
    /// Stop at the end; the state rewinds to the start.
    Once,
    /// Start again from the beginning.
    Loop,
    /// Play forwards, then backwards, and so on.
    PingPong,
    /// Keep playing the last frame.
    ClampForever,
};

/// The placement component a transform curve drives (local space; rotation as Euler degrees).
enum class TransformProperty : std::uint8_t {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
};
inline constexpr int kTransformPropertyCount = 9;

/// A curve on one placement component of the object at `path` below the player's object
/// ("" = the player's object itself, "Holder/Bolt" = a grandchild).
struct TransformCurve {
    std::string path;
    TransformProperty property = TransformProperty::LocalPositionX;
    AnimationCurve curve;
};

/// A curve on any property, applied in code. Curves of different clips with the same
/// `path` and `property` blend with each other during a cross-fade.
struct FloatCurve {
    std::string path;
    std::string property;
    std::function<void(GameObject&, float)> setter;
    AnimationCurve curve;
};

/// Calls the operation `functionName` (with `arg`) on the player's object when playback
/// passes `time` seconds.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    Arg arg;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name, float length = 0, WrapMode wrapMode = WrapMode::Default);

    /// The clip's name: the name players know it by unless added under another.
    std::string name;
    /// Wrap mode of the clip; Default defers to the player.
    WrapMode wrapMode = WrapMode::Default;

    /// Length in seconds: the value given, or the last key of any curve if that is later.
    float length() const { return length_; }
    /// Sets the length (seconds). Negative or non-finite values are refused with one log line.
    void SetLength(float seconds);

    /// Adds a curve on a placement component; the clip grows to the curve's last key.
    void SetCurve(std::string path, TransformProperty property, AnimationCurve curve);
    /// Adds a curve on any property through `setter`; the clip grows to the curve's last key.
    void SetFloatCurve(std::string path, std::string property, std::function<void(GameObject&, float)> setter,
                       AnimationCurve curve);
    /// Adds an event, kept in time order. Events past the clip's end never fire; a
    /// non-finite or negative time or an empty name is refused with one log line.
    void AddEvent(AnimationEvent event);

    const std::vector<TransformCurve>& transformCurves() const { return transformCurves_; }
    const std::vector<FloatCurve>& floatCurves() const { return floatCurves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    /// Where a state's running time (seconds since it started, not wrapped) falls in the
    /// clip under `mode` (Default counts as Once).
    float WrapTime(double stateTime, WrapMode mode) const;

    /// The events passed when a state's running time goes from t0 to t1 (seconds, not
    /// wrapped), in the order they are passed. Each event fires once per pass over its
    /// time: a loop passes it once per loop, a ping-pong on the way out and back, a clip
    /// that stops or clamps only up to its end. With `includeStart`, an event exactly at
    /// t0 is passed too (the first frame after a start from rest).
    void CollectEvents(double t0, double t1, WrapMode mode, bool includeStart,
                       std::vector<const AnimationEvent*>& out) const;

private:
    void GrowTo(const AnimationCurve& curve);

    float length_ = 0;
    std::vector<TransformCurve> transformCurves_;
    std::vector<FloatCurve> floatCurves_;
    std::vector<AnimationEvent> events_;
};

/// Wrap mode of a state: its own, else the player's, else Once.
WrapMode ResolveWrapMode(WrapMode state, WrapMode player);

}  // namespace quarry
