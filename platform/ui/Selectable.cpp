/*
 * Sets up a widget's rectangle and, unless one was assigned, its target graphic, then derives the
 * tint from its state. Disabled is tested before pressed, so a widget blocked while held shows the
 * disabled colour.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace quarry {

void Selectable::Awake() {
    RectTransform::Of(gameObject());
    if (!targetGraphic)
        if (Graphic* g = GetComponent<Graphic>()) targetGraphic = Ref<Graphic>(*g);
    UiSystem::Get();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Evaluate(gameObject()).interactable; }

Color Selectable::StateTint() const {
    if (!IsInteractable()) return colors.disabledColor;
    if (pressed_) return colors.pressedColor;
    return colors.normalColor;
}

}  // namespace quarry
