/*
 * Counts each pass, then runs it through the overridable OnRenderImage, which by default hands the
 * effect to the render system.
 */
#include "platform/render/ImageEffect.h"

#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"

namespace quarry {

void ImageEffect::OnRenderImage(const RenderImage& source, const RenderImage& destination) {
    RenderSystem::Get().ApplyEffect(*this, source, destination);
}

void ImageEffect::RunPass(const RenderImage& source, const RenderImage& destination) {
    // Updated first, so an override already sees this pass counted.
    ++passCount_;
    lastPassFrame_ = Time::frameCount();
    OnRenderImage(source, destination);
}

}  // namespace quarry
