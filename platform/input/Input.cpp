#include "platform/input/Input.h"

namespace quarry {

InputSystem& Input::system() {
    static InputSystem instance;
    return instance;
}

}  // namespace quarry
