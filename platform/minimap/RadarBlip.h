#pragma once
// Marks an object for the radar minimap (the hunt puts one on each animal). Only active,
// enabled markers show.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace quarry {

class RadarBlip final : public Component {
public:
    /// Colour of the blip.
    Color color{1.0f, 0.25f, 0.2f, 1.0f};
    /// Size of the blip in pixels.
    float size = 8.0f;
};

}  // namespace quarry
