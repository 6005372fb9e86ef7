#pragma once
// The mobile ads network's rewarded video: one object shared by every caller
// (RewardedVideoAd::Instance()), loaded under an ad unit given with each load. A video
// watched to the end reports its reward before it closes; a skipped one only closes.
#include <string>

#include "platform/core/Object.h"
#include "platform/ads/AdNetworkEvent.h"
#include "platform/ads/MobileAdsTypes.h"

namespace quarry {

class RewardedVideoAd final : public Object {
public:
    /// The network's shared object (of the running engine).
    static RewardedVideoAd& Instance();

    /// Made by the network; use Instance().
    RewardedVideoAd() = default;

    /// Starts a load for `adUnitId`; ignored while one is under way or a video is on screen.
    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool showing() const { return state_ == State::Showing; }
    /// The ad unit of the last load.
    const std::string& adUnitId() const { return adUnitId_; }
    /// Puts the loaded video on screen; ignored when none is loaded or another ad is up.
    void Show();

    AdNetworkEvent<> OnAdLoaded;
    AdNetworkEvent<const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
    AdNetworkEvent<> OnAdOpening;
    AdNetworkEvent<> OnAdStarted;
    AdNetworkEvent<const Reward&> OnAdRewarded;
    AdNetworkEvent<> OnAdClosed;
    AdNetworkEvent<> OnAdLeavingApplication;

private:
    enum class State { Idle, Loading, Loaded, Showing };
    std::string adUnitId_;
    State state_ = State::Idle;
};

}  // namespace quarry
