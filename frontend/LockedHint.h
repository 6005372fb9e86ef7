#pragma once
// On a store card: a rifle not yet bought has its SELECT button locked, and a locked
// button takes no click. `hint` lies over it while it is locked and says why when pressed;
// it goes once the rifle is bought and the button unlocks.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace quarry {

class Button;

class LockedHint final : public Component {
public:
    Ref<Button> select;
    Ref<GameObject> hint;

    void Update() override;
};

}  // namespace quarry
