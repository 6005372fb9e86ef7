#pragma once
// A full-screen ad of the mobile ads network under one ad unit. Load it, wait for the
// loaded event (or ask IsLoaded), show it once; after it closes, load it again or make a
// new one. Destroying it drops its pending events and ends its show.
#include <string>

#include "platform/core/Object.h"
#include "platform/ads/AdNetworkEvent.h"
#include "platform/ads/MobileAdsTypes.h"

namespace quarry {

class InterstitialAd final : public Object {
public:
    explicit InterstitialAd(std::string adUnitId);

    const std::string& adUnitId() const { return adUnitId_; }
    /// Starts a load; ignored while one is under way or the ad is on screen.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool showing() const { return state_ == State::Showing; }
    /// Puts the loaded ad on screen; ignored when it is not loaded or another ad is up.
    void Show();

    AdNetworkEvent<> OnAdLoaded;
    AdNetworkEvent<const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
    AdNetworkEvent<> OnAdOpening;
    AdNetworkEvent<> OnAdClosed;
    AdNetworkEvent<> OnAdLeavingApplication;

private:
    enum class State { Idle, Loading, Loaded, Showing };
    std::string adUnitId_;
    State state_ = State::Idle;
};

}  // namespace quarry
