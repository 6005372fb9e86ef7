/*
 * Adds up horizontal distance while the player is grounded and plays a random footstep clip at
 * each full stride.
 */
#include "content/range/Footsteps.h"

#include <cmath>

#include "infantry/playercontroller.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"

namespace quarry {

void Footsteps::Update() {
    playercontroller* p = player.get();
    if (!p || !source || !p->controller || !p->controller->isGrounded()) return;
    const Vector3 v = p->controller->velocity();
    // Vertical speed is left out; at 3.2 units per second a 1.6 stride gives a step every half
    // second.
    travelled_ += std::sqrt(v.x * v.x + v.z * v.z) * Time::deltaTime();
    if (travelled_ < stride) return;
    travelled_ = 0;
    if (auto clip = draw_.Draw(footsteps, "Footsteps.footsteps")) source->PlayOneShot(clip, 0.6f);
}

}  // namespace quarry
