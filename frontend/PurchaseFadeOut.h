#pragma once
// On a purchase message: fades the text out towards transparent black, then hides the
// message with its own colour restored, so it fades from full colour each time it shows.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace quarry {

class PurchaseFadeOut final : public Component {
public:
    /// Fraction of the remaining colour taken per second.
    float fadeSpeed = 1.5f;
    /// The text's own colour, taken when the message first shows.
    Color temp;

    /// Below this alpha the message is done.
    static constexpr float kHideAlpha = 0.3f;

    void Start() override;
    void Update() override;
};

}  // namespace quarry
