#pragma once
// The static face of the input system for game code: Input::GetButton("Fire1"),
// Input::GetAxis("Mouse X"), Input::GetKeyDown(KeyCode::Escape). All calls read the one
// process-wide InputSystem, which the engine's frame loop advances with BeginFrame.
#include <string_view>

#include "platform/core/Vector.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"

namespace quarry {

struct Input {
    /// The process-wide input system (created on first use; Reset() returns it to program start).
    static InputSystem& system();

    static bool GetButton(std::string_view name) { return system().GetButton(name); }
    static bool GetButtonDown(std::string_view name) { return system().GetButtonDown(name); }
    static bool GetButtonUp(std::string_view name) { return system().GetButtonUp(name); }
    static float GetAxis(std::string_view name) { return system().GetAxis(name); }
    static float GetAxisRaw(std::string_view name) { return system().GetAxisRaw(name); }

    static bool GetKey(KeyCode key) { return system().GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return system().GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return system().GetKeyUp(key); }
    static bool GetMouseButton(int button) { return system().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return system().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return system().GetMouseButtonUp(button); }

    /// Pointer position in pixels, origin bottom-left, z = 0.
    static Vector3 mousePosition() {
        Vector2 p = system().mousePosition();
        return {p.x, p.y, 0.0f};
    }
    static Vector2 mouseScrollDelta() { return system().mouseScrollDelta(); }
    static int touchCount() { return system().touchCount(); }
    static Touch GetTouch(int index) { return system().GetTouch(index); }
    static bool anyKey() { return system().anyKey(); }
    static bool anyKeyDown() { return system().anyKeyDown(); }
};

}  // namespace quarry
