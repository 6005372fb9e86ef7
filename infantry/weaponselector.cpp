/*
 * Runs the weapon grid in two states: while it is closed a digit or the wheel opens it, and while
 * it is open they move a highlighted cell. Opening puts the weapon in hand away and closing draws
 * the one in the highlighted cell, so closing is the act of choosing. currentColumn and currentrow
 * name that cell in both states, and the column alone also picks the reserve slot. Putting a
 * weapon away is a coroutine that waits between the retract message and the deactivation. Start
 * has to build weaponIndexMap before WeaponIndex can find a cell.
 */
#include "infantry/weaponselector.h"

#include <string>

#include "infantry/WeaponSelectionBarUI.h"
#include "infantry/playercontroller.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace quarry {

namespace {
std::size_t At(int i) { return static_cast<std::size_t>(i); }
// The remainder keeps the sign of the dividend, so kColumns is added and a second remainder taken:
// -1 ends as 9, and 10 ends as 0.
int Wrap(int column) { return ((column % weaponselector::kColumns) + weaponselector::kColumns) % weaponselector::kColumns; }
}  // namespace

void weaponselector::Awake() {
    playercontrol = GetComponent<playercontroller>();
    for (const Ref<GameObject>& w : Weapons)
        if (w) w->SetActive(false);
    currentColumn = 0;
    grenade = 10;
    canswitch = true;
    // Done only for an empty list, so reserves already present, including those added by an
    // earlier InitCurrentWeaponAmmo, are kept.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
}

void weaponselector::Start() {
    // Index 0 is passed directly because the grid is not built yet and WeaponIndex would find no
    // cell.
    StartCoroutine(selectWeapon(0));
    inventoryOn = false;
    currentColumn = currentrow = 0;
    weaponIndexMap = {weaponIndexColumn1, weaponIndexColumn2, weaponIndexColumn3, weaponIndexColumn4,
                      weaponIndexColumn5, weaponIndexColumn6, weaponIndexColumn7, weaponIndexColumn8,
                      weaponIndexColumn9, weaponIndexColumn0};
    if (!weaponSelectionBar) return;
    weaponSelectionBar->Initialize();
    bool warnedSprite = false;
    for (int c = 0; c < kColumns; ++c) {
        for (int index : weaponIndexMap[At(c)]) {
            std::shared_ptr<Sprite> picture;
            if (index >= 0 && index < static_cast<int>(weaponsprites.size())) {
                picture = weaponsprites[At(index)];
            } else if (!warnedSprite) {
                // A cell without a picture still holds its place in the column.
                Debug::LogError(Concat("weaponselector: no icon for weapon index ", index, " (",
                                       weaponsprites.size(), " icons)"));
                warnedSprite = true;
            }
            weaponSelectionBar->AddWeaponToColumn(c, std::move(picture));
        }
    }
    weaponSelectionBar->SelectIcon(0, 0);
    weaponSelectionBar->gameObject().SetActive(false);
}

void weaponselector::Update() {
    const int* slot = currentSlot();
    // A column without a slot gives -1, which is also the value that blanks the text. The text is
    // rebuilt only on a change; 10 rounds with 30 in reserve read "10 / 30".
    int reserve = slot ? *slot : -1;
    if (currentammo != oldAmmo || reserve != oldTotalAmmo) {
        oldAmmo = currentammo;
        oldTotalAmmo = reserve;
        if (ammotext)
            ammotext->text = reserve == -1 ? std::string() : std::to_string(currentammo) + " / " + std::to_string(reserve);
    }
    if (grenadetext) grenadetext->text = std::to_string(grenade);

    bool climbing = playercontrol && playercontrol->climbladder;
    if (Input::GetButtonDown("Inventory") && canswitch && !climbing) {
        if (inventoryOn)
            CloseInventory();
        else
            OpenInventory();
    }
    if (inventoryOn)
        ProcessInventoryInput();
    else
        ProcessInventoryClosedInput();

    if (hideweapons != oldhideweapons) {
        if (hideweapons)
            StartCoroutine(hideWeapon(WeaponIndex()));
        else
            StartCoroutine(unhideWeapon(WeaponIndex()));
    }
}

// ----- contacts with the weapons -----

int* weaponselector::currentSlot() {
    if (currentColumn >= 0 && currentColumn < static_cast<int>(WeaponsAmmo.size()))
        return &WeaponsAmmo[At(currentColumn)];
    // Every column shares the slot of its own number, so a column past the slots has none.
    if (currentColumn >= 0 && currentColumn < kColumns && !warnedSlot_[At(currentColumn)]) {
        warnedSlot_[At(currentColumn)] = true;
        Debug::LogError(Concat("weaponselector: column ", currentColumn, " has no ammunition slot (",
                               WeaponsAmmo.size(), " slots)"));
    }
    return nullptr;
}

void weaponselector::InitCurrentWeaponAmmo(int amountAmmo) {
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
    if (int* slot = currentSlot()) *slot += amountAmmo;
}

void weaponselector::UpdateCurrentWeaponAmmo(int amountAmmo) {
    if (int* slot = currentSlot()) *slot = amountAmmo;
}

void weaponselector::showAIM(bool show) {
    if (AIM) AIM->SetActive(show);
}

void weaponselector::PickAmmo(int weaponNumber, int amountAmmo) {
    if (weaponNumber < 0 || weaponNumber >= static_cast<int>(WeaponsAmmo.size())) {
        Debug::LogError(Concat("weaponselector: no ammunition slot ", weaponNumber, " (", WeaponsAmmo.size(),
                               " slots)"));
        return;
    }
    int& slot = WeaponsAmmo[At(weaponNumber)];
    slot += amountAmmo;
    if (weaponNumber != currentColumn) return;
    // The weapon gets the new total, not the amount picked up: 30 in the slot plus 15 sends 45. A
    // pickup for another column only changes its slot.
    if (GameObject* w = weapon(weaponNumber))
        w->BroadcastMessage("pickAmmo", slot, SendMessageOptions::RequireReceiver);
}

// ----- opening and closing -----

void weaponselector::OpenInventory() {
    // WeaponIndex is evaluated at the call, so the coroutine keeps the index of the weapon in hand
    // even when the highlight moves during its wait.
    StartCoroutine(hideWeapon(WeaponIndex()));
    if (weaponSelectionBar) weaponSelectionBar->gameObject().SetActive(true);
    inventoryOn = true;
    playSwithSound();
}

void weaponselector::CloseInventory() {
    StartCoroutine(selectWeapon(WeaponIndex()));
    if (weaponSelectionBar) weaponSelectionBar->gameObject().SetActive(false);
    inventoryOn = false;
    playSwithSound();
}

void weaponselector::playSwithSound() {
    if (myaudioSource && switchsound) myaudioSource->PlayOneShot(switchsound, 1);
}

int weaponselector::pressedColumnKey() {
    // Keys 1 ... 9 address columns 0 ... 8, key 0 the last column.
    for (int digit = 1; digit <= 10; ++digit)
        if (Input::GetKeyDown(AlphaKey(digit % 10))) return digit - 1;
    return -1;
}

void weaponselector::ProcessInventoryInput() {
    // Tested ahead of the gate below, so a choice can still be confirmed while canswitch is false,
    // weapons are hidden or the wheel pause is running.
    if (Input::GetButtonDown("Fire1")) {
        CloseInventory();
        return;
    }
    if (!canswitch || !(Time::time() > nextselect) || hideweapons) return;
    if (int column = pressedColumnKey(); column >= 0) {
        if (!columnEmpty(column)) PressedColumnButton(column);
        return;
    }
    float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (wheel == 0) return;
    if (wheel > 0)
        ScrollDecrement();
    else
        ScrollIncrement();
    UpdateSelectionUI();
    // The wheel can report movement in several frames in a row; the 0.1 s pause turns that into
    // separate steps. Digits need no pause, as GetKeyDown answers once per press.
    nextselect = Time::time() + 0.1f;
    playSwithSound();
}

void weaponselector::ProcessInventoryClosedInput() {
    if (!canswitch || !(Time::time() > nextselect) || hideweapons) return;
    if (int column = pressedColumnKey(); column >= 0) {
        if (columnEmpty(column)) return;
        // Opening has to come before the highlight moves: OpenInventory reads WeaponIndex to put
        // away the weapon in hand, and after the change that would name the target cell instead.
        OpenInventory();
        if (column != currentColumn) {
            currentColumn = column;
            currentrow = 0;
        }
        UpdateSelectionUI();
        return;
    }
    if (Input::GetAxis("Mouse ScrollWheel") != 0) OpenInventory();
}

// ----- navigation -----

bool weaponselector::columnEmpty(int column) const {
    return column < 0 || column >= kColumns || weaponIndexMap[At(column)].empty();
}

int weaponselector::nextFilledColumn(int from, int step) const {
    // At most one lap: an empty grid answers -1 instead of searching for ever.
    for (int i = 1; i <= kColumns; ++i) {
        int c = Wrap(from + step * i);
        if (!columnEmpty(c)) return c;
    }
    return -1;
}

void weaponselector::PressedColumnButton(int columnIndex) {
    if (!validColumn(columnIndex)) return;
    if (columnIndex == currentColumn) {
        IncrementWeaponRow();
    } else {
        currentColumn = columnIndex;
        currentrow = 0;
    }
    UpdateSelectionUI();
    playSwithSound();
}

void weaponselector::IncrementWeaponRow() {
    int length = columnEmpty(currentColumn) ? 0 : static_cast<int>(weaponIndexMap[At(currentColumn)].size());
    currentrow += 1;
    if (currentrow >= length) currentrow = 0;
}

void weaponselector::DecrementWeaponRow() {
    int length = columnEmpty(currentColumn) ? 0 : static_cast<int>(weaponIndexMap[At(currentColumn)].size());
    currentrow -= 1;
    if (currentrow < 0) currentrow = length > 0 ? length - 1 : 0;
}

void weaponselector::IncrementWeaponColumn() {
    int c = nextFilledColumn(currentColumn, +1);
    if (c < 0) {
        if (!warnedEmptyGrid_) Debug::LogError("weaponselector: the weapon grid has no weapons");
        warnedEmptyGrid_ = true;
        return;
    }
    currentColumn = c;
    int length = static_cast<int>(weaponIndexMap[At(c)].size());
    // The row is kept across columns and cut to the last one there: row 2 becomes 0 in a column
    // with one weapon. The column found is not empty, so the result is at least 0.
    if (currentrow >= length) currentrow = length - 1;
}

void weaponselector::DecrementWeaponColumn() {
    int c = nextFilledColumn(currentColumn, -1);
    if (c < 0) {
        if (!warnedEmptyGrid_) Debug::LogError("weaponselector: the weapon grid has no weapons");
        warnedEmptyGrid_ = true;
        return;
    }
    currentColumn = c;
    int length = static_cast<int>(weaponIndexMap[At(c)].size());
    if (currentrow >= length) currentrow = length - 1;
}

void weaponselector::ScrollIncrement() {
    int length = columnEmpty(currentColumn) ? 0 : static_cast<int>(weaponIndexMap[At(currentColumn)].size());
    currentrow += 1;
    if (currentrow < length) return;
    // The row is reset before the column moves, so the next column is entered at the top. With
    // only two filled columns, 0 with two weapons and 1 with one, the cells go (0,0), (0,1), (1,0)
    // and back to (0,0).
    currentrow = 0;
    IncrementWeaponColumn();
}

void weaponselector::ScrollDecrement() {
    currentrow -= 1;
    if (currentrow >= 0) return;
    int c = nextFilledColumn(currentColumn, -1);
    if (c < 0) {
        if (!warnedEmptyGrid_) Debug::LogError("weaponselector: the weapon grid has no weapons");
        warnedEmptyGrid_ = true;
        currentrow = 0;
        return;
    }
    currentColumn = c;
    // Moving back enters the previous column at its bottom row, the mirror of ScrollIncrement.
    // DecrementWeaponColumn would keep the row, which is -1 at this point.
    currentrow = static_cast<int>(weaponIndexMap[At(c)].size()) - 1;
}

void weaponselector::UpdateSelectionUI() {
    if (weaponSelectionBar) weaponSelectionBar->SelectIcon(currentColumn, currentrow);
}

bool weaponselector::validColumn(int index) const {
    if (index < 0) {
        Debug::Log("Column index less than 0");
        return false;
    }
    if (index >= kColumns) {
        Debug::Log("Column index too large");
        return false;
    }
    return true;
}

bool weaponselector::validRowIdex(int indexColumn, int indexRow) const {
    if (indexColumn < 0 || indexColumn >= kColumns) return false;
    if (indexRow < 0) {
        Debug::Log("Row index less than 0");
        return false;
    }
    // An empty column has size 0, so it rejects row 0 as well.
    if (indexRow >= static_cast<int>(weaponIndexMap[At(indexColumn)].size())) {
        Debug::Log("Row index too large");
        return false;
    }
    return true;
}

int weaponselector::WeaponIndex() const {
    if (validColumn(currentColumn) && validRowIdex(currentColumn, currentrow))
        return weaponIndexMap[At(currentColumn)][At(currentrow)];
    Debug::Log("Invalid column or row");
    // Index 0 is a real entry, so with the highlight off the grid the callers act on the first
    // weapon.
    return 0;
}

// ----- showing weapons -----

GameObject* weaponselector::weapon(int index) {
    // An entry in range may still be an unset reference, so callers test the result in either
    // case.
    if (index >= 0 && index < static_cast<int>(Weapons.size())) return Weapons[At(index)].get();
    // A grid cell naming a weapon the list does not have selects nothing.
    if (!warnedWeapon_)
        Debug::LogError(Concat("weaponselector: no weapon ", index, " (", Weapons.size(), " weapons)"));
    warnedWeapon_ = true;
    return nullptr;
}

void weaponselector::sendToWeapon(int index, std::string_view message) {
    if (GameObject* w = weapon(index)) w->BroadcastMessage(message);
}

Routine weaponselector::selectWeapon(int index) {
    Debug::Log("Selecting weapon: " + std::to_string(index));
    sendToWeapon(previousWeapon, "doRetract");
    co_await Wait(0.5);
    // The old weapon is switched off before the new one is switched on. At start both indexes are
    // 0 by default, and the reverse order would leave that weapon inactive.
    if (GameObject* w = weapon(previousWeapon)) w->SetActive(false);
    if (GameObject* w = weapon(index)) {
        w->SetActive(true);
        w->BroadcastMessage("doNormal");
    }
}

Routine weaponselector::hideWeapon(int index) {
    sendToWeapon(index, "doRetract");
    co_await Wait(0.15);
    if (GameObject* w = weapon(index)) w->SetActive(false);
    // Marks the request as served: Update starts hiding or unhiding only while the two flags
    // differ.
    oldhideweapons = hideweapons;
}

Routine weaponselector::unhideWeapon(int index) {
    co_await Wait(0.15);
    if (GameObject* w = weapon(index)) {
        w->SetActive(true);
        w->BroadcastMessage("doNormal");
    }
    oldhideweapons = hideweapons;
}

}  // namespace quarry
