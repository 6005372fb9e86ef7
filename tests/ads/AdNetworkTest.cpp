// The simulated ad networks: loads in real time, fill, failures, shows, events between
// frames, the overlay and its panel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ads/AdNetworkSystem.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdOverlayPanel.h"
#include "platform/services/Connectivity.h"
#include "platform/ads/MobileAdsBanner.h"
#include "platform/ads/MobileAdsInterstitial.h"
#include "platform/ads/MobileAdsRewardedVideo.h"
#include "platform/ads/MobileAdsSdk.h"
#include "platform/ads/VideoAdsSdk.h"
#include "platform/ui/Text.h"
#include "tests/support/UiTesting.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

// Drives the ad SDKs through simulated frames and checks which events arrive, when and in what
// order. A typical test passes settings to Configure, loads an ad, runs a frame so the load can
// finish, shows the ad and runs more frames. Calls such as Show and Skip change the overlay state
// at once, while events and show results wait for a following frame. Checks made right after a
// call therefore read AdOverlay, and checks made after frames read the recorded events. The helper
// handlers write to one shared list, which tests clear before the stretch they measure.
class AdNetworkTest : public testing::EngineTest {
protected:
    /// Runs frames of 1/60 s covering `s` seconds.
    void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0))); }

    // Baseline that keeps tests short: with zero latency a load completes on the next frame, and a
    // show lasts 1 s, so frames(1) and seconds(1.1) get past them. Tests override just the fields
    // they are about.
    static AdNetworkSettings Quick() {
        AdNetworkSettings s;
        s.loadLatencySeconds = 0;
        s.showDurationSeconds = 1;
        return s;
    }

    /// An interstitial whose events are written into `events`.
    std::unique_ptr<InterstitialAd> Interstitial(const std::string& unit = "unit-1") {
        // The handlers capture the fixture, so the ad must not outlive it. Tests hold the ad in a
        // local, which is destroyed before the fixture is.
        auto ad = std::make_unique<InterstitialAd>(unit);
        ad->OnAdLoaded.Subscribe([this] { events.push_back("loaded"); });
        // The message goes into the recorded text, so a test can compare the reason for a failure
        // and not merely that one happened.
        ad->OnAdFailedToLoad.Subscribe(
            [this](const AdFailedToLoadEventArgs& a) { events.push_back("failed: " + a.Message); });
        ad->OnAdOpening.Subscribe([this] { events.push_back("opening"); });
        ad->OnAdClosed.Subscribe([this] { events.push_back("closed"); });
        ad->OnAdLeavingApplication.Subscribe([this] { events.push_back("left"); });
        return ad;
    }
    // Subscribes to the single shared instance, so call it once per test: a second call would add
    // a second set of handlers and record each event twice.
    RewardedVideoAd& Rewarded() {
        RewardedVideoAd& ad = RewardedVideoAd::Instance();
        ad.OnAdLoaded.Subscribe([this] { events.push_back("loaded"); });
        ad.OnAdOpening.Subscribe([this] { events.push_back("opening"); });
        ad.OnAdStarted.Subscribe([this] { events.push_back("started"); });
        ad.OnAdRewarded.Subscribe([this](const Reward& r) { events.push_back("rewarded " + r.Type); });
        ad.OnAdClosed.Subscribe([this] { events.push_back("closed"); });
        return ad;
    }

    // Entries do not say which ad sent them. A test with several ads has to know which of them
    // have handlers writing here.
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// Has no behaviour of its own. A subscription is tied to it so that destroying its object can be
// seen to end the subscription.
class Owner final : public Component {};

// Brackets the 0.5 s latency from both sides: 24 frames (0.4 s) are too few, and 12 more (0.6 s in
// total) are enough. The time scale stays at 0 throughout, so a load counted in game time would
// not finish.
TEST_F(AdNetworkTest, LoadsFinishAfterTheLatencyInRealTimeAndNeverInsideTheCall) {
    AdNetworkSettings s = Quick();
    s.loadLatencySeconds = 0.5f;
    MobileAdsSdk::Get().Configure(s);
    Time::SetTimeScale(0);  // a paused game: the network still runs on real time
    auto ad = Interstitial();
    ad->LoadAd({});
    EXPECT_TRUE(events.empty());
    seconds(0.4);
    EXPECT_FALSE(ad->IsLoaded());
    seconds(0.2);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(events, Events{"loaded"});

    // With no latency the event still waits for the next frame.
    s.loadLatencySeconds = 0;
    MobileAdsSdk::Get().Configure(s);
    events.clear();
    auto other = Interstitial("unit-2");
    other->LoadAd({});
    // If this request were queued instead of dropped, the list below could hold a second "loaded".
    other->LoadAd({});  // a second request while loading is ignored
    EXPECT_TRUE(events.empty());
    frames(1);
    EXPECT_EQ(events, Events{"loaded"});
}

// Each case breaks one condition of a load, and the last one breaks none. The first case also
// shows that an empty list of known identifiers accepts a unit such as "unit-1", since it fails
// for lack of fill and not for its identifier.
TEST_F(AdNetworkTest, FailedLoadsSayWhy) {
    struct Case {
        const char* what;
        float fill;
        NetworkReachability reach;
        std::vector<std::string> known;
        std::string unit;
        std::string message;
    };
    const Case cases[] = {
        {"no fill", 0.0f, NetworkReachability::ReachableViaLocalArea, {}, "unit-1", "failed: nothing to show"},
        {"offline", 1.0f, NetworkReachability::NotReachable, {}, "unit-1",
         "failed: Network error: the internet is not reachable"},
        {"no identifier", 1.0f, NetworkReachability::ReachableViaCarrier, {}, "",
         "failed: Invalid request: no identifier was given"},
        {"wrong identifier", 1.0f, NetworkReachability::ReachableViaCarrier, {"unit-1"}, "unit-9",
         "failed: Invalid request: unknown identifier \"unit-9\""},
        {"a known identifier on a mobile connection", 1.0f, NetworkReachability::ReachableViaCarrier, {"unit-1"},
         "unit-1", "loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdNetworkSettings s = Quick();
        s.fillRate = c.fill;
        s.failureMessage = "nothing to show";
        s.knownIdentifiers = c.known;
        // Settings and reachability are both set again for each case, before the load, so nothing
        // carries over from the case before.
        MobileAdsSdk::Get().Configure(s);
        Connectivity::SetInternetReachability(c.reach);
        events.clear();
        auto ad = Interstitial(c.unit);
        ad->LoadAd({});
        frames(1);
        EXPECT_EQ(events, Events{c.message});
        EXPECT_EQ(ad->IsLoaded(), c.message == "loaded");
    }
}

// Runs the same 40 loads twice with the same seed, the second time drawing from the game's random
// numbers between request and result. Equal patterns mean that Configure restarts the network's
// sequence and that the two generators do not disturb each other.
TEST_F(AdNetworkTest, FillFollowsTheNetworksOwnSeedNotTheGamesRandom) {
    auto outcomes = [this](bool drawGameRandom) {
        AdNetworkSettings s = Quick();
        s.fillRate = 0.5f;
        s.seed = 7;
        MobileAdsSdk::Get().Configure(s);
        std::string pattern;
        auto ad = Interstitial();
        for (int i = 0; i < 40; ++i) {
            events.clear();
            ad->LoadAd({});
            if (drawGameRandom) Random::value();
            frames(1);
            // The comparison binds tighter than the conditional, so one character is added per
            // load: L for exactly one "loaded" event, F for anything else.
            pattern += events == Events{"loaded"} ? 'L' : 'F';
        }
        return pattern;
    };
    std::string first = outcomes(false);
    EXPECT_EQ(outcomes(true), first);
    // Without both outcomes in the pattern, the equality above would also hold for a network that
    // ignores the fill rate.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('F'), std::string::npos);
}

TEST_F(AdNetworkTest, AShownInterstitialCoversTheScreenPausesNothingAndCloses) {
    AdNetworkSettings s = Quick();
    s.showDurationSeconds = 2;
    MobileAdsSdk::Get().Configure(s);
    auto ad = Interstitial("inter-unit");
    ad->LoadAd({});
    frames(1);
    events.clear();
    ad->Show();
    // The overlay is already up at this point, but the opening event waits for the next frame.
    EXPECT_TRUE(events.empty());
    std::optional<AdOverlayState> shown = AdOverlay::current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "Advertisement");
    EXPECT_EQ(shown->network, "MobileAds");
    EXPECT_EQ(shown->unit, "inter-unit");
    EXPECT_TRUE(shown->skippable);
    // Showing uses up the loaded ad, so another LoadAd is needed before the next show.
    EXPECT_FALSE(ad->IsLoaded());
    frames(1);
    EXPECT_EQ(events, Events{"opening"});
    seconds(1);
    ASSERT_TRUE(AdOverlay::current());
    // One frame plus 60 frames have run, about 1.02 s of the 2 s show. The tolerance of 0.05
    // leaves room for about three frames.
    EXPECT_NEAR(AdOverlay::current()->secondsLeft, 1.0f, 0.05f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(AdOverlay::Click());
    // Brings the total to 127 frames, about 2.12 s, which is past the 2 s duration. The click adds
    // "left" but does not end the show early.
    seconds(1.1);
    EXPECT_EQ(events, (Events{"opening", "left", "closed"}));
    EXPECT_FALSE(AdOverlay::current());
    EXPECT_FALSE(AdOverlay::Skip());
}

// Goes through the drawn interface instead of calling AdOverlay::Skip, so the panel's layout,
// texts and button wiring are covered too.
TEST_F(AdNetworkTest, ThePanelShowsTheAdAndItsSkipButtonEndsIt) {
    MobileAdsSdk::Get().Configure(Quick());
    auto ad = Interstitial();
    ad->LoadAd({});
    frames(1);
    ad->Show();
    frames(1);
    GameObject* panel = GameObject::Find("AdOverlay");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetComponent<AdOverlayPanel>()->title->text, "Advertisement");
    // About a second remains after one frame, and the panel shows it as a whole number, not cut
    // down to 0.
    EXPECT_EQ(panel->GetComponent<AdOverlayPanel>()->secondsLeft->text, "1");
    const GuiDrawCommand* backdrop = UiTesting::Widgets().FindBySource("Backdrop");
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->rect.width, 1280.0f);
    EXPECT_EQ(backdrop->rect.height, 720.0f);
    EXPECT_TRUE(UiTesting::Widgets().FindText("Advertisement"));
    UiClickResult click = UiTesting::Click("AdOverlay/Skip");
    EXPECT_TRUE(click) << click.reason;
    EXPECT_FALSE(AdOverlay::current()) << "a skipped ad leaves the screen at once";
    frames(1);
    // The list was not cleared after loading, so "loaded" comes first. "closed" arrives with this
    // frame although the overlay state was already empty after the click.
    EXPECT_EQ(events, (Events{"loaded", "opening", "closed"}));
    EXPECT_FALSE(GameObject::Find("AdOverlay"));

    // A network whose ads cannot be skipped draws no skip button.
    AdNetworkSettings s = Quick();
    s.skippable = false;
    MobileAdsSdk::Get().Configure(s);
    ad->LoadAd({});
    frames(1);
    ad->Show();
    EXPECT_FALSE(GameObject::Find("AdOverlay/Skip"));
    EXPECT_FALSE(AdOverlay::Skip());
}

// The reward depends on how the view ends, and "started" is sent either way. A viewer set to skip
// still watches to the end when the network does not allow skipping, so that case pays.
TEST_F(AdNetworkTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* what;
        ViewerChoice viewer;
        bool skippable;
        int rewardEvents;
        bool skipByHand;
        Events after;
    };
    const Case cases[] = {
        {"watched", ViewerChoice::WatchToEnd, true, 1, false, {"opening", "started", "rewarded gems", "closed"}},
        {"the viewer skips", ViewerChoice::Skip, true, 1, false, {"opening", "started", "closed"}},
        {"skipped on the panel", ViewerChoice::WatchToEnd, true, 1, true, {"opening", "started", "closed"}},
        {"not skippable: watched", ViewerChoice::Skip, false, 1, false,
         {"opening", "started", "rewarded gems", "closed"}},
        {"a network that reports twice", ViewerChoice::WatchToEnd, true, 2, false,
         {"opening", "started", "rewarded gems", "rewarded gems", "closed"}},
    };
    // Handlers are attached once, outside the loop, because all cases share the one instance.
    RewardedVideoAd& ad = Rewarded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdNetworkSettings s = Quick();
        s.viewer = c.viewer;
        s.skippable = c.skippable;
        s.rewardEventsPerView = c.rewardEvents;
        s.rewardType = "gems";
        MobileAdsSdk::Get().Configure(s);
        ad.LoadAd({}, "reward-unit");
        frames(1);
        // Drops the "loaded" entry, so the expected lists begin with "opening".
        events.clear();
        ad.Show();
        frames(1);
        if (c.skipByHand) {
            EXPECT_TRUE(AdOverlay::Skip());
        }
        // With the frame above this makes 67 frames, about 1.12 s, enough for the 1 s show to end
        // and for its closing events to arrive.
        seconds(1.1);
        EXPECT_EQ(events, c.after);
        EXPECT_FALSE(ad.IsLoaded());
    }
}

// The limit holds across formats and SDKs: an interstitial on screen blocks both a rewarded video
// and an ad from the other SDK. A refused show does not use up the loaded ad.
TEST_F(AdNetworkTest, OneFullScreenAdAtATime) {
    MobileAdsSdk::Get().Configure(Quick());
    VideoAdsSdk& video = VideoAdsSdk::Get();
    video.Configure(Quick());
    video.Initialize("game-1", false);
    video.Load("video");
    auto inter = Interstitial();
    inter->LoadAd({});
    // Taken directly and not through Rewarded(), so this test attaches no recording handlers to it
    // and the "closed" checked at the end is the interstitial's.
    RewardedVideoAd& rewarded = RewardedVideoAd::Instance();
    rewarded.LoadAd({}, "reward-unit");
    frames(1);
    ASSERT_TRUE(video.IsReady());

    inter->Show();
    rewarded.Show();
    std::vector<ShowResult> results;
    video.Show("video", ShowOptions{[&](ShowResult r) { results.push_back(r); }});
    EXPECT_TRUE(results.empty()) << "results come between frames";
    frames(1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_EQ(AdOverlay::current()->unit, "unit-1");
    EXPECT_TRUE(rewarded.IsLoaded()) << "the refused video stays loaded";
    EXPECT_TRUE(video.IsReady());

    // Skipped and replaced within one frame: the skipped ad still closes.
    events.clear();
    // Skip frees the screen at once, so the next Show succeeds without a frame in between. The
    // closing event of the first ad must survive the change of overlay.
    EXPECT_TRUE(AdOverlay::Skip());
    rewarded.Show();
    EXPECT_EQ(AdOverlay::current()->unit, "reward-unit");
    frames(1);
    EXPECT_EQ(events, Events{"closed"});
    EXPECT_FALSE(inter->showing());
}

TEST_F(AdNetworkTest, VideoAdsLoadsPlacementsAndReportsHowAShowEnded) {
    VideoAdsSdk& video = VideoAdsSdk::Get();
    AdNetworkSettings s = Quick();
    s.knownIdentifiers = {"game-1"};
    video.Configure(s);
    std::vector<std::string> failures;
    video.OnPlacementFailedToLoad.Subscribe(
        [&](const std::string& p, const std::string& m) { failures.push_back(p + ": " + m); });

    // Loading before Initialize does not fail inside the call; the reason arrives through the
    // failure event on the next frame.
    video.Load("video");
    frames(1);
    EXPECT_EQ(failures, std::vector<std::string>{"video: VideoAds is not initialised"});

    video.Initialize("game-1", false);
    video.Load("video");
    video.Load("rewardedVideo");
    frames(1);
    EXPECT_TRUE(video.IsReady());
    EXPECT_TRUE(video.IsReady("rewardedVideo"));

    std::vector<ShowResult> results;
    // One options object serves three shows, so the results line up in call order: watched to the
    // end, skipped, and refused for lack of a loaded ad.
    auto record = ShowOptions{[&](ShowResult r) { results.push_back(r); }};
    video.Show("rewardedVideo", record);
    EXPECT_FALSE(video.IsReady("rewardedVideo"));
    EXPECT_TRUE(AdOverlay::current()->rewarded);
    video.Load("rewardedVideo");  // reloading while it plays is allowed
    // Lets the first show run past its 1 s and the reload finish, so the next show has an ad to
    // use.
    seconds(1.1);
    video.Show("rewardedVideo", record);
    frames(1);
    AdOverlay::Skip();
    frames(1);
    video.Show("rewardedVideo", record);  // nothing loaded any more
    frames(1);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}));

    // An unknown game id is reported once; its loads fail, even in test mode.
    LogCapture log;
    video.Initialize("game-x", true);
    EXPECT_EQ(log.count("game identifier \"game-x\" is not known"), 1);
    failures.clear();
    video.Load("video");
    frames(1);
    EXPECT_EQ(failures, std::vector<std::string>{"video: Invalid request: unknown identifier \"game-x\""});

    // Test mode fills every load of a known game.
    s.fillRate = 0;
    video.Configure(s);
    // Initialising again with a known id replaces the rejected one. With the fill rate at 0, test
    // mode is what lets this load succeed.
    video.Initialize("game-1", true);
    video.Load("video");
    frames(1);
    EXPECT_TRUE(video.IsReady());
}

// Assigning to the pointer inside the handler destroys the ad while its event is still being
// delivered. Delivery has to stop there, before the second handler.
TEST_F(AdNetworkTest, AHandlerMayReplaceTheAdWhoseEventItHandles) {
    MobileAdsSdk::Get().Configure(Quick());
    std::unique_ptr<InterstitialAd> ad = std::make_unique<InterstitialAd>("unit-1");
    int later = 0;
    ad->OnAdLoaded.Subscribe([&] { ad = std::make_unique<InterstitialAd>("unit-2"); });
    ad->OnAdLoaded.Subscribe([&] { ++later; });
    ad->LoadAd({});
    frames(1);
    EXPECT_EQ(ad->adUnitId(), "unit-2");
    EXPECT_EQ(later, 0) << "handlers of a destroyed ad are not called";

    // A handler tied to an owner stops with it; a destroyed ad's pending load does nothing.
    GameObject& owner = CreateGameObject("owner");
    ad->OnAdLoaded.Subscribe(owner.AddComponent<Owner>(), [&] { ++later; });
    Destroy(owner);
    frames(1);
    ad->LoadAd({});
    frames(1);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(later, 0);
    ad->LoadAd({});
    // Destroys the ad with a load still pending. Nothing is checked afterwards: the test passes if
    // the next frame runs without touching the destroyed ad.
    ad.reset();
    frames(1);
}

// A banner exists from construction but gets a strip only once loaded. On the 1280 by 720 screen
// the 90 high strip starts at y = 630.
TEST_F(AdNetworkTest, ABannerSitsAtTheBottomAtFullWidth) {
    MobileAdsSdk::Get().Configure(Quick());
    AdSize size = AdSize::AnchoredAdaptiveFullWidth(AdSize::CurrentOrientation());
    EXPECT_EQ(size.width, 1280);
    EXPECT_EQ(size.height, 90);
    BannerView banner("banner-unit", size, AdPosition::Bottom);
    Events seen;
    banner.OnAdOpening.Subscribe([&] { seen.push_back("opening"); });
    banner.OnAdLeavingApplication.Subscribe([&] { seen.push_back("left"); });
    banner.OnAdClosed.Subscribe([&] { seen.push_back("closed"); });
    EXPECT_TRUE(AdOverlay::banners().empty());
    banner.LoadAd({});
    frames(1);
    std::vector<BannerStrip> strips = AdOverlay::banners();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].rect.y, 720.0f - 90.0f);
    EXPECT_EQ(strips[0].rect.width, 1280.0f);
    EXPECT_FALSE(AdOverlay::current()) << "a banner does not cover the screen";
    EXPECT_TRUE(AdOverlay::ClickBanner(0));
    // Only index 0 exists, so a click on index 1 reports false and adds no events.
    EXPECT_FALSE(AdOverlay::ClickBanner(1));
    frames(1);
    EXPECT_EQ(seen, (Events{"opening", "left", "closed"}));
    banner.Hide();
    EXPECT_TRUE(AdOverlay::banners().empty());
}

// NaN is a case of its own because comparisons with it are false, so a plain range check could let
// it through. Infinity becomes 5 s, and the other values go to the nearest limit.
TEST_F(AdNetworkTest, SettingsOutOfRangeAreBroughtIntoRangeWithAWarning) {
    struct Case {
        const char* field;
        void (*spoil)(AdNetworkSettings&);
        bool (*fixed)(const AdNetworkSettings&);
    };
    const Case cases[] = {
        {"fill rate", [](AdNetworkSettings& s) { s.fillRate = NAN; },
         [](const AdNetworkSettings& s) { return s.fillRate == 1.0f; }},
        {"fill rate", [](AdNetworkSettings& s) { s.fillRate = 1.5f; },
         [](const AdNetworkSettings& s) { return s.fillRate == 1.0f; }},
        {"load latency", [](AdNetworkSettings& s) { s.loadLatencySeconds = -2; },
         [](const AdNetworkSettings& s) { return s.loadLatencySeconds == 0.0f; }},
        {"show duration", [](AdNetworkSettings& s) { s.showDurationSeconds = INFINITY; },
         [](const AdNetworkSettings& s) { return s.showDurationSeconds == 5.0f; }},
        {"reward events per view", [](AdNetworkSettings& s) { s.rewardEventsPerView = 1000; },
         [](const AdNetworkSettings& s) { return s.rewardEventsPerView == AdNetworkSettings::kMaxRewardEvents; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        AdNetworkSettings s;
        c.spoil(s);
        LogCapture log;
        VideoAdsSdk::Get().Configure(s);
        EXPECT_TRUE(c.fixed(VideoAdsSdk::Get().settings()));
        // Starting from default settings leaves one bad field per case, so exactly one warning is
        // expected and it must name that field.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(std::string("VideoAds: ") + c.field), std::string::npos) << log.lines()[0];
    }
}

}  // namespace
}  // namespace quarry
