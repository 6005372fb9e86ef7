/*
 * Schedules its own removal at the start and brings it forward on touching a "Finish" object;
 * other contacts leave the timer running.
 */
#include "infantry/enemyBullet.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"

namespace quarry {

void enemyBullet::Start() { Destroy(gameObject(), kLifetime); }

void enemyBullet::OnCollisionEnter(const Collision& collision) {
    const GameObject* other = collision.gameObject();
    if (!other || !other->CompareTag("Finish")) return;
    Debug::Log("Hit");
    Destroy(gameObject());
}

}  // namespace quarry
