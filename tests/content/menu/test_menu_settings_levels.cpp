// Music and quality settings with their indicators, level unlocking and preselection,
// the links, and values the menu's controls never send.
#include <gtest/gtest.h>

#include "catalog/Campaign.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "tests/content/menu/test_menu_fixture.h"

namespace quarry {
namespace {

using testing::MenuSceneTest;

// Works the menu's settings, level and link controls, then reads back what they leave behind:
// stored preferences, indicator objects, the listener volume, log lines and requested addresses.
// Preferences are written before OpenMenu(), because the menu's start turns them into markers,
// volume and unlocked levels. Most steps are clicks through the fixture; values that no control
// sends go straight to MenuManager. Preferences and volume outlast a scene load, so the table
// tests reset what they depend on before each case.
bool ClickPlaying() { return MenuManager::bClick && MenuManager::bClick->isPlaying(); }

TEST_F(MenuSceneTest, TheMenuStartShowsTheStoredMusicAndQuality) {
    struct Case {
        const char* music;    // nullptr: absent
        const char* quality;  // nullptr: absent
        const char* musicAfter;
        float volume;
        bool onMark, offMark;
        const char* qualityMark;
    };
    const Case cases[] = {
        {nullptr, nullptr, "On", 1.0f, true, false, "MedGra"},
        {"Off", "high", "Off", 0.0f, false, true, "HighGra"},
        {"On", "low", "On", 1.0f, true, false, "LowGra"},
        {"loud", "mid", "loud", 0.5f, true, false, "MedGra"},  // unknown music: the scene's markers, volume as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.musicAfter);
        Prefs::ResetForTests();
        // A null entry writes nothing, which leaves the key absent and tests the default instead
        // of an empty value.
        if (c.music) Prefs::SetString("Music", c.music);
        if (c.quality) Prefs::SetString("qualitylevel", c.quality);
        // Half volume is neither of the values that On and Off set, so the last row can show that
        // unknown music leaves it alone, and the other rows that it really was changed.
        AudioListener::SetVolume(0.5f);
        OpenMenu();
        EXPECT_EQ(Prefs::GetString("Music"), c.musicAfter);
        EXPECT_EQ(AudioListener::volume(), c.volume);
        EXPECT_EQ(ShownSelf("MusicOnMark"), c.onMark);
        EXPECT_EQ(ShownSelf("MusicOffMark"), c.offMark);
        int qualityMarks = 0;
        // Each visible marker adds 1, so a sum of 1 means exactly one of the three is on.
        for (const char* mark : {"LowGra", "MedGra", "HighGra"}) qualityMarks += ShownSelf(mark);
        EXPECT_EQ(qualityMarks, 1);
        EXPECT_TRUE(ShownSelf(c.qualityMark));
    }
    // The volume is shared by the whole process; put it back so later tests do not start at half.
    AudioListener::SetVolume(1);
}

TEST_F(MenuSceneTest, TheMusicButtonsSwitchBothPanelsIndicatorsAndTheVolume) {
    OpenMenu();
    Click("SettingsButton");
    Settle();
    Click("MusicOffButton");
    EXPECT_EQ(Prefs::GetString("Music"), "Off");
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(ShownSelf("MusicOffMark"));
    // The marks with the New prefix are a second set of indicators, and one button press must
    // switch both sets.
    EXPECT_TRUE(ShownSelf("NewMusicOff"));
    EXPECT_FALSE(ShownSelf("MusicOnMark"));
    EXPECT_FALSE(ShownSelf("NewMusicOn"));
    Click("MusicOnButton");
    EXPECT_EQ(Prefs::GetString("Music"), "On");
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(ShownSelf("MusicOnMark"));
    EXPECT_TRUE(ShownSelf("NewMusicOn"));
    EXPECT_FALSE(ShownSelf("NewMusicOff"));

    // Silences the click sound left from the last button, so that hearing it below can only come
    // from the call that follows.
    MenuManager::bClick->Stop();
    // 2 selects neither On nor Off: the stored value and the marker stay as the last button left
    // them.
    Menu().MusicToggle(2);
    EXPECT_TRUE(ClickPlaying()) << "only the click";
    EXPECT_EQ(Prefs::GetString("Music"), "On");
    EXPECT_TRUE(ShownSelf("MusicOnMark"));

    Click("CloseSettingsButton");
    Settle();
    Click("PlayButton");  // the main menu is reachable again once the panel has slid away
}

TEST_F(MenuSceneTest, AQualityToggleSwitchedOnStoresItsLevelAndOffOnlyClicks) {
    // The markers expected for each toggle are spelled out in the table, one from each set, and
    // are not derived from the stored level's name.
    struct Case {
        const char* toggle;
        const char* stored;
        const char* shown1;
        const char* shown2;
    };
    const Case cases[] = {
        {"QualityHigh", "high", "LowGra", "NewLowGra"},
        {"QualityLow", "low", "MedGra", "NewMedGra"},
        {"QualityMid", "mid", "HighGra", "NewHighGra"},
    };
    OpenMenu();
    Click("SettingsButton");
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        Click(c.toggle);
        EXPECT_EQ(Prefs::GetString("qualitylevel"), c.stored);
        // Goes through all six marks, so the four that should be dark are checked as well as the
        // two that should be lit.
        for (const char* mark : {"LowGra", "MedGra", "HighGra", "NewLowGra", "NewMedGra", "NewHighGra"})
            EXPECT_EQ(ShownSelf(mark), std::string(mark) == c.shown1 || std::string(mark) == c.shown2) << mark;
    }
    // The toggle that is on, clicked again, switches off: the click and nothing more.
    MenuManager::bClick->Stop();
    // Relies on QualityMid being the last row of the table, which leaves it switched on.
    // Reordering the rows would make this click switch a toggle on instead.
    Click("QualityMid");
    EXPECT_TRUE(ClickPlaying());
    EXPECT_EQ(Prefs::GetString("qualitylevel"), "mid");
    EXPECT_TRUE(ShownSelf("HighGra"));

    // The weapon panel's settings show the marker of the stored level, by the start's pairing.
    Prefs::SetString("qualitylevel", "low");
    Click("CloseSettingsButton");
    Settle();
    Click("PlayButton");
    Click("WeaponSettingsButton");
    EXPECT_TRUE(Shown("WeaponSettingsPanel"));
    // NewHighGra was lit before, and the stored level was changed without any control. The new
    // marker therefore shows that opening the panel reads the preference again.
    EXPECT_TRUE(ShownSelf("NewLowGra"));
}

TEST_F(MenuSceneTest, TheHighestUnlockedLevelIsPreselectedAndTheLevelsUpToItUsable) {
    struct Case {
        int stored;
        int usable;
        int preselected;
    };
    // Stored values outside the range are clamped: 40 unlocks and preselects 12, and -3 still
    // leaves level 1 open.
    for (Case c : {Case{3, 3, 3}, Case{12, 12, 12}, Case{40, 12, 12}, Case{-3, 1, 1}}) {
        SCOPED_TRACE(c.stored);
        // Clears the level chosen in the previous round, so the preselection checked below comes
        // from this case alone.
        Prefs::ResetForTests();
        Prefs::SetInt("DeerLevelCompleted", c.stored);
        OpenMenu();
        Click("PlayButton");
        Click("Select1");
        for (int n = 1; n <= kLevelCount; ++n) {
            EXPECT_EQ(Usable("Level" + std::to_string(n)), n <= c.usable) << n;
            EXPECT_EQ(ShownSelf("Glow" + std::to_string(n)), n == c.preselected) << n;
        }
        EXPECT_EQ(Prefs::GetInt("StartDeerlevel"), c.preselected);
        EXPECT_EQ(Menu().levellock, c.usable);
        // With only level 1 open the Level2 button is locked, and the fixture's Click would report
        // a failure.
        if (c.usable >= 2) {
            Click("Level2");
            EXPECT_EQ(Prefs::GetInt("StartDeerlevel"), 2);
            EXPECT_TRUE(ShownSelf("Glow2"));
            // Holds because no case preselects level 2; a case storing 2 would contradict the
            // check just above.
            EXPECT_FALSE(ShownSelf("Glow" + std::to_string(c.preselected)));
        }
    }
}

TEST_F(MenuSceneTest, ValuesTheControlsNeverSendChangeNothing) {
    Prefs::SetInt("DeerLevelCompleted", 4);
    OpenMenu();
    Click("PlayButton");
    Click("Select1");
    ASSERT_EQ(Prefs::GetInt("StartDeerlevel"), 4);
    MenuManager& menu = Menu();
    // Starts after the menu is set up, so the counts below cover only the calls made here.
    LogCapture log;
    for (int n : {13, -1, 100}) menu.PlayLevel(n);
    EXPECT_EQ(Prefs::GetInt("StartDeerlevel"), 4);
    EXPECT_TRUE(ShownSelf("Glow4"));
    // One message for each of the three refused numbers, and none of them moved the stored level
    // away from 4.
    EXPECT_EQ(log.count("PlayLevel: no level"), 3);
    menu.PlayLevel(0);
    EXPECT_EQ(Prefs::GetInt("StartDeerlevel"), 1) << "0 counts as level 1";

    menu.SelectWeapon(5);
    EXPECT_EQ(Prefs::GetInt("Sniper"), 1);
    EXPECT_TRUE(log.contains("SelectWeapon: no rifle 5"));

    // A card whose name is no rifle number: the display stays as it was.
    GameObject& stray = CreateGameObject("7");
    GameObject& unnamed = CreateGameObject("Card");
    // Select1 moved on to the level panel, where the rifle display is hidden. Weapon selection has
    // to be open again before Rifle2 can be seen.
    menu.GunSelectionBack_AD();
    // The card's object name picks the rifle. Moving to rifle 2 first makes an unchanged choice
    // distinct from the starting rifle 1.
    menu.NextWeapon(*Engine::current().FindObject("2", true));
    // One name is a number without a rifle, the other is no number at all; both go through all
    // three handlers.
    for (GameObject* card : {&stray, &unnamed}) {
        menu.NextWeapon(*card);
        menu.PrevWeapon(*card);
        menu.thisWeapon(*card);
    }
    EXPECT_TRUE(Shown("Rifle2"));
    EXPECT_EQ(Prefs::GetInt("Sniper"), 2);
    EXPECT_TRUE(log.contains("NextWeapon: the card '7' names no rifle"));
    EXPECT_TRUE(log.contains("PrevWeapon: the card 'Card' names no rifle"));
}

TEST_F(MenuSceneTest, OnlyTheDeveloperPageHasAnAddressToOpen) {
    OpenMenu();
    // Empties the request list, so the counts below include only this test's clicks.
    UrlOpener::ClearRequests();
    Click("RateUsButton");
    Click("MilitaryGamesButton");
    EXPECT_TRUE(UrlOpener::requests().empty()) << "empty addresses open nothing";
    Click("MoreGamesButton");
    EXPECT_TRUE(Shown("MorePanel"));
    Click("MoreYes");
    // Fatal on mismatch, because the next line reads the first request.
    ASSERT_EQ(UrlOpener::requests().size(), 1u);
    EXPECT_EQ(UrlOpener::requests()[0], DefaultMenuContent().developerPageAddress);
    // This click must still be accepted, so opening the address may not close the panel by itself.
    Click("MoreNo");
    EXPECT_FALSE(Shown("MorePanel"));
}

}  // namespace
}  // namespace quarry
