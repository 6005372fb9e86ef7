/*
 * Sets every model on or off each frame: rifle 2 shows models[1], and a number without a model
 * hides them all.
 */
#include "frontend/WorkshopRifleView.h"

#include "platform/prefs/PrefKeys.h"

namespace quarry {

void WorkshopRifleView::LateUpdate() {
    const bool open = panel && panel->activeInHierarchy();
    const int rifle = PrefKeys::SniperOr1.Get();
    for (int i = 0; i < static_cast<int>(models.size()); ++i)
        if (GameObject* model = models[i].get()) model->SetActive(open && i == rifle - 1);
}

}  // namespace quarry
