#pragma once
// The player's weapons: shows one at a time and switches through an inventory grid of
// ten columns (keys 1 to 9 and 0) with any number of rows. Keeps the shared ammunition
// and grenade bookkeeping that the HUD shows, and the crosshair.
//
// Contacts with the weapons: each calls InitCurrentWeaponAmmo once with its starting
// reserve, UpdateCurrentWeaponAmmo after a reload, showAIM for the crosshair, writes
// `currentammo` every frame and shares `grenade` and `lastGrenade`. The selector sends
// "doRetract" and "doNormal" (no argument) and "pickAmmo" (the reserve, an int) to the
// weapon objects and their descendants.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class AudioClip;
class AudioSource;
class Sprite;
class Text;
class WeaponSelectionBarUI;
class playercontroller;

class weaponselector final : public Component {
public:
    static void DeclareOperations(Operations<weaponselector>& ops) {
        ops.add("InitCurrentWeaponAmmo", &weaponselector::InitCurrentWeaponAmmo);
        ops.add("UpdateCurrentWeaponAmmo", &weaponselector::UpdateCurrentWeaponAmmo);
        ops.add("showAIM", &weaponselector::showAIM);
        ops.add("OpenInventory", &weaponselector::OpenInventory);
        ops.add("CloseInventory", &weaponselector::CloseInventory);
        ops.add("PressedColumnButton", &weaponselector::PressedColumnButton);
        ops.add("IncrementWeaponColumn", &weaponselector::IncrementWeaponColumn);
        ops.add("DecrementWeaponColumn", &weaponselector::DecrementWeaponColumn);
        ops.add("IncrementWeaponRow", &weaponselector::IncrementWeaponRow);
        ops.add("DecrementWeaponRow", &weaponselector::DecrementWeaponRow);
        ops.add("ScrollIncrement", &weaponselector::ScrollIncrement);
        ops.add("ScrollDecrement", &weaponselector::ScrollDecrement);
        ops.add("UpdateSelectionUI", &weaponselector::UpdateSelectionUI);
    }

    /// Number of grid columns: keys 1 ... 9, 0.
    static constexpr int kColumns = 10;

    /// The carried weapons; the position in this list is the weapon index.
    std::vector<Ref<GameObject>> Weapons;
    /// Reserve ammunition, one slot per weapon, addressed by column number; -1 hides the ammo text.
    std::vector<int> WeaponsAmmo;
    /// Grenades carried; the weapons decrement it on a throw.
    int grenade = 10;
    /// Level time of the last grenade throw (s); one throw per second across all weapons.
    float lastGrenade = 0;
    /// Engine time before which digit and wheel input is ignored (s).
    float nextselect = 2;
    /// Weapon put away by a selection.
    int previousWeapon = 0;
    /// Click played on every grid action, and its source.
    std::shared_ptr<const AudioClip> switchsound;
    Ref<AudioSource> myaudioSource;
    /// Grid input allowed; rewritten every frame by the player controller.
    bool canswitch = true;
    /// The weapon in hand must be put away (ladder mode).
    bool hideweapons = false;
    /// The value of hideweapons last acted upon.
    bool oldhideweapons = false;
    /// Magazine / reserve display and grenade count display.
    Ref<Text> ammotext;
    Ref<Text> grenadetext;
    /// Rounds in the current weapon's magazine; written by the weapons every frame.
    int currentammo = 10;
    /// Crosshair, shown and hidden by showAIM.
    Ref<GameObject> AIM;
    int oldAmmo = -1;
    int oldTotalAmmo = -1;
    /// The grid is open.
    bool inventoryOn = false;
    Ref<WeaponSelectionBarUI> weaponSelectionBar;
    /// Icon picture per weapon index.
    std::vector<std::shared_ptr<Sprite>> weaponsprites;
    /// Highlighted cell.
    int currentColumn = 0;
    int currentrow = 0;
    /// The grid: column c, row r holds a weapon index (built at start).
    std::array<std::vector<int>, kColumns> weaponIndexMap;
    /// Weapon indexes of the columns for keys 1 ... 9 and 0, top row first; empty = empty column.
    std::vector<int> weaponIndexColumn1, weaponIndexColumn2, weaponIndexColumn3, weaponIndexColumn4,
        weaponIndexColumn5, weaponIndexColumn6, weaponIndexColumn7, weaponIndexColumn8, weaponIndexColumn9,
        weaponIndexColumn0;
    Ref<playercontroller> playercontrol;

    void Awake() override;
    void Start() override;
    void Update() override;

    // ----- contacts with the weapons -----
    /// Once per weapon, with its starting reserve: adds it to the current column's slot.
    void InitCurrentWeaponAmmo(int amountAmmo);
    /// Sets the current column's slot (after a reload or a change of reserve).
    void UpdateCurrentWeaponAmmo(int amountAmmo);
    /// Shows or hides the crosshair.
    void showAIM(bool show);
    /// An ammunition pickup: adds to slot weaponNumber; the weapon in hand hears "pickAmmo".
    void PickAmmo(int weaponNumber, int amountAmmo);

    // ----- the grid -----
    void OpenInventory();
    void CloseInventory();
    void PressedColumnButton(int columnIndex);
    void IncrementWeaponColumn();
    void DecrementWeaponColumn();
    void IncrementWeaponRow();
    void DecrementWeaponRow();
    void ScrollIncrement();
    void ScrollDecrement();
    void UpdateSelectionUI();
    bool validColumn(int index) const;
    bool validRowIdex(int indexColumn, int indexRow) const;
    /// The selected weapon index, or 0 (logged) when the highlight is off the grid.
    int WeaponIndex() const;

private:
    void ProcessInventoryInput();
    void ProcessInventoryClosedInput();
    void playSwithSound();
    /// The column of the first digit key that went down this frame (keys 1 ... 9, 0), or -1.
    static int pressedColumnKey();
    bool columnEmpty(int column) const;
    /// The next / previous non-empty column after `from`, or -1 when the grid is empty.
    int nextFilledColumn(int from, int step) const;
    /// The reserve slot of the current column, or null (logged once per column) beyond the slots.
    int* currentSlot();
    /// Weapons[index], or null (logged once) when the list has no such entry.
    GameObject* weapon(int index);
    void sendToWeapon(int index, std::string_view message);

    Routine selectWeapon(int index);
    Routine hideWeapon(int index);
    Routine unhideWeapon(int index);

    std::array<bool, kColumns> warnedSlot_{};
    bool warnedEmptyGrid_ = false;
    bool warnedWeapon_ = false;
};

}  // namespace quarry
