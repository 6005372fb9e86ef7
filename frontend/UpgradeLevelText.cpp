/*
 * Rebuilds the level line each frame and writes it to the label only when it differs.
 */
#include "frontend/UpgradeLevelText.h"

#include <algorithm>

#include "frontend/flowObject.h"
#include "platform/core/Log.h"

namespace quarry {

void UpgradeLevelText::LateUpdate() {
    Text* t = label.get();
    const PrefKey<int>* key = levels ? levels->For(PrefKeys::SniperOr1.Get()) : nullptr;
    if (!t || !key) return;
    // A stored 7 reads as "LEVEL 4 / 4".
    const int level = std::clamp(key->Get(), 0, flowObject::kMaxLevel);
    std::string text = Concat("LEVEL ", level, " / ", flowObject::kMaxLevel);
    if (t->text != text) t->text = std::move(text);
}

}  // namespace quarry
