#pragma once
// The full-screen "Advertisement" panel drawn while a simulated ad plays: a canvas above
// every other one with a dark backdrop (which also keeps touches off the game beneath),
// the title, the seconds left and, where the ad allows it, a "Skip" button. The ad
// networks create it when an ad goes on screen; it removes itself once the ad is gone.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class Button;
class Text;

class AdOverlayPanel final : public Component {
public:
    /// Drawn above every game canvas.
    static constexpr int kSortingOrder = 32000;

    /// Builds the panel for the ad on screen now (survives scene loads while it plays).
    static AdOverlayPanel& Create();

    Ref<Text> title;
    Ref<Text> secondsLeft;
    /// Present only when the ad can be skipped.
    Ref<Button> skip;

    void Update() override;
    /// Writes the ad's state into the widgets; false when no ad is on screen.
    bool Refresh();
};

}  // namespace quarry
