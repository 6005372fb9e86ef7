#pragma once
// A banner of the mobile ads network: a strip of the screen under one ad unit, visible
// once loaded until hidden or destroyed. It does not cover the game; a click on it
// reports opening, leaving the application and closing.
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/ads/AdNetworkEvent.h"
#include "platform/ads/MobileAdsTypes.h"

namespace quarry {

class BannerView final : public Object {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    /// Starts a load (a refresh when one is already loaded); ignored while one is under way.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return state_ == State::Loaded; }
    void Show() { hidden_ = false; }
    void Hide() { hidden_ = true; }
    /// Loaded and not hidden.
    bool visible() const { return IsLoaded() && !hidden_; }
    /// Where it sits on the current screen (pixels, top-left origin).
    Rect rect() const { return BannerRect(size_, position_); }
    /// The viewer clicks it (AdOverlay::ClickBanner); ignored unless visible.
    void Click();

    AdNetworkEvent<> OnAdLoaded;
    AdNetworkEvent<const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
    AdNetworkEvent<> OnAdOpening;
    AdNetworkEvent<> OnAdClosed;
    AdNetworkEvent<> OnAdLeavingApplication;

private:
    enum class State { Idle, Loading, Loaded };
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    State state_ = State::Idle;
    bool hidden_ = false;
};

}  // namespace quarry
