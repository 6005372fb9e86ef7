#include "frontend/PurchaseFadeOut.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace quarry {

void PurchaseFadeOut::Start() {
    if (Text* text = GetComponent<Text>()) temp = text->color;
}

void PurchaseFadeOut::Update() {
    Text* text = GetComponent<Text>();
    if (!text) return;
    if (held_ < holdSeconds) {
        held_ += Time::unscaledDeltaTime();
        return;
    }
    if (text->color.a > kHideAlpha) {
        text->color = Color::Lerp(text->color, Color::clear(), fadeSpeed * Time::deltaTime());
        return;
    }
    text->color = temp;
    gameObject().SetActive(false);
}

}  // namespace quarry
