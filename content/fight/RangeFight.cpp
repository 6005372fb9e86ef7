/*
 * Watches the fight through totals that other classes keep and turns them into an outcome. Update
 * derives the rounds fired from drops in the rifle's magazine, and soldiersKilled and hits
 * subtract the totals saved in Awake. It leaves Fighting once, through end, which shows a panel
 * and stops the clock. Replay and Home must start the clock again before they load a scene.
 */
#include "content/fight/RangeFight.h"

#include <cmath>

#include "content/fight/SoldierWaves.h"
#include "firearms/GenericShooter.h"
#include "infantry/EnemyHealth.h"
#include "infantry/playercontroller.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/ui/Text.h"

namespace quarry {

void RangeFight::Awake() {
    Instance = *this;
    Time::SetTimeScale(1);
    // The counts run on across scenes; this fight's are what they gain from here.
    killedAtStart_ = EnemyHealth::killed;
    hitsAtStart_ = EnemyHealth::hits;
}

void RangeFight::OnDestroy() {
    // A newer referee may already have taken Instance over, so only the current holder clears it.
    if (Instance.get() == this) Instance = {};
}

void RangeFight::Start() {
    if (lostPanel) lostPanel->SetActive(false);
    if (clearedPanel) clearedPanel->SetActive(false);
    if (const playercontroller* p = player.get()) hp_ = static_cast<int>(std::lround(p->hitpoints));
}

int RangeFight::soldiersKilled() const { return EnemyHealth::killed - killedAtStart_; }
int RangeFight::hits() const { return EnemyHealth::hits - hitsAtStart_; }

void RangeFight::Update() {
    // Once decided, the fight counts nothing more; the pointer is freed again each frame so that a
    // lock set elsewhere cannot last.
    if (outcome_ != Outcome::Fighting) {
        Cursor::lockState = CursorLockMode::None;
        Cursor::visible = true;
        return;
    }
    if (const GenericShooter* gun = rifle.get()) {
        // Rounds leave the magazine one or more a frame; a reload fills it.
        if (lastAmmo_ >= 0 && gun->currentammo < lastAmmo_) shots_ += lastAmmo_ - gun->currentammo;
        // The starting -1 means no reading yet, so the first frame only records. After that, 30
        // falling to 28 adds 2 shots, and a rise from 5 to 30 adds none.
        lastAmmo_ = gun->currentammo;
    }
    const int left = fight::SoldiersLeft();
    // shownLeft_ starts at -1, so the first count is written even when it is 0.
    if (left != shownLeft_ && soldiersText) soldiersText->text = "SOLDIERS " + std::to_string(left);
    shownLeft_ = left;

    const playercontroller* p = player.get();
    // A player being destroyed already counts as dead. Clearing is tested only on a living player,
    // so one who dies as the last soldier falls still loses.
    if (p && !p->gameObject().destroying()) {
        hp_ = static_cast<int>(std::lround(std::max(0.0f, p->hitpoints)));
        if (left == 0) end(Outcome::Cleared);
        return;
    }
    hp_ = 0;
    // A negative lostAt_ means no death seen yet, so the time is taken and the log written once. A
    // death at 10 s brings the panel at 12 s with the default delay.
    if (lostAt_ < 0) {
        lostAt_ = Time::time();
        // The controller leaves the corpse the frame it ends the player.
        const GameObject* corpse = GameObject::Find(corpseName);
        Debug::Log(corpse ? Concat("range fight: the player has died; the body lies at x=", corpse->transform().position().x,
                                 " z=", corpse->transform().position().z)
                          : std::string("range fight: the player has died; no body was left"));
    }
    if (Time::time() - lostAt_ >= lostDelay) end(Outcome::Lost);
}

std::string RangeFight::tally() const {
    return "Soldiers " + std::to_string(soldiersKilled()) + ", shots " + std::to_string(shots_) + ", hits " +
           std::to_string(hits()) + ".";
}

void RangeFight::end(Outcome o) {
    outcome_ = o;
    GameObject* panel = (o == Outcome::Cleared ? clearedPanel : lostPanel).get();
    Text* status = (o == Outcome::Cleared ? clearedStatus : lostStatus).get();
    if (status) status->text = tally();
    if (panel) panel->SetActive(true);
    Debug::Log(o == Outcome::Cleared ? "range fight: cleared" : "range fight: lost");
    // The world stops under the panel, and the pointer is free to press its buttons.
    Time::SetTimeScale(0);
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
}

void RangeFight::Replay() {
    Time::SetTimeScale(1);
    SceneManager::LoadScene(fightScene);
}

void RangeFight::Home() {
    // end left the global time scale at 0, and the menu must not inherit it.
    Time::SetTimeScale(1);
    SceneManager::LoadScene(menuScene);
}

}  // namespace quarry
