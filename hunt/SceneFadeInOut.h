#pragma once
// The full-screen fade overlay: it clears at the start of the scene and, once told the
// scene is ending, darkens to opaque black. Both end paths of the hunt wait for it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenFader.h"

namespace quarry {

class SceneFadeInOut final : public ScreenFader {
public:
    /// Alpha from which the end panels come up.
    static constexpr float kEndPanelAlpha = 0.7f;

    /// Fraction of the remaining way covered per second of game time.
    float fadeSpeed = 1.5f;
    /// The overlay image on this object; found at creation.
    Ref<Image> guiTexture;
    /// True: fading to clear. False: fading to black.
    bool sceneStarting = true;

    void Awake() override;
    void Update() override;

    /// Clears sceneStarting: the overlay darkens from now on.
    void FadeToBlack() override { sceneStarting = false; }
    /// The overlay's opacity (0 without an image).
    float alpha() const override;
    /// Dark enough for an end panel.
    bool readyForEndPanel() const { return alpha() >= kEndPanelAlpha; }

    /// The scene's overlay (on an active object), or null.
    static SceneFadeInOut* InScene();
};

}  // namespace quarry
