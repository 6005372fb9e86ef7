/*
 * Takes an interstitial through a load and a show, and raises its events from callbacks handed to
 * the network and the ad system. A show starts only from Loaded and ends in Idle, so every further
 * show needs a new load. The callbacks hold a Ref and test it before use; the load callback need
 * not, since ScheduleLoad skips it for a dead ad.
 */
#include "platform/ads/MobileAdsInterstitial.h"

#include <utility>

#include "platform/ads/MobileAdsSdk.h"

namespace quarry {

InterstitialAd::InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest&) {
    if (state_ == State::Loading || state_ == State::Showing) return;
    state_ = State::Loading;
    Ref<InterstitialAd> self(*this);
    MobileAdsSdk::Get().ScheduleLoad(*this, adUnitId_, [self](std::optional<std::string> failure) {
        InterstitialAd& ad = *self;
        ad.state_ = failure ? State::Idle : State::Loaded;
        if (failure)
            ad.OnAdFailedToLoad.Raise(ad, AdFailedToLoadEventArgs{*failure});
        else
            ad.OnAdLoaded.Raise(ad);
    });
}

void InterstitialAd::Show() {
    if (state_ != State::Loaded) return;
    MobileAdsSdk& sdk = MobileAdsSdk::Get();
    Ref<InterstitialAd> self(*this);
    FullScreenAd shown = sdk.MakeFullScreen(adUnitId_, false);
    shown.onEnd = [self](AdShowEnd) {
        if (!self) return;
        // Idle is set before the event, so an OnAdClosed handler can call LoadAd at once.
        self->state_ = State::Idle;
        self->OnAdClosed.Raise(*self);
    };
    shown.onClick = [self] {
        if (self) self->OnAdLeavingApplication.Raise(*self);
    };
    if (!sdk.system().BeginShow(*this, std::move(shown))) return;  // another ad is up: stays loaded
    state_ = State::Showing;
    sdk.system().Post(0, [self] {
        if (self) self->OnAdOpening.Raise(*self);
    });
}

}  // namespace quarry
