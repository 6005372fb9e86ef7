#pragma once
// A light that flickers along its own row of Perlin noise, between two intensities.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class Light;

class Lightflicker final : public Component {
public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    /// The light on this object (found when left empty).
    Ref<Light> mylight;
    /// The noise row, drawn at start so lights side by side flicker differently.
    float randomintensity = 0;

    /// Width of the range the noise row is drawn from, [0, kRowRange).
    static constexpr float kRowRange = 6.0f;

    void Start() override;
    void Update() override;
};

}  // namespace quarry
