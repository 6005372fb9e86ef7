#pragma once
// Base of the post effects on a camera's object: after the camera has drawn, each enabled
// effect on its object, in component order, turns the camera's image into a new one.
// Headless, the passes run and are counted but no pixels are touched.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/RenderImage.h"

namespace quarry {

class ImageEffect : public Component {
public:
    /// Turns `source` into `destination`. The default asks the renderer to run the effect
    /// it knows for this type (a plain copy for types it does not know); effects drawn
    /// with their own material override it and call Graphics::Blit.
    virtual void OnRenderImage(const RenderImage& source, const RenderImage& destination);

    /// How many passes this effect has run, and in which frame the last one ran (-1: none).
    int passCount() const { return passCount_; }
    std::int64_t lastPassFrame() const { return lastPassFrame_; }

    /// Called by the render system for each pass.
    void RunPass(const RenderImage& source, const RenderImage& destination);

private:
    int passCount_ = 0;
    std::int64_t lastPassFrame_ = -1;
};

}  // namespace quarry
