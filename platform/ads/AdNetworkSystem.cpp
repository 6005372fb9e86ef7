/*
 * Runs the simulated ads from the frame loop: a clock, a queue of timed callbacks and at most one
 * full-screen show. Each frame moves the clock, then the show, then delivers what is due, so the
 * end of a show is queued and delivered in the same frame. Skips and clicks between frames only
 * set a flag or queue a callback. A show also ends when the ad that owns it is destroyed, and then
 * nobody is told.
 */
#include "platform/ads/AdNetworkSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Time.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdOverlayPanel.h"
#include "platform/ads/MobileAdsSdk.h"
#include "platform/ads/VideoAdsSdk.h"

namespace quarry {

AdNetworkSystem& AdNetworkSystem::Get() {
    Engine& engine = Engine::current();
    if (auto* s = engine.GetSystem<AdNetworkSystem>()) return *s;
    auto made = std::make_shared<AdNetworkSystem>();
    AdNetworkSystem& ref = *made;
    engine.AddSystem(std::move(made));
    return ref;
}

AdNetworkSystem* AdNetworkSystem::Find() {
    Engine* engine = Engine::tryCurrent();
    return engine ? engine->GetSystem<AdNetworkSystem>() : nullptr;
}

AdNetworkSystem::AdNetworkSystem()
    : mobileAds_(std::make_unique<MobileAdsSdk>(*this)), videoAds_(std::make_unique<VideoAdsSdk>(*this)) {}

// Out of line: the SDKs are incomplete types in the header.
AdNetworkSystem::~AdNetworkSystem() = default;

void AdNetworkSystem::Post(double delaySeconds, std::function<void()> fn) {
    // Negative, NaN and infinite delays all count as zero, so a bad delay cannot leave a callback
    // waiting in the queue for good.
    double delay = std::isfinite(delaySeconds) ? std::max(0.0, delaySeconds) : 0.0;
    queue_.push_back({clock_ + delay, nextOrder_++, std::move(fn)});
}

bool AdNetworkSystem::BeginShow(const Object& owner, FullScreenAd ad) {
    if (showing()) return false;
    if (show_) finishShow(AdShowEnd::Skipped);  // skipped a moment ago, not yet wound up
    ad.viewerSkips = ad.viewerSkips && ad.skippable;
    // Set before the panel is created, because the panel reads the current ad through overlay()
    // while it is being built.
    show_ = Showing{std::move(ad), owner.lifeline()};
    if (panel_) Destroy(panel_->gameObject());
    if (drawPanel) panel_ = AdOverlayPanel::Create();
    return true;
}

void AdNetworkSystem::finishShow(std::optional<AdShowEnd> end) {
    std::function<void(AdShowEnd)> onEnd;
    // Taken out before the reset below destroys the ad that holds it. A destroyed owner gets no
    // callback, whatever the end was.
    if (end && show_ && show_->ownerLife->alive) onEnd = std::move(show_->ad.onEnd);
    show_.reset();
    if (panel_) Destroy(panel_->gameObject());
    panel_.reset();
    // Through the queue, so the end comes after the events the show has already posted.
    if (onEnd) Post(0, [onEnd, result = *end] { onEnd(result); });
}

bool AdNetworkSystem::showAlive() const { return show_ && show_->ownerLife->alive; }

bool AdNetworkSystem::showing() const { return showAlive() && !show_->skipRequested; }

std::optional<AdOverlayState> AdNetworkSystem::overlay() const {
    if (!showing()) return std::nullopt;
    AdOverlayState state;
    state.network = show_->ad.network;
    state.unit = show_->ad.unit;
    state.rewarded = show_->ad.rewarded;
    state.secondsLeft = static_cast<float>(std::max(0.0, show_->ad.durationSeconds - show_->elapsed));
    state.skippable = show_->ad.skippable;
    return state;
}

bool AdNetworkSystem::Skip() {
    if (!showing() || !show_->ad.skippable) return false;
    // From here showing() is false, so the overlay is empty at once and a second skip fails, while
    // the show itself stays until the next frame or the next BeginShow winds it up.
    show_->skipRequested = true;
    return true;
}

bool AdNetworkSystem::Click() {
    if (!showing()) return false;
    // Copied, not moved: the ad stays up and may be clicked again.
    if (show_->ad.onClick) Post(0, show_->ad.onClick);
    return true;
}

void AdNetworkSystem::advanceShow(double dt) {
    if (!show_) return;
    if (!show_->ownerLife->alive) {
        finishShow(std::nullopt);
        return;
    }
    show_->elapsed += dt;
    const FullScreenAd& ad = show_->ad;
    std::optional<AdShowEnd> end;
    // A 5 second ad with a skipping viewer ends at 2.5 seconds. The skip is tested first, so a
    // skip requested just before the last frame still counts as skipped, even if the full duration
    // has passed.
    if (show_->skipRequested || (ad.viewerSkips && show_->elapsed >= 0.5 * ad.durationSeconds))
        end = AdShowEnd::Skipped;
    else if (show_->elapsed >= ad.durationSeconds)
        end = AdShowEnd::WatchedToEnd;
    if (end) finishShow(end);
}

void AdNetworkSystem::deliverDue() {
    // Taken out of the queue before any runs: an event that posts another (a closed
    // handler that loads a new ad) never runs it in the same pass.
    std::vector<Pending> due, later;
    for (Pending& p : queue_) (p.due <= clock_ ? due : later).push_back(std::move(p));
    queue_ = std::move(later);
    // std::sort does not keep equal elements in order, so the posting number breaks ties:
    // callbacks due at the same moment run in the order they were posted.
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Pending& p : due)
        if (p.fn) p.fn();
}

void AdNetworkSystem::BeginFrame() {
    double dt = Time::unscaledDeltaTime();
    clock_ += dt;
    advanceShow(dt);
    deliverDue();
}

}  // namespace quarry
