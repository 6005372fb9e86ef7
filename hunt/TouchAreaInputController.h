#pragma once
// The rifle rig's other input controller: reads fingers on regions of the screen instead
// of the touch-input rig. A finger belongs to the region it went down in until it lifts:
// on the aim region its drag turns the view, on the move region its offset from where it
// went down walks (a floating stick), a press on the shoot region fires and a release on
// the zoom region steps the zoom. The "Jump" button jumps.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

class GunHanddle;
class SniperRigController;

class TouchAreaInputController final : public Component {
public:
    /// Regions as fractions of the screen, origin bottom-left (as touch positions are).
    /// Where regions overlap, shoot wins over zoom, zoom over move, move over aim.
    Rect aimArea{0.4f, 0.0f, 0.6f, 1.0f};
    Rect moveArea{0.0f, 0.0f, 0.4f, 0.6f};
    Rect shootArea{0.8f, 0.0f, 0.2f, 0.3f};
    Rect zoomArea{0.8f, 0.7f, 0.2f, 0.3f};
    /// Look units per pixel dragged on the aim region.
    float touchSensitivity = 0.1f;
    /// Drag (as a fraction of the screen height) that walks at full speed.
    float moveRadius = 0.12f;

    /// The rig's rifle holder and player controller; found on the rig when left empty.
    Ref<GunHanddle> gunHanddle;
    Ref<SniperRigController> motor;

    void Start() override;
    void Update() override;

private:
    enum class Area : std::uint8_t { None, Aim, Move, Shoot, Zoom };
    struct Finger {
        std::int32_t id = 0;
        Area area = Area::None;
        Vector2 start;  // pixels
        bool lifted = false;
    };
    Area areaAt(Vector2 pixel) const;
    Finger* find(std::int32_t id);

    std::vector<Finger> fingers_;
};

}  // namespace quarry
