#include "frontend/MenuManager.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "catalog/Campaign.h"
#include "frontend/AdsManager.h"
#include "frontend/flowObject.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/UrlOpener.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace quarry {
namespace {

/// How many rifle models and cards the store's own hiding covers.
constexpr int kStoreSlots = 4;

int Size(const auto& list) { return static_cast<int>(list.size()); }

}  // namespace

bool MenuManager::ParseWholeNumber(std::string_view text, int& out) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// ---------------------------------------------------------------- helpers

void MenuManager::reportOnce(const std::string& message) {
    reported_.Error(message, "MenuManager on '" + gameObject().name + "': " + message);
}

void MenuManager::playClick() {
    if (AudioSource* click = bClick.get())
        click->Play();
    else
        reportOnce("no click sound (an audio source on the \"Directional Light\" object)");
}

void MenuManager::show(const Ref<GameObject>& target, bool shown, const char* field) {
    if (GameObject* go = target.get())
        go->SetActive(shown);
    else
        reportOnce(Concat("no ", field, " object to ", shown ? "show" : "hide"));
}

void MenuManager::showAt(const std::vector<Ref<GameObject>>& list, int index, bool shown, const char* field) {
    if (index < 0 || index >= Size(list)) {
        reportOnce(Concat(field, " has no element ", index));
        return;
    }
    show(list[index], shown, field);
}

void MenuManager::showText(const Ref<Text>& target, bool shown, const char* field) {
    if (Text* text = target.get())
        text->gameObject().SetActive(shown);
    else
        reportOnce(Concat("no ", field, " text to ", shown ? "show" : "hide"));
}

void MenuManager::setPanelOff(const Ref<GameObject>& panel, bool off, const char* field) {
    Animator* animator = panel ? panel->GetComponent<Animator>() : nullptr;
    if (animator)
        animator->SetBool("PauseMenuOff", off);
    else
        reportOnce(Concat("no animator on the ", field, " panel"));
}

void MenuManager::writeCoins(int balance) {
    std::string text = std::to_string(balance);
    if (Text* t = coins.get()) t->text = text;
    if (Text* t = coins1.get()) t->text = text;
}

// ---------------------------------------------------------------- lifecycle

void MenuManager::Start() {
    // Every visit to the menu starts with rifle 1 chosen.
    PrefKeys::Sniper.Set(1);
    UnlockLevels();
    if (nextBool) {
        show(weaponsCamera, false, "weaponsCamera");
    } else {
        // Back from a cleared level: straight to the weapon panel for the next one.
        Play();
        show(weaponsCamera, true, "weaponsCamera");
        nextBool = true;
    }
    GameObject* light = GameObject::Find("Directional Light");
    bClick = Ref<AudioSource>(light ? light->GetComponent<AudioSource>() : nullptr);
    // A hunt may have left the game paused.
    Time::SetTimeScale(1);

    if (PrefKeys::Music.Get().empty()) PrefKeys::Music.Set("On");
    std::string music = PrefKeys::Music.Get();
    if (music == "Off") {
        show(musicOn, false, "musicOn");
        show(musicOff, true, "musicOff");
        AudioListener::SetVolume(0);
    } else if (music == "On") {
        show(musicOn, true, "musicOn");
        show(musicOff, false, "musicOff");
        AudioListener::SetVolume(1);
    }

    std::string quality = PrefKeys::QualityLevel.Get();
    if (quality == "high")
        show(highgra, true, "highgra");
    else if (quality == "low")
        show(lowgra, true, "lowgra");
    else
        show(medgra, true, "medgra");
}

void MenuManager::Update() {
    // Coin readouts.
    writeCoins(PrefKeys::Coins.Get());
    if (Text* source = coins.get()) {
        if (Text* t = textiiii.get()) t->text = source->text;
        if (Text* t = newtext.get()) t->text = source->text;
    }

    // Rifles bought: price tag gone, proceed button usable (locked is the scene's start state).
    for (int rifle = 2; rifle <= kRifleCount; ++rifle) {
        const PrefKey<std::string>* unlock = PrefKeys::RifleUnlock.For(rifle);
        if (!unlock || unlock->Get() != PrefKeys::kUnlocked) continue;
        const int k = rifle - 2;
        if (k < Size(GunPrices)) show(GunPrices[k], false, "GunPrices");
        if (k < Size(NextButtons) && NextButtons[k])
            NextButtons[k]->interactable = true;
        else
            reportOnce(Concat("no proceed button for rifle ", rifle));
    }

    // Workshop camera: ease towards the station of the first view flag set.
    const Ref<GameObject>* station = muzlebool                   ? &campos3
                                     : bodybool                  ? &campos2
                                     : scopebool                 ? &campos4
                                     : infaredbool || upgaredebool ? &campos2
                                     : backbool                  ? &campos1
                                                                 : nullptr;
    if (station) {
        if (*station && weaponsCamera) {
            Transform& camera = weaponsCamera->transform();
            camera.SetPosition(Vector3::Lerp(camera.position(), (*station)->transform().position(),
                                             Time::deltaTime() * kCameraTravelRate));
        } else {
            reportOnce("no weapon camera or camera station for the workshop view");
        }
    }
}

// ---------------------------------------------------------------- panels and settings

void MenuManager::Play() {
    show(mainMenuPanel, false, "mainMenuPanel");
    show(weaponsPanel, true, "weaponsPanel");
    showAt(guns, 0, true, "guns");
    showAt(gunsspecs, 0, true, "gunsspecs");
    show(levelSelectionPanel, false, "levelSelectionPanel");
    show(settingsPanel, false, "settingsPanel");
    show(BonusPanel, false, "BonusPanel");
    show(LoadingPanel, false, "LoadingPanel");
}

void MenuManager::Settings() {
    playClick();
    show(settingsPanel, true, "settingsPanel");
    setPanelOff(settingsPanel, false, "settings");
}

void MenuManager::CloseSettings() {
    playClick();
    // The panel's own animation takes it off screen; it stays active.
    setPanelOff(settingsPanel, true, "settings");
}

void MenuManager::settingbutoninweponpajnel() {
    std::string quality = PrefKeys::QualityLevel.Get();
    if (quality == "high")
        show(newhighgra, true, "newhighgra");
    else if (quality == "low")
        show(newlowgra, true, "newlowgra");
    else
        show(newmedgra, true, "newmedgra");
}

void MenuManager::MusicToggle(int n) {
    playClick();
    if (n != 0 && n != 1) return;
    const bool on = n == 0;
    show(musicOn, on, "musicOn");
    show(newmusicOn, on, "newmusicOn");
    show(musicOff, !on, "musicOff");
    show(newmusicOff, !on, "newmusicOff");
    AudioListener::SetVolume(on ? 1.0f : 0.0f);
    PrefKeys::Music.Set(on ? "On" : "Off");
}

void MenuManager::chooseQuality(const char* stored, const Ref<GameObject>& hide1, const Ref<GameObject>& hide2,
                                const Ref<GameObject>& hide3, const Ref<GameObject>& hide4,
                                const Ref<GameObject>& show1, const Ref<GameObject>& show2) {
    for (const Ref<GameObject>* r : {&hide1, &hide2, &hide3, &hide4}) show(*r, false, "quality indicator");
    show(show1, true, "quality indicator");
    show(show2, true, "quality indicator");
    PrefKeys::QualityLevel.Set(stored);
}

// The stored value only picks indicators; the pairing of indicator and value here is not
// the one of the menu start, and the scene places the indicators accordingly.
void MenuManager::ToggleLowGraphics(bool value) {
    playClick();
    if (value) chooseQuality("low", lowgra, newlowgra, highgra, newhighgra, medgra, newmedgra);
}

void MenuManager::ToggleMidGraphics(bool value) {
    playClick();
    if (value) chooseQuality("mid", lowgra, newlowgra, medgra, newmedgra, highgra, newhighgra);
}

void MenuManager::ToggleHighGraphics(bool value) {
    playClick();
    if (value) chooseQuality("high", medgra, newmedgra, highgra, newhighgra, lowgra, newlowgra);
}

void MenuManager::BonusButton() {
    show(GunsParents, false, "GunsParents");
    show(BonusPanel, true, "BonusPanel");
    setPanelOff(BonusPanel, false, "bonus");
    playClick();
}

void MenuManager::CloseBonusPanel() {
    setPanelOff(BonusPanel, true, "bonus");
    show(GunsParents, true, "GunsParents");
    playClick();
}

void MenuManager::MoreGamesPanal() { show(MorePanal, true, "MorePanal"); }
void MenuManager::NoMoreGames() { show(MorePanal, false, "MorePanal"); }
void MenuManager::YesMoreGames() { UrlOpener::Open(developerPageAddress); }
void MenuManager::RateUs() { UrlOpener::Open(rateUsAddress); }
void MenuManager::militaryAdd() { UrlOpener::Open(militaryGamesAddress); }
void MenuManager::Quit() { Engine::current().RequestQuit(); }
void MenuManager::SoundFunc() { playClick(); }

void MenuManager::ActivateMenu(GameObject& panel) {
    playClick();
    show(GunsParents, true, "GunsParents");
    panel.SetActive(true);
    showAt(guns, 0, true, "guns");
    showAt(gunsspecs, 0, true, "gunsspecs");
}

void MenuManager::DeactivateMenu(GameObject& panel) {
    playClick();
    for (const Ref<GameObject>& g : guns) show(g, false, "guns");
    panel.SetActive(false);
}

// ---------------------------------------------------------------- rifle and level choice

void MenuManager::SelectWeapon(int i) {
    // The hunt picks its rifle from "Sniper": only a store rifle may be stored.
    if (i < 1 || i > kRifleCount) {
        reportOnce(Concat("SelectWeapon: no rifle ", i, "; nothing chosen"));
        return;
    }
    playClick();
    PrefKeys::Sniper.Set(i);
    show(mainMenuPanel, false, "mainMenuPanel");
    show(weaponsPanel, false, "weaponsPanel");
    show(levelSelectionPanel, true, "levelSelectionPanel");
    show(settingsPanel, false, "settingsPanel");
    show(BonusPanel, false, "BonusPanel");
    show(LoadingPanel, false, "LoadingPanel");
    for (const Ref<GameObject>& g : guns) show(g, false, "guns");
    // The highest unlocked level is preselected; a stored value beyond the levels (never
    // written by the game) preselects the nearest level instead of none.
    PlayLevel(std::clamp(PrefKeys::DeerLevelCompleted.Get(), 0, kLevelCount));
    UnlockLevels();
}

void MenuManager::PlayLevel(int n) {
    if (n == 0) n = 1;
    // The hunt starts empty for any other level, and the glows cover only these.
    if (n < 1 || n > kLevelCount) {
        reportOnce(Concat("PlayLevel: no level ", n, "; nothing chosen"));
        return;
    }
    playClick();
    PrefKeys::StartDeerlevel.Set(n);
    for (const Ref<GameObject>& glow : glowslevs) show(glow, false, "glowslevs");
    Debug::Log(Concat("StartLevel is :", n));
    showAt(glowslevs, n - 1, true, "glowslevs");
    if (Button* b = gohunt.get())
        b->interactable = true;
    else
        reportOnce("no gohunt button");
}

void MenuManager::UnlockLevels() {
    const int a = PrefKeys::DeerLevelCompleted.Get();
    levellock = std::clamp(a, 0, kLevelCount);
    if (a < 1) return;
    // Buttons are only ever enabled here; the locked look is the scene's start state.
    for (int i = 0; i < levellock; ++i) {
        if (i < Size(levelsbut) && levelsbut[i])
            levelsbut[i]->interactable = true;
        else
            reportOnce(Concat("no level button ", i));
        if (i < Size(levelstext) && levelstext[i])
            levelstext[i]->gameObject().SetActive(true);
        else
            reportOnce(Concat("no level label ", i));
    }
}

void MenuManager::loadscenlevel() {
    playClick();
    show(levelSelectionPanel, false, "levelSelectionPanel");
    // The loading panel's own component loads the hunt.
    show(LoadingPanel, true, "LoadingPanel");
}

// ---------------------------------------------------------------- store

bool MenuManager::cardNumber(const GameObject& card, const char* operation, int& n) {
    if (!ParseWholeNumber(card.name, n) || n < 1 || n > Size(guns)) {
        reportOnce(Concat(operation, ": the card '", card.name, "' names no rifle 1 to ", Size(guns)));
        return false;
    }
    return true;
}

void MenuManager::NextWeapon(GameObject& next) {
    playClick();
    int n = 0;
    if (!cardNumber(next, "NextWeapon", n)) return;
    showAt(guns, n - 1, true, "guns");
    next.SetActive(true);
    if (n >= 1 && n <= kRifleCount) PrefKeys::Sniper.Set(n);
}

void MenuManager::thisWeapon(GameObject& th) {
    int n = 0;
    if (!cardNumber(th, "thisWeapon", n)) return;
    showAt(guns, n - 1, false, "guns");
    th.SetActive(false);
    ActiveButton(n - 1);
}

void MenuManager::PrevWeapon(GameObject& prev) {
    playClick();
    int n = 0;
    // Checked before anything is hidden, so a bad card leaves the display as it was.
    if (!cardNumber(prev, "PrevWeapon", n)) return;
    for (int i = 0; i < kStoreSlots && i < Size(guns); ++i) show(guns[i], false, "guns");
    showAt(guns, n - 1, true, "guns");
    prev.SetActive(true);
    ActiveButton(n - 1);
}

void MenuManager::ActiveButton(int i) { Debug::Log(Concat("I : ", i)); }

void MenuManager::BuyWeapon(GameObject& buyButton) {
    Text* label = buyButton.GetComponentInChildren<Text>(true);
    int price = 0;
    if (!label || !ParseWholeNumber(label->text, price) || price < 0) {
        Debug::LogError(Concat("MenuManager: the price label '", label ? label->text : std::string("(none)"),
                               "' of '", buyButton.name, "' is not a whole number of coins; nothing bought"));
        return;
    }
    Transform* parent = buyButton.transform().parent();
    if (!parent) {
        Debug::LogError(Concat("MenuManager: the buy button '", buyButton.name,
                               "' has no parent to name its rifle; nothing bought"));
        return;
    }
    // The parent's name is the rifle's unlock key; a name that is none would take the
    // coins and unlock nothing.
    const std::string key = parent->gameObject().name;
    const PrefKey<std::string>* unlock = PrefKeys::RifleUnlock.Named(key);
    if (!unlock) {
        Debug::LogError(Concat("MenuManager: the buy button '", buyButton.name, "' sits under '", key,
                               "', which names no rifle to unlock (\"2\" to \"4\"); nothing bought"));
        return;
    }
    int balance = PrefKeys::Coins.Get();
    if (balance < price) {
        showText(UnsuffiecentBalance, true, "UnsuffiecentBalance");
        return;
    }
    balance -= price;
    PrefKeys::Coins.Set(balance);
    unlock->Set(PrefKeys::kUnlocked);
    Debug::Log("BuyButtonParentName" + key);
    writeCoins(balance);
    showText(PurchaseSuccesfully, true, "PurchaseSuccesfully");
    buyButton.SetActive(false);
    if (Button* b = buyButton.GetComponent<Button>()) b->interactable = false;
}

void MenuManager::GunSelectionBack_AD() {
    for (int i = 0; i < kStoreSlots; ++i) {
        if (i < Size(guns)) show(guns[i], false, "guns");
        if (i < Size(gunsspecs)) show(gunsspecs[i], false, "gunsspecs");
    }
}

void MenuManager::storebutoninweponpajnel() {
    GunSelectionBack_AD();
    show(storepanel, true, "storepanel");
}

// ---------------------------------------------------------------- workshop

void MenuManager::setCameraView(CameraView view) {
    muzlebool = view == CameraView::Muzzle;
    bodybool = view == CameraView::Body;
    scopebool = view == CameraView::Scope;
    infaredbool = view == CameraView::Infrared;
    upgaredebool = view == CameraView::Upgrade;
    backbool = view == CameraView::Back;
}

void MenuManager::hideTabHighlights() {
    for (int i = 0; i < kStoreSlots; ++i) showAt(insidebuttonimagwa, i, false, "insidebuttonimagwa");
}

void MenuManager::updatebutoninweponpajnel() {
    GunSelectionBack_AD();
    show(updatepanel, true, "updatepanel");
    show(updatepanelback, true, "updatepanelback");
}

void MenuManager::muzzleupdate() {
    setCameraView(CameraView::Muzzle);
    hideTabHighlights();
    showAt(insidebuttonimagwa, 0, true, "insidebuttonimagwa");
}

void MenuManager::bodyupdate() {
    setCameraView(CameraView::Body);
    hideTabHighlights();
    showAt(insidebuttonimagwa, 1, true, "insidebuttonimagwa");
}

void MenuManager::scopeupdate() {
    setCameraView(CameraView::Scope);
    hideTabHighlights();
    showAt(insidebuttonimagwa, 2, true, "insidebuttonimagwa");
}

void MenuManager::infaredupdate() {
    setCameraView(CameraView::Infrared);
    hideTabHighlights();
    showAt(insidebuttonimagwa, 3, true, "insidebuttonimagwa");
}

void MenuManager::upgateweponbut() { setCameraView(CameraView::Upgrade); }

void MenuManager::backbuttfromupgratde() {
    setCameraView(CameraView::Back);
    if (flowObject* flow = flowobj.get())
        flow->setdefault();
    else
        reportOnce("no flowobj for the workshop");
    hideTabHighlights();
}

// ---------------------------------------------------------------- ad hooks

void MenuManager::AdCall() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
}

void MenuManager::show_Rewarded_Video_AD(int /*SceneIndex*/) { Debug::Log("Rewarded Video Ad Function"); }

void MenuManager::onRewardedVideoCompletedNew() {
    Debug::Log("Rewarded Video Ad Call Back Event");
    int balance = PrefKeys::Coins.Get();
    // A balance at the top of the range stays there instead of wrapping.
    balance = balance > INT_MAX - kRewardedVideoCoins ? INT_MAX : balance + kRewardedVideoCoins;
    PrefKeys::Coins.Set(balance);
    if (Text* t = coins.get()) t->text = std::to_string(balance);
}

}  // namespace quarry
