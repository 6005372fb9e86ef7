/*
 * Gives a graphic its rectangle on waking, finds its nearest canvas and combines its colour, state
 * tint and alphas into the colour drawn.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace quarry {

void Graphic::Awake() {
    RectTransform::Of(gameObject());
    UiSystem::Get();
}

RectTransform& Graphic::rectTransform() { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

Color Graphic::DrawColor(float alpha) const {
    Color c = color;
    // Only selectables on this same object are searched, and the first active match wins, so tints
    // do not pile up.
    for (const Selectable* s : gameObject().GetComponents<Selectable>())
        if (s->isActiveAndEnabled() && s->targetGraphic.get() == this) {
            c = c * s->StateTint();
            break;
        }
    // NaN is unequal to itself, so this test swaps it for 1 before the clamp.
    float a = Mathf::Clamp01(renderAlpha == renderAlpha ? renderAlpha : 1.0f);
    c.a *= alpha * a;
    return c;
}

}  // namespace quarry
