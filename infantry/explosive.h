#pragma once
// An explosive barrel: "Damage" lowers its hit points; at zero it leaves its wreck and a
// blast (which does the damage), pushes the bodies nearby and goes.
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace quarry {

class explosive final : public Component {
public:
    static void DeclareOperations(Operations<explosive>& ops) { ops.add("Damage", &explosive::Damage); }

    float hitpoints = 100;
    /// The wreck, and the blast (normally carrying explosionForce).
    TemplateRef spawnobject;
    TemplateRef explosion;
    /// Sphere and strength of the push when it bursts.
    float radius = 3;
    float power = 100;

    void Update() override;
    void Damage(float amount) { hitpoints -= amount; }

private:
    bool burst_ = false;
};

}  // namespace quarry
