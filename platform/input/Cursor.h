#pragma once
// What game code wants of the pointer: held at the centre of the view for mouse look,
// confined to the window, or free; shown or hidden. The window loop applies it.
#include "platform/core/Statics.h"

namespace quarry {

enum class CursorLockMode { None, Locked, Confined };

struct Cursor {
    static inline CursorLockMode lockState = CursorLockMode::None;
    static inline bool visible = true;

    QUARRY_STATICS_RESET(Cursor, [] {
        lockState = CursorLockMode::None;
        visible = true;
    });
};

}  // namespace quarry
