/*
 * Turns a set of view flags and the stored levels into part variants, a body material and buy
 * buttons, every frame. The tab operations only set flags, apart from the infrared one, and a
 * purchase only changes the stored level and coins, so the next Update shows the result. Each
 * buying view needs two flags, its view flag and its tab flag, and a rifle number in range.
 * Missing scene references are reported and the remaining work goes on.
 */
#include "frontend/flowObject.h"

#include <algorithm>
#include <climits>

#include "platform/core/Log.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace quarry {
namespace {

constexpr int kStoreRifles = 4;
/// The muzzle view also knows rifle numbers 5 and 6 ("Muzzle4", "Muzzle5").
constexpr int kMuzzleRifles = 6;

// A rifle with no key in the family counts as level 0.
int Level(const PrefKeyFamily<int>& family, int rifle) {
    const PrefKey<int>* key = family.For(rifle);
    return key ? key->Get() : 0;
}

}  // namespace

// Update meets the same missing reference every frame, so errors go through here instead of
// straight to the log.
void flowObject::reportOnce(const std::string& message) {
    reported_.Error(message, "flowObject on '" + gameObject().name + "': " + message);
}

// ---------------------------------------------------------------- views

void flowObject::showButton(int index, bool shown) {
    // Only the upper bound is tested; callers pass 0 to 3.
    if (index >= static_cast<int>(gunonebuybtn.size()) || !gunonebuybtn[index]) {
        reportOnce(Concat("no buy button ", index));
        return;
    }
    gunonebuybtn[index]->SetActive(shown);
}

void flowObject::showVariant(const std::vector<Ref<GameObject>>& holders, int rifle, int variant, const char* field) {
    // The rifle must be at least 1, which Update checks before it calls.
    GameObject* holder = rifle - 1 < static_cast<int>(holders.size()) ? holders[rifle - 1].get() : nullptr;
    if (!holder) {
        reportOnce(Concat("no ", field, " holder for rifle ", rifle));
        return;
    }
    // A missing child is reported and the others are still set; children beyond the fourth are
    // left alone.
    for (int i = 0; i < kVariants; ++i) {
        Transform* child = holder->transform().GetChild(i);
        if (!child) {
            reportOnce(Concat(field, " holder '", holder->name, "' has fewer than ", kVariants, " variants"));
            continue;
        }
        child->gameObject().SetActive(i == variant);
    }
}

// Null for a rifle outside 1 to 4, which putMaterial treats like a missing material.
const std::vector<std::shared_ptr<Material>>* flowObject::materialsOf(int rifle) const {
    switch (rifle) {
        case 1: return &gunsmat;
        case 2: return &gunsmat1;
        case 3: return &gunsmat2;
        case 4: return &gunsmat3;
        default: return nullptr;
    }
}

void flowObject::putMaterial(int rifle, int index) {
    const auto* materials = materialsOf(rifle);
    MeshRenderer* body = rifle - 1 < static_cast<int>(meshrenderer.size()) ? meshrenderer[rifle - 1].get() : nullptr;
    // The index must not be negative; Update tests the level before it calls.
    if (!materials || index >= static_cast<int>(materials->size()) || !body) {
        reportOnce(Concat("no body renderer or material ", index, " for rifle ", rifle));
        return;
    }
    body->SetSharedMaterial((*materials)[index]);
}

void flowObject::Update() {
    const int rifle = PrefKeys::SniperOr1.Get();
    const bool storeRifle = rifle >= 1 && rifle <= kStoreRifles;

    // Default view: the bought level of each part (a level above the cap leaves the part).
    if (defaultpositon) {
        for (int i = 0; i < kVariants; ++i) showButton(i, false);
        // Clearing both flags keeps the scope and muzzle blocks below from running while the
        // default view is on, so a tab operation must switch defaultpositon off to open them.
        scope = false;
        silencer = false;
        if (storeRifle) {
            // Level 4 shows variant 3, the same as level 3; level 5 changes nothing.
            if (int l = Level(PrefKeys::Scope, rifle); l >= 0 && l <= kMaxLevel)
                showVariant(gun, rifle, std::min(l, 3), "scope");
            if (int l = Level(PrefKeys::Muzzle, rifle); l >= 0 && l <= kMaxLevel)
                showVariant(gunmuzzle, rifle, std::min(l, 3), "muzzle");
            if (int l = Level(PrefKeys::BodyColor, rifle); l >= 0 && l <= kMaxLevel) putMaterial(rifle, std::min(l, 3));
        }
    }
    // Scope view: the buy button while levels remain, and a preview of the next scope.
    if (scope && scopeselect && storeRifle) {
        // Cleared before the muzzle block tests it, so the scope view wins when both flags are
        // set.
        silencer = false;
        defaultpositon = false;
        int l = Level(PrefKeys::Scope, rifle);
        showButton(0, l < kMaxLevel);
        showButton(1, false);
        showButton(2, false);
        // Level 1 previews variant 2 and level 3 shows variant 3. At level 4 nothing is set, so
        // the part keeps the variant it has.
        if (l >= 0 && l <= 3) showVariant(gun, rifle, std::min(l + 1, 3), "scope");
    }
    // Muzzle view: likewise for the muzzle.
    if (silencer) {
        defaultpositon = false;
        if (muzzle && rifle >= 1 && rifle <= kMuzzleRifles) {
            scope = false;
            int l = Level(PrefKeys::Muzzle, rifle);
            showButton(1, l < kMaxLevel);
            showButton(0, false);
            showButton(2, false);
            if (l >= 0 && l <= 3) showVariant(gunmuzzle, rifle, std::min(l + 1, 3), "muzzle");
        }
    }
    // Body view: the current colour (not the next one).
    if (realybodychange) {
        defaultpositon = false;
        if (bodychange && storeRifle) {
            scope = false;
            int l = Level(PrefKeys::BodyColor, rifle);
            showButton(2, l < kMaxLevel);
            showButton(0, false);
            showButton(1, false);
            // Unlike in the default view, a level above the cap still puts the last material:
            // level 6 gives index 3.
            if (l >= 0) putMaterial(rifle, std::min(l, 3));
        }
    }
}

// ---------------------------------------------------------------- tabs

void flowObject::scopebool() {
    // Changes only the tab flags; setboolscope is what turns the scope view itself on.
    realybodychange = false;
    scopeselect = true;
    muzzle = false;
}

void flowObject::muzzlebool() {
    realybodychange = false;
    scopeselect = false;
    muzzle = true;
}

void flowObject::bodybool() {
    realybodychange = true;
    scopeselect = false;
    muzzle = false;
}

void flowObject::setboolscope(bool th) {
    scope = th;
    // The muzzle flag may stay set, as it has no effect while silencer is off.
    silencer = defaultpositon = bodychange = realybodychange = false;
    scopeselect = true;
}

void flowObject::setboolsilencer(bool th) {
    silencer = th;
    defaultpositon = scope = scopeselect = bodychange = realybodychange = false;
    muzzle = true;
}

void flowObject::setboolbody(bool th) {
    bodychange = th;
    scope = silencer = defaultpositon = scopeselect = muzzle = false;
    realybodychange = true;
}

// With these flags off Update sets no button, so hiding them once here lasts until another view
// opens.
void flowObject::setboolinfared() {
    defaultpositon = scope = silencer = bodychange = scopeselect = muzzle = false;
    // The infrared tab offers nothing to buy.
    for (int i = 0; i < kVariants; ++i) showButton(i, false);
}

void flowObject::setdefault() {
    // The body flags must go too: the body block in Update would switch defaultpositon off again,
    // and the default block resets only scope and silencer.
    scope = silencer = bodychange = realybodychange = false;
    defaultpositon = true;
}

// ---------------------------------------------------------------- purchases

void flowObject::buy(const PrefKeyFamily<int>& family, int price) {
    int balance = PrefKeys::Coins.Get();
    // A balance equal to the price is enough: 200 coins buy one scope level and leave 0.
    if (balance < price) return;
    buybool = true;
    const int rifle = PrefKeys::SniperOr1.Get();
    for (int r = 1; r <= kStoreRifles; ++r) {
        if (rifle == r && buybool) {
            // The family must hold a key for each store rifle, since the result is dereferenced
            // directly.
            const PrefKey<int>& key = *family.For(r);
            int level = key.Get();
            // A stored level at the top of the range stays there instead of wrapping.
            key.Set(level == INT_MAX ? level : level + 1);
            buybool = false;
        }
    }
    // The price is paid even when "Sniper" names no store rifle and nothing was booked;
    // the menu only ever stores 1 to 4, so that never happens in play.
    PrefKeys::Coins.Set(balance - price);
}

void flowObject::buyscope() { buy(PrefKeys::Scope, kScopePrice); }
void flowObject::buymuzzle() { buy(PrefKeys::Muzzle, kMuzzlePrice); }
void flowObject::buybody() { buy(PrefKeys::BodyColor, kBodyPrice); }

}  // namespace quarry
