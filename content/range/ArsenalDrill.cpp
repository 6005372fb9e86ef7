/*
 * Turns frame-to-frame changes in the selector's weapons into one tally per weapon. Start fills
 * views, tallies and last-seen states with the same indices as the selector's weapon list, and
 * Update compares each frame with the one before. RangeCourse polls the used count and asks for
 * the report once its checklist is full.
 */
#include "content/range/ArsenalDrill.h"

#include "content/range/PracticeTarget.h"
#include "infantry/weaponselector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace quarry {

void ArsenalDrill::Start() {
    views_.clear();
    if (!selector) return;
    // Replaces the stock the selector starts with, so this has to run after the selector has set
    // its own.
    selector->grenade = kGrenades;
    for (const Ref<GameObject>& w : selector->Weapons) views_.push_back(w ? WeaponInHand::Of(*w) : WeaponInHand{});
    tallies_.assign(views_.size(), Tally{});
    seen_.assign(views_.size(), Seen{});
    lastHits_ = PracticeTarget::totalHits;
}

void ArsenalDrill::Update() {
    weaponselector* inv = selector.get();
    if (!inv) return;
    for (std::size_t i = 0; i < views_.size() && i < inv->Weapons.size(); ++i) {
        const Ref<GameObject>& go = inv->Weapons[i];
        if (go && go->activeSelf()) current_ = static_cast<int>(i);
    }
    // What lands while no weapon is out (a launched slug, a switch under way) belongs to
    // the weapon that was last in hand.
    const int hits = PracticeTarget::totalHits;
    // Stays -1 until a weapon is first seen active, so nothing is tallied before then.
    if (current_ >= 0) {
        const auto i = static_cast<std::size_t>(current_);
        Tally& t = tallies_[i];
        Seen& s = seen_[i];
        const WeaponInHand& w = views_[i];
        t.hits += hits - lastHits_;
        if (lastGrenades_ >= 0 && inv->grenade < lastGrenades_) t.grenades += lastGrenades_ - inv->grenade;
        if (inv->Weapons[i] && inv->Weapons[i]->activeSelf()) {
            t.drawn = true;
            const int rounds = w.rounds();
            // Only a drop counts: 30 to 27 adds 3 shots, while a reload back to 30 adds none. The
            // -1 start skips the first sighting.
            if (s.rounds >= 0 && rounds < s.rounds) t.shots += s.rounds - rounds;
            s.rounds = rounds;
            const bool reloading = w.reloading();
            // Counts the change from idle to reloading, so a reload lasting many frames adds one.
            if (reloading && !s.reloading) ++t.reloads;
            s.reloading = reloading;
            const bool striking = w.striking();
            if (striking && !s.striking) ++t.strikes;
            s.striking = striking;
        }
    }
    lastHits_ = hits;
    lastGrenades_ = inv->grenade;
}

bool ArsenalDrill::used(int weapon) const {
    const Tally& t = tally(weapon);
    const WeaponInHand& w = view(weapon);
    // Hits and a grenade are asked of each weapon; the tests below apply only to what the weapon
    // can do.
    if (!w || !t.drawn || t.hits <= 0 || t.grenades <= 0) return false;
    if (w.shoots() && t.shots <= 0) return false;
    if (w.capacity() > 0 && t.reloads <= 0) return false;
    return !w.hasMelee() || t.strikes > 0;
}

int ArsenalDrill::usedCount() const {
    int n = 0;
    for (int i = 0; i < weaponCount(); ++i) n += used(i) ? 1 : 0;
    return n;
}

void ArsenalDrill::Report() {
    if (reported_) return;
    reported_ = true;
    for (int i = 0; i < weaponCount(); ++i) {
        const Tally& t = tally(i);
        Debug::Log(Concat("range: weapon ", view(i).className(), " shots=", t.shots, " hits=", t.hits,
                          " reloads=", t.reloads));
    }
}

}  // namespace quarry
