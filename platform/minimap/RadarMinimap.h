#pragma once
// A radar-style minimap for the HUD: every object with a RadarBlip, placed around the
// player on a disc whose top is the player's heading. Positions are worked out after all
// per-frame updates (so the animals have moved) and kept in `blips()`; the GUI pass draws
// the disc, the player's marker and the blips from small generated textures.
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Vector.h"

namespace quarry {

class GameObject;
class Texture2D;
class Transform;

/// One blip as placed this frame.
struct RadarBlipPlacement {
    Ref<GameObject> target;
    /// Centre of the blip in GUI pixels (origin top-left).
    Vector2 guiPosition;
    /// Where it sits on the disc: (right, ahead), 1 at the rim.
    Vector2 disc;
    /// Ground distance from the player (units).
    float distance = 0;
    /// Beyond `range`, drawn on the rim.
    bool atRim = false;
    Color color;
    float size = 8.0f;
};

class RadarMinimap final : public Component {
public:
    /// The player's viewpoint (the rig's scope camera); when empty, taken from `rig` at start.
    Ref<Transform> player;
    /// The chosen rifle rig; its child 2's child 0 is the scope camera.
    Ref<Transform> rig;
    /// Ground distance shown at the rim (units).
    float range = 150.0f;
    /// The disc on screen in GUI pixels (origin top-left); a negative x or y counts from
    /// the right or bottom edge.
    Rect screenRect{16, 16, 180, 180};
    /// Screen height `screenRect` and the blip sizes are given for; at other heights they
    /// scale with it, as the canvases do. 0: plain pixels.
    float referenceHeight = 0;
    /// Blips beyond `range` sit on the rim (true) or are left out.
    bool showBeyondRange = true;
    /// The disc turns with the player's heading (true) or keeps north up.
    bool headingUp = true;
    Color discColor{0.05f, 0.12f, 0.05f, 0.6f};
    Color playerColor{0.9f, 0.95f, 1.0f, 1.0f};

    void Start() override;
    void LateUpdate() override;
    void OnGUI() override;

    /// Uses the scope camera of `rigRoot` (child 2, then its child 0) as the player.
    /// False, and nothing changes, when the rig lacks those children.
    bool UseRig(Transform& rigRoot);
    /// The blips placed by the last update.
    const std::vector<RadarBlipPlacement>& blips() const { return blips_; }
    /// The disc in GUI pixels for the current screen.
    Rect discRect() const;
    float guiScale() const;
    /// Where a world position falls on the disc as seen from the player now: (right,
    /// ahead) in units of `range`, not limited to the rim.
    Vector2 DiscPoint(Vector3 world) const;

private:
    void refresh();
    void makeTextures();

    std::vector<RadarBlipPlacement> blips_;
    std::shared_ptr<Texture2D> disc_, blip_, marker_;
    ReportOnce reported_;
};

}  // namespace quarry
