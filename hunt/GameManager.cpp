/*
 * Sets up one hunt from the stored rifle and level numbers, then keeps the animal counts on the
 * labels current. Awake does what can be done at once and leaves two steps to delayed calls: the
 * rifle goes off again after 0.1 s, and the level content comes on after 1 s. The statics deers
 * and levelsActivated outlive a scene load, so a count of 0 may be read as a cleared level only
 * while levelsActivated is true. Levels count from 1 but the plan and the designer lists from 0,
 * hence the n - 1 in the lookups.
 */
#include "hunt/GameManager.h"

#include <charconv>
#include <string>
#include <string_view>

#include "catalog/Campaign.h"
#include "frontend/AdsManager.h"
#include "hunt/DeerMovement.h"
#include "hunt/Gun.h"
#include "hunt/GunHanddle.h"
#include "hunt/MaterialScript.h"
#include "hunt/RigLayout.h"
#include "hunt/TextTyper.h"
#include "hunt/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/render/ColorCurvesEffect.h"

namespace quarry {

// Order matters: row i serves level i + 1, so level 9 reads the ninth row and gets waypoint group
// 2. A row left out would still compile and give the last level an empty text and group 0.
const std::array<GameManager::LevelPlanRow, kLevelCount> GameManager::kLevelPlan = {{
    {"Hunt Down Deer within Time to Complete The Level.", 0},
    {"Hunt Down Two Deers within Time to Complete The Level.", 1},
    {"Hunt Down Two Deers within Time to Complete The Level.", 0},
    {"Hunt Down Four Deers within Time to Complete The Level.", 0},
    {"Hunt Down Five Cape Buffalos within Time to Complete The Level.", 0},
    {"Hunt Down Six Rhinoceros within Time to Complete The Level.", 1},
    {"There are Bunch of Animals there, Hunt Them All within Time to Complete The Level.", 1},
    {"Hunt Down all Animals within Time, that are showing on your Map.", 1},
    {"Hunt Down all Animals from the jungle within Time to Complete.", 2},
    {"There Are Plenty Of animals There, Hunt Them All Within Time To Complete.", 2},
    {"Hunt Down all Animals In Specified Time to Complete The Level.", 2},
    {"Hunt Down all Animals within Time that are showing on your Map.", 2},
}};

namespace {

/// Child 2 of an animal is its briefing camera.
constexpr int kBriefingCameraChild = 2;

/// Entry i of a designer list, or null when the list is too short or the entry is gone.
template <typename T>
T* entry(const std::vector<Ref<T>>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}

/// The scene object of entry 0 of the rig's gun list, or null.
GameObject* firstGunObject(GameObject* rig) {
    // Each link may be missing: the rig, its holder, the list entry or the gun itself. Callers
    // test one pointer for all four.
    if (!rig) return nullptr;
    GunHanddle* holder = rig->GetComponent<GunHanddle>();
    if (!holder || holder->Guns.empty()) return nullptr;
    Gun* gun = holder->Guns[0].get();
    return gun ? &gun->gameObject() : nullptr;
}

}  // namespace

// Level 1 maps to row 0 and level 12 to row 11; 0 or 13 gives null. On null, Awake schedules no
// activation, so levelsActivated stays false.
const GameManager::LevelPlanRow* GameManager::PlanRow(int levelNumber) {
    if (levelNumber < 1 || levelNumber > kLevelCount) return nullptr;
    return &kLevelPlan[static_cast<std::size_t>(levelNumber - 1)];
}

void GameManager::Awake() {
    Instance = *this;
    infraCheck = true;
    fSniper = PrefKeys::Sniper.Get();
    n = PrefKeys::StartDeerlevel.Get();
    // Must be lowered before the new hunt runs: a true left by the last hunt, together with a
    // count of 0, would read as a level already cleared.
    levelsActivated = false;

    switch (fSniper) {
        case 1: finalSniper = Sniper1; break;
        case 2: finalSniper = Sniper2; break;
        case 3: finalSniper = Sniper3; break;
        case 4: finalSniper = Sniper4; break;
        default: break;  // the menu always stores 1 to 4; keep the scene's rig
    }

    TextTyper* typer = GetComponent<TextTyper>();
    if (!typer) Debug::LogError(Concat("GameManager on '", name(), "': no TextTyper beside it; no briefing"));

    if (const LevelPlanRow* row = PlanRow(n)) {
        // Switched on a second ahead of the level content, so the group is already active when the
        // spawners run.
        if (GameObject* group = ChildObject(wayPointsGroupSlection.get(), row->waypointGroup))
            group->SetActive(true);
        else
            Debug::LogError(Concat("GameManager: waypoint group ", row->waypointGroup, " of level ", n, " is missing"));

        if (typer) typer->Messenger(std::string(row->missionText));
        // The string has to match the name registered in DeclareOperations.
        Invoke("ActivateLevel", 1.0f);

        std::size_t i = static_cast<std::size_t>(n - 1);
        if (i < timers.size())
            Timer::timeLeft = timers[i];
        else
            Debug::LogError(Concat("GameManager: no countdown for level ", n));

        GameObject* spot = entry(spawnPoint, n - 1);
        if (!spot) Debug::LogError(Concat("GameManager: no firing position for level ", n));
        // Without a firing position the rig stays where the scene put it.
        if (GameObject* rig = finalSniper.get(); rig && spot) {
            rig->transform().SetPosition(spot->transform().position());
            rig->transform().SetRotation(spot->transform().rotation());
        }
    }

    GameObject* rig = finalSniper.get();
    if (!rig) Debug::LogError(Concat("GameManager: no rifle rig for rifle ", fSniper));
    if (typer) typer->SelectedGun = finalSniper;
    // The rifle stays off through the briefing; the rig's own start-up switches it on again,
    // so "Deactive" repeats this once that has run.
    if (GameObject* gun = firstGunObject(rig)) gun->SetActive(false);
    Invoke("Deactive", 0.1f);
}

void GameManager::Update() {
    if (!cameraObjects.empty() && !cutSceneCamera) {
        if (GameObject* camera = ChildObject(cameraObjects.front().get(), kBriefingCameraChild))
            camera->SetActive(true);
        else
            Debug::LogError("GameManager: the first animal has no briefing camera (child 2)");
        // Set even when the camera was missing, so the error is logged once and not every frame.
        cutSceneCamera = true;
    }
    // Written into the labels' own strings, which keep their storage from frame to frame.
    auto show = [](std::string& text, std::string_view prefix, int n) {
        // Sixteen characters hold any 32-bit int (at most 11 with the sign), so the conversion
        // cannot run out of room.
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        text.assign(prefix).append(digits, end);
    };
    // This label stays untouched until ActivateLevel enables it. The other three are written
    // regardless, so a panel is up to date when it opens: with 4 animals counted and 1 left, the
    // first two show 1 and the last shows 4.
    if (Text* label = remainingDeers.get(); label && label->enabled()) show(label->text, "", deers);
    if (Text* label = pausescreentext.get()) show(label->text, "Hunt Down No Of Animals  ", deers);
    if (Text* label = gameovertext.get()) show(label->text, "Remaining No Of Animals  ", deers);
    if (Text* label = gamecompletetext.get()) show(label->text, "Hunt Down Total Animals  ", startdeerscounr);
}

void GameManager::ActivateLevel() {
    if (!PlanRow(n)) return;
    GameObject* content = entry(level, n - 1);
    // Leaves before levelsActivated is raised, so absent content is not taken for a cleared level.
    if (!content) {
        Debug::LogError(Concat("GameManager: no level content for level ", n));
        return;
    }
    // Activation runs the spawners' Awake, which clones every animal before the count.
    content->SetActive(true);
    deers = static_cast<int>(FindObjectsOfType<DeerMovement>().size());
    Debug::Log(Concat("GAME MANAGER DEER : ", deers));
    if (Text* label = remainingDeers.get()) label->SetEnabled(true);
    levelsActivated = true;
    // A snapshot of the full count, since deers goes down during the hunt.
    startdeerscounr = deers;
}

void GameManager::Deactive() {
    // Looked up afresh rather than kept from Awake. Awake passes over a missing gun silently, so
    // the error comes from here alone.
    GameObject* gun = firstGunObject(finalSniper.get());
    if (!gun) {
        Debug::LogError("GameManager: the rifle rig has no gun to switch off");
        return;
    }
    gun->SetActive(false);
}

void GameManager::InfraredFunc() {
    GameObject* scope = ChildObject(ChildObject(finalSniper.get(), rig::kCameraHolderChild), rig::kScopeCameraChild);
    ColorCurvesEffect* thermal = scope ? scope->GetComponent<ColorCurvesEffect>() : nullptr;
    if (!thermal) Debug::LogError("GameManager: the scope camera has no colour curves; no thermal view");
    MaterialScript* materials = MaterialScript::instance.get();
    // The flag flips even if the effect or the materials are missing, so on and off keep
    // alternating. First press: true, so thermal goes on and the flag drops; second press: the
    // reverse.
    if (infraCheck) {
        if (thermal) thermal->SetEnabled(true);
        infraCheck = false;
        if (materials) materials->MaterialActiveFunc();
    } else {
        if (thermal) thermal->SetEnabled(false);
        infraCheck = true;
        if (materials) materials->MaterialActiveInStartFunc();
    }
}

void GameManager::AdCall() {
    // Without an ads manager the call does nothing.
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstitial();
}

}  // namespace quarry
