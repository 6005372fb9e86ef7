#pragma once
// The clip player: a component that holds clips by name and plays, cross-fades and stops
// them on its object. It advances after the late updates by the frame's game time, so it
// slows with the time scale and stands still at scale 0; a disabled player or one on an
// inactive object stands still too.
//
//   auto& anim = go.AddComponent<Animation>();
//   anim.AddClip(boltClip);                      // known as boltClip->name
//   anim.CrossFade("Bolt", 0.5f, PlayMode::StopAll);
//   if (anim["Bolt"].normalizedTime() > 0.9f) ...
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationEventSender.h"
#include "platform/anim/AnimationPose.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/Component.h"
#include "platform/core/ReportOnce.h"

namespace quarry {

/// Which other states a Play or CrossFade stops. The player has one layer, so both stop
/// every other state.
enum class PlayMode { StopSameLayer, StopAll };
/// PlayQueued: wait until every playing state has ended, or start at once.
enum class QueueMode { CompleteOthers, PlayNow };
/// Whether the player may skip work while its object is off-screen. Stored for the
/// renderer; the player animates in both cases (headless runs have no screen to ask).
enum class AnimationCullingType { AlwaysAnimate, BasedOnRenderers };

class Animation final : public Component {
public:
    /// The default clip: played by Play() and, with playAutomatically, when the object
    /// becomes active. Added to the player on first use if it was never added.
    std::shared_ptr<const AnimationClip> clip;
    bool playAutomatically = true;
    /// Wrap mode for clips and states that leave it at Default.
    WrapMode wrapMode = WrapMode::Default;
    AnimationCullingType cullingType = AnimationCullingType::BasedOnRenderers;

    void Awake() override;
    void OnEnable() override;

    // ----- clips -----
    /// Adds `clip` under its own name, or under `name`; a clip of the same name is replaced
    /// (its state stops). A null clip is refused with one log line.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    /// The clip known as `name`, or null.
    std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    // ----- playback -----
    /// Plays the default clip (see Play(name)). False when there is none.
    bool Play();
    /// Plays `name` at full weight and stops every other state. A state already playing
    /// keeps its time; a stopped one starts from its time (0 unless set). False, with one
    /// log line per name, for an unknown clip.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    /// Fades `name` in over `fadeLength` seconds of game time while every other state
    /// fades out and stops when it reaches weight 0. Both keep advancing (and firing
    /// events) during the fade. Weights move one full weight per fadeLength, so asking
    /// again every frame does not slow the fade. A fade of 0 or less is a Play.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    /// As above; with `stopOthers` false the other states keep playing at their weight.
    bool CrossFade(std::string_view name, float fadeLength, bool stopOthers);
    /// Plays `name` once every playing state has ended (CompleteOthers), or now (PlayNow).
    bool PlayQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
    /// Stops every state and rewinds it to its start; clears queued plays.
    void Stop();
    void Stop(std::string_view name);
    /// Rewinds states to their start without stopping them.
    void Rewind();
    void Rewind(std::string_view name);
    /// The state of `name` is playing (including while it fades out).
    bool IsPlaying(std::string_view name) const;
    /// Any state is playing.
    bool isPlaying() const;

    /// The state of `name`. An unknown name logs once and gives a scratch state that
    /// belongs to no clip, so a misspelt name cannot crash the caller.
    AnimationState& operator[](std::string_view name);
    /// The state of `name`, or null.
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;

    /// Writes the pose of the playing states at their current times, without advancing
    /// or firing events.
    void Sample();

    /// Advances by `dt` seconds of game time: times, fades, the pose, then the events
    /// passed. Called by the animation system once per frame.
    void Advance(float dt);

private:
    AnimationState* findOrReport(std::string_view name);
    void reportOnce(const std::string& key, const std::string& message);
    void stopState(AnimationState& s);
    WrapMode modeOf(const AnimationState& s) const;
    void samplePose();

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<std::string> queued_;
    ReportOnce reported_;
    AnimationPose pose_;
    AnimationEventSender events_;
    AnimationState scratch_{"", nullptr};
    bool registered_ = false;
};

}  // namespace quarry
