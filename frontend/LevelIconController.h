#pragma once
// Makes sure level 1 can be played on a first start: "DeerLevelCompleted" holds the
// highest level that may be chosen, and an absent key reads 0.
#include "platform/core/Component.h"

namespace quarry {

class LevelIconController final : public Component {
public:
    /// Stores 1 when the stored value is below 1, and logs the value.
    void Start() override;
};

}  // namespace quarry
