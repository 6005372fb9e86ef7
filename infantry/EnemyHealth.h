#pragma once
// A soldier's hit points. Every "Damage" message (the damage caster, explosions,
// particle hits) lowers them; at 0 the soldier dies: its behaviours and capsule stop, it
// falls (the clip `deathPose`, when its clip player has one) and the body lies there for
// `corpseTime` seconds before it is removed. `alive` counts the living soldiers.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"

namespace quarry {

class EnemyHealth final : public Component {
public:
    static void DeclareOperations(Operations<EnemyHealth>& ops) { ops.add("Damage", &EnemyHealth::Damage); }

    float hitpoints = 100;
    /// Seconds the body stays after death.
    float corpseTime = 10;
    /// The fall clip, on the clip player of `Myself` (this object when unset).
    std::string deathPose = "Death";
    Ref<GameObject> Myself;

    /// Living soldiers in the loaded scenes.
    static inline int alive = 0;
    /// Soldiers killed since the program started (or the statics were reset).
    static inline int killed = 0;
    /// Hits taken by living soldiers since the program started (or the statics were reset).
    static inline int hits = 0;

    void Awake() override;
    void OnDestroy() override;

    /// Takes `damage` off the hit points; non-finite or negative amounts are refused.
    void Damage(float damage);
    bool dead() const { return dead_; }

private:
    void die();
    bool dead_ = false;
    bool counted_ = false;

    QUARRY_STATICS_RESET(EnemyHealth, [] {
        alive = 0;
        killed = 0;
        hits = 0;
    });
};

}  // namespace quarry
