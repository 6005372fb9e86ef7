#pragma once
// The hunt's screens and outcome: pause, game over, level complete and the rewards.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"
#include "platform/core/Object.h"

namespace quarry {

class GUIManager final : public Component {
public:
    /// Hits on the head, lungs and heart zones in the current level.
    static inline int headShotCount = 0;
    static inline int lungsShotCount = 0;
    static inline int heartShotCount = 0;
    static inline Ref<GUIManager> Instance;

    QUARRY_STATICS_RESET(GUIManager, [] { headShotCount = 0; lungsShotCount = 0; heartShotCount = 0; Instance.reset(); });
};

}  // namespace quarry
