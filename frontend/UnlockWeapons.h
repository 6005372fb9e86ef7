#pragma once
// On a rifle's buy button: once the rifle is owned (its key, the name of the button's
// parent, reads "Unlocked"), the buy button turns invisible and inert and the rifle's
// select button becomes usable.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace quarry {

class UnlockWeapons final : public Component {
public:
    /// The rifle's select button (an object with a button widget).
    Ref<GameObject> select;

    void Update() override;
};

}  // namespace quarry
