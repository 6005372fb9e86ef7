// One builder makes the hunt's rifles and the menu's: the hunt's model is the workshop's
// variant 0, the workshop's upgrades look different from each other, and the store shows
// the names the hunt plan gives the rifles.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "catalog/Campaign.h"
#include "content/art/ModelKit.h"
#include "content/hunt/HuntPlan.h"
#include "content/art/RifleModels.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "tests/content/menu/test_menu_fixture.h"

namespace quarry::testing {
namespace {

/// The shape of a part tree: names, placements and sizes of everything under `t`.
std::string Signature(const Transform& t) {
    std::ostringstream out;
    for (int i = 0; i < t.childCount(); ++i) {
        const Transform& c = *t.GetChild(i);
        Vector3 p = c.localPosition(), s = c.localScale();
        out << c.gameObject().name << '(' << p.x << ',' << p.y << ',' << p.z << ';' << s.x << ',' << s.y << ',' << s.z
            << '[' << Signature(c) << "])";
    }
    return out.str();
}

TEST_F(MenuSceneTest, TheHuntRifleIsTheWorkshopRifleWithItsOwnPartsAndPaint) {
    auto kit = std::make_shared<ModelKit>();
    for (int rifle = 1; rifle <= kRifleCount; ++rifle) {
        const hunt_plan::Rifle& look = hunt_plan::Rifles()[static_cast<std::size_t>(rifle - 1)];
        auto paints = RifleModels::Paints(*kit, rifle, look);
        RifleModels::Parts hunt, workshop;
        GameObject *huntRoot = nullptr, *workshopRoot = nullptr;
        engine->Build([&] {
            huntRoot = &CreateGameObject("Hunt");
            workshopRoot = &CreateGameObject("Workshop");
            hunt = RifleModels::Build(*kit, huntRoot->transform(), rifle, look, 1, paints[0]);
            workshop = RifleModels::Build(*kit, workshopRoot->transform(), rifle, look, RifleModels::kVariants, paints[0]);
        });
        SCOPED_TRACE("rifle " + std::to_string(rifle));
        ASSERT_EQ(hunt.scopes->transform().childCount(), 1);
        ASSERT_EQ(workshop.scopes->transform().childCount(), RifleModels::kVariants);
        ASSERT_EQ(workshop.muzzles->transform().childCount(), RifleModels::kVariants);
        EXPECT_EQ(Signature(*hunt.scopes->transform().GetChild(0)), Signature(*workshop.scopes->transform().GetChild(0)));
        EXPECT_EQ(Signature(*hunt.muzzles->transform().GetChild(0)), Signature(*workshop.muzzles->transform().GetChild(0)));
        EXPECT_EQ(hunt.body->sharedMaterial(), paints[0]) << "the hunt carries the rifle's own finish";

        // Every upgrade changes the look, and only the first variant shows at first.
        for (GameObject* holder : {workshop.scopes, workshop.muzzles}) {
            std::set<std::string> looks;
            for (int v = 0; v < RifleModels::kVariants; ++v) {
                const Transform& variant = *holder->transform().GetChild(v);
                looks.insert(Signature(variant));
                EXPECT_EQ(variant.gameObject().activeSelf(), v == 0);
            }
            EXPECT_EQ(looks.size(), static_cast<std::size_t>(RifleModels::kVariants)) << holder->name;
        }
        std::set<const Material*> distinct;
        for (const auto& p : paints) distinct.insert(p.get());
        EXPECT_EQ(distinct.size(), paints.size()) << "four different paints";
    }
}

TEST_F(MenuSceneTest, TheStoreShowsTheHuntsRiflesUnderTheHuntsNames) {
    OpenMenu();
    Click("PlayButton");
    Settle();
    for (int rifle = 1; rifle <= kRifleCount; ++rifle) {
        const hunt_plan::Rifle& look = hunt_plan::Rifles()[static_cast<std::size_t>(rifle - 1)];
        EXPECT_EQ(TextOf("Title" + std::to_string(rifle)), std::string(look.name));
        // The workshop model carries every scope and muzzle the workshop sells, and its
        // body is the one renderer the paint goes on.
        const std::string model = "WorkshopRifles/WorkshopRifle" + std::to_string(rifle);
        EXPECT_EQ(Object(model + "/ScopeHolder").transform().childCount(), RifleModels::kVariants);
        EXPECT_EQ(Object(model + "/MuzzleHolder").transform().childCount(), RifleModels::kVariants);
        EXPECT_NE(Object(model + "/Body").GetComponent<MeshRenderer>(), nullptr);
        EXPECT_EQ(Object("GunsParents/Rifle" + std::to_string(rifle) + "/ScopeHolder").transform().childCount(), 1);
    }
}

}  // namespace
}  // namespace quarry::testing
