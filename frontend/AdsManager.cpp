/*
 * Runs two ad networks side by side behind one surviving instance. Awake claims the instance, then
 * Start makes the first requests and sets up the repeating loads. The mobile ads network reports
 * through events: a failed load sets a flag that RetryFailedRequests picks up later, and a closed
 * ad requests its successor. The video ads network is simply asked to load on a schedule and
 * reports a rewarded show through a callback. Both reward paths end in payReward, which adds to
 * the stored cash.
 */
#include "frontend/AdsManager.h"

#include <climits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/services/Connectivity.h"
#include "platform/ads/MobileAdsSdk.h"
#include "platform/prefs/PrefKeys.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace quarry {

// Supplies the reset of the class's static state: with Instance empty, the next Awake claims it
// again.
QUARRY_SHARED_STATICS(AdsManager, [] { AdsManager::Instance.reset(); });

namespace {

#if defined(__APPLE__) && TARGET_OS_IPHONE
// A constant instead of an #if around the call in Awake, so that call is compiled on every
// platform. TARGET_OS_IPHONE comes from TargetConditionals.h, which is why that header is included
// first.
constexpr bool kIPhonePlatform = true;
#else
constexpr bool kIPhonePlatform = false;
#endif

/// Seconds before the first repeating load, and between loads.
constexpr float kFirstLoadDelay = 1.0f;
// Also paces RetryFailedRequests: runs fall at about 1, 6, 11 seconds after Start.
constexpr float kLoadInterval = 5.0f;

}  // namespace

// Reads the store at each call, so a changed value counts from the next show or retry; the choice
// of repeating loads in Start is made just once.
bool AdsManager::noAds() { return PrefKeys::NoAds.Get() == 1; }

void AdsManager::Awake() {
    // The first instance wins; copies in later scenes remove their whole object.
    if (Instance) {
        Destroy(gameObject());
        // Without this return the copy would go on to take over Instance although it is about to
        // be removed.
        return;
    }
    once = false;
    Instance = *this;
    // Keeps the whole object, with whatever else sits on it, across scene loads.
    DontDestroyOnLoad(gameObject());
    if (kIPhonePlatform) MobileAdsSdk::Get().SetAppPauseOnBackground(true);
}

void AdsManager::Start() {
    // A removed copy lives on until the end of its frame: it must not start the networks.
    if (Instance.get() != this) return;
    VideoAdsSdk& video = VideoAdsSdk::Get();
    // The SDK object is shared, so it may already be initialised when this instance starts.
    if (!video.isInitialized()) video.Initialize(velmoID, false);
    if (!noAds()) {
        // These strings must match the names registered in DeclareOperations; renaming a method
        // means changing both places.
        InvokeRepeating("LoadVideoPlacement", kFirstLoadDelay, kLoadInterval);
        InvokeRepeating("LoadRewardedPlacement", kFirstLoadDelay, kLoadInterval);
        RequestInterstitial();
        RequestRewardBasedVideo();
    } else {
        // Rewarded videos stay available with "NoAds" set; just the interstitial loads of both
        // networks are left out.
        RequestRewardBasedVideo();
        InvokeRepeating("LoadRewardedPlacement", kFirstLoadDelay, kLoadInterval);
    }
    InvokeRepeating("RetryFailedRequests", kFirstLoadDelay, kLoadInterval);
}

void AdsManager::LoadVideoPlacement() { VideoAdsSdk::Get().Load(kVideoPlacement); }

void AdsManager::LoadRewardedPlacement() { VideoAdsSdk::Get().Load(ZoneId); }

// ---------------------------------------------------------------- requests

void AdsManager::RequestBanner(bool /*isAdaptive*/) {
    // The size follows the screen orientation at the moment of the request.
    AdSize size = AdSize::AnchoredAdaptiveFullWidth(AdSize::CurrentOrientation());
    // Assigning the new view destroys a banner from an earlier request.
    bannerView = std::make_unique<BannerView>(bannerID, size, AdPosition::Bottom);
    BannerView& b = *bannerView;
    // Handlers are attached before LoadAd so that no event of the load can be missed.
    b.OnAdLoaded.Subscribe(*this, [this] { HandleBannerAdLoaded(); });
    b.OnAdFailedToLoad.Subscribe(*this, [this](const AdFailedToLoadEventArgs& a) { HandleBannerAdFailedToLoad(a); });
    b.OnAdOpening.Subscribe(*this, [this] { HandleBannerAdOpened(); });
    b.OnAdClosed.Subscribe(*this, [this] { HandleBannerAdClosed(); });
    b.OnAdLeavingApplication.Subscribe(*this, [this] { HandleBannerAdLeftApplication(); });
    b.LoadAd(AdRequest{});
}

void AdsManager::RequestInterstitial() {
    // Cleared before the load starts, so a failure reported by this very request is not wiped out
    // afterwards.
    interstitialLoadFailed_ = false;
    // Replacing the old interstitial drops it with its pending events; this may run from
    // its own closed event, which the network allows.
    interstitial = std::make_unique<InterstitialAd>(interstitialID);
    InterstitialAd& ad = *interstitial;
    // Each interstitial is a new object and needs its handlers attached again, unlike the shared
    // rewarded video below.
    ad.OnAdLoaded.Subscribe(*this, [this] { HandleInterstitialLoaded(); });
    ad.OnAdFailedToLoad.Subscribe(*this,
                                  [this](const AdFailedToLoadEventArgs& a) { HandleInterstitialFailedToLoad(a); });
    ad.OnAdOpening.Subscribe(*this, [this] { HandleInterstitialOpened(); });
    ad.OnAdClosed.Subscribe(*this, [this] { HandleInterstitialClosed(); });
    ad.OnAdLeavingApplication.Subscribe(*this, [this] { HandleInterstitialLeftApplication(); });
    ad.LoadAd(AdRequest{});
}

void AdsManager::RequestRewardBasedVideo() {
    rewardLoadFailed_ = false;
    reward = RewardedVideoAd::Instance();
    // The rewarded video is one shared object that outlasts each request. Subscribing again would
    // run every handler twice, and each close would then request two loads.
    if (!rewardHandlersSubscribed_) {
        RewardedVideoAd& r = *reward;
        r.OnAdLoaded.Subscribe(*this, [this] { HandleRewardBasedVideoLoaded(); });
        r.OnAdFailedToLoad.Subscribe(*this,
                                     [this](const AdFailedToLoadEventArgs& a) { HandleRewardBasedVideoFailedToLoad(a); });
        r.OnAdOpening.Subscribe(*this, [this] { HandleRewardBasedVideoOpened(); });
        r.OnAdStarted.Subscribe(*this, [this] { HandleRewardBasedVideoStarted(); });
        r.OnAdRewarded.Subscribe(*this, [this](const Reward& a) { HandleRewardBasedVideoRewarded(a); });
        r.OnAdClosed.Subscribe(*this, [this] { HandleRewardBasedVideoClosed(); });
        r.OnAdLeavingApplication.Subscribe(*this, [this] { HandleRewardBasedVideoLeftApplication(); });
        rewardHandlersSubscribed_ = true;
    }
    reward->LoadAd(AdRequest{}, rewardID);
}

void AdsManager::RetryFailedRequests() {
    // Without this a single failed load (no fill, no network at start) would leave the
    // mobile ads network without that kind of ad for the rest of the run.
    if (interstitialLoadFailed_ && !noAds()) RequestInterstitial();
    // Not tied to "NoAds", as in Start. A failure at second 7 is retried at about second 11.
    if (rewardLoadFailed_) RequestRewardBasedVideo();
}

// ---------------------------------------------------------------- showing

void AdsManager::ShowInterstitial() {
    if (noAds()) return;
    Debug::Log("show inter");
    VideoAdsSdk& video = VideoAdsSdk::Get();
    // The second network is asked only when the first has nothing ready; if neither has, nothing
    // is shown.
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else if (video.IsReady())
        video.Show();
}

void AdsManager::ShowVelmo() {
    if (noAds()) return;
    Debug::Log("show velmo");
    VideoAdsSdk& video = VideoAdsSdk::Get();
    if (video.IsReady())
        video.Show();
    else if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
}

void AdsManager::ShowRewardAd() {
    // Checked before anything else, so even an ad that is already loaded is not shown offline.
    if (!Connectivity::online()) return;
    VideoAdsSdk& video = VideoAdsSdk::Get();
    if (video.IsReady(ZoneId)) {
        // The callback can arrive after this component is gone. The captured reference is then
        // empty and the result is dropped, where a bare this would dangle.
        Ref<AdsManager> self(*this);
        video.Show(ZoneId, ShowOptions{[self](ShowResult result) {
                       if (self) self->HandleShowResult(result);
                   }});
        // Asks for the next video at once instead of waiting up to 5 seconds for the schedule.
        video.Load(ZoneId);
    } else if (reward && reward->IsLoaded()) {
        // Payment for this path comes through HandleRewardBasedVideoRewarded, not through a
        // callback given here.
        reward->Show();
    }
}

// ---------------------------------------------------------------- rewards

void AdsManager::payReward() {
    if (currentRewardAdType != RewardAdType::Coins) return;
    // A balance of 1000 becomes 1200. The limit is tested by subtracting from INT_MAX, because
    // adding first could already overflow, which is undefined for signed integers.
    int cash = PrefKeys::Cash.Get();
    // A stored balance near the top of the range stays there instead of wrapping.
    PrefKeys::Cash.Set(cash > INT_MAX - kRewardCash ? INT_MAX : cash + kRewardCash);
}

void AdsManager::HandleShowResult(ShowResult result) {
    // Any other result pays nothing.
    if (result == ShowResult::Finished) payReward();
}

void AdsManager::HandleRewardBasedVideoRewarded(const Reward&) {
    // Pays for the first reward event of a showing; repeats are just logged until the close event
    // clears the flag.
    if (!once) {
        payReward();
        once = true;
    }
    Debug::Log("HandleRewardBasedVideoRewarded event received... Give Reward To User.");
}

void AdsManager::HandleRewardBasedVideoClosed() {
    // Must be cleared here, or the next rewarded video would pay nothing.
    once = false;
    RequestRewardBasedVideo();
}

// ---------------------------------------------------------------- logging handlers

void AdsManager::HandleBannerAdLoaded() { Debug::Log("HandleBannerAdLoaded event received."); }
// Sets no retry flag, unlike the other two kinds: after a failed load a banner needs a new
// RequestBanner call.
void AdsManager::HandleBannerAdFailedToLoad(const AdFailedToLoadEventArgs& args) {
    Debug::Log("HandleBannerAdFailedToLoad event received with message: " + args.Message);
}
void AdsManager::HandleBannerAdOpened() { Debug::Log("HandleBannerAdOpened event received"); }
void AdsManager::HandleBannerAdClosed() { Debug::Log("HandleBannerAdClosed event received"); }
void AdsManager::HandleBannerAdLeftApplication() { Debug::Log("HandleBannerAdLeftApplication event received"); }

void AdsManager::HandleInterstitialLoaded() { Debug::Log("HandleInterstitialLoaded event received."); }
void AdsManager::HandleInterstitialFailedToLoad(const AdFailedToLoadEventArgs& args) {
    // Marks the failure instead of requesting straight away, so repeated failures are spaced by
    // the retry schedule and do not loop from event to event.
    interstitialLoadFailed_ = true;
    Debug::Log("HandleInterstitialFailedToLoad event received with message: " + args.Message);
}
void AdsManager::HandleInterstitialOpened() { Debug::Log("HandleInterstitialOpened event received"); }
void AdsManager::HandleInterstitialClosed() {
    Debug::Log("HandleInterstitialClosed event received");
    // Starts loading the successor now, so that it has time to arrive before the next show.
    RequestInterstitial();
}
void AdsManager::HandleInterstitialLeftApplication() {
    Debug::Log("HandleInterstitialLeftApplication event received");
}

void AdsManager::HandleRewardBasedVideoLoaded() { Debug::Log("HandleRewardBasedVideoLoaded event received"); }
void AdsManager::HandleRewardBasedVideoFailedToLoad(const AdFailedToLoadEventArgs& args) {
    // RetryFailedRequests acts on this flag, and the new request clears it.
    rewardLoadFailed_ = true;
    Debug::Log("HandleRewardBasedVideoFailedToLoad event received with message: " + args.Message);
}
void AdsManager::HandleRewardBasedVideoOpened() { Debug::Log("HandleRewardBasedVideoOpened event received"); }
void AdsManager::HandleRewardBasedVideoStarted() { Debug::Log("HandleRewardBasedVideoStarted event received"); }
void AdsManager::HandleRewardBasedVideoLeftApplication() {
    Debug::Log("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace quarry
