#pragma once
// The range's every-weapon drill: hands the player grenades enough for the barrel drill and
// a throw from each weapon, watches each weapon while it is in hand (rounds fired, hits on
// the practice targets, reloads, grenades thrown, melee strikes) and, once the course is
// complete, logs one line per weapon: "range: weapon <Class> shots=S hits=H reloads=R".
// A weapon counts as used when it has done all that it can: fired and hit (or struck and
// hit, for the knife and the disc cutter), reloaded if it has a magazine, thrown a grenade,
// and struck in melee if it has a strike.
#include <vector>

#include "content/range/WeaponInHand.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class weaponselector;

class ArsenalDrill final : public Component {
public:
    /// The player's grenades at the start (the selector's own start gives ten).
    static constexpr int kGrenades = 24;

    // ----- designer values -----
    Ref<weaponselector> selector;

    struct Tally {
        int shots = 0, hits = 0, reloads = 0, grenades = 0, strikes = 0;
        bool drawn = false;
    };

    void Start() override;
    void Update() override;

    int weaponCount() const { return static_cast<int>(views_.size()); }
    const Tally& tally(int weapon) const { return tallies_[static_cast<std::size_t>(weapon)]; }
    const WeaponInHand& view(int weapon) const { return views_[static_cast<std::size_t>(weapon)]; }
    bool used(int weapon) const;
    int usedCount() const;
    /// The weapon lines, once.
    void Report();

private:
    struct Seen {
        int rounds = -1;
        bool reloading = false, striking = false;
    };
    std::vector<WeaponInHand> views_;
    std::vector<Tally> tallies_;
    std::vector<Seen> seen_;
    int current_ = -1;
    int lastHits_ = 0, lastGrenades_ = -1;
    bool reported_ = false;
};

}  // namespace quarry
