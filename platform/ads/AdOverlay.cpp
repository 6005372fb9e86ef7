/*
 * Passes the viewer's questions and gestures to the ad system of the running engine. The system is
 * looked up without being added, so drawing a frame never starts the ad networks; where there is
 * none, the answers are empty or false.
 */
#include "platform/ads/AdOverlay.h"

#include "platform/ads/AdNetworkSystem.h"
#include "platform/ads/MobileAdsBanner.h"
#include "platform/ads/MobileAdsSdk.h"

namespace quarry {

std::optional<AdOverlayState> AdOverlay::current() {
    AdNetworkSystem* system = AdNetworkSystem::Find();
    return system ? system->overlay() : std::nullopt;
}

bool AdOverlay::Skip() {
    AdNetworkSystem* system = AdNetworkSystem::Find();
    return system && system->Skip();
}

bool AdOverlay::Click() {
    AdNetworkSystem* system = AdNetworkSystem::Find();
    return system && system->Click();
}

std::vector<BannerStrip> AdOverlay::banners() {
    std::vector<BannerStrip> out;
    AdNetworkSystem* system = AdNetworkSystem::Find();
    if (!system) return out;
    for (const Ref<BannerView>& b : system->mobileAds().visibleBanners()) {
        BannerStrip strip;
        strip.unit = b->adUnitId();
        strip.rect = b->rect();
        out.push_back(std::move(strip));
    }
    return out;
}

bool AdOverlay::ClickBanner(std::size_t index) {
    AdNetworkSystem* system = AdNetworkSystem::Find();
    if (!system) return false;
    // The list is fetched afresh, so an index from an earlier banners() call may name another
    // banner if one has been shown or hidden since.
    std::vector<Ref<BannerView>> shown = system->mobileAds().visibleBanners();
    if (index >= shown.size()) return false;
    shown[index]->Click();
    return true;
}

}  // namespace quarry
