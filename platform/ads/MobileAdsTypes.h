#pragma once
// The small value types of the simulated mobile ads network: requests, sizes, positions
// and the arguments its events carry.
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace quarry {

/// Targeting of a load. The simulated network ignores its contents; an empty one is the
/// usual request.
struct AdRequest {
    std::vector<std::string> keywords;
};

enum class ScreenOrientation { Portrait, Landscape };

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, Center };

/// A banner's size in screen pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    bool adaptive = false;

    /// The standard small banner.
    static constexpr AdSize Banner() { return {320, 50, false}; }
    /// The full screen width in `orientation`, with a height that suits it.
    static AdSize AnchoredAdaptiveFullWidth(ScreenOrientation orientation);
    /// The screen's orientation now.
    static ScreenOrientation CurrentOrientation();
};

/// Where a banner of `size` at `position` lands on the current screen.
Rect BannerRect(AdSize size, AdPosition position);

/// What a failed load reports.
struct AdFailedToLoadEventArgs {
    std::string Message;
};

/// What a watched rewarded video reports.
struct Reward {
    std::string Type;
    double Amount = 0;
};

}  // namespace quarry
