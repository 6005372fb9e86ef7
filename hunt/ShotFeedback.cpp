/*
 * Polls the rifle, the hunt tally and the countdown every frame and copies them to the HUD. New
 * shots and hits are noticed by comparing the tally's counters with the values last seen, and each
 * change sets a real-time deadline until which the flash or marker stays up. Start clears the
 * tally and the seen counts together so that they agree. Once the HUD reports an outcome, one
 * tally line is written and the end check stops.
 */
#include "hunt/ShotFeedback.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hunt/DeerMovement.h"
#include "hunt/GUIManager.h"
#include "hunt/Gun.h"
#include "hunt/HuntTally.h"
#include "hunt/Timer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/minimap/RadarMinimap.h"

namespace quarry {

namespace {

void show(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

void write(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get(); t && t->text != text) t->text = text;
}

}  // namespace

std::string ShotFeedback::AmmoText(const Gun& gun) {
    // Negative counts are taken as 0, so Clip 4 with AmmoIn 1 reads 5, and Clip -1 with AmmoIn 1
    // reads 1.
    const int inRifle = std::max(0, gun.Clip) + std::max(0, gun.AmmoIn);
    const std::string reserve = gun.InfinityAmmo ? "\u221E" : std::to_string(std::max(0, gun.AmmoPack));
    return Concat(inRifle, " | ", reserve);
}

std::string ShotFeedback::CycleText(const Gun& gun) {
    switch (gun.gunState) {
        case Gun::kBolting:
        case Gun::kCooling: return "BOLT";
        case Gun::kReloadRequested:
        case Gun::kReloading: return "RELOADING";
        default: return "";
    }
}

std::string ShotFeedback::RangeText(float metres) {
    // The negated comparison also catches NaN, and infinity is turned away before lround, which
    // has no defined result for it.
    if (!(metres >= 0) || !std::isfinite(metres)) return "---";
    return Concat(static_cast<long>(std::lround(metres)), " m");
}

std::string ShotFeedback::TallyText(int points, int shots, int hits, float secondsUsed) {
    return Concat("SCORE ", points, "   SHOTS ", shots, "   HITS ", hits, "   TIME ",
                  Timer::ClockText(std::max(0.0f, secondsUsed)));
}

Gun* ShotFeedback::gun() const {
    GUIManager* hud = GUIManager::Instance.get();
    return hud ? hud->player.get() : nullptr;
}

void ShotFeedback::Start() {
    HuntTally::Clear();
    seenShots_ = seenHits_ = 0;
    show(muzzleFlash, false);
    show(hitMarker, false);
}

void ShotFeedback::Update() {
    const float now = Time::unscaledTime();
    levelSeconds_ = std::max(levelSeconds_, Timer::timeLeft);

    // Several shots between two updates give one flash, and a shot during a flash extends it.
    if (HuntTally::shots != seenShots_) {
        seenShots_ = HuntTally::shots;
        flashUntil_ = now + kFlashSeconds;
    }
    if (HuntTally::hits != seenHits_) {
        seenHits_ = HuntTally::hits;
        markerUntil_ = now + kHitMarkerSeconds;
    }
    show(muzzleFlash, now < flashUntil_);
    show(hitMarker, now < markerUntil_);

    if (const Gun* g = gun()) {
        write(ammo, AmmoText(*g));
        write(cycle, CycleText(*g));
        write(range, RangeText(g->aimRange));
    }

    if (RadarMinimap* r = radar.get()) {
        float best = std::numeric_limits<float>::infinity();
        for (const RadarBlipPlacement& b : r->blips()) {
            const GameObject* target = b.target.get();
            const DeerMovement* animal = target ? target->GetComponent<DeerMovement>() : nullptr;
            if (animal && animal->enabled()) best = std::min(best, b.distance);
        }
        // With no enabled animal among the blips, best stays infinite and the label is emptied
        // instead of showing the dashes.
        write(nearest, std::isfinite(best) ? RangeText(best) : "");
    }

    if (!ended_) showEnd();
}

void ShotFeedback::showEnd() {
    const GUIManager* hud = GUIManager::Instance.get();
    if (!hud || hud->outcome() == GUIManager::Outcome::Playing) return;
    ended_ = true;
    // If the countdown peaked at 120 s and 48 s are left, the time used is 72 s, shown as 01:12.
    const std::string line =
        TallyText(HuntTally::points, HuntTally::shots, HuntTally::hits, levelSeconds_ - Timer::timeLeft);
    write(hud->outcome() == GUIManager::Outcome::GameOver ? gameOverTally : levelCompleteTally, line);
}

}  // namespace quarry
