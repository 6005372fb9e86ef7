/*
 * Fades the blood overlay over time and draws it as a full-screen pass.
 */
#include "infantry/BloodScreen.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"

namespace quarry {

void BloodScreen::Update() {
    if (blendamount > 0) blendamount -= fadespeed * Time::deltaTime();
}

// The upper bound is raised to minfade when maxfade is below it, since std::clamp requires low <=
// high.
float BloodScreen::fade() const { return std::clamp(blendamount, minfade, std::max(minfade, maxfade)); }

void BloodScreen::OnRenderImage(const RenderImage& source, const RenderImage& destination) {
    if (material) material->SetFloat("_fade", fade());
    Graphics::Blit(source, destination, material.get());
}

}  // namespace quarry
