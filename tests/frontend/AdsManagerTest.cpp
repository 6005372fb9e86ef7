// The ad service: which network serves a show, "NoAds", rewards, reachability, the single
// instance across scenes, and recovery from failed loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "frontend/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdOverlay.h"
#include "platform/services/Connectivity.h"
#include "platform/ads/MobileAdsSdk.h"
#include "platform/ads/VideoAdsSdk.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

// Drives AdsManager against two simulated ad networks whose fill rate, load delay and show length
// are set by each test. A test configures the networks, makes the service, lets simulated frames
// pass until loads finish, asks for an ad, and then reads the result from the overlay, the log and
// the stored preferences. The networks and preferences are reached through static calls, so the
// order matters: settings and preferences that affect start-up must be in place before the service
// is made.
constexpr float kLatency = 0.1f;
constexpr float kShow = 1.0f;

class AdsManagerTest : public testing::EngineTest {
public:  // the case tables arrange through the fixture
    // Preferences are static, so they are cleared on both sides of a test; otherwise a "Cash"
    // balance or "NoAds" flag could carry over into the next one.
    AdsManagerTest() { Prefs::ResetForTests(); }
    ~AdsManagerTest() override { Prefs::ResetForTests(); }

    static AdNetworkSettings Network(float fill, ViewerChoice viewer = ViewerChoice::WatchToEnd) {
        AdNetworkSettings s;
        s.fillRate = fill;
        s.loadLatencySeconds = kLatency;
        s.showDurationSeconds = kShow;
        s.viewer = viewer;
        return s;
    }
    // Gives both networks the same viewer behaviour but separate fill rates. A fill of 0 makes a
    // network's loads fail and 1 makes them succeed, which is how a test decides who can serve.
    static void Networks(float mobileFill, float videoFill, ViewerChoice viewer = ViewerChoice::WatchToEnd) {
        MobileAdsSdk::Get().Configure(Network(mobileFill, viewer));
        VideoAdsSdk::Get().Configure(Network(videoFill, viewer));
    }

    /// An ad service as a scene would hold it.
    AdsManager& Make(const std::string& id = "1") {
        AdsManager* made = nullptr;
        // The ids are assigned inside the Build callback, so they are set before Build returns.
        // The suffix shows up in unit names such as "inter-1", which lets a test tell whose ad is
        // on screen.
        engine->Build([&] {
            AdsManager& ads = CreateGameObject("AdsManager").AddComponent<AdsManager>();
            ads.velmoID = "game-" + id;
            ads.bannerID = "banner-" + id;
            ads.interstitialID = "inter-" + id;
            ads.rewardID = "reward-" + id;
            made = &ads;
        });
        return *made;
    }
    /// Runs frames of 1/60 s covering `s` seconds.
    void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0))); }
    /// Past the first repeating loads of the video ads network.
    void settle() { seconds(1.0 + kLatency + 0.1); }
    /// Until the ad on screen has ended and its events are in.
    void watch() { seconds(kShow + 0.1); }

    // Joins network and unit into one string, such as "MobileAds inter-1", so a single comparison
    // checks both who served the ad and which unit was used.
    static std::string onScreen() {
        std::optional<AdOverlayState> s = AdOverlay::current();
        return s ? s->network + " " + s->unit : "nothing";
    }
    // Compares whole lines, so a final full stop or any extra text in the expected string counts.
    static int exactly(const LogCapture& log, const std::string& line) {
        return static_cast<int>(std::count(log.lines().begin(), log.lines().end(), line));
    }
};

TEST_F(AdsManagerTest, InterstitialsFallBackFromOneNetworkToTheOther) {
    struct Case {
        const char* what;
        float mobileFill, videoFill;
        void (AdsManager::*show)();
        const char* logLine;
        std::string shown;
    };
    // ShowInterstitial tries MobileAds first and ShowVelmo tries VideoAds first; each falls back
    // to the other. The log line records the request rather than the outcome, so it is expected
    // even when nothing can be shown.
    const Case cases[] = {
        {"both ready", 1, 1, &AdsManager::ShowInterstitial, "show inter", "MobileAds inter-1"},
        {"first network empty", 0, 1, &AdsManager::ShowInterstitial, "show inter", "VideoAds video"},
        {"second network first", 1, 1, &AdsManager::ShowVelmo, "show velmo", "VideoAds video"},
        {"second network empty", 1, 0, &AdsManager::ShowVelmo, "show velmo", "MobileAds inter-1"},
        {"nothing ready", 0, 0, &AdsManager::ShowInterstitial, "show inter", "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a fresh engine and fresh statics. A surviving AdsManager instance would
        // make the row's new service a later copy, which removes itself.
        engine.reset();
        SharedStatics::ResetAll();
        engine = std::make_unique<Engine>();
        Networks(c.mobileFill, c.videoFill);
        AdsManager& ads = Make();
        settle();
        LogCapture log;
        (ads.*c.show)();
        EXPECT_EQ(exactly(log, c.logLine), 1);
        EXPECT_EQ(onScreen(), c.shown);
    }
}

TEST_F(AdsManagerTest, AClosedInterstitialIsReplacedByAFreshOne) {
    Networks(1, 0);
    AdsManager& ads = Make();
    settle();
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        ads.ShowInterstitial();
        EXPECT_EQ(onScreen(), "MobileAds inter-1");
        watch();
        EXPECT_EQ(onScreen(), "nothing");
        // Waits out the load delay of the replacement; without this the second pass would ask for
        // an ad that is still loading.
        seconds(kLatency + 0.05);
    }
    EXPECT_EQ(exactly(log, "HandleInterstitialOpened event received"), 2);
    EXPECT_EQ(exactly(log, "HandleInterstitialClosed event received"), 2);
    // Capture began after the first load had finished, so these two are the replacements requested
    // after each close.
    EXPECT_EQ(exactly(log, "HandleInterstitialLoaded event received."), 2);
}

TEST_F(AdsManagerTest, NoAdsTurnsInterstitialsOffButLeavesRewardedVideos) {
    Prefs::SetInt("NoAds", 1);
    Networks(1, 1);
    // Capture starts before the service is made, so a request sent during start-up would be seen
    // too.
    LogCapture log;
    AdsManager& ads = Make();
    settle();
    ads.ShowInterstitial();
    ads.ShowVelmo();
    EXPECT_EQ(onScreen(), "nothing");
    EXPECT_FALSE(log.contains("show inter"));
    EXPECT_FALSE(log.contains("show velmo"));
    EXPECT_FALSE(log.contains("HandleInterstitial")) << "no interstitial is even requested";
    EXPECT_FALSE(VideoAdsSdk::Get().IsReady("video"));

    ads.ShowRewardAd();
    // Both networks have ads, so this also fixes the order for rewarded videos: VideoAds comes
    // first, the reverse of ShowInterstitial.
    EXPECT_EQ(onScreen(), "VideoAds rewardedVideo");
    watch();
    EXPECT_EQ(Prefs::GetInt("Cash"), 200);
}

TEST_F(AdsManagerTest, ARewardedVideoPaysOnceHoweverOftenItReportsTheReward) {
    Networks(1, 0);
    AdNetworkSettings twice = Network(1);
    // One view now reports its reward three times. All three events are logged, yet "Cash" must
    // rise by 200, not 600.
    twice.rewardEventsPerView = 3;
    MobileAdsSdk::Get().Configure(twice);
    AdsManager& ads = Make();
    settle();
    LogCapture log;
    ads.ShowRewardAd();
    EXPECT_EQ(onScreen(), "MobileAds reward-1");
    watch();
    EXPECT_EQ(Prefs::GetInt("Cash"), 200);
    EXPECT_EQ(exactly(log, "HandleRewardBasedVideoRewarded event received... Give Reward To User."), 3);
    EXPECT_FALSE(ads.once) << "cleared when the video closed";

    // The next video pays again.
    seconds(kLatency + 0.05);
    // Reaching 400 shows that the guard against repeated payment lasts for one video and does not
    // block later ones.
    ads.ShowRewardAd();
    watch();
    EXPECT_EQ(Prefs::GetInt("Cash"), 400);
}

TEST_F(AdsManagerTest, WhatARewardedVideoPays) {
    struct Case {
        const char* what;
        float mobileFill, videoFill;
        ViewerChoice viewer;
        RewardAdType type;
        int cashBefore, cashAfter;
    };
    // Only coin rewards that were watched to the end change "Cash". In the last row INT_MAX - 50
    // plus 200 would overflow an int, so the balance has to stop at INT_MAX.
    const Case cases[] = {
        {"second network, watched", 0, 1, ViewerChoice::WatchToEnd, RewardAdType::Coins, 0, 200},
        {"second network, skipped", 0, 1, ViewerChoice::Skip, RewardAdType::Coins, 0, 0},
        {"first network, skipped", 1, 0, ViewerChoice::Skip, RewardAdType::Coins, 0, 0},
        {"first network, extra life", 1, 0, ViewerChoice::WatchToEnd, RewardAdType::ExtraLife, 0, 0},
        {"second network, skip level", 0, 1, ViewerChoice::WatchToEnd, RewardAdType::SkipLevel, 0, 0},
        {"a balance at the top of the range", 1, 0, ViewerChoice::WatchToEnd, RewardAdType::Coins, INT_MAX - 50,
         INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        SharedStatics::ResetAll();
        Prefs::ResetForTests();
        engine = std::make_unique<Engine>();
        Prefs::SetInt("Cash", c.cashBefore);
        Networks(c.mobileFill, c.videoFill, c.viewer);
        AdsManager& ads = Make();
        ads.currentRewardAdType = c.type;
        settle();
        ads.ShowRewardAd();
        // An ad must appear in each row, so an unchanged balance comes from the reward rule and
        // not from a missing video.
        EXPECT_NE(onScreen(), "nothing");
        watch();
        EXPECT_EQ(Prefs::GetInt("Cash"), c.cashAfter);
        EXPECT_EQ(Prefs::GetInt("Coins"), 0) << "rewards are \"Cash\", not the coin balance";
    }
}

TEST_F(AdsManagerTest, NoRewardedVideoWithoutInternet) {
    Networks(1, 1);
    AdsManager& ads = Make();
    settle();
    // Cut off only after the ads have loaded, so the refusal depends on reachability at the moment
    // of the request. The refused request leaves the video available for the next one.
    Connectivity::SetInternetReachability(NetworkReachability::NotReachable);
    ads.ShowRewardAd();
    EXPECT_EQ(onScreen(), "nothing");
    Connectivity::SetInternetReachability(NetworkReachability::ReachableViaCarrier);
    ads.ShowRewardAd();
    EXPECT_EQ(onScreen(), "VideoAds rewardedVideo");
}

TEST_F(AdsManagerTest, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
    Networks(1, 1);
    // The two scenes use different ids, so the game id and unit names checked later reveal which
    // copy set up the networks.
    engine->scenes().Register(0, "menu", [this] { Make("1"); });
    engine->scenes().Register(1, "hunt", [this] {
        Make("2");
        CreateGameObject("HuntContent");
    });
    LogCapture log;
    engine->LoadSceneNow(0);
    Ref<AdsManager> first = AdsManager::Instance;
    ASSERT_TRUE(first);
    settle();
    engine->RequestSceneLoad(1);
    frames(1);
    settle();

    EXPECT_TRUE(GameObject::Find("HuntContent"));
    EXPECT_TRUE(first) << "the first instance survives the scene load";
    EXPECT_EQ(AdsManager::Instance, first);
    EXPECT_EQ(FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(VideoAdsSdk::Get().gameId(), "game-1");
    // The capture covers both scenes, so a single loaded event means only the first service made a
    // request.
    EXPECT_EQ(exactly(log, "HandleInterstitialLoaded event received."), 1) << "the copy requested nothing";
    EXPECT_EQ(exactly(log, "HandleRewardBasedVideoLoaded event received"), 1);
    first->ShowInterstitial();
    EXPECT_EQ(onScreen(), "MobileAds inter-1");
}

TEST_F(AdsManagerTest, AFailedLoadOfTheFirstNetworkIsTriedAgain) {
    Networks(0, 0);
    LogCapture log;
    AdsManager& ads = Make();
    frames(1);
    seconds(kLatency + 0.05);
    EXPECT_EQ(exactly(log, "HandleInterstitialFailedToLoad event received with message: No fill"), 1);
    EXPECT_EQ(exactly(log, "HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1);

    // The network has ads again: the next 5-second round picks them up.
    MobileAdsSdk::Get().Configure(Network(1));
    // Covers a full 5-second retry interval, then the load delay, plus a small margin.
    seconds(5.0 + kLatency + 0.1);
    ads.ShowInterstitial();
    EXPECT_EQ(onScreen(), "MobileAds inter-1");
    watch();
    seconds(kLatency + 0.05);
    ads.ShowRewardAd();
    // VideoAds still has no fill, so the rewarded video falls back to MobileAds.
    EXPECT_EQ(onScreen(), "MobileAds reward-1");
}

TEST_F(AdsManagerTest, ABannerIsRequestedAtTheBottomOfTheScreen) {
    Networks(1, 1);
    AdsManager& ads = Make();
    LogCapture log;
    ads.RequestBanner(true);
    seconds(kLatency + 0.05);
    EXPECT_EQ(exactly(log, "HandleBannerAdLoaded event received."), 1);
    // Stops the test here if no banner exists, since the next lines index the first element.
    ASSERT_EQ(AdOverlay::banners().size(), 1u);
    EXPECT_EQ(AdOverlay::banners()[0].unit, "banner-1");
    // The y axis grows downwards, so a yMax of 720 puts the banner's lower edge on the bottom of
    // the screen.
    EXPECT_EQ(AdOverlay::banners()[0].rect.yMax(), 720.0f);
}

}  // namespace
}  // namespace quarry
