#include "hunt/DamageManager.h"

#include "hunt/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace quarry {

void DamageManager::Update() {
    if (hp <= 0) Dead(Random::Range(0, static_cast<int>(deadbody.size())));
}

void DamageManager::ApplyDamage(int damage, Vector3, float distance, int suffix) {
    if (hp < 1) return;
    hp -= damage;
    distancedamage = distance;
    if (hp <= 0) Dead(suffix);
}

void DamageManager::ApplyDamage(int, Vector3, float distance) {
    if (hp <= 0) return;
    hp = 0;
    distancedamage = distance;
}

void DamageManager::Dead(int suffix) {
    // Off first: an animal that is off gets no more frames, so it cannot die twice; the flag
    // also stops a second direct call from counting it again.
    if (dead_) return;
    GameObject& animal = gameObject();
    animal.SetActive(false);
    if (suffix < 0 || static_cast<std::size_t>(suffix) >= deadbody.size()) {
        Debug::LogError(Concat("DamageManager on '", animal.name, "': no carcass ", suffix,
                               "; the animal is not counted off"));
        return;
    }
    dead_ = true;
    if (GameManager::Instance) GameManager::deers -= 1;
    if (const TemplateRef& carcass = deadbody[static_cast<std::size_t>(suffix)])
        Instantiate(*carcass, animal.transform().position(), animal.transform().rotation());
    else
        Debug::LogError(Concat("DamageManager on '", animal.name, "': carcass ", suffix, " is empty"));
    Destroy(animal, kRemoveAfter);
    animal.SetActive(false);
}

}  // namespace quarry
