#pragma once
// The mission briefing: types the level's text, then hands the scene over to play.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace quarry {

class TextTyper final : public Component {
public:
    /// Play has begun: the briefing was closed.
    static inline bool chkTrue = false;

    QUARRY_STATICS_RESET(TextTyper, [] { chkTrue = false; });
};

}  // namespace quarry
