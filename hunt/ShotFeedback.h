#pragma once
// What the rifle and the field tell the player in play: the rounds in the rifle and in
// reserve, a short cue while the bolt cycles or the rifle reloads, a flash at each shot, a
// brief marker on a hit, the range to what lies under the crosshair while scoped, the
// distance to the nearest animal, and the hunt's tally (score, shots, hits, time used) on
// the end panels. It only reads the rifle, the tally and the clock: nothing it does feeds
// back into play.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace quarry {

class Gun;
class RadarMinimap;

class ShotFeedback final : public Component {
public:
    /// Real-time seconds the muzzle flash and the hit marker stay up.
    static constexpr float kFlashSeconds = 0.08f;
    static constexpr float kHitMarkerSeconds = 0.35f;

    // ----- designer values -----
    /// "5 | ∞": rounds in the rifle (chambered included), then the reserve.
    Ref<Text> ammo;
    /// "BOLT" or "RELOADING" while the rifle cannot fire; empty otherwise.
    Ref<Text> cycle;
    Ref<GameObject> muzzleFlash;
    Ref<GameObject> hitMarker;
    /// "123 m" beside the scope's reticle; "---" when nothing is under it within range.
    Ref<Text> range;
    /// "87 m" to the nearest standing animal; empty when none is left.
    Ref<Text> nearest;
    /// The radar, whose blips carry their ground distance from the player.
    Ref<RadarMinimap> radar;
    /// The end panels' tally lines, written once the hunt has ended.
    Ref<Text> gameOverTally, levelCompleteTally;

    void Start() override;
    void Update() override;

    /// "5 | ∞" / "4 | 20" for a rifle's state.
    static std::string AmmoText(const Gun& gun);
    /// "BOLT", "RELOADING" or "" for a rifle's state.
    static std::string CycleText(const Gun& gun);
    /// "123 m", or "---" for a negative range.
    static std::string RangeText(float metres);
    /// "SCORE 250   SHOTS 3   HITS 2   TIME 01:12".
    static std::string TallyText(int points, int shots, int hits, float secondsUsed);

private:
    Gun* gun() const;
    void showEnd();

    int seenShots_ = 0, seenHits_ = 0;
    float flashUntil_ = -1, markerUntil_ = -1;
    /// The most time the countdown showed: the level's time, so the time used is what it lost since.
    float levelSeconds_ = 0;
    bool ended_ = false;
};

}  // namespace quarry
