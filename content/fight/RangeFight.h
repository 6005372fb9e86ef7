#pragma once
// The range fight's referee: it shows how many soldiers are left, and ends the fight when
// every wave is cleared (the range-cleared panel) or when the player has died (the
// game-over panel, once the corpse has fallen and the screen has darkened). Under either
// panel the world stops and the pointer is free; Replay fights again, Home goes to the
// menu. The fight pays nothing and unlocks nothing.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"

namespace quarry {

class GenericShooter;
class Text;
class playercontroller;

class RangeFight final : public Component {
public:
    static void DeclareOperations(Operations<RangeFight>& ops) {
        ops.add("Replay", &RangeFight::Replay);
        ops.add("Home", &RangeFight::Home);
    }

    enum class Outcome { Fighting, Cleared, Lost };

    static inline Ref<RangeFight> Instance;
    QUARRY_STATICS_RESET(RangeFight, [] { Instance = {}; });

    // ----- designer values -----
    Ref<playercontroller> player;
    Ref<GenericShooter> rifle;
    /// "SOLDIERS n" on the HUD.
    Ref<Text> soldiersText;
    Ref<GameObject> lostPanel, clearedPanel;
    Ref<Text> lostStatus, clearedStatus;
    /// The corpse the player leaves, looked for when it dies (for the log).
    std::string corpseName = "PlayerCorpse(Clone)";
    /// Seconds from the player's death to the game-over panel: the corpse falls, the screen darkens.
    float lostDelay = 2;
    /// Build index of the fight (Replay) and of the menu (Home).
    int fightScene = 0;
    int menuScene = 1;

    // ----- what the run reports -----
    Outcome outcome() const { return outcome_; }
    /// The player's hit points (0 once it has died), rounds fired, soldiers killed and
    /// hits on soldiers since the fight began.
    int hp() const { return hp_; }
    int shots() const { return shots_; }
    int soldiersKilled() const;
    int hits() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Replay();
    void Home();

private:
    void end(Outcome o);
    std::string tally() const;

    Outcome outcome_ = Outcome::Fighting;
    int hp_ = 0, shots_ = 0, lastAmmo_ = -1, shownLeft_ = -1;
    int killedAtStart_ = 0, hitsAtStart_ = 0;
    float lostAt_ = -1;
};

}  // namespace quarry
