#pragma once
// Delivers a player's animation events: each event calls its operation by name on the
// components of the player's object. An operation that no component has is reported
// once per name and player, not on every pass.
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/ReportOnce.h"

namespace quarry {

class Component;

class AnimationEventSender {
public:
    /// Sends `events` in order on behalf of `player`. Stops early once the player is
    /// disabled, deactivated or destroyed by one of the calls.
    void Send(Component& player, const std::vector<const AnimationEvent*>& events);

private:
    ReportOnce reported_;
};

}  // namespace quarry
