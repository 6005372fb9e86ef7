#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace quarry {

CanvasGroup::Effect CanvasGroup::Evaluate(const GameObject& go) {
    Effect e;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        // Asked every frame by drawn widgets: the groups are visited in place, not listed.
        t->gameObject().ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
            if (!g.enabled()) return;
            e.alpha *= Mathf::Clamp01(g.alpha == g.alpha ? g.alpha : 1.0f);
            e.interactable = e.interactable && g.interactable;
            e.blocksRaycasts = e.blocksRaycasts && g.blocksRaycasts;
            if (g.ignoreParentGroups) stop = true;
        });
        if (stop) break;
    }
    return e;
}

}  // namespace quarry
