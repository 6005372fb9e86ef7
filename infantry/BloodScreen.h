#pragma once
// The blood overlay on the player's view: the camera's image is copied to the screen
// through a material whose "_fade" property is the overlay's strength. The player
// controller writes the strength every frame from the missing health; left alone it
// fades by `fadespeed` per second.
#include <memory>

#include "platform/render/ImageEffect.h"

namespace quarry {

class Material;

class BloodScreen final : public ImageEffect {
public:
    /// Loss of blendamount per second.
    float fadespeed = 0;
    /// Strength of the overlay, 0 (none) to 1 (full); rewritten by the player controller
    /// every frame and raised at once by a hit.
    float blendamount = 0;
    /// The strength handed to the material is kept within [minfade, maxfade].
    float minfade = 0;
    float maxfade = 1;
    /// Screen material with a float property "_fade".
    std::shared_ptr<Material> material;

    void Update() override;
    void OnRenderImage(const RenderImage& source, const RenderImage& destination) override;

    /// The "_fade" value the next copy uses.
    float fade() const;
};

}  // namespace quarry
