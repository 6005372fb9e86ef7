#include "hunt/DeerSpawning.h"

#include "hunt/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace quarry {

void DeerSpawning::Awake() {
    if (!deerInstance) {
        Debug::LogError(Concat("DeerSpawning on '", name(), "': no animal template; nothing spawned"));
        return;
    }
    Transform& spot = transform();
    GameObject& clone = Instantiate(*deerInstance, spot.position(), spot.rotation(), animalSpawner.get());
    if (GameManager* manager = GameManager::Instance.get())
        manager->cameraObjects.emplace_back(clone);
    else
        Debug::LogError(Concat("DeerSpawning on '", name(), "': no GameManager to list the animal"));
    // A root of its own: the scoring knows an animal by its root's clone name.
    clone.transform().SetParent(nullptr, true);
}

}  // namespace quarry
