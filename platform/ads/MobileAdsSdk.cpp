/*
 * Gives the ad objects their shared services: delayed loads, full-screen ads filled in from the
 * settings, and a list of banners. The simulator supplies the settings and decides each load,
 * while the owning system does the waiting.
 */
#include "platform/ads/MobileAdsSdk.h"

#include <utility>

#include "platform/ads/MobileAdsBanner.h"
#include "platform/ads/MobileAdsRewardedVideo.h"

namespace quarry {

MobileAdsSdk& MobileAdsSdk::Get() { return AdNetworkSystem::Get().mobileAds(); }

MobileAdsSdk::MobileAdsSdk(AdNetworkSystem& system) : system_(system), simulator_(kNetworkName) {}

MobileAdsSdk::~MobileAdsSdk() = default;

RewardedVideoAd& MobileAdsSdk::rewardedVideo() {
    if (!rewarded_) rewarded_ = std::make_unique<RewardedVideoAd>();
    return *rewarded_;
}

std::vector<Ref<BannerView>> MobileAdsSdk::visibleBanners() const {
    std::vector<Ref<BannerView>> out;
    for (const Ref<BannerView>& b : banners_)
        if (b && b->visible()) out.push_back(b);
    return out;
}

void MobileAdsSdk::ScheduleLoad(const Object& ad, std::string unit,
                                std::function<void(std::optional<std::string>)> done) {
    // The delay is read now but the outcome is decided when it has passed, so a Configure in
    // between affects the result and not the wait.
    float latency = settings().loadLatencySeconds;
    system_.Post(latency, [life = ad.lifeline(), unit = std::move(unit), done = std::move(done)] {
        // The posted call keeps the ad's lifeline rather than the ad, so it can tell that the ad
        // is gone without touching it.
        if (!life->alive) return;
        // Runs inside this network's own system, which is therefore still there.
        AdNetworkSystem* system = AdNetworkSystem::Find();
        if (!system) return;
        done(system->mobileAds().simulator_.LoadFailure(unit));
    });
}

FullScreenAd MobileAdsSdk::MakeFullScreen(std::string unit, bool rewarded) const {
    FullScreenAd ad;
    ad.network = kNetworkName;
    ad.unit = std::move(unit);
    ad.rewarded = rewarded;
    ad.durationSeconds = settings().showDurationSeconds;
    ad.skippable = settings().skippable;
    ad.viewerSkips = simulator_.viewerSkips();
    return ad;
}

void MobileAdsSdk::RegisterBanner(BannerView& banner) {
    // Entries of destroyed banners are dropped here, which keeps the list from growing as banners
    // come and go.
    std::erase_if(banners_, [](const Ref<BannerView>& b) { return !b; });
    banners_.emplace_back(banner);
}

}  // namespace quarry
