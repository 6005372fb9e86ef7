#include "content/run/CampaignBot.h"

#include <cstddef>

#include "catalog/Campaign.h"
#include "frontend/MenuManager.h"
#include "frontend/flowObject.h"
#include "hunt/GUIManager.h"
#include "hunt/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/FrameInput.h"
#include "platform/ads/AdOverlayPanel.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace quarry {
namespace {

constexpr int kFirstBoughtRifle = 2;

/// The workshop's three kinds, in the order the bot prefers them at equal levels.
struct UpgradeKind {
    const PrefKeyFamily<int>* family;  // keys of the level, one per rifle ("Scope", "Scope1", ...)
    int price;
    const char* tab;
    const char* buy;
};
constexpr UpgradeKind kUpgrades[] = {
    {&PrefKeys::Scope, flowObject::kScopePrice, "ScopeTab", "BuyScope"},
    {&PrefKeys::Muzzle, flowObject::kMuzzlePrice, "MuzzleTab", "BuyMuzzle"},
    {&PrefKeys::BodyColor, flowObject::kBodyPrice, "BodyTab", "BuyBody"},
};

bool Owned(int rifle) {
    const PrefKey<std::string>* unlock = PrefKeys::RifleUnlock.For(rifle);
    return unlock && unlock->Get() == PrefKeys::kUnlocked;
}

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

/// The active object of that name or path, as a pointer could find it.
GameObject* Visible(const std::string& name) { return Engine::current().FindObject(name); }

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

/// Whether a press at the widget's centre would reach it and be taken; if not, why.
bool Clickable(GameObject* go, const std::string& name, Rect& rect, std::string& why) {
    if (!go) {
        why = "'" + name + "' is not on screen";
        return false;
    }
    Selectable* widget = go->GetComponent<Selectable>();
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!widget || !rt) {
        why = "'" + name + "' is no widget";
        return false;
    }
    rect = rt->screenRect();
    UiHit hit = UiSystem::Get().Raycast(rect.center());
    if (hit.handler != widget) {
        why = "'" + name + "' is covered" + (hit.graphic ? " by '" + hit.graphic->name() + "'" : std::string());
        return false;
    }
    if (!widget->IsInteractable()) {
        why = "'" + name + "' is not interactable";
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- what the game shows

bool CampaignBot::CampaignCleared() {
    GUIManager* hud = GUIManager::Instance.get();
    return hud && hud->outcome() == GUIManager::Outcome::LevelComplete &&
           PrefKeys::StartDeerlevel.Get() >= kLevelCount;
}

float CampaignBot::HuntCountdown() {
    GameManager* manager = GameManager::Instance.get();
    if (!manager || !GUIManager::Instance) return 0;
    int level = PrefKeys::StartDeerlevel.Get();
    if (level < 1 || level > static_cast<int>(manager->timers.size())) return 0;
    return manager->timers[static_cast<std::size_t>(level - 1)];
}

int CampaignBot::bestRifle() {
    for (int r = kRifleCount; r >= kFirstBoughtRifle; --r)
        if (Owned(r)) return r;
    return 1;
}

int CampaignBot::nextRifle() {
    for (int r = kFirstBoughtRifle; r <= kRifleCount; ++r)
        if (!Owned(r)) return r;
    return 0;
}

int CampaignBot::wantedUpgrade(int rifle) {
    // Coins go to the rifles first; upgrades only once every rifle is owned.
    if (nextRifle() != 0) return -1;
    const int coins = PrefKeys::Coins.Get();
    int best = -1, bestLevel = flowObject::kMaxLevel;
    for (int k = 0; k < static_cast<int>(std::size(kUpgrades)); ++k) {
        const PrefKey<int>* key = kUpgrades[k].family->For(rifle);
        int level = key ? key->Get() : 0;
        if (level >= flowObject::kMaxLevel || coins < kUpgrades[k].price) continue;
        // The least upgraded kind first; the table order breaks ties (cheapest first).
        if (level < bestLevel) {
            best = k;
            bestLevel = level;
        }
    }
    return best;
}

int CampaignBot::nextRiflePrice() const {
    int r = nextRifle();
    return r == 0 ? 0 : riflePrices_[static_cast<std::size_t>(r - kFirstBoughtRifle)];
}

// ---------------------------------------------------------------- frame

void CampaignBot::giveUp(const std::string& why) {
    if (!stuckReason_.empty()) return;
    stuckReason_ = why;
    Debug::Log("campaign: stuck: " + why);
}

void CampaignBot::Press(FrameInput& frame) {
    // A press in progress: held for the next frame, released on the one after.
    if (pointerHeld_ > 0) {
        frame.mousePosition = pointerAt_;
        frame.SetKey(KeyCode::Mouse0, --pointerHeld_ > 0);
        if (pointerHeld_ == 0) {
            lastClicked_ = pressed_;
            pressed_.clear();
        }
        return;
    }
    frame.mousePosition = pointerAt_;
    if (stuck()) return;

    // An ad on screen covers everything: skip it where it lets us, else wait it out.
    if (AdOverlayPanel* ad = FindObjectOfType<AdOverlayPanel>()) {
        if (ad->skip) clickWhenSteady(frame, "AdOverlay/Skip");
        return;
    }

    MenuManager* menuManager = FindObjectOfType<MenuManager>();
    GUIManager* hud = menuManager ? nullptr : GUIManager::Instance.get();
    Where now = menuManager ? Where::Menu : hud ? Where::Hunt : Where::Elsewhere;
    bool arrived = now != where_ || (menuManager && menuSeen_.get() != menuManager) ||
                   (hud && hudSeen_.get() != hud);
    if (arrived) {
        where_ = now;
        framesHere_ = 0;
        menuSeen_ = Ref<MenuManager>(menuManager);
        hudSeen_ = Ref<GUIManager>(hud);
        steadyName_.clear();
        lastClicked_.clear();
        waitingFor_.clear();
        if (menuManager) upgradesDone_ = false;
        if (hud) {
            // Each hunt gets a fresh hunt bot with a seed of its own, drawn from the run's.
            huntBot_.emplace(seed_ + 0x9e3779b9u * static_cast<std::uint32_t>(++huntsStarted_));
            outcomeSeen_ = false;
        }
    }
    ++framesHere_;

    switch (now) {
        case Where::Menu:
            if (framesHere_ > limits_.menuFrames)
                return giveUp(Concat("still in the menu after ", framesHere_ - 1, " frames",
                                     waitingFor_.empty() ? std::string() : "; " + waitingFor_));
            menu(frame, *menuManager);
            break;
        case Where::Hunt:
            if (framesHere_ > limits_.huntFrames)
                return giveUp(Concat("level ", PrefKeys::StartDeerlevel.Get(), " still running after ",
                                     framesHere_ - 1, " frames",
                                     waitingFor_.empty() ? std::string() : "; " + waitingFor_));
            this->hunt(frame, *hud);
            break;
        case Where::Elsewhere:
            // The boot scene goes on to the menu by itself.
            if (framesHere_ > limits_.menuFrames)
                giveUp(Concat("neither menu nor hunt after ", framesHere_ - 1, " frames in scene \"",
                              SceneManager::GetActiveScene().name, "\""));
            break;
    }
}

void CampaignBot::clickWhenSteady(FrameInput& frame, const std::string& name) {
    Rect rect;
    std::string why;
    if (!Clickable(Visible(name), name, rect, why)) {
        waitingFor_ = "waiting for " + why;
        steadyName_.clear();
        return;
    }
    // A panel that is still sliding or popping in would move away from under the pointer.
    if (steadyName_ != name || !SameRect(steadyRect_, rect)) {
        steadyName_ = name;
        steadyRect_ = rect;
        waitingFor_ = "waiting for '" + name + "' to stand still";
        return;
    }
    steadyName_.clear();
    waitingFor_.clear();
    pointerAt_ = rect.center();
    pointerHeld_ = 2;  // pressed this frame and the next, released on the third
    pressed_ = name;
    frame.mousePosition = pointerAt_;
    frame.SetKey(KeyCode::Mouse0, true);
    if (name.rfind("Buy", 0) == 0 || name == "UpgradeBack") Debug::Log("campaign: click " + name);
}

// ---------------------------------------------------------------- menu

void CampaignBot::menu(FrameInput& frame, MenuManager& menu) {
    // Remember the price tags of the rifles not yet owned, as a player reads them.
    for (int r = kFirstBoughtRifle; r <= kRifleCount; ++r) {
        const std::size_t k = static_cast<std::size_t>(r - kFirstBoughtRifle);
        if (k >= menu.GunPrices.size() || !menu.GunPrices[k] || Owned(r)) continue;
        int price = 0;
        if (Text* tag = menu.GunPrices[k]->GetComponent<Text>(); tag && MenuManager::ParseWholeNumber(tag->text, price))
            riflePrices_[k] = price;
    }
    if (lastClicked_ == "UpgradeBack") upgradesDone_ = true;
    std::string target = menuTarget(menu);
    if (!target.empty()) clickWhenSteady(frame, target);
}

std::string CampaignBot::menuTarget(MenuManager& menu) {
    if (Shown(menu.LoadingPanel)) {
        waitingFor_ = "waiting for the loading screen";
        return {};
    }
    if (Shown(menu.mainMenuPanel)) return "PlayButton";
    if (Shown(menu.levelSelectionPanel)) {
        int top = 0;
        for (std::size_t i = 0; i < menu.levelsbut.size(); ++i)
            if (menu.levelsbut[i] && menu.levelsbut[i]->interactable) top = static_cast<int>(i) + 1;
        if (top == 0) {
            waitingFor_ = "waiting for an unlocked level";
            return {};
        }
        const std::string level = Concat("Level", top);
        // The highest level is preselected; the bot still picks it, then starts the hunt.
        return lastClicked_ == level ? "GoHunt" : level;
    }
    if (Shown(menu.weaponsPanel)) return Shown(menu.updatepanel) ? workshopTarget() : weaponPanelTarget(menu);
    waitingFor_ = "no menu panel the bot knows is open";
    return {};
}

std::string CampaignBot::weaponPanelTarget(MenuManager& menu) {
    int card = 0;
    for (std::size_t i = 0; i < menu.gunsspecs.size(); ++i)
        if (Shown(menu.gunsspecs[i])) card = static_cast<int>(i) + 1;
    if (card == 0) {
        waitingFor_ = "waiting for a rifle card";
        return {};
    }
    const int coins = PrefKeys::Coins.Get();
    const int best = bestRifle();
    const int next = nextRifle();
    int goal = best;
    std::string widget = Concat("Select", best);
    if (next != 0 && nextRiflePrice() > 0 && coins >= nextRiflePrice()) {
        goal = next;
        widget = Concat("Buy", next);
    } else if (!upgradesDone_ && wantedUpgrade(best) >= 0) {
        widget = Concat("Upgrade", best);
    }
    if (card < goal) return Concat("Next", card);
    if (card > goal) return Concat("Prev", card);
    return widget;
}

std::string CampaignBot::workshopTarget() {
    // The workshop works on the rifle last paged to ("Sniper"): the bot's best one.
    int kind = wantedUpgrade(PrefKeys::SniperOr1.Get());
    if (kind < 0) return "UpgradeBack";
    const UpgradeKind& k = kUpgrades[kind];
    // The buy button shows once its tab's view is on.
    return Visible(k.buy) ? k.buy : k.tab;
}

// ---------------------------------------------------------------- hunt

void CampaignBot::hunt(FrameInput& frame, GUIManager& hud) {
    const int level = PrefKeys::StartDeerlevel.Get();
    switch (hud.outcome()) {
        case GUIManager::Outcome::Playing:
            if (huntBot_) huntBot_->Press(frame);
            return;
        case GUIManager::Outcome::LevelComplete:
            if (!outcomeSeen_) {
                outcomeSeen_ = true;
                lossesInARow_ = 0;
                ++cleared_;
                Debug::Log(Concat("campaign: level ", level, " cleared (coins ", PrefKeys::Coins.Get(), ")"));
            }
            if (level >= kLevelCount) return;  // the campaign is won
            // Short of the next rifle: this level once more for another reward.
            if (nextRiflePrice() > PrefKeys::Coins.Get()) return clickWhenSteady(frame, "HUD/LevelComplete/Replay");
            return clickWhenSteady(frame, "HUD/LevelComplete/Next");
        case GUIManager::Outcome::GameOver:
            if (!outcomeSeen_) {
                outcomeSeen_ = true;
                Debug::Log(Concat("campaign: level ", level, " lost"));
                if (++lossesInARow_ >= limits_.lossesInARow)
                    return giveUp(Concat("level ", level, " lost ", lossesInARow_, " times in a row"));
            }
            return clickWhenSteady(frame, "HUD/GameOver/Replay");
    }
}

}  // namespace quarry
