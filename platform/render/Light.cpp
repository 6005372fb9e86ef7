/*
 * Makes each light known to the render system when it awakes.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"

namespace quarry {

void Light::Awake() { RenderSystem::Get().Register(*this); }

}  // namespace quarry
