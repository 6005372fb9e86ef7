/*
 * Drives the static Prefs calls through a file store, then an empty store after a reset, then a
 * null install. The installed store is process-wide state, so the test ends with a reset.
 */
#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "tests/prefs/ScratchDir.h"

namespace quarry {
namespace {

TEST(PrefsFacadeTest, CallsReachTheInstalledStore) {
    prefstest::ScratchDir dir;
    Prefs::Install(PrefsStore::OpenFile(dir.path()));
    Prefs::SetInt("Coins", 500);
    Prefs::SetFloat("volume", 0.5f);
    Prefs::SetString("Music", "Off");
    EXPECT_EQ(Prefs::GetInt("Coins"), 500);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("Music"), "Off");
    EXPECT_EQ(Prefs::GetString("2", "locked"), "locked");
    Prefs::DeleteKey("volume");
    EXPECT_FALSE(Prefs::HasKey("volume"));

    // The file got the writes; a reset leaves the process with an empty memory store.
    Prefs::ResetForTests();
    EXPECT_FALSE(Prefs::HasKey("Coins"));
    EXPECT_FALSE(Prefs::Store().persistent());
    EXPECT_EQ(PrefsStore::OpenFile(dir.path())->GetInt("Coins"), 500);

    // Installing null leaves the calls usable: the 3 written next reads back instead of the
    // default 1.
    Prefs::Install(nullptr);
    Prefs::SetInt("StartDeerlevel", 3);
    EXPECT_EQ(Prefs::GetInt("StartDeerlevel", 1), 3);
    Prefs::ResetForTests();
}

}  // namespace
}  // namespace quarry
