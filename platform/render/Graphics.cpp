/*
 * Forwards image copies to the render system, so callers need not use it directly.
 */
#include "platform/render/Graphics.h"

#include "platform/render/RenderSystem.h"

namespace quarry {

void Graphics::Blit(const RenderImage& source, const RenderImage& destination, const Material* material) {
    RenderSystem::Get().Blit(source, destination, material);
}

}  // namespace quarry
