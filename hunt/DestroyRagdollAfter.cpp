/*
 * Polls the shared deers count each frame until it is above zero, then schedules one removal.
 */
#include "hunt/DestroyRagdollAfter.h"

#include "hunt/GameManager.h"
#include "platform/core/Engine.h"

namespace quarry {

void DestroyRagdollAfter::Update() {
    if (scheduled_ || GameManager::deers <= 0) return;
    scheduled_ = true;
    Destroy(gameObject(), kDelay);
}

}  // namespace quarry
