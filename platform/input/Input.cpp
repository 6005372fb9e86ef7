#include "platform/input/Input.h"

#include "platform/core/Statics.h"

namespace quarry {

InputSystem& Input::system() {
    static InputSystem instance;
    return instance;
}

// Tests start from released keys and default bindings.
QUARRY_SHARED_STATICS(Input, [] { Input::system().Reset(); });

}  // namespace quarry
