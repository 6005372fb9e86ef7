#include "frontend/LevelIconController.h"


#include "platform/core/Log.h"
#include "platform/prefs/PrefKeys.h"

namespace quarry {

void LevelIconController::Start() {
    // The game never stores less than 1; a damaged store with a negative value would
    // otherwise leave no level to play, so it is treated like an absent key.
    if (PrefKeys::DeerLevelCompleted.Get() < 1) PrefKeys::DeerLevelCompleted.Set(1);
    Debug::Log(Concat("DeerLevelCompleted : ", PrefKeys::DeerLevelCompleted.Get()));
}

}  // namespace quarry
