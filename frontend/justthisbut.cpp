/*
 * Toggles a panel, counting one under an inactive parent as hidden.
 */
#include "frontend/justthisbut.h"

namespace quarry {

void justthisbut::zoompanelopen() {
    if (GameObject* panel = zoompanel.get()) panel->SetActive(!panel->activeInHierarchy());
}

}  // namespace quarry
