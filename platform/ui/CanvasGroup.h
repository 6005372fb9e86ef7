#pragma once
// Fades and gates a whole branch of widgets: its alpha multiplies every graphic below it,
// `interactable` false makes every widget below it ignore input, and `blocksRaycasts`
// false lets pointers pass through its graphics to whatever lies beneath. Groups combine
// down the hierarchy unless a group ignores the ones above it. A disabled group counts
// for nothing.
#include "platform/core/Component.h"

namespace quarry {

class GameObject;

class CanvasGroup final : public Component {
public:
    /// 0..1 (values outside are clamped when used).
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The combined effect of the groups on `go` and its parents.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Evaluate(const GameObject& go);
};

}  // namespace quarry
