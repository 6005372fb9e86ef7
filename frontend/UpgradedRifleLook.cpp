/*
 * Turns the rifle's three stored levels into variants each frame and touches the model only where
 * a variant differs from the last one recorded.
 */
#include "frontend/UpgradedRifleLook.h"

#include <algorithm>

#include "platform/prefs/PrefKeys.h"
#include "platform/render/MeshRenderer.h"

namespace quarry {

namespace {

constexpr int kMaxLevel = 4, kTopVariant = 3;

int levelOf(const PrefKeyFamily<int>& family, int rifle) {
    const PrefKey<int>* key = family.For(rifle);
    // A rifle without a key counts as level 0 and so gets variant 0.
    return key ? key->Get() : 0;
}

void showVariant(GameObject* holder, int variant) {
    if (!holder || variant < 0) return;
    for (int i = 0; i < holder->transform().childCount(); ++i)
        if (Transform* child = holder->transform().GetChild(i)) child->gameObject().SetActive(i == variant);
}

}  // namespace

int UpgradedRifleLook::VariantOf(int level) {
    // Levels 3 and 4 both give 3; level 5 gives -1.
    return level >= 0 && level <= kMaxLevel ? std::min(level, kTopVariant) : -1;
}

void UpgradedRifleLook::apply() {
    const int scope = VariantOf(levelOf(PrefKeys::Scope, rifle));
    const int muzzle = VariantOf(levelOf(PrefKeys::Muzzle, rifle));
    const int paint = VariantOf(levelOf(PrefKeys::BodyColor, rifle));
    // The initial -2 is no result of VariantOf, so the first call treats every part as changed.
    if (scope != shownScope_) showVariant(scopes.get(), scope);
    if (muzzle != shownMuzzle_) showVariant(muzzles.get(), muzzle);
    if (paint != shownPaint_ && paint >= 0 && paint < static_cast<int>(paints.size()))
        if (MeshRenderer* r = body.get()) r->SetSharedMaterial(paints[static_cast<std::size_t>(paint)]);
    shownScope_ = scope;
    shownMuzzle_ = muzzle;
    shownPaint_ = paint;
}

}  // namespace quarry
