#pragma once
// Shows, while the workshop panel is open, the workshop model of the rifle the workshop
// works on ("Sniper"), and no model otherwise. The player thus always sees the rifle
// that a purchase upgrades.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace quarry {

class WorkshopRifleView final : public Component {
public:
    /// The workshop panel.
    Ref<GameObject> panel;
    /// The workshop models, index r - 1 for rifle r.
    std::vector<Ref<GameObject>> models;

    void LateUpdate() override;
};

}  // namespace quarry
