#include "frontend/UnlockWeapons.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace quarry {

void UnlockWeapons::Update() {
    Transform* parent = transform().parent();
    const std::string key = parent ? parent->gameObject().name : std::string();
    const std::string value = Prefs::GetString(key, "locked");
    Debug::Log("UnlockGunis" + value);
    Debug::Log("UnlockGunNameis" + key);
    if (value != "Unlocked") return;
    if (Button* own = GetComponent<Button>()) own->interactable = false;
    if (Button* chooser = select ? select->GetComponent<Button>() : nullptr) chooser->interactable = true;
    // Invisible but still in place.
    if (Image* image = GetComponent<Image>()) image->SetEnabled(false);
}

}  // namespace quarry
