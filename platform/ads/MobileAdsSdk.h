#pragma once
// The simulated mobile ads network: banners, interstitials and the one shared rewarded
// video, each loaded under an ad-unit identifier that the caller passes in. Loads finish
// after the configured latency in real time; every event reaches game code between
// frames (see AdNetworkSystem). One per engine, owned by its AdNetworkSystem.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdNetworkSimulator.h"
#include "platform/ads/AdNetworkSystem.h"

namespace quarry {

class BannerView;
class RewardedVideoAd;

class MobileAdsSdk {
public:
    /// The network's name in log lines and on the ad overlay.
    static constexpr const char* kNetworkName = "MobileAds";

    /// The network of the running engine.
    static MobileAdsSdk& Get();

    explicit MobileAdsSdk(AdNetworkSystem& system);
    ~MobileAdsSdk();
    MobileAdsSdk(const MobileAdsSdk&) = delete;
    MobileAdsSdk& operator=(const MobileAdsSdk&) = delete;

    /// New behaviour (brought into range, logged when it had to be); restarts its random source.
    void Configure(const AdNetworkSettings& settings) { simulator_.Configure(settings); }
    const AdNetworkSettings& settings() const { return simulator_.settings(); }

    /// Whether the network pauses the application while an ad has sent it to the
    /// background (asked for on platforms that suspend background apps).
    void SetAppPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
    bool appPauseOnBackground() const { return pauseOnBackground_; }

    /// The one rewarded-video object the network shares with every caller.
    RewardedVideoAd& rewardedVideo();

    /// Banners that are loaded and not hidden, oldest first.
    std::vector<Ref<BannerView>> visibleBanners() const;

    // ----- used by the ad objects -----
    /// Decides a load for `unit` once the latency has passed and then, between frames,
    /// calls `done` with the failure message (nothing when filled), unless `ad` is gone.
    void ScheduleLoad(const Object& ad, std::string unit, std::function<void(std::optional<std::string>)> done);
    /// A full-screen ad of this network for `unit`, timed and skipped as configured.
    FullScreenAd MakeFullScreen(std::string unit, bool rewarded) const;
    AdNetworkSystem& system() { return system_; }
    void RegisterBanner(BannerView& banner);

private:
    AdNetworkSystem& system_;  // the owner
    AdNetworkSimulator simulator_;
    std::unique_ptr<RewardedVideoAd> rewarded_;
    std::vector<Ref<BannerView>> banners_;
    bool pauseOnBackground_ = false;
};

}  // namespace quarry
