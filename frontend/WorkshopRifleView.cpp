#include "frontend/WorkshopRifleView.h"

#include "platform/prefs/Prefs.h"

namespace quarry {

void WorkshopRifleView::LateUpdate() {
    const bool open = panel && panel->activeInHierarchy();
    const int rifle = Prefs::GetInt("Sniper", 1);
    for (int i = 0; i < static_cast<int>(models.size()); ++i)
        if (GameObject* model = models[i].get()) model->SetActive(open && i == rifle - 1);
}

}  // namespace quarry
