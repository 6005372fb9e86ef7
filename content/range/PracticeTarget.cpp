/*
 * Records each hit on the board, lights the next pip and swaps in the hit material until Update's
 * countdown restores the normal one.
 */
#include "content/range/PracticeTarget.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace quarry {

void PracticeTarget::Start() {
    for (const Ref<GameObject>& pip : pips)
        if (pip) pip->SetActive(false);
}

void PracticeTarget::Update() {
    if (flashLeft_ <= 0) return;
    flashLeft_ -= Time::deltaTime();
    if (flashLeft_ <= 0 && board) board->SetSharedMaterial(normalMaterial);
}

void PracticeTarget::Damage(float amount) {
    // One NaN or infinite amount would spoil the running damage sum for good.
    if (!std::isfinite(amount)) return;
    ++hits;
    ++totalHits;
    damageTaken += amount;
    if (board && hitMaterial) board->SetSharedMaterial(hitMaterial);
    // A hit during a flash restarts the countdown.
    flashLeft_ = kFlashSeconds;
    const std::size_t lit = static_cast<std::size_t>(hits - 1);
    if (lit < pips.size() && pips[lit]) pips[lit]->SetActive(true);
}

}  // namespace quarry
