#pragma once
// The ad service: one instance for the whole run (it survives scene loads and later
// copies remove themselves). It keeps interstitials and rewarded videos loaded from the
// two ad networks, shows them on request with each network backing the other up, and
// pays "Cash" for rewarded videos watched to the end. "NoAds" = 1 turns interstitials off.
#include <memory>
#include <string>

#include "frontend/RewardAdType.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ads/MobileAdsBanner.h"
#include "platform/ads/MobileAdsInterstitial.h"
#include "platform/ads/MobileAdsRewardedVideo.h"
#include "platform/ads/VideoAdsSdk.h"

namespace quarry {

class AdsManager final : public Component {
public:
    static void DeclareOperations(Operations<AdsManager>& ops) {
        ops.add("ShowInterstitial", &AdsManager::ShowInterstitial);
        ops.add("ShowVelmo", &AdsManager::ShowVelmo);
        ops.add("ShowRewardAd", &AdsManager::ShowRewardAd);
        ops.add("RequestBanner", &AdsManager::RequestBanner);
        // The repeating loads.
        ops.add("LoadVideoPlacement", &AdsManager::LoadVideoPlacement);
        ops.add("LoadRewardedPlacement", &AdsManager::LoadRewardedPlacement);
        ops.add("RetryFailedRequests", &AdsManager::RetryFailedRequests);
    }

    /// The one live instance (empty until the first one is created).
    static inline Ref<AdsManager> Instance;

    // Designer values: the networks' identifiers, set by the scene.
    /// Game identifier of the video ads network.
    std::string velmoID;
    /// Ad-unit identifiers of the mobile ads network.
    std::string bannerID, interstitialID, rewardID;

    /// The banner, once requested.
    std::unique_ptr<BannerView> bannerView;
    /// The current interstitial; replaced by a new one after each close.
    std::unique_ptr<InterstitialAd> interstitial;
    /// The mobile ads network's shared rewarded video.
    Ref<RewardedVideoAd> reward;
    /// The rewarded placement of the video ads network.
    static inline const std::string ZoneId = "rewardedVideo";
    /// What a finished rewarded video pays.
    RewardAdType currentRewardAdType = RewardAdType::Coins;
    /// A reward was already paid for the rewarded video now on screen.
    bool once = false;

    /// "Cash" paid per rewarded video watched to the end (reward type Coins).
    static constexpr int kRewardCash = 200;
    /// Default placement of the video ads network.
    static inline const std::string kVideoPlacement = "video";

    void Awake() override;
    void Start() override;

    /// An interstitial, mobile ads network first; nothing when "NoAds" is 1.
    void ShowInterstitial();
    /// An interstitial, video ads network first; nothing when "NoAds" is 1.
    void ShowVelmo();
    /// A rewarded video, video ads network first; nothing without internet.
    void ShowRewardAd();
    /// A banner at the bottom of the screen, full width (`isAdaptive` is ignored).
    void RequestBanner(bool isAdaptive);

    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void LoadVideoPlacement();
    void LoadRewardedPlacement();
    /// Requests again what the mobile ads network failed to load (on the 5-second schedule).
    void RetryFailedRequests();

    // ----- event handlers -----
    void HandleBannerAdLoaded();
    void HandleBannerAdFailedToLoad(const AdFailedToLoadEventArgs& args);
    void HandleBannerAdOpened();
    void HandleBannerAdClosed();
    void HandleBannerAdLeftApplication();

    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const AdFailedToLoadEventArgs& args);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const Reward& args);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    /// Completion of a rewarded show of the video ads network.
    void HandleShowResult(ShowResult result);

private:
    static bool noAds();
    void payReward();

    bool rewardHandlersSubscribed_ = false;
    bool interstitialLoadFailed_ = false;
    bool rewardLoadFailed_ = false;
};

}  // namespace quarry
