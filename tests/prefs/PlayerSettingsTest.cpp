// The player's settings in the preference store: a round trip through the real file,
// and stored values that cannot be used.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/prefs/ScratchDir.h"

namespace quarry {
namespace {

// Settings that Load must accept as they stand, so they have to stay inside the ranges it checks.
// Many differ from the defaults, which makes a field that Save or Load passes over show up as a
// mismatch. Values such as 2.35f have no exact binary form, so the round trip also shows that
// floats come back unrounded.
PlayerSettings Changed() {
    PlayerSettings s;
    s.mouseSensitivity = 2.35f;
    s.gamepadSensitivity = 0.4f;
    s.zoomSensitivity = 0.65f;
    s.invertY = true;
    s.holdToAim = true;
    // The comma and the line break are part of the stored text and have to survive the file
    // unchanged.
    s.keyBindings = "Jump=K,JoystickButton0\n";
    s.fullscreen = true;
    s.width = 1920;
    s.height = 1080;
    s.vsync = false;
    s.showFrameRate = true;
    s.masterVolume = 0.8f;
    s.musicVolume = 0.25f;
    s.effectsVolume = 0.0f;
    s.renderScale = 65;
    return s;
}

TEST(PlayerSettingsTest, SurvivesAReopenOfTheFileUnderItsOwnKeys) {
    prefstest::ScratchDir dir;
    const PlayerSettings saved = Changed();
    {
        // This store lives in its own block so that it is closed before the file is opened again;
        // the second store can then know the values only from disk.
        auto store = PrefsStore::OpenFile(dir.path());
        ASSERT_TRUE(store->persistent());
        store->SetString("Music", "Off");
        store->SetInt("Coins", 1500);
        // Saving the defaults first means the second save has to replace entries that already
        // exist, not just add new ones.
        EXPECT_TRUE(PlayerSettings().Save(*store));
        EXPECT_TRUE(saved.Save(*store));
    }
    auto store = PrefsStore::OpenFile(dir.path());
    // Capturing starts after the store is open, so only lines logged from the load onwards count.
    LogCapture log;
    EXPECT_EQ(PlayerSettings::Load(*store), saved);
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // line for front() to return.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    // The game's own keys are untouched; every other key is a settings key.
    EXPECT_EQ(store->GetString("Music"), "Off");
    EXPECT_EQ(store->GetInt("Coins"), 1500);
    for (const auto& [key, value] : store->Entries())
        if (key != "Music" && key != "Coins") {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(key.rfind("settings.", 0), 0u) << key;
        }
    // Width and height share one text entry, so neither can be stored without the other.
    EXPECT_EQ(store->GetString("settings.resolution"), "1920x1080");
    EXPECT_EQ(store->GetInt("settings.invert_y"), 1);

    // An empty store reads as the defaults, the size being the catalogue's too.
    EXPECT_EQ(PlayerSettings::Load(*PrefsStore::InMemory()), PlayerSettings());
    // The default size is held in two places, as numbers in the settings and as text in the key
    // catalogue; changing one without the other fails here.
    EXPECT_EQ(PlayerSettings().resolutionText(), PrefKeys::Resolution.absent());
}

// Each case puts one entry in an empty store, loads the settings, and checks both the value in use
// and the log. A value of the wrong type, out of range or malformed gives the default of that
// setting; it is not pulled to the nearest limit as the render scale is.
TEST(PlayerSettingsTest, UnusableStoredValuesFallBackWithOneLineNamingTheKey) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // Text the single log line must contain when the case logs.
        const char* key;
        std::function<void(PrefsStore&)> store;
        bool logs;
        std::function<bool(const PlayerSettings&)> holds;
    };
    // Builds a check for one expected sensitivity. The inner lambda copies v because it is called
    // long after the outer call has returned. A NaN that slipped through would fail too, since NaN
    // equals nothing.
    auto mouse = [](float v) { return [v](const PlayerSettings& s) { return s.mouseSensitivity == v; }; };
    // Several values are near misses. "1920x1080x" begins with a good size, yet the whole text
    // must fit the form, so the result is 1280 by 720. A fullscreen value of 1.0f is refused for
    // being a float, although the int 1 would mean true. Whole numbers are the one type mismatch
    // let through, and only for a float setting: the int 3 reads as a sensitivity of 3.
    const Case cases[] = {
        {"settings.mouse_sensitivity", [&](PrefsStore& p) { p.SetFloat("settings.mouse_sensitivity", nan); }, true, mouse(1)},
        {"settings.mouse_sensitivity", [&](PrefsStore& p) { p.SetFloat("settings.mouse_sensitivity", inf); }, true, mouse(1)},
        {"settings.mouse_sensitivity", [](PrefsStore& p) { p.SetFloat("settings.mouse_sensitivity", 50); }, true, mouse(1)},
        {"settings.mouse_sensitivity", [](PrefsStore& p) { p.SetFloat("settings.mouse_sensitivity", 0); }, true, mouse(1)},
        {"settings.mouse_sensitivity", [](PrefsStore& p) { p.SetString("settings.mouse_sensitivity", "fast"); }, true, mouse(1)},
        // A whole number is a number: kept, no complaint.
        {"settings.mouse_sensitivity", [](PrefsStore& p) { p.SetInt("settings.mouse_sensitivity", 3); }, false, mouse(3)},
        {"settings.zoom_sensitivity", [](PrefsStore& p) { p.SetFloat("settings.zoom_sensitivity", 0.1f); }, true,
         [](const PlayerSettings& s) { return s.zoomSensitivity == 1; }},
        {"settings.effects_volume", [](PrefsStore& p) { p.SetFloat("settings.effects_volume", -0.5f); }, true,
         [](const PlayerSettings& s) { return s.effectsVolume == 1; }},
        {"settings.music_volume", [](PrefsStore& p) { p.SetFloat("settings.music_volume", 1.01f); }, true,
         [](const PlayerSettings& s) { return s.musicVolume == 1; }},
        {"settings.invert_y", [](PrefsStore& p) { p.SetInt("settings.invert_y", 2); }, true,
         [](const PlayerSettings& s) { return !s.invertY; }},
        {"settings.vsync", [](PrefsStore& p) { p.SetString("settings.vsync", "yes"); }, true,
         [](const PlayerSettings& s) { return s.vsync; }},
        {"settings.fullscreen", [](PrefsStore& p) { p.SetFloat("settings.fullscreen", 1.0f); }, true,
         [](const PlayerSettings& s) { return !s.fullscreen; }},
        {"settings.resolution", [](PrefsStore& p) { p.SetString("settings.resolution", "big"); }, true,
         [](const PlayerSettings& s) { return s.width == 1280 && s.height == 720; }},
        {"settings.resolution", [](PrefsStore& p) { p.SetString("settings.resolution", "100x100"); }, true,
         [](const PlayerSettings& s) { return s.width == 1280 && s.height == 720; }},
        {"settings.resolution", [](PrefsStore& p) { p.SetString("settings.resolution", "1920x1080x"); }, true,
         [](const PlayerSettings& s) { return s.width == 1280 && s.height == 720; }},
        {"settings.resolution", [](PrefsStore& p) { p.SetString("settings.resolution", "-1920x1080"); }, true,
         [](const PlayerSettings& s) { return s.width == 1280 && s.height == 720; }},
        {"settings.resolution", [](PrefsStore& p) { p.SetInt("settings.resolution", 1080); }, true,
         [](const PlayerSettings& s) { return s.width == 1280 && s.height == 720; }},
        {"settings.key_bindings", [](PrefsStore& p) { p.SetString("settings.key_bindings", "Jump=NoSuchKey\n"); },
         true, [](const PlayerSettings& s) { return s.keyBindings.empty(); }},
        {"settings.key_bindings", [](PrefsStore& p) { p.SetInt("settings.key_bindings", 5); }, true,
         [](const PlayerSettings& s) { return s.keyBindings.empty(); }},
        // Keys the game does not know are nobody's business.
        {"settings.colour_of_sky", [](PrefsStore& p) { p.SetString("settings.colour_of_sky", "blue"); }, false,
         [](const PlayerSettings& s) { return s == PlayerSettings(); }},
    };
    // Stands in for the input layer: only text naming key K is acceptable.
    auto check = [](std::string_view text, std::string* reason) {
        // Returning true accepts the text; returning false refuses it, with the cause written to
        // reason first.
        if (text.find("NoSuchKey") == std::string_view::npos) return true;
        *reason = "unknown key NoSuchKey";
        return false;
    };
    for (const Case& c : cases) {
        // A fresh store for each case keeps one bad value from showing up in the next.
        auto store = PrefsStore::InMemory();
        c.store(*store);
        // The store holds exactly the one entry just written, so front() is the value under test.
        SCOPED_TRACE(store->Entries().front().first + "=" + store->Entries().front().second);
        LogCapture log;
        PlayerSettings s = PlayerSettings::Load(*store, check);
        EXPECT_TRUE(c.holds(s));
        if (c.logs) {
            // An assert rather than an expect, because the next line indexes the first log line
            // and must not run when there is none.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(c.key), std::string::npos) << log.lines()[0];
        } else {
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        }
        // The other settings are not disturbed by one bad value.
        EXPECT_EQ(s.showFrameRate, false);
        // No case stores this key or the frame rate one, so both must still be at their defaults.
        EXPECT_EQ(s.gamepadSensitivity, 1.0f);
    }
}

// Render scale treats its two kinds of bad value differently. An int outside 50 to 100 moves to
// the nearer limit, so 30 becomes 50 and 101 becomes 100. A float or a text is ignored and gives
// the default of 100, so 0.75f is not read as 75 percent.
TEST(PlayerSettingsTest, ARenderScaleOutsideItsRangeIsBroughtInAndOneOfAnotherTypeIgnored) {
    struct Case {
        std::function<void(PrefsStore&)> store;
        int holds;
        bool logs;
    };
    const char* key = "settings.render_scale";
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int literal.
    const Case cases[] = {
        {[&](PrefsStore& p) { p.SetInt(key, 75); }, 75, false},
        {[&](PrefsStore& p) { p.SetInt(key, 50); }, 50, false},
        {[&](PrefsStore& p) { p.SetInt(key, 30); }, 50, true},
        {[&](PrefsStore& p) { p.SetInt(key, -2147483647 - 1); }, 50, true},
        {[&](PrefsStore& p) { p.SetInt(key, 101); }, 100, true},
        {[&](PrefsStore& p) { p.SetFloat(key, 0.75f); }, 100, true},
        {[&](PrefsStore& p) { p.SetString(key, "half"); }, 100, true},
    };
    for (const Case& c : cases) {
        auto store = PrefsStore::InMemory();
        c.store(*store);
        SCOPED_TRACE(store->Entries().front().second);
        LogCapture log;
        PlayerSettings s = PlayerSettings::Load(*store);
        EXPECT_EQ(s.renderScale, c.holds);
        // Cases that need no correction must stay silent, and a corrected one logs exactly once;
        // the assert also guards the index below.
        ASSERT_EQ(log.lines().size(), c.logs ? 1u : 0u);
        if (c.logs) {
            EXPECT_NE(log.lines()[0].find(key), std::string::npos) << log.lines()[0];
        }
        // What is used is what a save writes back.
        EXPECT_TRUE(s.Save(*store));
        // After loading 30 the entry itself holds 50, so the next load finds a value in range. An
        // entry of another type is replaced by an int in the same way.
        EXPECT_EQ(store->GetInt(key), c.holds);
    }
}

TEST(PlayerSettingsTest, TheFirstRenderScaleFollowsTheRenderersName) {
    // The name of a software renderer can appear in differing letter case and inside longer text.
    // An empty name counts as hardware and keeps full scale.
    const std::pair<const char*, int> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", PlayerSettings::kSoftwareRenderScale},
        {"softpipe", PlayerSettings::kSoftwareRenderScale},
        {"Software Rasterizer", PlayerSettings::kSoftwareRenderScale},
        {"GDI Generic software renderer", PlayerSettings::kSoftwareRenderScale},
        // Hardware, though its driver is built with the same compiler.
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", 100},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 100},
        {"", 100},
    };
    for (const auto& [name, scale] : cases) EXPECT_EQ(PlayerSettings::AutomaticRenderScale(name), scale) << name;
    // These two bounds give the table its meaning. At 100 the software rows could not be told from
    // the hardware ones, and below the minimum a saved automatic choice would be raised and logged
    // on the next load.
    EXPECT_LT(PlayerSettings::kSoftwareRenderScale, 100);
    EXPECT_GE(PlayerSettings::kSoftwareRenderScale, PlayerSettings::kMinRenderScale);
}

}  // namespace
}  // namespace quarry
