// The weapon store and the workshop as the player works them: paging, buying at and
// below the price, ownership shown within a frame and after a restart, refused price
// labels, and an upgrade bought in the workshop.
#include <gtest/gtest.h>

#include "frontend/flowObject.h"
#include "platform/ui/Image.h"
#include "tests/content/menu/test_menu_fixture.h"

namespace quarry {
namespace {

using testing::MenuSceneTest;

// Drives the menu scene by clicking its controls by name, then checks which objects show, what the
// preferences hold and what was logged. The tests open the menu, press PlayButton and page with
// the Next buttons until the card they need is up, so the order of the clicks matters. Preferences
// carry the coins, the chosen rifle, the unlocks and the upgrade levels, and they outlast a
// reopened menu. Tests that need coins therefore store them before OpenMenu.
TEST_F(MenuSceneTest, PagingForwardChoosesTheRifleShownButPagingBackDoesNot) {
    OpenMenu();
    Click("PlayButton");
    Click("Next1");
    EXPECT_TRUE(Shown("2"));
    EXPECT_FALSE(Shown("1"));
    EXPECT_TRUE(Shown("Rifle2"));
    EXPECT_FALSE(Shown("Rifle1"));
    EXPECT_EQ(Prefs::GetInt("Sniper"), 2);
    Click("Next2");
    EXPECT_EQ(Prefs::GetInt("Sniper"), 3);
    // Capturing starts after the forward clicks, so the line expected below can only come from
    // Prev3.
    LogCapture log;
    Click("Prev3");
    EXPECT_TRUE(Shown("2"));
    EXPECT_FALSE(Shown("3"));
    EXPECT_TRUE(Shown("Rifle2"));
    EXPECT_FALSE(Shown("Rifle3"));
    EXPECT_EQ(Prefs::GetInt("Sniper"), 3) << "paging back leaves the choice";
    EXPECT_TRUE(log.contains("I : 1"));
}

TEST_F(MenuSceneTest, ARifleIsBoughtWhenTheCoinsReachItsPrice) {
    struct Case {
        int coins;
        bool bought;
    };
    // The price list starts at rifle 2, so index 0 is the price shown on Price2.
    const int price = DefaultMenuContent().riflePrices[0];
    // The two cases sit on either side of the limit: one coin short is refused, the exact price is
    // accepted and leaves 0. The bought case must stay last, because the checks after the loop
    // reopen the menu on the preferences it leaves behind.
    for (Case c : {Case{price - 1, false}, Case{price, true}}) {
        SCOPED_TRACE(c.coins);
        Prefs::ResetForTests();
        Prefs::SetInt("Coins", c.coins);
        OpenMenu();
        Click("PlayButton");
        Click("Next1");
        EXPECT_EQ(TextOf("Price2"), std::to_string(price));
        // Having enough coins does not make the rifle selectable; only the purchase does.
        EXPECT_FALSE(Usable("Select2"));
        LogCapture log;
        Click("Buy2");
        EXPECT_EQ(Prefs::GetString("2") == "Unlocked", c.bought);
        EXPECT_EQ(Prefs::GetInt("Coins"), c.bought ? 0 : c.coins);
        EXPECT_EQ(ShownSelf("PurchaseSuccesfully"), c.bought);
        EXPECT_EQ(ShownSelf("UnsuffiecentBalance"), !c.bought);
        EXPECT_EQ(ShownSelf("Buy2"), !c.bought);
        EXPECT_EQ(log.contains("BuyButtonParentName2"), c.bought);
        // The frame after the purchase shows the rifle as owned.
        EXPECT_EQ(ShownSelf("Price2"), !c.bought);
        EXPECT_EQ(Usable("Select2"), c.bought);
        EXPECT_EQ(TextOf("Coins1"), std::to_string(c.bought ? 0 : c.coins));
        if (c.bought) Click("Select2");
        frames(60);
        EXPECT_FALSE(ShownSelf("PurchaseSuccesfully")) << "the message has faded";
        EXPECT_FALSE(ShownSelf("UnsuffiecentBalance"));
    }

    // The next menu start shows the rifle owned within its first frame, and its buy button
    // is inert as soon as its card shows.
    OpenMenu();
    // Read before PlayButton opens the store, so ownership must come from the menu's start and not
    // from paging to the card.
    EXPECT_FALSE(ShownSelf("Price2"));
    EXPECT_TRUE(Usable("Select2"));
    Click("PlayButton");
    Click("Next1");
    EXPECT_FALSE(Usable("Buy2"));
    EXPECT_FALSE(Object("Buy2").GetComponent<Image>()->enabled());
}

TEST_F(MenuSceneTest, APriceLabelThatIsNotAWholeNumberBuysNothing) {
    // Reading "2,500" only as far as the comma would sell the rifle for 2 coins, subtracting -5
    // would add coins, and 99999999999 does not fit a 32-bit int, whose largest value is
    // 2147483647.
    for (const char* label : {"2,500", "abc", "", "-5", "99999999999"}) {
        SCOPED_TRACE(label);
        Prefs::ResetForTests();
        // Enough to cover 2,500, so that refusal cannot be put down to the balance.
        Prefs::SetInt("Coins", 1000000);
        OpenMenu();
        Click("PlayButton");
        Click("Next1");
        Click("Next2");
        // Replaced just before the click, since the purchase goes by the label's text at that
        // moment.
        Object("Price3").GetComponent<Text>()->text = label;
        LogCapture log;
        Click("Buy3");
        EXPECT_EQ(log.count("is not a whole number of coins; nothing bought"), 1);
        EXPECT_EQ(Prefs::GetInt("Coins"), 1000000);
        EXPECT_FALSE(Prefs::HasKey("3"));
        EXPECT_FALSE(ShownSelf("PurchaseSuccesfully"));
        EXPECT_TRUE(ShownSelf("Buy3"));
    }
}

TEST_F(MenuSceneTest, ABuyButtonWhoseCardNamesNoRifleBuysNothing) {
    Prefs::SetInt("Coins", 1000000);
    OpenMenu();
    Click("PlayButton");
    Click("Next1");
    Click("Next2");
    // The card's name is the rifle's unlock key; renamed, it names none.
    Object("3").name = "Rifle card";
    LogCapture log;
    Click("Buy3");
    EXPECT_EQ(log.count("which names no rifle to unlock"), 1);
    EXPECT_EQ(Prefs::GetInt("Coins"), 1000000) << "no coins taken for nothing";
    // Storing the unlock under the card's name unchecked would leave this key behind.
    EXPECT_FALSE(Prefs::HasKey("Rifle card"));
    EXPECT_FALSE(ShownSelf("PurchaseSuccesfully"));
    EXPECT_TRUE(ShownSelf("Buy3"));
}

TEST_F(MenuSceneTest, TheWorkshopUpgradesTheChosenRifleAndItsCameraTravels) {
    // The later steps need a balance that covers one scope and two muzzles but not a third muzzle;
    // check this sum when either price changes.
    Prefs::SetInt("Coins", 1000);
    OpenMenu();
    Click("PlayButton");
    Click("Next1");  // rifle 2 chosen
    Click("Upgrade2");
    EXPECT_TRUE(Shown("UpdatePanel"));
    EXPECT_FALSE(Shown("2")) << "the store's cards make way";
    EXPECT_TRUE(Shown("WorkshopRifle2"));
    EXPECT_FALSE(Shown("WorkshopRifle1"));

    Click("ScopeTab");
    EXPECT_TRUE(Shown("ScopeTabGlow"));
    EXPECT_TRUE(Shown("BuyScope"));
    EXPECT_FALSE(Shown("BuyMuzzle"));
    EXPECT_TRUE(Shown("WorkshopRifles/WorkshopRifle2/ScopeHolder/Scope1")) << "the next scope is previewed";
    Click("BuyScope");
    frames(1);
    // The key's number is one below the rifle's: rifle 2 writes Scope1 and Muzzle1. A change in
    // plain "Scope" would mean the wrong rifle was upgraded.
    EXPECT_EQ(Prefs::GetInt("Scope1"), 1);
    EXPECT_EQ(Prefs::GetInt("Scope"), 0);
    EXPECT_EQ(Prefs::GetInt("Coins"), 1000 - flowObject::kScopePrice);
    EXPECT_EQ(TextOf("NewText"), std::to_string(1000 - flowObject::kScopePrice));
    // With level 1 bought, the preview moves on to the next scope.
    EXPECT_TRUE(Shown("WorkshopRifles/WorkshopRifle2/ScopeHolder/Scope2"));

    const Vector3 scopeStation = Object("CamPos4").transform().position();
    frames(120);
    // The camera gets 120 frames to travel and need only come within 0.01 of the station, not land
    // on it exactly.
    EXPECT_LT(Vector3::Distance(Object("WeaponsCamera").transform().position(), scopeStation), 0.01f);

    Click("MuzzleTab");
    Click("BuyMuzzle");
    Click("BuyMuzzle");
    Click("BuyMuzzle");  // the third is above the balance: nothing
    EXPECT_EQ(Prefs::GetInt("Muzzle1"), 2);
    EXPECT_EQ(Prefs::GetInt("Coins"), 1000 - flowObject::kScopePrice - 2 * flowObject::kMuzzlePrice);

    Click("UpgradeBack");
    frames(120);
    EXPECT_LT(Vector3::Distance(Object("WeaponsCamera").transform().position(), Object("CamPos1").transform().position()),
              0.01f);
    EXPECT_FALSE(Shown("UpdatePanel"));
    EXPECT_FALSE(Shown("WorkshopRifle2"));
    EXPECT_TRUE(Shown("1")) << "back in the store on rifle 1";
    // Checks the part's own state, because the rifle above it is hidden by now. The fitted parts
    // match the levels bought: scope 1 and muzzle 2.
    EXPECT_TRUE(ShownSelf("WorkshopRifles/WorkshopRifle2/ScopeHolder/Scope1")) << "the bought scope is fitted";
    EXPECT_TRUE(ShownSelf("WorkshopRifles/WorkshopRifle2/MuzzleHolder/Muzzle2"));
}

}  // namespace
}  // namespace quarry
