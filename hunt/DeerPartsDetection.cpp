/*
 * Adds one to the static GUIManager counter matching the struck object's tag; GUIManager zeroes
 * these in its Start and reads headShotCount in its level-1 rules.
 */
#include "hunt/DeerPartsDetection.h"

#include "hunt/GUIManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

namespace quarry {

void DeerPartsDetection::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject();
    if (!other) return;
    if (other->CompareTag("head")) ++GUIManager::headShotCount;
    if (other->CompareTag("Lungs")) ++GUIManager::lungsShotCount;
    if (other->CompareTag("Heart")) ++GUIManager::heartShotCount;
}

}  // namespace quarry
