/*
 * Sets the camera from the time scale every frame, overriding whatever other code set before.
 */
#include "frontend/disableCam.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace quarry {

void disableCam::Update() {
    const float scale = Time::timeScale();
    if (Camera* camera = GetComponent<Camera>()) camera->SetEnabled(!(scale > 0.0f && scale < 1.0f));
}

}  // namespace quarry
