#pragma once
// A practice target: takes "Damage", counts the hits and shows each one: the board
// flashes and one more pip lights along its top edge.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"

namespace quarry {

class Material;
class MeshRenderer;

class PracticeTarget final : public Component {
public:
    static void DeclareOperations(Operations<PracticeTarget>& ops) { ops.add("Damage", &PracticeTarget::Damage); }

    /// Seconds the board shows its hit colour.
    static constexpr float kFlashSeconds = 0.15f;

    /// The board, its normal and its hit material.
    Ref<MeshRenderer> board;
    std::shared_ptr<Material> normalMaterial, hitMaterial;
    /// Hit pips along the board's top, lit one per hit (the last stays lit beyond them).
    std::vector<Ref<GameObject>> pips;

    int hits = 0;
    float damageTaken = 0;

    /// Hits on every practice target since the scene started.
    static inline int totalHits = 0;
    QUARRY_STATICS_RESET(PracticeTarget, [] { totalHits = 0; });

    void Start() override;
    void Update() override;
    void Damage(float amount);

private:
    float flashLeft_ = 0;
};

}  // namespace quarry
