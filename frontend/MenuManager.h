#pragma once
// The main menu: panels, level selection, weapon store, settings and the loading screen.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace quarry {

class MenuManager final : public Component {
public:
    /// True: the menu opens normally. False: it opens directly on the weapon panel.
    static inline bool nextBool = true;

    QUARRY_STATICS_RESET(MenuManager, [] { nextBool = true; });
};

}  // namespace quarry
