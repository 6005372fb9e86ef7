/*
 * Finds the topmost pointer-catching object by unwrapping the graphic that the UI system's raycast
 * returns.
 */
#include "platform/ui/EventSystem.h"

#include "platform/ui/Graphic.h"

namespace quarry {

GameObject* EventSystem::RaycastObject(Vector2 pos) {
    UiHit hit = UiSystem::Get().Raycast(pos);
    return hit.graphic ? &hit.graphic->gameObject() : nullptr;
}

}  // namespace quarry
