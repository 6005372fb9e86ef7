/*
 * Turns the markers in the scene into dots around the player. LateUpdate() rebuilds blips_ from
 * scratch through discRect() and DiscPoint(), and OnGUI() only reads that list, so what is drawn
 * is as old as the last update. Both measure from `player`, which Start() or a caller's UseRig()
 * can take from the rig; without it the list stays empty and nothing is drawn.
 */
#include "platform/minimap/RadarMinimap.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/minimap/RadarBlip.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureShapes.h"
#include "platform/ui/GUI.h"

namespace quarry {
namespace {

constexpr int kCameraHolderChild = 2;
constexpr float kMarkerSize = 12.0f;

}  // namespace

void RadarMinimap::Start() {
    // A player set beforehand wins over the rig.
    if (!player && rig) UseRig(*rig);
}

bool RadarMinimap::UseRig(Transform& rigRoot) {
    Transform* holder = rigRoot.GetChild(kCameraHolderChild);
    Transform* scope = holder ? holder->GetChild(0) : nullptr;
    if (!scope) {
        Debug::LogWarning(Concat("RadarMinimap: rig '", rigRoot.name(), "' has no scope camera at child ",
                                 kCameraHolderChild, "/0"));
        return false;
    }
    rig = rigRoot;
    player = *scope;
    // Lets the warning in refresh() come again should this player be lost later.
    reported_.Forget("no player");
    return true;
}

float RadarMinimap::guiScale() const {
    // Written as !(> 0) so that NaN also falls back to plain pixels; an infinite height would
    // scale everything to zero.
    if (!(referenceHeight > 0) || !std::isfinite(referenceHeight)) return 1.0f;
    return static_cast<float>(Screen::height()) / referenceHeight;
}

Rect RadarMinimap::discRect() const {
    const float k = guiScale();
    Rect r{screenRect.x * k, screenRect.y * k, screenRect.width * k, screenRect.height * k};
    // The offset is scaled before it is wrapped: x = -200 at scale 1 on a screen 1920 wide puts
    // the left edge at 1720.
    if (r.x < 0) r.x += static_cast<float>(Screen::width());
    if (r.y < 0) r.y += static_cast<float>(Screen::height());
    return r;
}

Vector2 RadarMinimap::DiscPoint(Vector3 world) const {
    const Transform* p = player.get();
    if (!p || !(range > 0)) return {};
    const Vector3 offset = world - p->position();
    float heading = 0;
    if (headingUp) {
        const Vector3 f = p->forward();
        heading = std::atan2(f.x, f.z);  // 0 when looking along +z; stays finite straight down
    }
    // Facing +x gives a heading of 90 degrees, so c = 0 and s = 1: an object 30 units along +x
    // lands at (0, 0.2) with a range of 150, straight ahead.
    const float c = std::cos(heading), s = std::sin(heading);
    // Turn the ground offset into the player's frame: x to the right, y ahead.
    return Vector2{offset.x * c - offset.z * s, offset.x * s + offset.z * c} / range;
}

void RadarMinimap::LateUpdate() { refresh(); }

void RadarMinimap::refresh() {
    blips_.clear();
    const Transform* p = player.get();
    if (!p) {
        // Holds the warning back until Start() has had its chance to take the player from the rig.
        if (started() && reported_.First("no player"))
            Debug::LogWarning(Concat("RadarMinimap on '", gameObject().name, "': no player set, nothing to show"));
        return;
    }
    const Rect r = discRect();
    const Vector2 centre = r.center();
    for (RadarBlip* blip : Engine::current().FindObjectsOfType<RadarBlip>()) {
        if (!blip->enabled()) continue;
        const Vector3 at = blip->transform().position();
        Vector2 disc = DiscPoint(at);
        const bool beyond = disc.sqrMagnitude() > 1.0f;
        if (beyond) {
            if (!showBeyondRange) continue;
            disc = disc.normalized();
        }
        RadarBlipPlacement placed;
        placed.target = blip->gameObject();
        placed.disc = disc;
        // Ahead is up on the disc but GUI y grows downwards, hence the minus.
        placed.guiPosition = {centre.x + disc.x * r.width * 0.5f, centre.y - disc.y * r.height * 0.5f};
        // Taken from the world positions, so a blip pulled in to the rim still reports its true
        // distance.
        Vector3 ground = at - p->position();
        ground.y = 0;
        placed.distance = ground.magnitude();
        placed.atRim = beyond;
        placed.color = blip->color;
        placed.size = blip->size * guiScale();
        blips_.push_back(placed);
    }
}

void RadarMinimap::makeTextures() {
    // disc_ stands for all three textures, which are made together on the first draw.
    if (disc_) return;
    disc_ = TextureShapes::Icon(IconShape::Circle, 128);
    blip_ = TextureShapes::Icon(IconShape::Circle, 16);
    marker_ = TextureShapes::Icon(IconShape::TriangleUp, 16);
}

void RadarMinimap::OnGUI() {
    if (!player) return;
    makeTextures();
    const Rect r = discRect();
    GUI::color = discColor;
    GUI::DrawTexture(r, disc_);
    const Vector2 c = r.center();
    GUI::color = playerColor;
    const float marker = kMarkerSize * guiScale();
    GUI::DrawTexture({c.x - marker * 0.5f, c.y - marker * 0.5f, marker, marker}, marker_);
    for (const RadarBlipPlacement& b : blips_) {
        // The target may have gone since the blip was placed.
        if (!b.target) continue;
        GUI::color = b.color;
        GUI::DrawTexture({b.guiPosition.x - b.size * 0.5f, b.guiPosition.y - b.size * 0.5f, b.size, b.size}, blip_);
    }
    // The tint is shared GUI state; left set, it would colour whatever is drawn next.
    GUI::color = Color::white();
}

}  // namespace quarry
