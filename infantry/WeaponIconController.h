#pragma once
// One cell of the weapon bar: a background and a weapon picture.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class Image;

class WeaponIconController final : public Component {
public:
    /// The cell background.
    Ref<Image> iconBackGround;
    /// The weapon picture.
    Ref<Image> iconWeapon;

    Image* GetIconBackground() const { return iconBackGround.get(); }
    Image* GetIconWeapon() const { return iconWeapon.get(); }
};

}  // namespace quarry
