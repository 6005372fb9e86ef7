#pragma once
// The weapon grid drawn as a bar of icon columns (keys 1 to 9 and 0); one cell is
// highlighted.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace quarry {

class Sprite;
class WeaponIconController;

class WeaponSelectionBarUI final : public Component {
public:
    using IconList = std::vector<Ref<WeaponIconController>>;

    /// One icon cell; its root carries a WeaponIconController.
    TemplateRef weaponIconPrefab;
    /// Cell background, normal and highlighted.
    std::shared_ptr<Sprite> weaponBackgroundSpriteDefault;
    std::shared_ptr<Sprite> weaponBackgroundSpriteSelected;
    /// Background tint, normal and highlighted.
    Color weaponBackgroundColorDefault = Color::white();
    Color weaponBackgroundColorSelected = Color::white();
    /// Weapon picture tint, normal and highlighted.
    Color weaponIconColorDefault = Color::white();
    Color weaponIconColorSelected = Color::white();
    /// Parent object of each column's cells (the scene lays them out).
    std::vector<Ref<GameObject>> columnTransforms;
    /// The cells of each column, top first.
    IconList weaponIconColumn1, weaponIconColumn2, weaponIconColumn3, weaponIconColumn4, weaponIconColumn5,
        weaponIconColumn6, weaponIconColumn7, weaponIconColumn8, weaponIconColumn9, weaponIconColumn0;
    /// The ten lists in key order 1 ... 9, 0 (built by Initialize).
    std::array<IconList*, 10> weaponIconColumns{};
    /// Highlighted cell (column, row); (-1, -1) when none.
    std::pair<int, int> currentSelectedIndex{-1, -1};

    void Initialize();
    /// Appends a cell showing `weaponSprite` to column `indexColumn` (ignored outside the columns).
    void AddWeaponToColumn(int indexColumn, std::shared_ptr<Sprite> weaponSprite);
    /// Highlights cell (indexColumn, indexRow) and returns the previous one to normal.
    void SelectIcon(int indexColumn, int indexRow);
    void ResetAll();
    void ResetColumn(int index);
    void DestroyIconsFromList(IconList& list);
    bool validColumnIndex(int index) const;
    bool validRowIdex(int indexColumn, int indexRow) const;
    void SetWeaponIconDefault(WeaponIconController& icon);
    void SetWeaponIconSelected(WeaponIconController& icon);

private:
    WeaponIconController* cell(int indexColumn, int indexRow) const;
};

}  // namespace quarry
