#pragma once
// Lets pointers reach the widgets of the canvas it sits on. A widget takes pointer input
// only when the nearest ray-caster on its object or a parent is enabled; switching it off
// makes a whole canvas (or branch) transparent to touches while it stays visible.
#include "platform/core/Component.h"

namespace quarry {

class GraphicRaycaster final : public Component {};

}  // namespace quarry
