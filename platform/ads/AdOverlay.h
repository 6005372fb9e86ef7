#pragma once
// What the screen shows of the simulated ads: the full-screen "Advertisement" panel while
// an ad plays, and any banners. The renderer and the UI draw from this; the viewer's
// Skip and Click come back through it. An ad on screen pauses nothing by itself.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace quarry {

/// The full-screen ad on screen.
struct AdOverlayState {
    std::string title = "Advertisement";
    std::string network;  ///< the network showing it
    std::string unit;     ///< its ad unit or placement
    bool rewarded = false;
    /// Real seconds until it ends by itself.
    float secondsLeft = 0;
    /// Whether a skip button is offered.
    bool skippable = false;
};

/// A banner on screen.
struct BannerStrip {
    std::string title = "Advertisement";
    std::string unit;
    /// Screen pixels, top-left origin.
    Rect rect;
};

struct AdOverlay {
    /// The full-screen ad on screen, if any.
    static std::optional<AdOverlayState> current();
    /// Skips the full-screen ad; false when there is none or it cannot be skipped.
    static bool Skip();
    /// Opens the advertiser's page from the full-screen ad (the ad reports that the
    /// viewer left the application); false when there is none.
    static bool Click();
    /// The banners on screen, oldest first.
    static std::vector<BannerStrip> banners();
    /// Clicks banner `index` of banners(); false when there is none such.
    static bool ClickBanner(std::size_t index);
};

}  // namespace quarry
