#pragma once
// The tutorial overlay's buttons and step flags.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace quarry {

class TutorialHandler final : public Component {
public:
    /// An animal is in front of the rifle (a tutorial aid); only ever cleared by code.
    static inline bool deerInfront = false;

    QUARRY_STATICS_RESET(TutorialHandler, [] { deerInfront = false; });
};

}  // namespace quarry
