#pragma once
// The spine of the hunt scene: picks the rifle rig, places it, hands the mission text to
// the briefing, sets the countdown and, one second later, switches the level's animals on.
#include <array>
#include <string_view>
#include <vector>

#include "catalog/Campaign.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Statics.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace quarry {

class GameManager final : public Component {
public:
    static void DeclareOperations(Operations<GameManager>& ops) {
        ops.add("ActivateLevel", &GameManager::ActivateLevel);
        ops.add("Deactive", &GameManager::Deactive);
        ops.add("InfraredFunc", &GameManager::InfraredFunc);
        ops.add("AdCall", &GameManager::AdCall);
    }

    /// One row of the level plan: the briefing text and the waypoint group the animals roam.
    /// The countdown and the firing position of level n are always entry n - 1.
    struct LevelPlanRow {
        std::string_view missionText;
        int waypointGroup;
    };
    static const std::array<LevelPlanRow, kLevelCount> kLevelPlan;

    // ----- designer values -----
    /// Level content per level (index = level - 1); inactive until the level is activated.
    std::vector<Ref<GameObject>> level;
    /// Rifle firing position per level (index = level - 1).
    std::vector<Ref<GameObject>> spawnPoint;
    /// Countdown length in seconds per level (index = level - 1).
    std::vector<float> timers;
    /// The four rifle rigs, in store order.
    Ref<GameObject> Sniper1, Sniper2, Sniper3, Sniper4;
    /// The rig in use; chosen at creation (kept as the scene set it for an unknown rifle).
    Ref<GameObject> finalSniper;
    /// HUD count of live animals; disabled until the level is activated.
    Ref<Text> remainingDeers;
    Ref<Text> pausescreentext, gameovertext, gamecompletetext;

    /// Level being played, 1 to 12.
    int n = 0;
    /// Rifle chosen, 1 to 4.
    int fSniper = 0;

    // ----- shared by the whole hunt; survive scene loads -----
    /// Animals still alive in the current level.
    static inline int deers = 0;
    /// The level's animals exist and have been counted (so 0 means cleared).
    static inline bool levelsActivated = false;

    /// True: the next thermal toggle switches thermal view on.
    bool infraCheck = false;
    /// The briefing camera on the first animal has been switched on.
    bool cutSceneCamera = false;
    /// Animals counted when the level was activated.
    int startdeerscounr = 0;
    /// Parent of the three waypoint groups (children 0, 1, 2).
    Ref<GameObject> wayPointsGroupSlection;

    /// The scene's manager, set at creation.
    static inline Ref<GameManager> Instance;

    QUARRY_STATICS_RESET(GameManager, [] { deers = 0; levelsActivated = false; Instance.reset(); });

    /// Every animal cloned by the spawners, in spawn order; entry 0 carries the briefing camera.
    std::vector<Ref<GameObject>> cameraObjects;

    /// Set-up when the hunt scene is created.
    void Awake() override;
    /// The HUD counter texts.
    void Update() override;

    /// Switches the level content on and counts its animals.
    void ActivateLevel();
    /// Switches the rig's rifle off again once the rig has started.
    void Deactive();
    /// Toggles the thermal view of the scope camera.
    void InfraredFunc();
    /// Asks the ad service for an interstitial.
    void AdCall();

    /// The plan row of level n, or null outside 1 to 12.
    static const LevelPlanRow* PlanRow(int level);
};

}  // namespace quarry
