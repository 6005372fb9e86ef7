#pragma once
// The infantry player's damage display; the hunt reads its game-over flag.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace quarry {

class SelfDamage final : public Component {
public:
    /// The player has been finished by damage.
    static inline bool gameOver = false;

    QUARRY_STATICS_RESET(SelfDamage, [] { gameOver = false; });
};

}  // namespace quarry
