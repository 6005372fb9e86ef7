/*
 * Builds, clears and recolours weapon icon cells kept in ten column lists. Initialize must run
 * first, because the index checks refuse a column whose list pointer is still null. Adding,
 * selecting and resetting a single column all go through those checks, so a bad index is ignored.
 * The highlight is remembered as a column and row pair and looked up again when it moves.
 */
#include "infantry/WeaponSelectionBarUI.h"

#include "infantry/WeaponIconController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace quarry {

void WeaponSelectionBarUI::Initialize() {
    // Position follows the key order, so key 1 is index 0 and key 0 is index 9. The entries point
    // at this object's own members and are valid only while it stays in place.
    weaponIconColumns = {&weaponIconColumn1, &weaponIconColumn2, &weaponIconColumn3, &weaponIconColumn4,
                         &weaponIconColumn5, &weaponIconColumn6, &weaponIconColumn7, &weaponIconColumn8,
                         &weaponIconColumn9, &weaponIconColumn0};
}

bool WeaponSelectionBarUI::validColumnIndex(int index) const {
    // The scene may supply fewer parents than there are lists: with four transforms, index 4 is
    // refused although the table has ten entries.
    return index >= 0 && index < static_cast<int>(columnTransforms.size()) &&
           index < static_cast<int>(weaponIconColumns.size()) && weaponIconColumns[static_cast<std::size_t>(index)];
}

bool WeaponSelectionBarUI::validRowIdex(int indexColumn, int indexRow) const {
    // The column test must come first, since it guards the list pointer read after it.
    return validColumnIndex(indexColumn) && indexRow >= 0 &&
           indexRow < static_cast<int>(weaponIconColumns[static_cast<std::size_t>(indexColumn)]->size());
}

WeaponIconController* WeaponSelectionBarUI::cell(int indexColumn, int indexRow) const {
    // The "none" pair (-1, -1) ends here as null, so callers need no separate test for it.
    if (!validRowIdex(indexColumn, indexRow)) return nullptr;
    return (*weaponIconColumns[static_cast<std::size_t>(indexColumn)])[static_cast<std::size_t>(indexRow)].get();
}

void WeaponSelectionBarUI::AddWeaponToColumn(int indexColumn, std::shared_ptr<Sprite> weaponSprite) {
    if (!validColumnIndex(indexColumn) || !weaponIconPrefab) return;
    GameObject* parent = columnTransforms[static_cast<std::size_t>(indexColumn)].get();
    if (!parent) return;
    GameObject& clone = Instantiate(*weaponIconPrefab, &parent->transform());
    WeaponIconController* icon = clone.GetComponentInChildren<WeaponIconController>(true);
    if (!icon) return;
    if (Image* picture = icon->GetIconWeapon()) picture->overrideSprite = std::move(weaponSprite);
    // A new cell starts in the normal look; its row is the list's size before the append, so the
    // first one is row 0.
    SetWeaponIconDefault(*icon);
    weaponIconColumns[static_cast<std::size_t>(indexColumn)]->emplace_back(*icon);
}

void WeaponSelectionBarUI::SelectIcon(int indexColumn, int indexRow) {
    WeaponIconController* next = cell(indexColumn, indexRow);
    // An invalid target leaves the present highlight alone.
    if (!next || currentSelectedIndex == std::pair{indexColumn, indexRow}) return;
    if (WeaponIconController* old = cell(currentSelectedIndex.first, currentSelectedIndex.second))
        SetWeaponIconDefault(*old);
    SetWeaponIconSelected(*next);
    currentSelectedIndex = {indexColumn, indexRow};
}

void WeaponSelectionBarUI::DestroyIconsFromList(IconList& list) {
    for (const Ref<WeaponIconController>& icon : list)
        if (icon) Engine::current().Destroy(icon->gameObject());
    // Emptied last, so no entry goes on referring to a destroyed cell.
    list.clear();
}

void WeaponSelectionBarUI::ResetAll() {
    // Null entries are skipped, which lets this run before Initialize.
    for (IconList* list : weaponIconColumns)
        if (list) DestroyIconsFromList(*list);
}

void WeaponSelectionBarUI::ResetColumn(int index) {
    if (validColumnIndex(index)) DestroyIconsFromList(*weaponIconColumns[static_cast<std::size_t>(index)]);
}

void WeaponSelectionBarUI::SetWeaponIconDefault(WeaponIconController& icon) {
    if (Image* back = icon.GetIconBackground()) {
        back->sprite = weaponBackgroundSpriteDefault;
        back->color = weaponBackgroundColorDefault;
    }
    if (Image* picture = icon.GetIconWeapon()) picture->color = weaponIconColorDefault;
}

void WeaponSelectionBarUI::SetWeaponIconSelected(WeaponIconController& icon) {
    if (Image* back = icon.GetIconBackground()) {
        back->sprite = weaponBackgroundSpriteSelected;
        back->color = weaponBackgroundColorSelected;
    }
    if (Image* picture = icon.GetIconWeapon()) picture->color = weaponIconColorSelected;
}

}  // namespace quarry
