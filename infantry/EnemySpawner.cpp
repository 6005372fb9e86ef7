/*
 * Keeps an area stocked with clones through a chain of gates in Update: awake, a valid template
 * index, the overall limit, the live limit and the timer. Only when each one passes does spawn
 * place a clone, restart the timer and draw the next index. spawnList holds the live clones, while
 * spawned_ only grows, so destroyed clones still count towards TotalObjects.
 */
#include "infantry/EnemySpawner.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace quarry {

namespace {
// Length of the ray that drops a clone onto the ground.
constexpr float kDropRay = 1000;
}  // namespace

int EnemySpawner::drawIndex() const { return Random::Range(0, static_cast<int>(Objectman.size())); }

void EnemySpawner::Start() {
    indexSpawn = drawIndex();
    // Starting the clock here delays the first clone by TimeSpawn as well.
    timetemp = Time::time();
}

bool EnemySpawner::playerNear() const {
    const Vector3 here = transform().position();
    // The whole x scale serves as a radius: at scale 20 a player wakes the spawner from under 20
    // units, while clones land within 10 on x.
    const float reach = transform().localScale().x;
    for (const GameObject* go : GameObject::FindGameObjectsWithTag(PlayerTag))
        if ((go->transform().position() - here).magnitude() < reach) return true;
    return false;
}

void EnemySpawner::Update() {
    OnActive = !PlayerEnter || playerNear();
    if (!OnActive) return;

    // Gone clones must leave the list before it is counted, or they would keep taking up places
    // under MaxObject.
    std::erase_if(spawnList, [](const Ref<GameObject>& clone) { return !clone; });
    ObjectsNumber = static_cast<int>(spawnList.size());

    if (indexSpawn < 0 || indexSpawn >= static_cast<int>(Objectman.size())) {
        if (reported_.First("no templates"))
            Debug::LogWarning(Concat("EnemySpawner on '", gameObject().name, "': no template to spawn"));
        return;
    }
    if (TotalObjects > 0 && spawned_ >= TotalObjects) return;
    if (Objectman[static_cast<std::size_t>(indexSpawn)] && ObjectsNumber < MaxObject &&
        Time::time() > timetemp + TimeSpawn)
        spawn();
}

void EnemySpawner::spawn() {
    timetemp = Time::time();
    const Vector3 scale = transform().localScale();
    // Bounds truncated towards zero; the upper one is left out.
    const int a = Random::Range(static_cast<int>(-scale.x / 2), static_cast<int>(scale.x / 2));
    const int b = Random::Range(static_cast<int>(-scale.z / 2), static_cast<int>(scale.z / 2));
    Vector3 point = transform().position() + Vector3(static_cast<float>(a), 0, static_cast<float>(b));
    RaycastHit hit;
    // The ray starts at the spawner's height; if it strikes nothing, the clone stays at that
    // height.
    if (Physics::Raycast(point, Vector3::down(), hit, kDropRay)) point = hit.point;
    GameObject& clone =
        Instantiate(*Objectman[static_cast<std::size_t>(indexSpawn)], point, Quaternion::identity());
    spawnList.emplace_back(clone);
    ++spawned_;
    ObjectsNumber = static_cast<int>(spawnList.size());
    indexSpawn = drawIndex();
}

}  // namespace quarry
