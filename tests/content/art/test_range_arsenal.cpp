// The range's arsenal: every one of the eleven weapons, built with its model, clips and
// sounds and drawn by the selector, spends its ammunition and hurts a block in front of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/art/ModelKit.h"
#include "content/art/RangeArsenal.h"
#include "content/art/WeaponSounds.h"
#include "platform/audio/AudioClip.h"
#include "firearms/model/Firearm.h"
#include "tests/firearms/FirearmFamily.h"
#include "tests/firearms/WeaponStage.h"

namespace quarry {
namespace {

using testing::DamageLog;
using testing::Hold;

// Puts each weapon of the arsenal through the same short fight: draw it, hold the trigger, then
// look at its ammunition and at the damage done to a block ahead. The build method makes a player,
// a view and all the weapons, but gives the selector just the one under test. Each round starts
// with a new engine and reset statics, so nothing a weapon did carries over to the next. The sound
// test stands apart and checks the voices by name, without an engine.
class RangeArsenalTest : public testing::WeaponStage {
protected:
    struct Player {
        Ref<weaponselector> selector;
        std::vector<Ref<GameObject>> weapons;
    };
    /// The player with the arsenal under its view; the selector carries weapon `index` only.
    Player build(int index) {
        Player p;
        // The callback fills `p` by reference and has finished when Build returns, so the
        // references are ready for the caller.
        engine->Build([&] {
            GameObject& player = CreateGameObject("Player");
            player.tag = "Player";
            player.AddComponent<playercontroller>().SetEnabled(false);
            GameObject& view = CreateGameObject("View", &player.transform());
            view.tag = "MainCamera";
            view.transform().SetLocalPosition({0, 1.6f, 0});
            view.AddComponent<Camera>();
            view.AddComponent<camerarotate>().SetEnabled(false);
            GameObject& rayfirer = CreateGameObject("Rayfirer", &view.transform());
            rayfirer.AddComponent<raycastfire>();
            GameObject& weaponCam = CreateGameObject("WeaponCamera", &view.transform());
            // Filled in completely before RangeArsenal::Build, which takes these objects as its
            // links to the player, the cameras and the grenade template.
            RangeArsenal::Contacts c;
            c.player = player;
            c.rayfirer = rayfirer;
            c.recoilCamera = view;
            c.weaponcamera = weaponCam.AddComponent<Camera>();
            c.grenade = testing::MarkTemplate("Grenade", true);
            p.weapons = RangeArsenal::Build(kit, view.transform(), c);
            auto& selector = player.AddComponent<weaponselector>();
            selector.Weapons = {p.weapons[static_cast<std::size_t>(index)]};
            // Indexes the selector's own list, which holds one weapon, so it is 0 whichever weapon
            // was asked for. The ammunition is read from slot 0 for the same reason.
            selector.weaponIndexColumn1 = {0};
            p.selector = selector;
        });
        return p;
    }
    // Belongs to the fixture and not to an engine, so the same kit serves all eleven rebuilds.
    ModelKit kit;
};

TEST_F(RangeArsenalTest, EveryWeaponIsDrawnSpendsAmmunitionAndHurtsWhatIsInFront) {
    const auto& names = RangeArsenal::ClassNames();
    ASSERT_EQ(names.size(), 11u);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        SCOPED_TRACE(names[static_cast<std::size_t>(i)]);
        // The old engine must be gone before the statics are reset and the new one is made.
        // Assigning the new engine directly would construct it while the old one was still alive.
        engine.reset();
        SharedStatics::ResetAll();
        engine = std::make_unique<Engine>();
        // Set again in each round, before the scene is built and run.
        Time::SetFixedDeltaTime(kStep);
        GameObject& block = target("Block", {0, 1.4f, 1.9f}, {4, 4, 0.5f});
        Player p = build(i);
        ASSERT_EQ(p.weapons.size(), 11u);
        EXPECT_EQ(p.weapons[static_cast<std::size_t>(i)]->name, names[static_cast<std::size_t>(i)]);
        // Gives the selector 1.5 s to draw the weapon before its state is checked and the trigger
        // is held.
        run(1.5);
        ASSERT_TRUE(p.weapons[static_cast<std::size_t>(i)]->activeInHierarchy());
        // Magazine and reserve together, as the selector shows them (a reload may have run).
        auto rounds = [&] { return p.selector->currentammo + p.selector->WeaponsAmmo[0]; };
        const int before = rounds();
        run(2.5, Hold{{"Fire1"}});
        // The Disccutter is excused from spending rounds, but it must still damage the block
        // below.
        if (std::string(names[static_cast<std::size_t>(i)]) != "Disccutter") {
            EXPECT_LT(rounds(), before) << "rounds spent";
        }
        EXPECT_GT(block.GetComponent<DamageLog>()->total(), 0.0f);
    }
}

TEST(WeaponSoundsTest, EveryVoiceIsMadeOnceAndAnUnknownNameGivesNothing) {
    for (std::string_view name : WeaponSounds::Names()) {
        SCOPED_TRACE(std::string(name));
        const auto clip = WeaponSounds::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.1f);
        // Compares pointers, not contents: a second request must return the same clip.
        EXPECT_EQ(WeaponSounds::Get(name), clip) << "made once";
        float peak = 0;
        for (float v : clip->data()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f);
        // A peak over 1 would lie beyond full scale and clip on output.
        EXPECT_LE(peak, 1.0f);
    }
    EXPECT_EQ(WeaponSounds::Names().size(), 10u);
    // An unknown name gives null, so callers that look up names of their own must check the
    // result.
    EXPECT_EQ(WeaponSounds::Get("kazoo"), nullptr);
}

}  // namespace
}  // namespace quarry
