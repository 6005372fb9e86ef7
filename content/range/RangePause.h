#pragma once
// The pause panel of the range and the range fight: Escape (or the pad's Start) opens it in
// play, Escape again or RESUME closes it. While it is open the world stands still (time scale
// 0), the pointer is free and the player's look, movement, weapon selector and weapon in hand
// are switched off; SETTINGS opens the settings screen over it, HOME goes to the menu. It
// never opens over an end panel, nor once the player has died. The panel and the settings
// screen are built the first time it opens, so a run that never pauses has the scene it had.
//
// Objects a player (or a bot) works, by path:
//   "RangeHUD/RangePause/Resume", "RangeHUD/RangePause/Settings", "RangeHUD/RangePause/Home"
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class SettingsScreen;
class camerarotate;
class playerrotate;
class weaponselector;

class RangePause final : public Component {
public:
    static void DeclareOperations(Operations<RangePause>& ops) {
        ops.add("Open", &RangePause::Open);
        ops.add("Resume", &RangePause::Resume);
        ops.add("OpenSettings", &RangePause::OpenSettings);
        ops.add("Home", &RangePause::Home);
    }

    // ----- designer values -----
    /// Builds the panel and the settings screen and sets `panel` and `settings`; called
    /// once, on the first opening.
    std::function<void(RangePause&)> buildPanel;
    Ref<GameObject> panel;
    /// The player's root; once it is gone (the player has died) the pause gives way.
    Ref<GameObject> player;
    /// The two look components: their released flag follows the panel.
    Ref<playerrotate> yaw;
    Ref<camerarotate> pitch;
    /// Its weapon in hand is held with the controls.
    Ref<weaponselector> selector;
    /// The player's components switched off while the panel is open.
    std::vector<Ref<Component>> controls;
    /// While any of these is up the panel does not open (and closes if one comes up under it).
    std::vector<Ref<GameObject>> endPanels;
    Ref<SettingsScreen> settings;
    /// Build index of the menu (Home).
    int menuScene = 1;

    bool isOpen() const { return open_; }
    /// In play: no end panel, a living player, no settings screen.
    bool canOpen() const;

    void Update() override;
    void LateUpdate() override;

    void Open();
    void Resume();
    void OpenSettings();
    void Home();

private:
    bool endPanelUp() const;
    bool playerGone() const;
    void holdControls();
    /// Closes the panel without touching the clock (an end panel or the death now owns it).
    void giveWay();

    bool open_ = false;
    /// The controls come back once the press that closed the panel has let go of Fire1.
    bool releasePending_ = false;
    std::vector<Ref<Component>> held_;
};

}  // namespace quarry
