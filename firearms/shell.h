#pragma once
// A spent case: falls, clicks on every contact and goes after `waitTime` seconds (back to
// its pool when it came from one). On its
// first contact it moves to the layer `desiredmask` names (cases then stop meeting what
// that layer ignores, the player for one).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"

namespace quarry {

class AudioClip;
class AudioSource;

class shell final : public Component {
public:
    static void DeclareOperations(Operations<shell>& ops) { ops.add("OnRecycled", &shell::OnRecycled); }

    /// Seconds from activation to removal (a pooled case is put back instead).
    float waitTime = 2;
    Ref<AudioSource> myAudioSource;
    /// Contact clicks; one drawn at random per contact.
    std::vector<std::shared_ptr<const AudioClip>> shellsounds;
    /// The layer to move to on contact, as a one-layer mask (the lowest set layer counts).
    LayerMask desiredmask;

    /// The layer `desiredmask` names: its lowest set layer, or -1 for an empty mask.
    static int LayerOf(LayerMask m);

    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const Collision&) override;
    /// Reused from its pool: it lives its full time again.
    void OnRecycled();

private:
    double removeAt_ = 0;
    bool retired_ = false;
    bool warnedNoSounds_ = false;
};

}  // namespace quarry
