#pragma once
// The pointer rule shared by the two look components: Escape releases the pointer or
// captures it again.
#include "platform/input/Cursor.h"

namespace quarry::look {

/// Applies a look component's released flag to the pointer.
inline void ApplyPointer(bool released) {
    Cursor::lockState = released ? CursorLockMode::Confined : CursorLockMode::Locked;
    Cursor::visible = released;
}

}  // namespace quarry::look
