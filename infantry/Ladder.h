#pragma once
// A trigger volume round a ladder: while the player is inside, it tells the player
// controller where the ladder's line is and which way is up it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

class Ladder final : public Component {
public:
    /// Unit vector from ladderBottom to ladderTop (computed at start).
    Vector3 direction;
    /// The ladder's top and foot points.
    Ref<GameObject> ladderTop;
    Ref<GameObject> ladderBottom;
    /// Point of the ladder's line at the player's height.
    Vector3 wantedLadderposition;

    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace quarry
