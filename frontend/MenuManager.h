#pragma once
// The main menu: panels, level selection, weapon store, settings, the workshop's tabs and
// camera, and the ad hooks. Its operations are bound to the menu scene's controls; each
// frame it refreshes the coin readouts, shows the rifles already bought and moves the
// weapon camera towards the workshop station of the chosen view.
//
// Operations that take a scene object (the paging cards, a buy button, a panel) are bound
// by content with the object captured; the others are also callable by name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Statics.h"

namespace quarry {

class AudioSource;
class Button;
class Text;
class flowObject;

class MenuManager final : public Component {
public:
    static void DeclareOperations(Operations<MenuManager>& ops) {
        ops.add("Play", &MenuManager::Play);
        ops.add("Settings", &MenuManager::Settings);
        ops.add("CloseSettings", &MenuManager::CloseSettings);
        ops.add("settingbutoninweponpajnel", &MenuManager::settingbutoninweponpajnel);
        ops.add("MusicToggle", &MenuManager::MusicToggle);
        ops.add("ToggleLowGraphics", &MenuManager::ToggleLowGraphics);
        ops.add("ToggleMidGraphics", &MenuManager::ToggleMidGraphics);
        ops.add("ToggleHighGraphics", &MenuManager::ToggleHighGraphics);
        ops.add("BonusButton", &MenuManager::BonusButton);
        ops.add("CloseBonusPanel", &MenuManager::CloseBonusPanel);
        ops.add("MoreGamesPanal", &MenuManager::MoreGamesPanal);
        ops.add("NoMoreGames", &MenuManager::NoMoreGames);
        ops.add("YesMoreGames", &MenuManager::YesMoreGames);
        ops.add("RateUs", &MenuManager::RateUs);
        ops.add("militaryAdd", &MenuManager::militaryAdd);
        ops.add("Quit", &MenuManager::Quit);
        ops.add("SoundFunc", &MenuManager::SoundFunc);
        ops.add("SelectWeapon", &MenuManager::SelectWeapon);
        ops.add("PlayLevel", &MenuManager::PlayLevel);
        ops.add("UnlockLevels", &MenuManager::UnlockLevels);
        ops.add("loadscenlevel", &MenuManager::loadscenlevel);
        // Store.
        ops.add("ActiveButton", &MenuManager::ActiveButton);
        ops.add("GunSelectionBack_AD", &MenuManager::GunSelectionBack_AD);
        ops.add("storebutoninweponpajnel", &MenuManager::storebutoninweponpajnel);
        // Workshop.
        ops.add("updatebutoninweponpajnel", &MenuManager::updatebutoninweponpajnel);
        ops.add("muzzleupdate", &MenuManager::muzzleupdate);
        ops.add("bodyupdate", &MenuManager::bodyupdate);
        ops.add("scopeupdate", &MenuManager::scopeupdate);
        ops.add("infaredupdate", &MenuManager::infaredupdate);
        ops.add("upgateweponbut", &MenuManager::upgateweponbut);
        ops.add("backbuttfromupgratde", &MenuManager::backbuttfromupgratde);
        // Ad hooks.
        ops.add("AdCall", &MenuManager::AdCall);
        ops.add("show_Rewarded_Video_AD", &MenuManager::show_Rewarded_Video_AD);
        ops.add("onRewardedVideoCompletedNew", &MenuManager::onRewardedVideoCompletedNew);
    }

    /// Coins a completed rewarded video pays through the menu hook.
    static constexpr int kRewardedVideoCoins = 500;
    /// Speed of the weapon camera's ease towards a workshop station (1/s).
    static constexpr float kCameraTravelRate = 5.0f;

    // ----- designer values (set by the menu scene) -----
    /// Price tags of rifles 2, 3 and 4.
    std::vector<Ref<GameObject>> GunPrices;
    Ref<GameObject> mainMenuPanel;
    /// Holds the store, the workshop and the weapon-panel settings.
    Ref<GameObject> weaponsPanel;
    /// Confirmation panel of the more-games link.
    Ref<GameObject> MorePanal;
    Ref<GameObject> levelSelectionPanel;
    /// Has an animator with the bool "PauseMenuOff".
    Ref<GameObject> settingsPanel;
    /// Has an animator with the bool "PauseMenuOff".
    Ref<GameObject> BonusPanel;
    /// Carries the Loadiing component.
    Ref<GameObject> LoadingPanel;
    /// The two coin-balance readouts.
    Ref<Text> coins, coins1;
    /// Music indicators of the settings panel, and of the weapon panel's settings.
    Ref<GameObject> musicOff, musicOn, newmusicOff, newmusicOn;
    /// Shown when the coins do not cover a price.
    Ref<Text> UnsuffiecentBalance;
    /// Shown after a purchase.
    Ref<Text> PurchaseSuccesfully;
    /// The displayed rifle models, index 0 to 3 for rifles 1 to 4.
    std::vector<Ref<GameObject>> guns;
    /// Parent of the displayed rifle models.
    Ref<GameObject> GunsParents;
    /// Quality indicators of the settings panel, and of the weapon panel's settings.
    Ref<GameObject> lowgra, medgra, highgra, newlowgra, newmedgra, newhighgra;
    /// Level buttons, index 0 to 11 for levels 1 to 12.
    std::vector<Ref<Button>> levelsbut;
    /// Level-number labels, shown on unlocked level buttons.
    std::vector<Ref<Text>> levelstext;
    /// Further readouts that mirror the text of `coins`.
    Ref<Text> textiiii, newtext;
    /// Selection highlights of the level buttons, index n - 1 for level n.
    std::vector<Ref<GameObject>> glowslevs;
    /// Data cards of the rifles, index 0 to 3; named "1" to "4".
    std::vector<Ref<GameObject>> gunsspecs;
    /// Workshop panel, its backdrop, store panel.
    Ref<GameObject> updatepanel, updatepanelback, storepanel;
    /// The upgrade workshop.
    Ref<flowObject> flowobj;
    /// Camera that films the displayed rifle.
    Ref<GameObject> weaponsCamera;
    /// Workshop camera stations: default, body, muzzle, scope.
    Ref<GameObject> campos1, campos2, campos3, campos4;
    /// Which workshop view the weapon camera travels to (at most one is set by the tabs).
    bool muzlebool = false, bodybool = false, scopebool = false, infaredbool = false, upgaredebool = false,
         backbool = false;
    /// Highlights of the workshop tabs: muzzle, body, scope, infrared.
    std::vector<Ref<GameObject>> insidebuttonimagwa;
    /// Number of unlocked levels, 0 to 12.
    int levellock = 0;
    /// The start-hunt button of the level-selection panel.
    Ref<Button> gohunt;
    /// Proceed (select) buttons of rifles 2, 3 and 4.
    std::vector<Ref<Button>> NextButtons;
    /// Link addresses (settings of the scene). An empty address opens nothing.
    std::string developerPageAddress, rateUsAddress, militaryGamesAddress;

    // ----- shared; survive scene loads -----
    /// The click sound, taken from the "Directional Light" object at every menu start.
    static inline Ref<AudioSource> bClick;
    /// True: the menu opens normally. False: it opens directly on the weapon panel.
    static inline bool nextBool = true;

    QUARRY_STATICS_RESET(MenuManager, [] { nextBool = true; bClick.reset(); });

    // ----- lifecycle -----
    /// Rifle 1 chosen, levels unlocked, the first panel, click sound, time, music, quality.
    void Start() override;
    /// Coin readouts, rifles owned, workshop camera.
    void Update() override;

    // ----- panels and settings -----
    void Play();
    void Settings();
    void CloseSettings();
    void settingbutoninweponpajnel();
    /// 0 music on, 1 music off, anything else only the click.
    void MusicToggle(int n);
    void ToggleLowGraphics(bool value);
    void ToggleMidGraphics(bool value);
    void ToggleHighGraphics(bool value);
    void BonusButton();
    void CloseBonusPanel();
    void MoreGamesPanal();
    void NoMoreGames();
    void YesMoreGames();
    void RateUs();
    void militaryAdd();
    void Quit();
    void SoundFunc();
    void ActivateMenu(GameObject& panel);
    void DeactivateMenu(GameObject& panel);

    // ----- rifle and level choice -----
    /// Chooses rifle i (1 to 4) and opens level selection; other values are refused.
    void SelectWeapon(int i);
    /// Chooses level n (1 to 12; 0 counts as 1); other values are refused.
    void PlayLevel(int n);
    void UnlockLevels();
    void loadscenlevel();

    // ----- store -----
    void NextWeapon(GameObject& next);
    void thisWeapon(GameObject& th);
    void PrevWeapon(GameObject& prev);
    void ActiveButton(int i);
    /// Buys the rifle of the buy button (its parent's name is the unlock key, its first
    /// text the price). A price that is not a whole number of coins is refused.
    void BuyWeapon(GameObject& buyButton);
    void GunSelectionBack_AD();
    void storebutoninweponpajnel();

    // ----- workshop -----
    void updatebutoninweponpajnel();
    void muzzleupdate();
    void bodyupdate();
    void scopeupdate();
    void infaredupdate();
    void upgateweponbut();
    void backbuttfromupgratde();

    // ----- ad hooks -----
    void AdCall();
    void show_Rewarded_Video_AD(int SceneIndex);
    void onRewardedVideoCompletedNew();

    /// The whole number `text` spells (surrounding spaces allowed), if it does and fits an int.
    static bool ParseWholeNumber(std::string_view text, int& out);

private:
    enum class CameraView { Muzzle, Body, Scope, Infrared, Upgrade, Back };

    void playClick();
    void show(const Ref<GameObject>& target, bool shown, const char* field);
    void showAt(const std::vector<Ref<GameObject>>& list, int index, bool shown, const char* field);
    void showText(const Ref<Text>& target, bool shown, const char* field);
    /// Sets "PauseMenuOff" of an animated panel (true slides it away).
    void setPanelOff(const Ref<GameObject>& panel, bool off, const char* field);
    void writeCoins(int balance);
    /// A quality toggle switched on: hides four indicators, shows two, stores `stored`.
    void chooseQuality(const char* stored, const Ref<GameObject>& hide1, const Ref<GameObject>& hide2,
                       const Ref<GameObject>& hide3, const Ref<GameObject>& hide4, const Ref<GameObject>& show1,
                       const Ref<GameObject>& show2);
    void setCameraView(CameraView view);
    void hideTabHighlights();
    /// The rifle number a card's name spells, if it names a displayed rifle.
    bool cardNumber(const GameObject& card, const char* operation, int& n);
    void reportOnce(const std::string& message);

    ReportOnce reported_;
};

}  // namespace quarry
