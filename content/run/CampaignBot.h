#pragma once
// The campaign bot: plays the whole game from the menu as a player would, only by pointer
// presses on widgets and, in the hunt, through the hunt bot's named inputs. Everything it
// does goes into the frame's input, so a recording of a campaign replays without it.
//
// In the menu it buys rifles 2, 3 and 4 in turn as soon as the coins cover the next one,
// then workshop upgrades for its best rifle with whatever the coins allow, picks its best
// rifle and the highest unlocked level and goes hunting. A cleared level goes on through
// the next-level button, unless the coins do not yet cover the next rifle: then it plays
// the level again for another reward (twelve levels alone do not pay for all three
// rifles). A lost hunt is played again. It gives up, with a reason, when a visit to the
// menu or one hunt runs far longer than it ever should, or a level is lost too often in a
// row.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "content/run/HuntBot.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

namespace quarry {

struct FrameInput;
class GUIManager;
class MenuManager;

class CampaignBot {
public:
    /// How long the bot waits before it calls itself stuck (frames of 1/60 s headless).
    struct Limits {
        /// One visit to the menu, loading screen included (a visit takes a few seconds).
        long long menuFrames = 60LL * 60;
        /// One hunt scene from its load to the end panel's button (the longest countdown is
        /// 320 s).
        long long huntFrames = 60LL * 60 * 10;
        /// Hunts of one level lost in a row.
        int lossesInARow = 5;
    };

    explicit CampaignBot(std::uint32_t seed) : CampaignBot(seed, Limits{}) {}
    CampaignBot(std::uint32_t seed, Limits limits) : seed_(seed), limits_(limits) {}

    /// Decides this frame's input from what is on screen after the previous frame.
    void Press(FrameInput& frame);

    /// The bot gave up; `stuckReason()` says on what.
    bool stuck() const { return !stuckReason_.empty(); }
    const std::string& stuckReason() const { return stuckReason_; }
    /// Levels cleared so far (replays of a level included), as the bot saw the panels.
    int levelsCleared() const { return cleared_; }

    /// True once the last level's hunt shows its level-complete panel: the campaign is won.
    /// Reads only the game, so a replay without the bot sees the same.
    static bool CampaignCleared();
    /// The countdown the current hunt started with (0 outside a hunt).
    static float HuntCountdown();

private:
    enum class Where { Elsewhere, Menu, Hunt };

    void menu(FrameInput& frame, MenuManager& menu);
    void hunt(FrameInput& frame, GUIManager& hud);
    /// The widget the menu wants clicked next, or empty to wait.
    std::string menuTarget(MenuManager& menu);
    std::string weaponPanelTarget(MenuManager& menu);
    std::string workshopTarget();
    /// Presses `name` once it can take a click and has stood still for a frame.
    void clickWhenSteady(FrameInput& frame, const std::string& name);
    void giveUp(const std::string& why);

    /// The best rifle owned (1 to 4) and the next one to buy (0: all owned).
    static int bestRifle();
    static int nextRifle();
    /// The upgrade kind (index into the workshop table) to buy next for `rifle`, or -1.
    static int wantedUpgrade(int rifle);
    /// The coins the next rifle costs, as last read off its price tag (0: none to buy).
    int nextRiflePrice() const;

    std::uint32_t seed_;
    Limits limits_;
    std::string stuckReason_;

    // Pointer.
    int pointerHeld_ = 0;  // frames left with the pointer pressed
    Vector2 pointerAt_{};
    std::string pressed_;       // the widget of the press in progress
    std::string lastClicked_;   // the widget of the last completed press
    std::string steadyName_;    // the widget waited on, and where it stood
    Rect steadyRect_{};
    std::string waitingFor_;    // why the wanted widget cannot be clicked yet

    // Where the bot is, and for how long.
    Where where_ = Where::Elsewhere;
    Ref<MenuManager> menuSeen_;
    Ref<GUIManager> hudSeen_;
    long long framesHere_ = 0;

    // Menu visit.
    bool upgradesDone_ = false;
    std::array<int, 3> riflePrices_{};  // rifles 2 to 4, read off the price tags

    // Hunts.
    std::optional<HuntBot> huntBot_;
    int huntsStarted_ = 0;
    int cleared_ = 0;
    int lossesInARow_ = 0;
    bool outcomeSeen_ = false;
};

}  // namespace quarry
