/*
 * Runs the network's shared video through loading, showing and rewarding, with state_ deciding
 * which calls are accepted. Results arrive through callbacks given to ScheduleLoad, BeginShow and
 * Post, and a finished or failed cycle falls back to Idle, from which only a new load leads on.
 */
#include "platform/ads/MobileAdsRewardedVideo.h"

#include <utility>

#include "platform/ads/MobileAdsSdk.h"

namespace quarry {

RewardedVideoAd& RewardedVideoAd::Instance() { return MobileAdsSdk::Get().rewardedVideo(); }

void RewardedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
    if (state_ == State::Loading || state_ == State::Showing) return;
    state_ = State::Loading;
    adUnitId_ = adUnitId;
    Ref<RewardedVideoAd> self(*this);
    MobileAdsSdk::Get().ScheduleLoad(*this, adUnitId_, [self](std::optional<std::string> failure) {
        RewardedVideoAd& ad = *self;
        ad.state_ = failure ? State::Idle : State::Loaded;
        if (failure)
            ad.OnAdFailedToLoad.Raise(ad, AdFailedToLoadEventArgs{*failure});
        else
            ad.OnAdLoaded.Raise(ad);
    });
}

void RewardedVideoAd::Show() {
    if (state_ != State::Loaded) return;
    MobileAdsSdk& sdk = MobileAdsSdk::Get();
    Ref<RewardedVideoAd> self(*this);
    // Reward and event count are copied before the show, so a Configure while the video runs does
    // not change what this view pays.
    Reward reward{sdk.settings().rewardType, sdk.settings().rewardAmount};
    int rewardEvents = sdk.settings().rewardEventsPerView;
    FullScreenAd shown = sdk.MakeFullScreen(adUnitId_, true);
    shown.onEnd = [self, reward, rewardEvents](AdShowEnd end) {
        if (!self) return;
        self->state_ = State::Idle;
        // A handler may destroy the object, so the Ref is tested before each event. With
        // rewardEvents 2, a full watch raises OnAdRewarded twice, then OnAdClosed.
        if (end == AdShowEnd::WatchedToEnd)
            for (int i = 0; i < rewardEvents && self; ++i) self->OnAdRewarded.Raise(*self, reward);
        if (self) self->OnAdClosed.Raise(*self);
    };
    shown.onClick = [self] {
        if (self) self->OnAdLeavingApplication.Raise(*self);
    };
    if (!sdk.system().BeginShow(*this, std::move(shown))) return;  // another ad is up: stays loaded
    state_ = State::Showing;
    sdk.system().Post(0, [self] {
        if (self) self->OnAdOpening.Raise(*self);
        if (self) self->OnAdStarted.Raise(*self);
    });
}

}  // namespace quarry
