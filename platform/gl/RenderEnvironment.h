#pragma once
// The look of the world around the objects: sky colours, ambient light, fog and the
// sun's shadows. Scenes set it through the renderer (GlRenderer::environment()); headless
// runs have no renderer and so nothing to set.
#include "platform/core/Color.h"

namespace quarry {

struct RenderEnvironment {
    /// Sky straight up, at the horizon, and below the horizon (seen only where nothing is drawn).
    Color skyZenith{0.23f, 0.43f, 0.78f};
    Color skyHorizon{0.70f, 0.80f, 0.91f};
    Color skyGround{0.36f, 0.34f, 0.30f};
    /// Light that reaches every surface from all sides (also in shadow).
    Color ambientLight{0.36f, 0.38f, 0.44f};
    bool fog = true;
    Color fogColor{0.70f, 0.80f, 0.91f};
    /// Squared-exponential fog: half the colour is fog at about 0.83 / density units.
    float fogDensity = 0.004f;
    /// Shadows of the sun (a directional light with shadows on), out to `shadowDistance`.
    /// Off by default: on Mesa's software rasteriser with two threads they cost about three
    /// quarters more frame time, which the 60 fps budget does not have. A quality setting
    /// can turn them on where the GPU is real.
    bool shadows = false;
    int shadowMapSize = 1024;
    float shadowDistance = 50.0f;
};

}  // namespace quarry
