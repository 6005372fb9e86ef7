#include "platform/ads/MobileAdsBanner.h"

#include <utility>

#include "platform/ads/MobileAdsSdk.h"

namespace quarry {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
    MobileAdsSdk::Get().RegisterBanner(*this);
}

void BannerView::LoadAd(const AdRequest&) {
    if (state_ == State::Loading) return;
    state_ = State::Loading;
    Ref<BannerView> self(*this);
    MobileAdsSdk::Get().ScheduleLoad(*this, adUnitId_, [self](std::optional<std::string> failure) {
        BannerView& banner = *self;
        banner.state_ = failure ? State::Idle : State::Loaded;
        if (failure)
            banner.OnAdFailedToLoad.Raise(banner, AdFailedToLoadEventArgs{*failure});
        else
            banner.OnAdLoaded.Raise(banner);
    });
}

void BannerView::Click() {
    if (!visible()) return;
    Ref<BannerView> self(*this);
    // The advertiser's page opens over the game, sends the viewer out of it, and the
    // banner reports closing once they are back.
    MobileAdsSdk::Get().system().Post(0, [self] {
        if (self) self->OnAdOpening.Raise(*self);
        if (self) self->OnAdLeavingApplication.Raise(*self);
        if (self) self->OnAdClosed.Raise(*self);
    });
}

}  // namespace quarry
