#pragma once
// The main menu's backdrop: a hunting landscape at dusk, painted in code.
#include <memory>

#include "platform/render/Texture2D.h"

namespace quarry {

/// Sky from amber at the horizon to deep blue, a low sun, three ridges fading into the haze,
/// pines on the nearest one and a stag on its crest, looking out. The same picture every time.
std::shared_ptr<Texture2D> MenuBackdrop(int width, int height);

}  // namespace quarry
