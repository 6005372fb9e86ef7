#pragma once
// An area that keeps clones of its templates coming: every TimeSpawn seconds, while an
// object tagged PlayerTag is within its x scale (or always), it drops a clone onto the
// ground at a random point of its area, as long as fewer than MaxObject of its clones
// are alive. The area is the object's local scale: x wide (also the wake distance), z
// deep.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Template.h"

namespace quarry {

class EnemySpawner final : public Component {
public:
    /// What to spawn; a template is drawn at random for each clone.
    std::vector<TemplateRef> Objectman;
    /// Seconds between spawns.
    float TimeSpawn = 3;
    /// Most live clones at once.
    int MaxObject = 10;
    /// Tag of the objects that wake the spawner.
    std::string PlayerTag = "Player";
    /// True: spawn only while such an object is near. False: always.
    bool PlayerEnter = true;
    /// Most clones in all (a wave that can be cleared); 0 for no limit.
    int TotalObjects = 0;
    /// Engine time of the last spawn.
    float timetemp = 0;
    /// Template to spawn next.
    int indexSpawn = 0;
    /// Clones still alive (those destroyed are dropped as they are found gone).
    std::vector<Ref<GameObject>> spawnList;
    /// Awake this frame.
    bool OnActive = false;
    /// Clones still alive, counted each frame.
    int ObjectsNumber = 0;

    void Start() override;
    void Update() override;

    /// Clones made so far.
    int spawned() const { return spawned_; }
    /// Clones still to come before TotalObjects is reached (0 without a limit).
    int toCome() const { return TotalObjects > 0 ? TotalObjects - spawned_ : 0; }

private:
    bool playerNear() const;
    void spawn();
    int drawIndex() const;

    int spawned_ = 0;
    ReportOnce reported_;
};

}  // namespace quarry
