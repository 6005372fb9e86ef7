/*
 * Checks the table of named inputs and its text form. Each bindings test starts from a fresh copy
 * of the defaults, so no state passes between them. Changes go in through `SetKeys` or `Parse` and
 * are read back through `binding` or `Serialize`; comparing serialized text is the way to compare
 * two whole tables. Key names are tested first, because the text form depends on their surviving
 * the trip to text and back. The remaining tests keep the default keys free of clashes and make
 * sure that bad text changes nothing.
 */
#include "platform/input/InputBindings.h"

#include <gtest/gtest.h>

#include <set>

namespace quarry {
namespace {

TEST(KeyCodeTest, EveryNameParsesBackToItsCode) {
    std::set<std::string_view> names;
    // Starts at 1 because code 0 stands for no key; its name, None, must be refused by the parser,
    // as tested below.
    for (std::size_t i = 1; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        std::string_view name = KeyCodeName(key);
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(ParseKeyCode(name), key) << name;
    }
    EXPECT_EQ(ParseKeyCode("leftshift"), KeyCode::LeftShift);
    EXPECT_EQ(ParseKeyCode("ESCAPE"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeName(AlphaKey(7)), "Alpha7");
    // Only whole names count: no shortened form, no digit key past 9 and no trailing space. Spaces
    // around names in a settings text are removed by `InputBindings::Parse` and not here.
    for (std::string_view bad : {"", "None", "Shift", "Alpha10", "R "}) EXPECT_FALSE(ParseKeyCode(bad)) << bad;
}

TEST(InputBindingsTest, CatalogueHasEveryNamedInput) {
    InputBindings defaults = InputBindings::Defaults();
    for (const char* name : {"Fire1", "Fire2", "Aim", "Reload", "ThrowGrenade", "Melee", "Jump", "Crouch",
                             "Inventory", "Submit", "Cancel", "Horizontal", "Vertical", "Mouse X", "Mouse Y",
                             "Mouse ScrollWheel", "ZoomStep", "NextRifle", "HoldBreath", "Thermal"}) {
        EXPECT_TRUE(defaults.Find(name)) << name;
    }
    // The list above has 20 names, so this fails when an input is added without being listed
    // there.
    EXPECT_EQ(defaults.size(), 20u);
}

// Keys that game code reads directly must not also trigger a named input read in the same
// scene: the hunt reads Z, X, C, V and Escape next to its named inputs; the infantry kit
// reads Escape and the digits next to its buttons. Nor may two inputs the hunt reads share
// a key or pad button.
TEST(InputBindingsTest, DefaultsLeaveDirectlyReadKeysToTheirOwnUse) {
    InputBindings defaults = InputBindings::Defaults();
    // Looks through both directions of an input, since an axis such as Horizontal keeps half of
    // its keys in `negative`.
    auto bound = [&](const char* input, KeyCode key) {
        const InputBinding& b = defaults.binding(*defaults.Find(input));
        for (const auto* keys : {&b.positive, &b.negative}) {
            for (KeyCode k : *keys) {
                if (k == key) return true;
            }
        }
        return false;
    };
    const std::vector<const char*> hunt = {"Fire1",      "Fire2",   "Reload", "ZoomStep",   "NextRifle",
                                           "HoldBreath", "Thermal", "Jump",   "Horizontal", "Vertical",
                                           "Mouse X",    "Mouse Y", "Mouse ScrollWheel"};
    for (const char* input : hunt) {
        for (KeyCode key : {KeyCode::Z, KeyCode::X, KeyCode::C, KeyCode::V}) {
            EXPECT_FALSE(bound(input, key)) << input << " uses " << KeyCodeName(key);
        }
        for (const char* other : hunt) {
            // Takes each pair once, in alphabetical order, and keeps an input from being compared
            // with itself.
            if (std::string_view(other) <= input) continue;
            const InputBinding& b = defaults.binding(*defaults.Find(input));
            for (const auto* keys : {&b.positive, &b.negative})
                for (KeyCode k : *keys) EXPECT_FALSE(bound(other, k)) << input << " and " << other << " share " << KeyCodeName(k);
        }
    }
    // Runs over the whole table and not just a list of names, so an input added later is held to
    // the rule as well.
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        if (defaults.name(i) == "Cancel") continue;  // menus only: Escape means back there too
        for (int digit = 0; digit <= 9; ++digit) EXPECT_FALSE(bound(defaults.name(i).c_str(), AlphaKey(digit)));
        EXPECT_FALSE(bound(defaults.name(i).c_str(), KeyCode::Escape)) << defaults.name(i);
    }
    // Aiming while walking forward must not also sprint (sprint is "Fire2" in the infantry kit).
    const InputBinding& aim = defaults.binding(*defaults.Find("Aim"));
    for (KeyCode k : aim.positive) EXPECT_FALSE(bound("Fire2", k)) << KeyCodeName(k);
}

TEST(InputBindingsTest, SerializeThenParseRestoresEveryKey) {
    InputBindings changed = InputBindings::Defaults();
    // The three edits cover different forms: an axis with a key on either side, an input with no
    // keys, and a list holding a repeat and None.
    ASSERT_TRUE(changed.SetKeys("Mouse X", {KeyCode::L}, {KeyCode::J}, nullptr));
    ASSERT_TRUE(changed.SetKeys("Fire1", {}, {}, nullptr));
    ASSERT_TRUE(changed.SetKeys("Jump", {KeyCode::K, KeyCode::K, KeyCode::None, KeyCode::Space}, {}, nullptr));
    std::string text = changed.Serialize();
    // The repeated K and the None are dropped, and the order of the remaining keys is kept.
    EXPECT_NE(text.find("Jump=K,Space\n"), std::string::npos) << text;
    // The bar separates the positive keys from the negative ones.
    EXPECT_NE(text.find("Horizontal=D,RightArrow|A,LeftArrow\n"), std::string::npos) << text;

    InputBindings loaded = InputBindings::Defaults();
    std::string error;
    ASSERT_TRUE(loaded.Parse(text, &error)) << error;
    EXPECT_EQ(loaded.Serialize(), text);
}

TEST(InputBindingsTest, ParseAcceptsLooseSpacingAndLeavesUnmentionedInputs) {
    InputBindings b = InputBindings::Defaults();
    std::string error;
    // Windows line ends, blank lines, spaces and lower-case key names are all accepted. `Mouse X=`
    // with nothing after it is an instruction to unbind, not an error.
    ASSERT_TRUE(b.Parse("\r\n  Jump = k , space \r\n\nMouse X=\n", &error)) << error;
    EXPECT_EQ(b.binding(*b.Find("Jump")).positive, (std::vector<KeyCode>{KeyCode::K, KeyCode::Space}));
    EXPECT_TRUE(b.binding(*b.Find("Mouse X")).positive.empty());
    EXPECT_EQ(b.binding(*b.Find("Reload")).positive, InputBindings::Defaults().binding(*b.Find("Reload")).positive);
}

TEST(InputBindingsTest, BadTextIsRefusedWholeWithTheLineNamed) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Several cases begin with a sound line, so a parser that applied lines one by one would leave
    // Jump changed. The `jump=K` case shows that input names are case-sensitive, although key
    // names are not. The last text consists of blank lines, which are legal, so only its length
    // can cause the refusal.
    const std::vector<Case> cases = {
        {"Jump=K\nTeleport=T\n", "line 2: no input named \"Teleport\""},
        {"Jump=K\nReload=Rr\n", "line 2: no key named \"Rr\""},
        {"Jump K\n", "line 1: expected name=keys"},
        {"Jump=K\nJump=L\n", "line 2: \"Jump\" is bound twice"},
        {"Jump=K,,L\n", "line 1: empty key name"},
        {"Horizontal=D|A|B\n", "line 1: more than one '|'"},
        {"jump=K\n", "line 1: no input named \"jump\""},
        {std::string(InputBindings::kMaxTextBytes + 1, '\n'), "more than the 65536 allowed"},
    };
    for (const Case& c : cases) {
        InputBindings b = InputBindings::Defaults();
        std::string error;
        EXPECT_FALSE(b.Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
        // The whole table is compared with the defaults: a refused text must leave no trace.
        EXPECT_EQ(b.Serialize(), InputBindings::Defaults().Serialize()) << "changed by: " << c.text;
    }
}

}  // namespace
}  // namespace quarry
