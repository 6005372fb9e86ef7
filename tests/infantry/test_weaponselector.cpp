// The weapon selector: grid navigation, number keys and the wheel, switching sequences,
// the ammunition bookkeeping and its display, pickups, and the icon bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "infantry/WeaponIconController.h"
#include "infantry/WeaponSelectionBarUI.h"
#include "infantry/weaponselector.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "tests/infantry/InfantryScene.h"

namespace quarry {
namespace {

using testing::Hold;
using testing::InfantryTest;

/// Stands in for a weapon: records the selector's messages.
class StandInWeapon final : public Component {
public:
    // The selector reaches its weapons through messages, so these names have to match the ones it
    // sends, or the records below stay empty.
    static void DeclareOperations(Operations<StandInWeapon>& ops) {
        ops.add("doRetract", &StandInWeapon::doRetract);
        ops.add("doNormal", &StandInWeapon::doNormal);
        ops.add("pickAmmo", &StandInWeapon::pickAmmo);
    }
    // Messages in order of arrival. Tests clear it after start-up when they compare the whole
    // list.
    std::vector<std::string> heard;
    // The last total delivered by `pickAmmo`. It stays 0 for a weapon that was never told.
    int reserve = 0;
    void doRetract() { heard.push_back("doRetract"); }
    void doNormal() { heard.push_back("doNormal"); }
    // Receives the slot's new total and not the amount picked up: 5 in the slot plus 10 found
    // arrives as 15.
    void pickAmmo(int total) {
        heard.push_back("pickAmmo");
        reserve = total;
    }
};

using Grid = std::array<std::vector<int>, 10>;

class SelectorTest : public InfantryTest {
protected:
    weaponselector* selector = nullptr;
    WeaponSelectionBarUI* bar = nullptr;
    std::vector<StandInWeapon*> weapons;
    Text* ammo = nullptr;
    Text* grenades = nullptr;
    GameObject* aim = nullptr;

    /// A selector with `count` stand-in weapons and the grid `grid` (columns for keys 1 ... 9, 0).
    void build(int count, const Grid& grid, const std::vector<int>& ammoSlots = {}) {
        // Everything is created and linked inside one `Build` call, so that the selector finds its
        // weapons, columns and bar in place when it starts.
        engine->Build([&] {
            GameObject& root = CreateGameObject("Player");
            selector = &root.AddComponent<weaponselector>();
            for (int i = 0; i < count; ++i) {
                GameObject& w = CreateGameObject("Weapon" + std::to_string(i), &root.transform());
                weapons.push_back(&w.AddComponent<StandInWeapon>());
                selector->Weapons.emplace_back(w);
                // Sprite i belongs to weapon i. The sprites have no texture, but each is a
                // separate object, so a test can tell by pointer which one a cell shows.
                selector->weaponsprites.push_back(std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1}));
            }
            // Left empty by default, in which case the selector sizes it at start to one zeroed
            // slot per weapon; a list of full length is kept as given.
            selector->WeaponsAmmo = ammoSlots;
            // Column order follows the keyboard row: index 0 is key 1, index 8 is key 9, and key 0
            // comes last at index 9. `grid` uses the same order.
            std::vector<int>* columns[10] = {
                &selector->weaponIndexColumn1, &selector->weaponIndexColumn2, &selector->weaponIndexColumn3,
                &selector->weaponIndexColumn4, &selector->weaponIndexColumn5, &selector->weaponIndexColumn6,
                &selector->weaponIndexColumn7, &selector->weaponIndexColumn8, &selector->weaponIndexColumn9,
                &selector->weaponIndexColumn0};
            for (std::size_t c = 0; c < 10; ++c) *columns[c] = grid[c];

            GameObject& barObject = CreateGameObject("Bar");
            bar = &barObject.AddComponent<WeaponSelectionBarUI>();
            for (int c = 0; c < 10; ++c)
                bar->columnTransforms.emplace_back(CreateGameObject("Column" + std::to_string(c), &barObject.transform()));
            // The smallest cell the bar can clone: a background image on the object itself and the
            // weapon picture on a child.
            bar->weaponIconPrefab = MakeTemplate("Icon", [](GameObject& icon) {
                auto& cell = icon.AddComponent<WeaponIconController>();
                cell.iconBackGround = icon.AddComponent<Image>();
                GameObject& picture = CreateGameObject("Picture", &icon.transform());
                cell.iconWeapon = picture.AddComponent<Image>();
            });
            // Two clearly different tints, so that a cell's colour alone tells whether it is
            // highlighted.
            bar->weaponIconColorDefault = Color(0.5f, 0.5f, 0.5f, 1);
            bar->weaponIconColorSelected = Color(1, 1, 0, 1);
            selector->weaponSelectionBar = *bar;

            ammo = &CreateGameObject("Ammo").AddComponent<Text>();
            grenades = &CreateGameObject("Grenades").AddComponent<Text>();
            aim = &CreateGameObject("Crosshair");
            selector->ammotext = *ammo;
            selector->grenadetext = *grenades;
            selector->AIM = *aim;
        });
    }
    // A weapon counts as being in hand when its own object is active; the selector shows and hides
    // weapons by switching that flag.
    bool shown(int i) const { return weapons[static_cast<std::size_t>(i)]->gameObject().activeSelf(); }
    // The highlight as (column, row), both counted from 0. Key 3 therefore leads to column 2.
    std::pair<int, int> at() const { return {selector->currentColumn, selector->currentrow}; }
    static Hold key(int digit) { return Hold{{}, {}, {AlphaKey(digit)}}; }
};

// Columns 1 (two weapons), 3 (three) and 0 (one); the rest empty.
const Grid kGrid{{{0, 1}, {}, {2, 3, 4}, {}, {}, {}, {}, {}, {}, {5}}};

// One step of navigation. The numbers in `Column2` and `Column9` are column indexes, not digits on
// the keyboard; they stand for keys 3 and 0.
enum class Op { ScrollDown, ScrollUp, NextColumn, PrevColumn, NextRow, PrevRow, Column2, Column9 };

// A starting cell, the steps to take and the cell where the highlight must end. Cells are (column,
// row) from 0.
struct NavCase {
    const char* name;
    std::pair<int, int> from;
    std::vector<Op> ops;
    std::pair<int, int> to;
};

class NavigationTest : public SelectorTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(NavigationTest, MovesTheHighlightThroughTheGrid) {
    const NavCase& c = GetParam();
    build(6, kGrid);
    // The selector gets a frame to start up before its position is overwritten by hand.
    frame();
    selector->currentColumn = c.from.first;
    selector->currentrow = c.from.second;
    for (Op op : c.ops) {
        switch (op) {
            case Op::ScrollDown: selector->ScrollIncrement(); break;
            case Op::ScrollUp: selector->ScrollDecrement(); break;
            case Op::NextColumn: selector->IncrementWeaponColumn(); break;
            case Op::PrevColumn: selector->DecrementWeaponColumn(); break;
            case Op::NextRow: selector->IncrementWeaponRow(); break;
            case Op::PrevRow: selector->DecrementWeaponRow(); break;
            case Op::Column2: selector->PressedColumnButton(2); break;
            case Op::Column9: selector->PressedColumnButton(9); break;
        }
    }
    EXPECT_EQ(at(), c.to);
}

// The wheel visits the filled cells in the order (0,0), (0,1), (2,0), (2,1), (2,2), (9,0), so six
// steps down return to the start. Changing column keeps the row where possible: row 1 survives the
// move from column 0 to 2, but row 2 becomes 0 in column 9, which holds one weapon. Four presses
// of column 2 give rows 0, 1, 2 and 0 again.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationTest,
    ::testing::Values(
        NavCase{"wheel_down_walks_a_column", {0, 0}, {Op::ScrollDown}, {0, 1}},
        NavCase{"wheel_down_skips_empty_columns", {0, 1}, {Op::ScrollDown}, {2, 0}},
        NavCase{"wheel_down_past_the_last_cell_wraps", {9, 0}, {Op::ScrollDown}, {0, 0}},
        NavCase{"wheel_up_takes_the_previous_columns_last_row", {9, 0}, {Op::ScrollUp}, {2, 2}},
        NavCase{"wheel_up_from_the_first_cell_wraps", {0, 0}, {Op::ScrollUp}, {9, 0}},
        NavCase{"wheel_walks_every_cell_once",
                {0, 0},
                {Op::ScrollDown, Op::ScrollDown, Op::ScrollDown, Op::ScrollDown, Op::ScrollDown, Op::ScrollDown},
                {0, 0}},
        NavCase{"next_column_keeps_a_row_that_fits", {0, 1}, {Op::NextColumn}, {2, 1}},
        NavCase{"next_column_clips_the_row", {2, 2}, {Op::NextColumn}, {9, 0}},
        NavCase{"previous_column_wraps", {0, 0}, {Op::PrevColumn}, {9, 0}},
        NavCase{"row_wraps_down", {2, 2}, {Op::NextRow}, {2, 0}},
        NavCase{"row_wraps_up", {2, 0}, {Op::PrevRow}, {2, 2}},
        NavCase{"same_column_button_walks_down_and_wraps",
                {0, 0},
                {Op::Column2, Op::Column2, Op::Column2, Op::Column2},
                {2, 0}},
        NavCase{"other_column_button_takes_its_top", {2, 2}, {Op::Column9}, {9, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectorTest, AnEmptyGridNeitherHangsNorMovesAndSaysSoOnce) {
    build(2, Grid{});
    // Opened before the first frame, so a message logged at start-up is part of the single one
    // allowed.
    LogCapture log;
    frame();
    // With no filled column, a search for the next one has nowhere to stop by itself. Each of the
    // six moves must give up and leave (0, 0) alone, and all eighteen calls share one log line.
    for (int i = 0; i < 3; ++i) {
        selector->ScrollIncrement();
        selector->ScrollDecrement();
        selector->IncrementWeaponColumn();
        selector->DecrementWeaponColumn();
        selector->IncrementWeaponRow();
        selector->DecrementWeaponRow();
    }
    EXPECT_EQ(at(), std::make_pair(0, 0));
    EXPECT_EQ(log.count("the weapon grid has no weapons"), 1);
    // The wheel with the grid open goes through the same steps.
    until(2.1f);
    selector->OpenInventory();
    hold(3, Hold{.wheel = -1});
    EXPECT_EQ(at(), std::make_pair(0, 0));
}

TEST_F(SelectorTest, ANumberKeyOpensTheGridOnItsColumnThenWalksDownIt) {
    build(6, kGrid);
    // Number keys are ignored for the first two seconds, so the tests that use them wait this out
    // first.
    until(2.1f);
    frame(key(3));
    EXPECT_TRUE(selector->inventoryOn);
    EXPECT_EQ(at(), std::make_pair(2, 0));
    EXPECT_EQ(bar->currentSelectedIndex, std::make_pair(2, 0));
    // An empty frame releases the key, so that the next one counts as a new press and not as a key
    // still held.
    frame();
    frame(key(3));
    EXPECT_EQ(at(), std::make_pair(2, 1));
    frame();
    frame(key(3));
    frame();
    // The third press went to row 2, the last of this column, so the fourth wraps to row 0.
    frame(key(3));
    EXPECT_EQ(at(), std::make_pair(2, 0));
}

TEST_F(SelectorTest, KeysOfEmptyColumnsDoNothingOpenOrClosed) {
    build(6, kGrid);
    until(2.1f);
    // Key 2 stands for column 1, which is empty: it must not even open the grid. Key 5 below tries
    // the same with the grid already open.
    frame(key(2));
    EXPECT_FALSE(selector->inventoryOn);
    frame(Hold{{"Inventory"}});
    ASSERT_TRUE(selector->inventoryOn);
    frame(key(5));
    EXPECT_EQ(at(), std::make_pair(0, 0));
}

TEST_F(SelectorTest, KeysAndWheelWaitForTwoSecondsButTheInventoryButtonDoesNot) {
    build(6, kGrid);
    frame();
    frame(key(3));
    frame(Hold{.wheel = 1});
    EXPECT_FALSE(selector->inventoryOn);
    frame(Hold{{"Inventory"}});
    EXPECT_TRUE(selector->inventoryOn);
    // The grid is open now, but the two seconds are not over, so the wheel still may not move the
    // highlight.
    frame(Hold{.wheel = -1});
    EXPECT_EQ(at(), std::make_pair(0, 0));
    // The fire button closes the grid, and it too works during the waiting time.
    frame(Hold{{"Fire1"}});
    EXPECT_FALSE(selector->inventoryOn);
}

TEST_F(SelectorTest, TheWheelIsPacedByATenthOfASecond) {
    build(6, kGrid);
    until(2.1f);
    frame(Hold{.wheel = -1});  // opens the grid without moving
    ASSERT_TRUE(selector->inventoryOn);
    EXPECT_EQ(at(), std::make_pair(0, 0));
    // Unpaced, five frames of wheel would walk through (0,1), (2,0), (2,1) and (2,2) to (9,0).
    hold(5, Hold{.wheel = -1});  // 0.1 s: one move
    EXPECT_EQ(at(), std::make_pair(0, 1));
}

TEST_F(SelectorTest, SwitchingRetractsTheHeldWeaponAndBringsTheChosenOneReady) {
    build(6, kGrid);
    hold(30);  // the start-up selection of weapon 0 ends after 0.5 s
    ASSERT_TRUE(shown(0));
    // Start-up has already sent messages to weapon 0. They are dropped so that the comparison
    // below sees only what the switch causes.
    weapons[0]->heard.clear();
    until(2.1f);
    // Key 3 puts the highlight on column 2, row 0, which holds weapon 2. Opening the grid is what
    // starts the hiding of the held weapon; the new one waits until the grid closes.
    frame(key(3));
    hold(10);  // 0.2 s: the hide has put weapon 0 away
    EXPECT_EQ(weapons[0]->heard, std::vector<std::string>{"doRetract"});
    EXPECT_FALSE(shown(0));
    frame(Hold{{"Fire1"}});
    // A frame lasts 0.02 s, so this is 0.4 s after closing, still short of the 0.5 s that the
    // selection takes.
    hold(20);
    EXPECT_FALSE(shown(2));
    hold(10);  // 0.5 s after closing
    EXPECT_TRUE(shown(2));
    EXPECT_EQ(weapons[2]->heard, std::vector<std::string>{"doNormal"});
}

TEST_F(SelectorTest, OpeningAndClosingWithoutMovingBringsTheSameWeaponBack) {
    build(6, kGrid);
    hold(30);
    frame(Hold{{"Inventory"}});
    // Lets go of the button between the two presses; held throughout, it would be a single press
    // and the grid would stay open.
    frame();
    frame(Hold{{"Inventory"}});
    hold(30);
    EXPECT_TRUE(shown(0));
    // The others are checked too, because a selection that showed the right weapon without hiding
    // the rest would pass the line above.
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(shown(i)) << i;
}

TEST_F(SelectorTest, LadderHidingPutsTheWeaponAwayAndBringsItBack) {
    build(6, kGrid);
    hold(30);
    weapons[0]->heard.clear();
    selector->hideweapons = true;
    hold(10);
    EXPECT_FALSE(shown(0));
    // `oldhideweapons` holds the state last acted on. Comparing it with `hideweapons` lets the
    // selector react once to a change and not in each frame.
    EXPECT_TRUE(selector->oldhideweapons);
    selector->hideweapons = false;
    hold(10);
    EXPECT_TRUE(shown(0));
    EXPECT_EQ(weapons[0]->heard.back(), "doNormal");
}

// Magazine, reserve and the text they must give. A reserve of -1 means that no ammunition is shown
// at all, whereas 0 is a real count and is printed.
struct AmmoTextCase {
    int magazine, reserve;
    const char* text;
};

class AmmoTextTest : public SelectorTest, public ::testing::WithParamInterface<AmmoTextCase> {};

TEST_P(AmmoTextTest, ShowsMagazineAndReserveOrNothing) {
    build(6, kGrid);
    frame();
    // The reserve is stored in the current column's slot, while the magazine is a field of the
    // selector. The text joins the two on the next frame.
    selector->UpdateCurrentWeaponAmmo(GetParam().reserve);
    selector->currentammo = GetParam().magazine;
    frame();
    EXPECT_EQ(ammo->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, AmmoTextTest,
                         ::testing::Values(AmmoTextCase{12, 48, "12 / 48"}, AmmoTextCase{7, 21, "7 / 21"},
                                           AmmoTextCase{7, -1, ""}, AmmoTextCase{0, 0, "0 / 0"}));

TEST_F(SelectorTest, WeaponsShareTheirColumnsReserveSlot) {
    build(6, kGrid);
    frame();
    EXPECT_EQ(selector->WeaponsAmmo, std::vector<int>(6, 0));
    // Initialising adds to the slot, so weapons in one column build up a common reserve: 0 + 40 -
    // 1 = 39. Updating, used further down, replaces the value.
    selector->InitCurrentWeaponAmmo(40);
    selector->InitCurrentWeaponAmmo(-1);  // the knife in the same column
    EXPECT_EQ(selector->WeaponsAmmo[0], 39);
    // The slot is chosen by column and not by weapon number, so the 18 goes to slot 2.
    selector->currentColumn = 2;
    selector->UpdateCurrentWeaponAmmo(18);
    EXPECT_EQ(selector->WeaponsAmmo[2], 18);
    frame();
    EXPECT_EQ(grenades->text, "10");
    selector->showAIM(false);
    EXPECT_FALSE(aim->activeSelf());
    selector->showAIM(true);
    EXPECT_TRUE(aim->activeSelf());
}

TEST_F(SelectorTest, AColumnBeyondTheReserveSlotsIsRefusedWithOneLine) {
    build(3, Grid{{{0}, {}, {}, {}, {}, {}, {}, {}, {}, {1, 2}}});  // column 9 but 3 weapons
    until(2.1f);
    LogCapture log;
    frame(key(0));
    ASSERT_EQ(selector->currentColumn, 9);
    // Three weapons give slots 0 to 2, so column 9 lies outside. Both calls and the display in the
    // following frames run into this, yet only one line may be logged.
    selector->InitCurrentWeaponAmmo(30);
    selector->UpdateCurrentWeaponAmmo(30);
    hold(5);
    EXPECT_EQ(selector->WeaponsAmmo, std::vector<int>(3, 0));
    EXPECT_EQ(ammo->text, "");
    EXPECT_EQ(log.count("column 9 has no ammunition slot"), 1);
}

TEST_F(SelectorTest, APickupAddsToItsSlotAndTellsTheWeaponInHandWhenItIsTheCurrentColumn) {
    build(6, kGrid, {5, 5, 5, 5, 5, 5});
    hold(30);  // weapon 0 is in hand
    selector->PickAmmo(0, 10);
    EXPECT_EQ(selector->WeaponsAmmo[0], 15);
    EXPECT_EQ(weapons[0]->reserve, 15);
    // Column 0 is current, so a pickup for slot 3 is only stored. Weapon 3 gets no message,
    // although its number happens to match the slot.
    selector->PickAmmo(3, 10);
    EXPECT_EQ(selector->WeaponsAmmo[3], 15);
    EXPECT_EQ(weapons[3]->reserve, 0);
    LogCapture log;
    // The first index past the six slots and the one just below zero. Each refused pickup is
    // reported, unlike the messages that are logged only once.
    selector->PickAmmo(6, 10);
    selector->PickAmmo(-1, 10);
    EXPECT_EQ(log.count("no ammunition slot"), 2);
}

TEST_F(SelectorTest, TheBarHoldsOneCellPerWeaponAndHighlightsOne) {
    build(6, kGrid);
    frame();
    EXPECT_EQ(bar->weaponIconColumn1.size(), 2u);
    EXPECT_EQ(bar->weaponIconColumn3.size(), 3u);
    EXPECT_EQ(bar->weaponIconColumn0.size(), 1u);
    // The bar stays hidden while the grid is closed, but its cells are already filled and can be
    // inspected.
    EXPECT_FALSE(bar->gameObject().activeSelf());
    auto tint = [](const WeaponSelectionBarUI::IconList& l, int r) {
        return l[static_cast<std::size_t>(r)]->GetIconWeapon()->color;
    };
    EXPECT_EQ(tint(bar->weaponIconColumn1, 0), Color(1, 1, 0, 1));
    // Row 1 of the third column holds weapon 3, and so the cell must show sprite 3. The sprite
    // follows the weapon number and not the cell's place.
    EXPECT_EQ(bar->weaponIconColumn3[1]->GetIconWeapon()->overrideSprite, selector->weaponsprites[3]);
    bar->SelectIcon(2, 1);
    EXPECT_EQ(tint(bar->weaponIconColumn1, 0), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(tint(bar->weaponIconColumn3, 1), Color(1, 1, 0, 1));
    bar->SelectIcon(4, 0);  // an empty column: nothing changes
    // Column 2 has rows 0 to 2, so row 7 is refused and the earlier highlight stays.
    bar->SelectIcon(2, 7);
    EXPECT_EQ(bar->currentSelectedIndex, std::make_pair(2, 1));
    bar->ResetColumn(2);
    EXPECT_TRUE(bar->weaponIconColumn3.empty());
}

TEST_F(SelectorTest, AGridCellNamingAMissingWeaponSelectsNothingAndSaysSoOnce) {
    build(2, Grid{{{0, 7}}});  // weapon 7 does not exist, nor its icon
    LogCapture log;
    hold(30);
    EXPECT_EQ(log.count("no icon for weapon index 7"), 1);
    // Row 1 is the cell that names weapon 7. Closing the grid selects it, and closing a second
    // time repeats the failure, which must not add another line.
    selector->currentrow = 1;
    selector->CloseInventory();
    selector->OpenInventory();
    selector->CloseInventory();
    hold(30);
    EXPECT_EQ(log.count("no weapon 7"), 1);
    // Weapon 0 was in hand before. It is put away as usual and nothing replaces it, so a bad cell
    // leaves the hands empty.
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
}

TEST_F(SelectorTest, AnInvalidHighlightSelectsWeaponZeroWithItsReasons) {
    build(6, kGrid);
    frame();
    LogCapture log;
    // The column itself exists but has no rows, so row 0 is already too large. Column 12 fails
    // earlier, on the column check. Both fall back to weapon 0 and log the general message, hence
    // the count of 2.
    selector->currentColumn = 4;  // empty column
    EXPECT_EQ(selector->WeaponIndex(), 0);
    selector->currentColumn = 12;
    EXPECT_EQ(selector->WeaponIndex(), 0);
    EXPECT_TRUE(log.contains("Row index too large"));
    EXPECT_TRUE(log.contains("Column index too large"));
    EXPECT_EQ(log.count("Invalid column or row"), 2);
}

}  // namespace
}  // namespace quarry
