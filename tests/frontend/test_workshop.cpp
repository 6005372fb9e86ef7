// The upgrade workshop: per-rifle keys, what each view shows, which view wins when
// several are set, what a purchase books and costs, and the cap of four levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/Campaign.h"
#include "frontend/flowObject.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

// Exercises the workshop component against a small built scene of rifles, each with a scope
// holder, a muzzle holder and a body, plus four shared buy buttons. Tests store a rifle number and
// part levels in the preferences, choose a view through the component's methods or flags, and run
// a frame; the component then shows variants, materials and buttons, which the helpers read back.
// Purchases write levels and coins at once, but the display follows only in the next frame.
// Preferences are cleared before and after every test.
class WorkshopTest : public testing::EngineTest {
public:  // the case tables arrange through the fixture
    WorkshopTest() {
        Prefs::ResetForTests();
        engine->Build([&] {
            GameObject& go = CreateGameObject("Workshop");
            flow = go.AddComponent<flowObject>();
            // The order ties each list to a rifle: entry r - 1 belongs to rifle r, as in
            // wearsMaterial. The array has four entries, so kRifleCount must not exceed four.
            std::vector<std::shared_ptr<Material>>* lists[] = {&flow->gunsmat, &flow->gunsmat1, &flow->gunsmat2,
                                                               &flow->gunsmat3};
            for (int r = 1; r <= kRifleCount; ++r) {
                GameObject& rifle = CreateGameObject("Rifle" + std::to_string(r));
                flow->gun.emplace_back(Holder("Scopes", rifle));
                flow->gunmuzzle.emplace_back(Holder("Muzzles", rifle));
                flow->meshrenderer.emplace_back(CreateGameObject("Body", &rifle.transform()).AddComponent<MeshRenderer>());
                // Each material is a separate object, so comparing pointers is enough to tell
                // which index a body wears.
                for (int c = 0; c < 4; ++c) lists[r - 1]->push_back(std::make_shared<Material>());
            }
            for (int i = 0; i < 4; ++i) flow->gunonebuybtn.emplace_back(CreateGameObject("Buy" + std::to_string(i)));
        });
    }
    ~WorkshopTest() override { Prefs::ResetForTests(); }

    static GameObject& Holder(const char* name, GameObject& rifle) {
        GameObject& holder = CreateGameObject(name, &rifle.transform());
        // As a scene builds them: the first variant shown.
        for (int v = 0; v < 4; ++v) CreateGameObject("Variant" + std::to_string(v), &holder.transform()).SetActive(v == 0);
        return holder;
    }
    /// The one variant shown by a holder, or -1 when not exactly one is.
    static int Shown(const Ref<GameObject>& holder) {
        int shown = -1, count = 0;
        for (int v = 0; v < holder->transform().childCount(); ++v)
            if (holder->transform().GetChild(v)->gameObject().activeSelf()) {
                shown = v;
                ++count;
            }
        // Two visible variants give -1 just as none does, so a view that forgets to hide the old
        // part fails the check.
        return count == 1 ? shown : -1;
    }
    int scopeShown(int rifle) const { return Shown(flow->gun[rifle - 1]); }
    int muzzleShown(int rifle) const { return Shown(flow->gunmuzzle[rifle - 1]); }
    bool buttonShown(int i) const { return flow->gunonebuybtn[i]->activeSelf(); }
    // One character per button in list order: the scope's button is the first, the muzzle's the
    // second and the body's the third, so "0100" means only the muzzle can be bought.
    std::string buttonsShown() const {
        std::string out;
        for (int i = 0; i < 4; ++i) out += buttonShown(i) ? '1' : '0';
        return out;
    }
    bool wearsMaterial(int rifle, int index) const {
        // The temporary vector dies at the end of this statement, but the pointer taken from it
        // refers to a member of flow and stays valid.
        const auto* lists = std::vector<const std::vector<std::shared_ptr<Material>>*>{
            &flow->gunsmat, &flow->gunsmat1, &flow->gunsmat2, &flow->gunsmat3}[rifle - 1];
        return flow->meshrenderer[rifle - 1]->sharedMaterial() == (*lists)[index];
    }

    Ref<flowObject> flow;
};

TEST_F(WorkshopTest, AFreshRifleShowsItsFirstPartsAndPreviewsTheNextScope) {
    // Rifle numbers stored here count from 1, while the component's lists count from 0. No levels
    // are stored, so every part is at level 0.
    Prefs::SetInt("Sniper", 2);
    frames(1);
    EXPECT_EQ(scopeShown(2), 0);
    EXPECT_EQ(muzzleShown(2), 0);
    EXPECT_TRUE(wearsMaterial(2, 0));
    EXPECT_EQ(buttonsShown(), "0000") << "the default view offers nothing to buy";
    EXPECT_EQ(scopeShown(1), 0) << "the builder's start state: only rifle 2 was touched";

    // At level 0 the default view shows variant 0 and the scope view shows variant 0 + 1 = 1,
    // without anything being bought.
    flow->scopebool();
    flow->setboolscope(true);
    frames(1);
    EXPECT_EQ(scopeShown(2), 1) << "the next scope is previewed";
    EXPECT_EQ(buttonsShown(), "1000");

    flow->muzzlebool();
    flow->setboolsilencer(true);
    frames(1);
    EXPECT_EQ(muzzleShown(2), 1);
    EXPECT_EQ(scopeShown(2), 1) << "the muzzle view leaves the scope holder alone";
    EXPECT_EQ(buttonsShown(), "0100");
}

TEST_F(WorkshopTest, TheFourthPurchaseHidesTheBuyButtonAndLooksLikeTheThird) {
    Prefs::SetInt("Sniper", 2);
    // Four scopes at 200 coins each cost 800, so the balance never ends the loop; only the hidden
    // button does.
    Prefs::SetInt("Coins", 10000);
    flow->scopebool();
    flow->setboolscope(true);
    frames(1);
    // The preview is the stored level plus one, held at the last variant: levels 0, 1, 2 and 3
    // show 1, 2, 3 and 3.
    const int previews[] = {1, 2, 3, 3};
    int bought = 0;
    // The limit of ten ends the loop even if the button stays visible, and the count below then
    // fails.
    while (buttonShown(0) && bought < 10) {
        EXPECT_EQ(scopeShown(2), previews[bought]) << "before purchase " << bought + 1;
        flow->buyscope();  // the button's binding
        ++bought;
        // The button and the preview are refreshed only by a frame, so the loop condition needs
        // one after each purchase.
        frames(1);
    }
    EXPECT_EQ(bought, 4);
    // The key's suffix is the rifle number less one, and rifle 1 has none: rifle 2 uses "Scope1",
    // rifle 4 "bodycolor3".
    EXPECT_EQ(Prefs::GetInt("Scope1"), 4);
    EXPECT_EQ(Prefs::GetInt("Coins"), 10000 - 4 * flowObject::kScopePrice);
    EXPECT_EQ(scopeShown(2), 3) << "level 4 leaves the holder as the preview of level 3 left it";

    flow->setdefault();
    frames(1);
    EXPECT_EQ(scopeShown(2), 3);
    EXPECT_EQ(buttonsShown(), "0000");
}

TEST_F(WorkshopTest, APurchaseBooksOneLevelOnTheChosenRifleWhenTheCoinsCoverIt) {
    struct Case {
        const char* what;
        int coins;
        int sniper;  // 0: absent
        // A member pointer lets one loop run all three kinds of purchase through the same checks.
        void (flowObject::*buy)();
        const char* key;
        int level;
        int coinsAfter;
    };
    // The balances imply prices of 200 for a scope, 300 for a muzzle and 400 for a body colour:
    // 250 coins cannot buy a muzzle, while exactly 400 still buys a colour and leaves 0.
    const Case cases[] = {
        {"muzzle above the balance", 250, 1, &flowObject::buymuzzle, "Muzzle", 0, 250},
        {"scope within it", 250, 1, &flowObject::buyscope, "Scope", 1, 50},
        {"price equal to the balance", 400, 4, &flowObject::buybody, "bodycolor3", 1, 0},
        {"body colour of rifle 3 only", 1000, 3, &flowObject::buybody, "bodycolor2", 1, 600},
        {"no rifle stored counts as rifle 1", 1000, 0, &flowObject::buymuzzle, "Muzzle", 1, 700},
        {"a rifle number outside the store books nothing", 1000, 7, &flowObject::buyscope, "Scope", 0, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the levels and the rifle number of the previous case, so an absent rifle is
        // really absent.
        Prefs::ResetForTests();
        Prefs::SetInt("Coins", c.coins);
        if (c.sniper) Prefs::SetInt("Sniper", c.sniper);
        (flow.get()->*c.buy)();
        EXPECT_EQ(Prefs::GetInt(c.key), c.level);
        EXPECT_EQ(Prefs::GetInt("Coins"), c.coinsAfter);
        // Each case buys at most once, so the sum over all parts and rifles must equal the one
        // expected level; a second key raised by mistake would make it larger.
        int levels = 0;
        for (const PrefKeyFamily<int>* family : {&PrefKeys::Scope, &PrefKeys::Muzzle, &PrefKeys::BodyColor})
            for (int r = 1; r <= kRifleCount; ++r) levels += family->For(r)->Get();
        EXPECT_EQ(levels, c.level) << "no other key moved";
    }
}

TEST_F(WorkshopTest, WhenSeveralViewsAreSetTheLaterOneWins) {
    struct Case {
        const char* what;
        bool defaultpositon, scope, scopeselect, silencer, muzzle, realybodychange, bodychange;
        const char* buttons;
        bool defaultAfter, scopeAfter, silencerAfter;
    };
    // Default beats scope and scope beats muzzle, and the losing view's flag is cleared. With
    // muzzle and body both set, the body's button is shown but the silencer flag stays set.
    const Case cases[] = {
        {"default view clears the scope view", true, true, true, false, false, false, false, "0000", true, false,
         false},
        {"scope view clears the muzzle view", false, true, true, true, true, false, false, "1000", false, true, false},
        {"muzzle then body: body's button", false, false, false, true, true, true, true, "0010", false, false, true},
        {"body tab without the body view changes no button", false, false, false, false, false, true, false, "0000",
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::SetInt("Sniper", 1);
        // Buttons start hidden, so each '1' read back was switched on by this case's frame.
        for (int i = 0; i < 4; ++i) flow->gunonebuybtn[i]->SetActive(false);
        // All seven flags are written in every case, since the component keeps them from one case
        // to the next.
        flow->defaultpositon = c.defaultpositon;
        flow->scope = c.scope;
        flow->scopeselect = c.scopeselect;
        flow->silencer = c.silencer;
        flow->muzzle = c.muzzle;
        flow->realybodychange = c.realybodychange;
        flow->bodychange = c.bodychange;
        frames(1);
        EXPECT_EQ(buttonsShown(), c.buttons);
        EXPECT_EQ(flow->defaultpositon, c.defaultAfter);
        EXPECT_EQ(flow->scope, c.scopeAfter);
        EXPECT_EQ(flow->silencer, c.silencerAfter);
    }
}

TEST_F(WorkshopTest, StoredLevelsOutsideTheVariantsLeaveThePartAlone) {
    Prefs::SetInt("Sniper", 1);
    // Rifle 1 has variants 0 to 3, so 9 lies above the range and the two negative levels below it.
    Prefs::SetInt("Scope", 9);
    Prefs::SetInt("Muzzle", -2);
    Prefs::SetInt("bodycolor", -1);
    // Variants 0 and 2 are now both visible, a state the views do not produce; any write to the
    // holder would disturb it. Shown would only return -1 here, so the children are read directly.
    flow->gun[0]->transform().GetChild(2)->gameObject().SetActive(true);
    frames(1);  // must neither crash nor index outside the four variants
    EXPECT_TRUE(flow->gun[0]->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(flow->gun[0]->transform().GetChild(2)->gameObject().activeSelf()) << "untouched";
    EXPECT_EQ(flow->meshrenderer[0]->sharedMaterial(), nullptr);

    // If the body view previewed level plus one as the scope view does, -1 would become the valid
    // index 0; the material must stay unset even so.
    flow->bodybool();
    flow->setboolbody(true);
    frames(1);  // the body view with a negative level
    EXPECT_EQ(buttonsShown(), "0010");
    EXPECT_EQ(flow->meshrenderer[0]->sharedMaterial(), nullptr);
}

}  // namespace
}  // namespace quarry
