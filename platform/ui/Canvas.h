#pragma once
// The root of a tree of widgets drawn over the cameras. Canvases draw in increasing
// sorting order (equal orders in the order they were created); inside one canvas, in
// hierarchy order, so later siblings and children are on top. A disabled canvas, nested
// or not, hides its whole tree and takes no pointer input.
#include "platform/core/Component.h"

namespace quarry {

enum class RenderMode { ScreenSpaceOverlay };

class Canvas final : public Component {
public:
    void Awake() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    /// True when no canvas sits above this one.
    bool isRootCanvas() const;
    /// Screen pixels per canvas unit (from the CanvasScaler on the root canvas; 1 without).
    float scaleFactor() const;
};

}  // namespace quarry
