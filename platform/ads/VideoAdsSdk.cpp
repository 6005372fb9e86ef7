/*
 * Keeps a loading and a ready flag for each placement name and turns loads and shows into events
 * and result callbacks. Load posts a delayed finishLoad, which settles the flags; Show needs a
 * ready placement and uses it up once the ad system accepts the show.
 */
#include "platform/ads/VideoAdsSdk.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/ads/AdNetworkSystem.h"

namespace quarry {

const char* ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "unknown";
}

VideoAdsSdk& VideoAdsSdk::Get() { return AdNetworkSystem::Get().videoAds(); }

VideoAdsSdk::VideoAdsSdk(AdNetworkSystem& system) : system_(system), simulator_(kNetworkName) {}

void VideoAdsSdk::Initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
    placements_.clear();  // what was loaded belonged to the previous game
    if (!settings().knows(gameId))
        Debug::LogWarning(Concat(kNetworkName, ": game identifier \"", gameId, "\" is not known; no ads will load"));
}

void VideoAdsSdk::Load(const std::string& placementId) {
    Placement& p = placements_[placementId];
    // A new name starts with both flags false. A failed load leaves them false again, so the
    // placement can be asked for once more.
    if (p.loading || p.ready) return;
    p.loading = true;
    Ref<VideoAdsSdk> self(*this);
    system_.Post(settings().loadLatencySeconds, [self, placementId] {
        if (self) self->finishLoad(placementId);
    });
}

// The checks run when the latency has passed, so the outcome depends on the game identifier and
// test mode of that moment, not those at the call to Load.
void VideoAdsSdk::finishLoad(const std::string& placementId) {
    std::optional<std::string> failure;
    if (!initialized_)
        failure = std::string(kNetworkName) + " is not initialised";
    else if (placementId.empty())
        failure = "Invalid request: no placement was given";
    else
        failure = simulator_.LoadFailure(gameId_, testMode_);
    // The flags are settled before the events, so a handler can show the placement, or retry a
    // failed one, straight away.
    Placement& p = placements_[placementId];
    p.loading = false;
    p.ready = !failure;
    if (failure)
        OnPlacementFailedToLoad.Raise(*this, placementId, *failure);
    else
        OnPlacementLoaded.Raise(*this, placementId);
}

bool VideoAdsSdk::IsReady(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return initialized_ && it != placements_.end() && it->second.ready;
}

void VideoAdsSdk::Show(const std::string& placementId, ShowOptions options) {
    std::function<void(ShowResult)> callback = std::move(options.resultCallback);
    // Posting the result keeps the callback from running inside the caller's own Show call.
    auto report = [this, callback](ShowResult result) {
        if (callback) system_.Post(0, [callback, result] { callback(result); });
    };
    if (!IsReady(placementId)) {
        report(ShowResult::Failed);
        return;
    }
    FullScreenAd shown;
    shown.network = kNetworkName;
    shown.unit = placementId;
    // The default placement is the plain video; the others are the rewarded ones.
    shown.rewarded = placementId != defaultPlacement_;
    shown.durationSeconds = settings().showDurationSeconds;
    shown.skippable = settings().skippable;
    shown.viewerSkips = simulator_.viewerSkips();
    shown.onEnd = [callback](AdShowEnd end) {
        if (callback) callback(end == AdShowEnd::WatchedToEnd ? ShowResult::Finished : ShowResult::Skipped);
    };
    // A refused show leaves the placement ready, so it can be shown later without another load.
    if (!system_.BeginShow(*this, std::move(shown))) {
        report(ShowResult::Failed);
        return;
    }
    placements_[placementId].ready = false;
}

}  // namespace quarry
