#pragma once
// On a workshop tab: "LEVEL 2 / 4", the bought level of its kind for the rifle the workshop
// works on ("Sniper"), kept current as levels are bought.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/ui/Text.h"

namespace quarry {

class UpgradeLevelText final : public Component {
public:
    /// The levels shown: PrefKeys::Scope, PrefKeys::Muzzle or PrefKeys::BodyColor.
    const PrefKeyFamily<int>* levels = nullptr;
    Ref<Text> label;

    void LateUpdate() override;
};

}  // namespace quarry
