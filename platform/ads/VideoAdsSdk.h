#pragma once
// The simulated video ads network: initialised once with a game identifier (given by the
// caller), it loads named placements and shows a ready one full screen, reporting how the
// show ended. Placement loads finish after the configured latency in real time; results
// reach game code between frames (see AdNetworkSystem). One per engine.
#include <functional>
#include <map>
#include <string>

#include "platform/core/Object.h"
#include "platform/ads/AdNetworkEvent.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdNetworkSimulator.h"

namespace quarry {

class AdNetworkSystem;

/// How a show of a placement ended.
enum class ShowResult {
    Failed,    ///< it never showed (not ready, not initialised, another ad on screen)
    Skipped,   ///< the viewer skipped it
    Finished,  ///< the viewer watched it to the end
};

const char* ToString(ShowResult result);

struct ShowOptions {
    /// Called between frames with the result of the show (also when it failed).
    std::function<void(ShowResult)> resultCallback;
};

class VideoAdsSdk final : public Object {
public:
    /// The network's name in log lines and on the ad overlay.
    static constexpr const char* kNetworkName = "VideoAds";

    /// The network of the running engine.
    static VideoAdsSdk& Get();

    explicit VideoAdsSdk(AdNetworkSystem& system);

    /// New behaviour (brought into range, logged when it had to be); restarts its random source.
    void Configure(const AdNetworkSettings& settings) { simulator_.Configure(settings); }
    const AdNetworkSettings& settings() const { return simulator_.settings(); }

    bool isInitialized() const { return initialized_; }
    /// Starts the network for `gameId` (again: drops what was loaded). An unknown or empty
    /// id is logged once; every load then fails with a message saying so. In test mode
    /// every load is filled.
    void Initialize(const std::string& gameId, bool testMode);
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    /// The placement that Show() and IsReady() without a name mean ("video" unless set).
    const std::string& defaultPlacement() const { return defaultPlacement_; }
    void SetDefaultPlacement(std::string placementId) { defaultPlacement_ = std::move(placementId); }

    /// Starts loading a placement; ignored while it is loading or ready.
    void Load(const std::string& placementId);
    bool IsReady() const { return IsReady(defaultPlacement_); }
    bool IsReady(const std::string& placementId) const;
    /// Shows the default placement.
    void Show() { Show(defaultPlacement_); }
    /// Shows a ready placement full screen; it is no longer ready afterwards. The result
    /// comes through `options` between frames (Failed when it could not show).
    void Show(const std::string& placementId, ShowOptions options = {});

    /// A placement finished loading with an ad.
    AdNetworkEvent<const std::string&> OnPlacementLoaded;
    /// A placement load failed: the placement and the message.
    AdNetworkEvent<const std::string&, const std::string&> OnPlacementFailedToLoad;

private:
    struct Placement {
        bool loading = false;
        bool ready = false;
    };
    void finishLoad(const std::string& placementId);

    AdNetworkSystem& system_;  // the owner
    AdNetworkSimulator simulator_;
    std::map<std::string, Placement, std::less<>> placements_;
    std::string gameId_;
    std::string defaultPlacement_ = "video";
    bool initialized_ = false;
    bool testMode_ = false;
};

}  // namespace quarry
