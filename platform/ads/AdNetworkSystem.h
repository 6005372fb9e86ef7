#pragma once
// The frame-loop side of the simulated ad networks: a clock in real (unscaled) time, the
// queue of ad events, and the one full-screen ad on screen. At the start of each frame it
// advances the clock, moves the shown ad on and delivers the events that are due, so
// game code only ever hears from the networks between frames, on the main thread.
// One per engine; it owns both simulated SDKs, so a fresh engine starts them fresh.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace quarry {

class AdOverlayPanel;
class MobileAdsSdk;
class VideoAdsSdk;
struct AdOverlayState;

/// How a full-screen ad left the screen.
enum class AdShowEnd { WatchedToEnd, Skipped };

/// A full-screen ad to put on screen.
struct FullScreenAd {
    std::string network;  ///< which network shows it
    std::string unit;     ///< its ad unit or placement
    bool rewarded = false;
    float durationSeconds = 5.0f;
    bool skippable = true;
    /// The simulated viewer skips it halfway through (only when skippable).
    bool viewerSkips = false;
    /// Called between frames when the ad leaves the screen.
    std::function<void(AdShowEnd)> onEnd;
    /// Called between frames when the viewer opens the advertiser's page.
    std::function<void()> onClick;
};

class AdNetworkSystem final : public EngineSystem {
public:
    /// The system of the running engine, added on first use.
    static AdNetworkSystem& Get();
    /// The system of the running engine if it has one (never adds one).
    static AdNetworkSystem* Find();

    AdNetworkSystem();
    ~AdNetworkSystem() override;

    MobileAdsSdk& mobileAds() { return *mobileAds_; }
    VideoAdsSdk& videoAds() { return *videoAds_; }

    /// Real seconds the system has run.
    double now() const { return clock_; }
    /// Runs `fn` at the start of the first frame at least `delaySeconds` of real time from
    /// now; never inside the current call, and never in the delivery pass that posts it.
    void Post(double delaySeconds, std::function<void()> fn);
    int pendingEvents() const { return static_cast<int>(queue_.size()); }

    /// Puts a full-screen ad on screen (with its panel, see AdOverlayPanel); false (and
    /// nothing happens) while another one is up. `owner` is the ad itself: if it is
    /// destroyed meanwhile, the show ends silently.
    bool BeginShow(const Object& owner, FullScreenAd ad);
    /// Whether shows build the on-screen panel (on unless switched off).
    bool drawPanel = true;
    /// The panel of the ad on screen, if one is drawn.
    AdOverlayPanel* panel() const { return panel_.get(); }
    bool showing() const;
    /// The full-screen ad on screen, if any.
    std::optional<AdOverlayState> overlay() const;
    /// The viewer's skip: the ad leaves the screen at the next frame. False when nothing
    /// skippable is on screen.
    bool Skip();
    /// The viewer opens the advertiser's page from the ad on screen.
    bool Click();

    void BeginFrame() override;

private:
    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> fn;
    };
    struct Showing {
        FullScreenAd ad;
        std::shared_ptr<Lifeline> ownerLife;
        double elapsed = 0;
        bool skipRequested = false;
    };
    bool showAlive() const;
    /// Takes the ad off the screen; with `end`, tells its network how it ended.
    void finishShow(std::optional<AdShowEnd> end);
    void advanceShow(double dt);
    void deliverDue();

    double clock_ = 0;
    std::uint64_t nextOrder_ = 1;
    std::vector<Pending> queue_;
    std::optional<Showing> show_;
    Ref<AdOverlayPanel> panel_;
    std::unique_ptr<MobileAdsSdk> mobileAds_;
    std::unique_ptr<VideoAdsSdk> videoAds_;
};

}  // namespace quarry
