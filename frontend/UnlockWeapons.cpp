/*
 * Looks up the stored state named by the button's parent each frame and, once it reads as
 * unlocked, applies the same three widget settings again every frame. A purchase therefore shows
 * without any signal from the buying code, and nothing here switches the widgets back.
 */
#include "frontend/UnlockWeapons.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace quarry {

void UnlockWeapons::Update() {
    Transform* parent = transform().parent();
    const std::string key = parent ? parent->gameObject().name : std::string();
    // An entry whose name is no rifle's unlock key stays locked.
    const PrefKey<std::string>* unlock = PrefKeys::RifleUnlock.Named(key);
    const std::string value = unlock ? unlock->AbsentAs(PrefKeys::kLocked).Get() : std::string(PrefKeys::kLocked);
    Debug::Log("UnlockGunis" + value);
    Debug::Log("UnlockGunNameis" + key);
    // Any other stored value leaves the widgets as they are.
    if (value != PrefKeys::kUnlocked) return;
    if (Button* own = GetComponent<Button>()) own->interactable = false;
    if (Button* chooser = select ? select->GetComponent<Button>() : nullptr) chooser->interactable = true;
    // Invisible but still in place.
    if (Image* image = GetComponent<Image>()) image->SetEnabled(false);
}

}  // namespace quarry
