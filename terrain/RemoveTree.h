#pragma once
// Turns painted trees of the first terrain into free-standing objects, one per trigger.
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace quarry {

class RemoveTree final : public Component {
public:
    /// Trigger: the next frame removes tree `index` and clears the flag.
    bool removeTree = false;
    /// The next tree instance to remove; advances by one per removal.
    int index = 0;
    /// The template of the free-standing tree, taken from the first tree prototype at
    /// each removal.
    TemplateRef prefab;

    void Update() override;
};

}  // namespace quarry
