#pragma once
// A light in the scene: its kind, colour and strength.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace quarry {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
public:
    void Awake() override;

    LightType type = LightType::Point;
    Color color = Color::white();
    /// Brightness multiplier (flickering lights write it every frame).
    float intensity = 1.0f;
    /// Reach of point and spot lights, in scene units.
    float range = 10.0f;
    /// Full cone angle of spot lights, in degrees.
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    /// Layers this light lights.
    int cullingMask = ~0;
};

}  // namespace quarry
