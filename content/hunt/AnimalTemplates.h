#pragma once
// The animal templates of the hunt, one per species of the plan, with their carcasses,
// and the floating markers the body reaction leaves at a struck vital zone.
//
// An animal clone: its root (on the animal-shell layer) carries the movement, the
// controller, a footprint collider, the damage component, one hit reaction and a radar
// blip; child 0 "Model" is the drawn body with the clip player ("Run", "Idle",
// "aimPose"); child 1 "Zones" holds the hit-zone colliders and the startle trigger;
// child 2 "BriefingCamera" is the camera the briefing shows the first animal with.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Template.h"

namespace quarry {

class ModelKit;
struct BulletTemplates;

struct AnimalTemplates {
    static constexpr int kModelChild = 0;
    static constexpr int kZonesChild = 1;
    static constexpr int kBriefingCameraChild = 2;
    /// Carcasses per species; the head reaction leaves number 2.
    static constexpr int kCarcassCount = 3;

    struct Entry {
        TemplateRef animal;
        std::vector<TemplateRef> carcasses;
    };
    /// By template name ("Dear", "Zebra", ...).
    std::map<std::string, Entry, std::less<>> species;
    /// Markers of a head, heart, lungs or body hit, spawned at the hit point.
    TemplateRef headMarker, heartMarker, lungsMarker, bodyMarker;

    /// The template of `name`, or null.
    TemplateRef Find(std::string_view name) const;

    static AnimalTemplates Make(const std::shared_ptr<ModelKit>& kit, const BulletTemplates& effects);
};

}  // namespace quarry
