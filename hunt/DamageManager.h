#pragma once
// An animal's hit points and death: a dead animal is switched off, replaced by a carcass
// and counted off the level's live animals, exactly once.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/core/Vector.h"

namespace quarry {

class DamageManager final : public Component {
public:
    static void DeclareOperations(Operations<DamageManager>& ops) { ops.add("Dead", &DamageManager::Dead); }

    /// Carcass templates; the index comes from the hit reaction's suffix or at random.
    std::vector<TemplateRef> deadbody;
    /// Hit points; at 0 or below the animal dies in its next frame.
    int hp = 100;
    /// Distance of the last damaging shot (scene units).
    float distancedamage = 0;

    /// Seconds from death to the removal of the switched-off animal.
    static constexpr float kRemoveAfter = 1.0f;

    /// Dies (with a random carcass) once the hit points are used up from outside.
    void Update() override;

    /// Damage with a carcass choice: dies at once when the hit points run out.
    void ApplyDamage(int damage, Vector3 velocity, float distance, int suffix);
    /// Instant kill at the next frame.
    void ApplyDamage(int damage, Vector3 velocity, float distance);
    /// The death step: off, carcass `suffix` and one animal fewer (an invalid suffix only
    /// switches the animal off).
    void Dead(int suffix);

private:
    bool dead_ = false;
};

}  // namespace quarry
