/*
 * Eases the overlay image's colour toward clear or black each frame, in the direction given by
 * sceneStarting, and reports the alpha reached so that callers can wait for the dark.
 */
#include "hunt/SceneFadeInOut.h"

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace quarry {

void SceneFadeInOut::Awake() {
    guiTexture = GetComponent<Image>();
    if (!guiTexture) Debug::LogError("SceneFadeInOut on '" + gameObject().name + "': no Image on its object; no fade");
}

void SceneFadeInOut::Update() {
    Image* image = guiTexture.get();
    if (!image) return;
    // Per-frame easing in game time: it halts at time scale 0 and slows in slow motion.
    float t = fadeSpeed * Time::deltaTime();
    if (sceneStarting) {
        // Each step covers a share of what remains: with fadeSpeed 1.5 and a 0.02 s frame, t is
        // 0.03, so an alpha of 1 drops to 0.97.
        image->color = Color::Lerp(image->color, Color::clear(), t);
    } else {
        image->SetEnabled(true);
        image->color = Color::Lerp(image->color, Color::black(), t);
    }
}

float SceneFadeInOut::alpha() const {
    const Image* image = guiTexture.get();
    return image ? image->color.a : 0.0f;
}

SceneFadeInOut* SceneFadeInOut::InScene() { return FindObjectOfType<SceneFadeInOut>(); }

}  // namespace quarry
