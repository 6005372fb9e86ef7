#include "frontend/LevelIconController.h"


#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace quarry {

void LevelIconController::Start() {
    // The game never stores less than 1; a damaged store with a negative value would
    // otherwise leave no level to play, so it is treated like an absent key.
    if (Prefs::GetInt("DeerLevelCompleted") < 1) Prefs::SetInt("DeerLevelCompleted", 1);
    Debug::Log(Concat("DeerLevelCompleted : ", Prefs::GetInt("DeerLevelCompleted")));
}

}  // namespace quarry
