#pragma once
// A destructible crate: "Damage" lowers its hit points; at zero it leaves its broken
// version, pushes the bodies nearby (without damaging them) and goes.
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace quarry {

class crate final : public Component {
public:
    static void DeclareOperations(Operations<crate>& ops) { ops.add("Damage", &crate::Damage); }

    float hitpoints = 100;
    /// The broken crate.
    TemplateRef spawnobject;
    /// Sphere and strength of the push when it bursts.
    float radius = 3;
    float power = 100;

    void Update() override;
    void Damage(float amount) { hitpoints -= amount; }

private:
    bool burst_ = false;
};

}  // namespace quarry
