#pragma once
// The spine of the hunt scene: picks the rifle rig, places it, hands the mission text to
// the briefing, sets the countdown and, one second later, switches the level's animals on.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"
#include "platform/core/Object.h"

namespace quarry {

class GameManager final : public Component {
public:
    // ----- shared by the whole hunt; survive scene loads -----
    /// Animals still alive in the current level.
    static inline int deers = 0;
    /// The level's animals exist and have been counted (so 0 means cleared).
    static inline bool levelsActivated = false;
    /// The scene's manager, set at creation.
    static inline Ref<GameManager> Instance;

    QUARRY_STATICS_RESET(GameManager, [] { deers = 0; levelsActivated = false; Instance.reset(); });
};

}  // namespace quarry
