// The kill shot against the real animal and bullet templates: the slow bullet, aimed at
// the body as the kill shot aims it, kills whichever way the animal faces.
//
// Disabled while the physics layer drops a contact that a fast body glances off within
// one step: at a slant the slow bullet slides off the body's face, no collision is
// reported and the animal stands unhurt. Enable it once such contacts are reported.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/hunt/AnimalTemplates.h"
#include "content/hunt/BulletTemplates.h"
#include "content/hunt/HuntLayers.h"
#include "content/art/ModelKit.h"
#include "hunt/DamageManager.h"
#include "hunt/DeerMovement.h"
#include "hunt/GameManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

class KillShotTest : public testing::EngineTest {};

TEST_F(KillShotTest, TheSlowBulletKillsWhicheverWayTheAnimalFaces) {
    for (const char* species : {"Dear", "Wild_rabbit_prefab", "Swan_goose_prefab", "African_elephant"})
        for (int heading = 0; heading < 360; heading += 30) {
            SCOPED_TRACE(Concat(species, " facing ", heading));
            engine.reset();
            SharedStatics::ResetAll();
            engine = std::make_unique<Engine>();
            hunt_layers::Configure();
            auto kit = std::make_shared<ModelKit>();
            BulletTemplates bullets = BulletTemplates::Make(kit);
            AnimalTemplates animals = AnimalTemplates::Make(kit, bullets);
            GameObject* animal = nullptr;
            engine->Build([&] {
                GameObject& floor = CreateGameObject("Floor");
                floor.tag = "Finish";
                floor.transform().SetPosition({0, -0.5f, 0});
                floor.AddComponent<BoxCollider>().SetSize({400, 1, 400});
                animal = &Instantiate(*animals.Find(species), {0, 0, 80}, Quaternion::Euler(0, static_cast<float>(heading), 0));
            });
            animal->GetComponent<DeerMovement>()->SetEnabled(false);  // the kill shot stops its target
            GameManager::deers = 1;
            frames(1);
            const Vector3 eye{0, 1.6f, 0};
            const Vector3 body = animal->transform().Find("Zones/Body")->position();
            Instantiate(*bullets.slowBullet, eye, Quaternion::LookRotation(body - eye));
            // The rifle's slow-motion clock.
            Time::SetTimeScale(0.02f);
            Time::SetFixedDeltaTime(0.02f * 0.02f);
            for (int i = 0; i < 600 && animal->GetComponent<DamageManager>()->hp > 0; ++i) {
                frames(1);
                if (Time::timeScale() < 0.02f) Time::SetTimeScale(0.02f);
            }
            EXPECT_LE(animal->GetComponent<DamageManager>()->hp, 0);
        }
}

}  // namespace
}  // namespace quarry
