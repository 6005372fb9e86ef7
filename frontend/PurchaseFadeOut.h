#pragma once
// On a purchase message: fades the text out towards transparent black, then hides the
// message with its own colour restored, so it fades from full colour each time it shows.
// It holds its full colour for a moment first: a fade that starts at once is gone unread.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace quarry {

class PurchaseFadeOut final : public Component {
public:
    /// Fraction of the remaining colour taken per second.
    float fadeSpeed = 1.5f;
    /// Seconds the message stays in full colour before it starts to fade, so it can be read.
    float holdSeconds = 1.5f;
    /// The text's own colour, taken when the message first shows.
    Color temp;

    /// Below this alpha the message is done.
    static constexpr float kHideAlpha = 0.3f;

    void Start() override;
    void OnEnable() override { held_ = 0; }
    void Update() override;

private:
    float held_ = 0;
};

}  // namespace quarry
