#include "infantry/Ladder.h"

#include <cmath>

#include "infantry/playercontroller.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace quarry {

void Ladder::Start() {
    if (ladderTop && ladderBottom)
        direction = (ladderTop->transform().position() - ladderBottom->transform().position()).normalized();
}

void Ladder::OnTriggerStay(Collider& other) {
    if (!other.CompareTag("Player") || !ladderTop || !ladderBottom) return;
    auto* player = other.GetComponent<playercontroller>();
    if (!player) return;
    const Vector3 top = ladderTop->transform().position();
    const Vector3 bottom = ladderBottom->transform().position();
    const float y = other.transform().position().y;
    const Vector3 d = top - bottom;
    const float h = std::sqrt(d.x * d.x + d.z * d.z);
    float x = bottom.x, z = bottom.z;
    // A sloping ladder: the point of its line at the player's height, extended past its
    // ends. A ladder with no rise (top level with its foot) has no such point: keep the foot.
    if (h != 0 && d.y != 0) {
        const float t = (y - bottom.y) / d.y;
        x = bottom.x + d.x * t;
        z = bottom.z + d.z * t;
    }
    wantedLadderposition = {x, y, z};
    player->climbdirection = direction;
    player->climbladder = true;
    player->ladderposition = wantedLadderposition;
}

void Ladder::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* player = other.GetComponent<playercontroller>()) player->climbladder = false;
}

}  // namespace quarry
