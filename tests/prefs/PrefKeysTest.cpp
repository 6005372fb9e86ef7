// The catalogue of preference keys: the spellings stored files hold, the per-rifle families,
// and how each value type reads when absent, of another type or out of range.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/prefs/PrefKeys.h"
#include "platform/prefs/Prefs.h"

namespace quarry {
namespace {

// Three spellings appear twice because two keys may share one stored entry and differ only in what
// they answer when it is absent: "Sniper" reads as 0 through one key and as 1 through the other.
TEST(PrefKeysTest, SpellingsAndAbsentValuesAreTheOnesStoredFilesHold) {
    struct Case {
        std::string_view name;
        std::string_view expected;
        int absent;
        int expectedAbsent;
    };
    // A changed spelling would orphan every player's stored value of that key.
    const Case ints[] = {
        {PrefKeys::Sniper.name(), "Sniper", PrefKeys::Sniper.absent(), 0},
        {PrefKeys::SniperOr1.name(), "Sniper", PrefKeys::SniperOr1.absent(), 1},
        {PrefKeys::StartDeerlevel.name(), "StartDeerlevel", PrefKeys::StartDeerlevel.absent(), 1},
        {PrefKeys::StartDeerlevelOr0.name(), "StartDeerlevel", PrefKeys::StartDeerlevelOr0.absent(), 0},
        {PrefKeys::DeerLevelCompleted.name(), "DeerLevelCompleted", PrefKeys::DeerLevelCompleted.absent(), 0},
        {PrefKeys::DeerLevelCompletedOr1.name(), "DeerLevelCompleted", PrefKeys::DeerLevelCompletedOr1.absent(), 1},
        {PrefKeys::Coins.name(), "Coins", PrefKeys::Coins.absent(), 0},
        {PrefKeys::TotalScore.name(), "TotalScore", PrefKeys::TotalScore.absent(), 0},
        {PrefKeys::Cash.name(), "Cash", PrefKeys::Cash.absent(), 0},
        {PrefKeys::NoAds.name(), "NoAds", PrefKeys::NoAds.absent(), 0},
    };
    for (const Case& c : ints) {
        EXPECT_EQ(c.name, c.expected);
        EXPECT_EQ(c.absent, c.expectedAbsent) << c.expected;
    }
    EXPECT_EQ(PrefKeys::Music.name(), "Music");
    // Letter case is part of a spelling, so this key stays all lower case, as does the "locked"
    // word next to a capitalised "Unlocked".
    EXPECT_EQ(PrefKeys::QualityLevel.name(), "qualitylevel");
    EXPECT_EQ(PrefKeys::kUnlocked, "Unlocked");
    EXPECT_EQ(PrefKeys::kLocked, "locked");
}

TEST(PrefKeysTest, FamiliesSpellTheWordForRifleOneAndTheRifleNumberLessOneAfter) {
    struct Case {
        const PrefKeyFamily<int>* family;
        std::string_view word;
        // Highest rifle number the family has a key for, counting from 1.
        int rifles;
    };
    const Case cases[] = {
        {&PrefKeys::Scope, "Scope", 4}, {&PrefKeys::Muzzle, "Muzzle", 6}, {&PrefKeys::BodyColor, "bodycolor", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        for (int r = 1; r <= c.rifles; ++r) {
            const PrefKey<int>* key = c.family->For(r);
            // For returns null outside the family's range, so the pointer has to be checked before
            // the lines below use it.
            ASSERT_NE(key, nullptr) << r;
            // For the word "Scope", rifle 1 gives "Scope", rifle 2 gives "Scope1" and rifle 4
            // gives "Scope3".
            EXPECT_EQ(key->name(), std::string(c.word) + (r > 1 ? std::to_string(r - 1) : std::string())) << r;
            EXPECT_EQ(key->absent(), 0);
            // Compares addresses, not contents: looking a key up by name must return the same
            // object that looking it up by rifle does.
            EXPECT_EQ(c.family->Named(key->name()), key);
        }
        EXPECT_EQ(c.family->For(0), nullptr);
        EXPECT_EQ(c.family->For(c.rifles + 1), nullptr);
    }

    // Unlock keys are the store entries' names "2" to "4"; rifle 1 is always owned.
    EXPECT_EQ(PrefKeys::RifleUnlock.For(1), nullptr);
    // Unlike the families above, the rifle number is used here as it is, so rifle 2 has the key
    // "2" and not "1".
    for (int r = 2; r <= 4; ++r) {
        ASSERT_NE(PrefKeys::RifleUnlock.For(r), nullptr);
        EXPECT_EQ(PrefKeys::RifleUnlock.For(r)->name(), std::to_string(r));
        EXPECT_EQ(PrefKeys::RifleUnlock.Named(std::to_string(r)), PrefKeys::RifleUnlock.For(r));
    }
    EXPECT_EQ(PrefKeys::RifleUnlock.For(5), nullptr);
    // A name must match in full; the digit at the end of "Buy3" does not make it rifle 3.
    EXPECT_EQ(PrefKeys::RifleUnlock.Named("Buy3"), nullptr);
    EXPECT_EQ(PrefKeys::RifleUnlock.Named(""), nullptr);
}

TEST(PrefKeysTest, EachTypeReadsItsAbsentValueUntilAValueOfItsOwnTypeIsStored) {
    auto store = PrefsStore::InMemory();
    // Each absent value differs from what an empty entry would naturally give, such as 7 instead
    // of 0, so a reading that ignored it would fail.
    constexpr PrefKey<int> number{"n", 7};
    constexpr PrefKey<float> fraction{"f", 0.5f};
    constexpr PrefKey<bool> flag{"b", true};
    constexpr PrefKey<std::string> text{"t", "none"};
    EXPECT_EQ(number.Get(*store), 7);
    EXPECT_EQ(fraction.Get(*store), 0.5f);
    EXPECT_TRUE(flag.Get(*store));
    EXPECT_EQ(text.Get(*store), "none");
    // Get has just answered 7 for this key, so only Has can tell a missing entry from a stored
    // one.
    EXPECT_FALSE(number.Has(*store));

    // A value of another type reads as absent, as the store answers it.
    store->SetString("n", "12");
    store->SetInt("t", 3);
    // The text "12" is not parsed into a number, and the int 3 below is not turned into text.
    EXPECT_EQ(number.Get(*store), 7);
    EXPECT_EQ(text.Get(*store), "none");

    EXPECT_TRUE(number.Set(*store, -4));
    EXPECT_TRUE(fraction.Set(*store, 2.25f));
    EXPECT_TRUE(flag.Set(*store, false));
    EXPECT_TRUE(text.Set(*store, "Unlocked"));
    EXPECT_EQ(number.Get(*store), -4);
    EXPECT_EQ(fraction.Get(*store), 2.25f);
    EXPECT_FALSE(flag.Get(*store));
    // The fallback of 9 matters: an answer of 0 can only come from a stored int, not from a
    // missing entry or one of another type.
    EXPECT_EQ(store->GetInt("b", 9), 0) << "a flag is stored as the int 0 or 1";
    EXPECT_EQ(text.Get(*store), "Unlocked");

    // A flag holding anything but 0 or 1 is no flag: it reads as absent.
    store->SetInt("b", 2);
    EXPECT_TRUE(flag.Get(*store));
}

TEST(PrefKeysTest, AReadingWithAnotherAbsentValueSharesTheStoredValue) {
    // The keys' calls without a store argument use one store shared by the whole process, so
    // entries left by other tests are dropped first, and this test's own entry is dropped at the
    // end.
    Prefs::ResetForTests();
    EXPECT_EQ(PrefKeys::Sniper.Get(), 0) << "the hunt picks no rifle";
    EXPECT_EQ(PrefKeys::SniperOr1.Get(), 1) << "the workshop shows rifle 1";
    PrefKeys::SniperOr1.Set(3);
    // The value 3 differs from both absent values, 0 and 1, so it must have come from the entry
    // written through the other key.
    EXPECT_EQ(PrefKeys::Sniper.Get(), 3);
    EXPECT_EQ(Prefs::GetInt("Sniper"), 3) << "the process store under the key's own spelling";
    EXPECT_TRUE(PrefKeys::Sniper.Has());
    Prefs::ResetForTests();
}

}  // namespace
}  // namespace quarry
