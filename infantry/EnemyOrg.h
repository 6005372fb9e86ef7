#pragma once
// The simpler soldier: it wanders between random destinations and, once the player
// comes within chaseDistance, closes in and stands facing the player within
// shootDistance. It never fires.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

class Animation;
class CharacterController;

class EnemyOrg final : public Component {
public:
    float GravityMult = 1;
    float Slip = 10;
    float fallvelocity = 0;
    Vector3 moveDirection;
    /// The object whose clip player plays the poses (this object when unset).
    Ref<GameObject> Myself;
    float Speed = 3;
    Vector3 targetPosition;
    int timethink = 0;
    std::string RunPose = "Run", IdlePose = "Idle", chasePose = "Run", shootPose = "Idle";
    /// 0 walk, 1 stand, 2 chase, 3 stand facing the player.
    int state = 0;
    Ref<CharacterController> characterController;
    /// Closing in; latched once set.
    bool Attack = false;
    /// Set by the scene (this soldier does not look it up).
    Ref<GameObject> playerTarget;
    float chaseDistance = 20;
    float shootDistance = 10;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    void Start() override;
    void Update() override;

    bool GroundChecking();

private:
    Ref<Animation> animation_;
};

}  // namespace quarry
