/*
 * Sets a light's intensity each frame from noise sampled at a fixed row and the current time, so
 * the changes are smooth.
 */
#include "frontend/Lightflicker.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Noise.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"

namespace quarry {

void Lightflicker::Start() {
    // Random::value() includes 1: keep the row inside [0, 6).
    randomintensity = std::fmin(Random::value() * kRowRange, std::nextafter(kRowRange, 0.0f));
    if (!mylight) mylight = Ref<Light>(GetComponent<Light>());
}

void Lightflicker::Update() {
    Light* light = mylight.get();
    if (!light) return;
    // Clamped because the noise can stray slightly outside 0 to 1. With limits 0.5 and 2.5, p =
    // 0.25 gives 1.0.
    float p = Mathf::Clamp01(PerlinNoise(randomintensity, Time::time()));
    light->intensity = minFlickerIntensity + (maxFlickerIntensity - minFlickerIntensity) * p;
}

}  // namespace quarry
