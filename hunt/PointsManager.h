#pragma once
// Scores hit zones into the lifetime score and shows the points popups.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"
#include "platform/core/Object.h"

namespace quarry {

class PointsManager final : public Component {
public:
    static inline Ref<PointsManager> Instance;

    QUARRY_STATICS_RESET(PointsManager, [] { Instance.reset(); });
};

}  // namespace quarry
