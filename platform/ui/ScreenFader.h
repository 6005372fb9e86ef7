#pragma once
// A full-screen overlay that can darken the screen to black. The scene's fade component
// is one; code that must start the fade or wait for it (the player's damage display)
// reaches it through this face, without knowing the scene it belongs to.
#include "platform/core/Component.h"

namespace quarry {

class ScreenFader : public Component {
public:
    /// Starts (or keeps) darkening to opaque black.
    virtual void FadeToBlack() = 0;
    /// The overlay's opacity, 0 (clear) to 1 (black).
    virtual float alpha() const = 0;
};

}  // namespace quarry
