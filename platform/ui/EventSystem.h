#pragma once
// Pointer input for the canvas widgets. Each frame the UI system feeds it the mouse
// (button 0) and the touches of the input system; tests and tools can also send pointer
// events directly, which act at once. Positions are screen pixels, origin bottom-left.
#include <string>

#include "platform/core/Vector.h"
#include "platform/ui/UiSystem.h"

namespace quarry {

class GameObject;

struct EventSystem {
    /// Pointer id used for direct events when none is given.
    static constexpr int kDefaultPointer = 100;

    static void PointerDown(Vector2 pos, int pointerId = kDefaultPointer) { UiSystem::Get().PointerDown(pointerId, pos); }
    static void PointerMove(Vector2 pos, int pointerId = kDefaultPointer) { UiSystem::Get().PointerMove(pointerId, pos); }
    static void PointerUp(Vector2 pos, int pointerId = kDefaultPointer) { UiSystem::Get().PointerUp(pointerId, pos); }
    /// A press and release at `pos`.
    static void Click(Vector2 pos) {
        PointerDown(pos);
        PointerUp(pos);
    }
    /// Clicks the middle of `target`'s widget through every check a pointer meets.
    static UiClickResult Click(GameObject& target) { return UiSystem::Get().Click(target); }
    /// The topmost graphic under `pos` that catches pointers, or null.
    static GameObject* RaycastObject(Vector2 pos);
    /// True when a widget graphic would catch a pointer at `pos` (so game input can skip it).
    static bool IsPointerOverUI(Vector2 pos) { return RaycastObject(pos) != nullptr; }
};

}  // namespace quarry
