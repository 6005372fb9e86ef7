/*
 * Checks PrefsStore first in memory, for its read and listing rules, and then on disk, for what a
 * closed store leaves to the next one. The disk tests share a pattern: prepare a scratch folder,
 * open a store in it, and reopen the folder to see what was really saved. Raw SQL and raw bytes
 * plant bad rows or damage behind the store's back. A LogCapture made just before an open shows
 * how that open was reported.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/prefs/PrefsTestFiles.h"
#include "tests/prefs/ScratchDir.h"

namespace quarry {
namespace {

using prefstest::ExecSql;
using prefstest::QueryOne;
using prefstest::ReadBytes;
using prefstest::ScratchDir;
using prefstest::WriteBytes;

// One key with the results expected from the three getters, each called without and with a
// default. The defaults 99, 9.5 and "fallback" differ from the stored values, so a returned
// default can't pass for a stored one.
struct ReadCase {
    const char* key;
    int intPlain, intDefaulted;        // GetInt(key), GetInt(key, 99)
    float floatPlain, floatDefaulted;  // GetFloat(key), GetFloat(key, 9.5f)
    const char* stringPlain;           // GetString(key)
    const char* stringDefaulted;       // GetString(key, "fallback")
};

TEST(PrefsStoreTest, ReadsFollowTheAbsentDefaultAndTypeRules) {
    auto store = PrefsStore::InMemory();
    store->SetInt("int", 7);
    store->SetInt("zero", 0);
    store->SetFloat("float", 2.5f);
    store->SetString("string", "text");
    store->SetString("empty", "");

    // A value of another type reads like an absent key: "int" holds 7, yet GetFloat gives 0 or the
    // caller's 9.5. A stored empty string is still a value, so "empty" gives "" even when a
    // fallback is passed.
    const ReadCase cases[] = {
        {"absent", 0, 99, 0.0f, 9.5f, "", "fallback"}, {"int", 7, 7, 0.0f, 9.5f, "", "fallback"},
        {"zero", 0, 0, 0.0f, 9.5f, "", "fallback"},  // a stored 0 is not an absent key
        {"float", 0, 99, 2.5f, 2.5f, "", "fallback"},  {"string", 0, 99, 0.0f, 9.5f, "text", "text"},
        {"empty", 0, 99, 0.0f, 9.5f, "", ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetInt(c.key), c.intPlain);
        EXPECT_EQ(store->GetInt(c.key, 99), c.intDefaulted);
        EXPECT_EQ(store->GetFloat(c.key), c.floatPlain);
        EXPECT_EQ(store->GetFloat(c.key, 9.5f), c.floatDefaulted);
        EXPECT_EQ(store->GetString(c.key), c.stringPlain);
        EXPECT_EQ(store->GetString(c.key, "fallback"), c.stringDefaulted);
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        EXPECT_EQ(store->HasKey(c.key), std::string(c.key) != "absent");
    }
}

TEST(PrefsStoreTest, EntriesAreSortedAndRenderedAsText) {
    auto store = PrefsStore::InMemory();
    store->SetString("b", "Unlocked");
    store->SetInt("Coins", -500);
    store->SetFloat("a", 0.1f);
    store->SetFloat("c", 3.0f);
    store->SetFloat("d", 1e-7f);
    store->SetInt("B", 2);
    // The order is by character code, so capitals come first: "B", "Coins", then "a". Floats
    // appear in short form, 0.1f as "0.1" and 3.0f as "3", without the digits a widening to double
    // would reveal.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"B", "2"}, {"Coins", "-500"}, {"a", "0.1"}, {"b", "Unlocked"}, {"c", "3"}, {"d", "1e-07"}};
    EXPECT_EQ(store->Entries(), expected);
}

TEST(PrefsStoreTest, ValuesSurviveCloseAndReopen) {
    ScratchDir dir;
    // The quote in this key would end a SQL literal if the key were pasted into a statement, so it
    // has to travel as data. The value holds a nul byte, added as a char because a C string would
    // stop there; any path that measures length by the terminator would lose " end".
    const std::string awkwardKey = "x'); DROP TABLE prefs; --";
    const std::string awkwardValue = std::string("quote ' \" semicolon ; \xC3\xA9 nul ") + '\0' + " end";
    LogCapture log;
    {
        // The inner block destroys this store, so the reads below come from a second store that
        // knows only what the file holds.
        auto store = PrefsStore::OpenFile(dir.path());
        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(store->SetInt("Coins", 1500));
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetFloat("tenth", 0.1f);
        store->SetFloat("negativeZero", -0.0f);
        store->SetFloat("nan", std::nanf(""));
        store->SetFloat("infinity", INFINITY);
        store->SetString("3", "Unlocked");
        store->SetString(awkwardKey, awkwardValue);
        store->SetString("", "empty key");
        // Writing a key again with another type replaces the entry. After the reopen, GetInt finds
        // no int and returns its default -1.
        store->SetInt("retyped", 4);
        store->SetString("retyped", "now text");
        store->SetInt("deleted", 1);
        EXPECT_TRUE(store->DeleteKey("deleted"));
    }
    auto store = PrefsStore::OpenFile(dir.path());
    EXPECT_EQ(store->GetInt("Coins"), 1500);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
    // -0.0f equals 0.0f under ==, so the sign bit is tested. The default 1.0f is positive, which
    // makes a lost entry fail here too.
    EXPECT_TRUE(std::signbit(store->GetFloat("negativeZero", 1.0f)));
    // NaN never equals itself, hence isnan. SQLite turns a NaN bound as a double into NULL, so
    // this value needs more than a plain column round trip.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetFloat("infinity"), INFINITY);
    EXPECT_EQ(store->GetString("3"), "Unlocked");
    EXPECT_EQ(store->GetString(awkwardKey), awkwardValue);
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_EQ(store->GetInt("retyped", -1), -1);
    EXPECT_EQ(store->GetString("retyped"), "now text");
    EXPECT_FALSE(store->HasKey("deleted"));
    // Twelve different keys were written and "deleted" was removed, which leaves 11; "retyped"
    // counts once although it was set twice.
    EXPECT_EQ(store->Entries().size(), 11u);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    // Values keep their SQL types: floats as REAL, not text.
    store.reset();
    const auto file = dir / "prefs.sqlite3";
    EXPECT_EQ(QueryOne(file, "SELECT typeof(value) FROM prefs WHERE key = 'tenth'"), "real");
    EXPECT_EQ(QueryOne(file, "SELECT typeof(value) FROM prefs WHERE key = 'Coins'"), "integer");
    EXPECT_EQ(QueryOne(file, "PRAGMA journal_mode"), "wal");

    store = PrefsStore::OpenFile(dir.path());
    EXPECT_TRUE(store->DeleteAll());
    // The right side runs before the assignment releases the old store, so the deletion must
    // already be visible to a second connection while the first is open.
    store = PrefsStore::OpenFile(dir.path());
    EXPECT_TRUE(store->Entries().empty());
}

TEST(PrefsStoreTest, UnreadableRowsAreSkippedWithAWarning) {
    ScratchDir dir;
    // The temporary store is destroyed at the end of this statement, before the raw SQL touches
    // the file.
    PrefsStore::OpenFile(dir.path())->SetInt("Coins", 10);
    // Each row breaks one rule: 5000000000 is above INT_MAX (2147483647), 'text' is no integer,
    // 'bool' is no known type, and 1e300 is above the largest float, about 3.4e38. The statements
    // also fix the column order as key, type, value.
    ASSERT_TRUE(ExecSql(dir / "prefs.sqlite3",
                        "INSERT INTO prefs VALUES ('big', 'int', 5000000000);"
                        "INSERT INTO prefs VALUES ('wrongKind', 'int', 'text');"
                        "INSERT INTO prefs VALUES ('unknownType', 'bool', 1);"
                        "INSERT INTO prefs VALUES ('hugeFloat', 'float', 1e300);"));
    LogCapture log;
    auto store = PrefsStore::OpenFile(dir.path());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->GetInt("Coins"), 10);
    EXPECT_EQ(store->Entries().size(), 1u);
    // Four bad rows give one warning with a total, and the good row beside them still loads.
    EXPECT_EQ(log.count("warning: preferences:"), 1);
    EXPECT_TRUE(log.contains("ignored 4 unreadable entries"));
    // The next write of such a key replaces the bad row.
    store->SetInt("big", 3);
    EXPECT_EQ(PrefsStore::OpenFile(dir.path())->GetInt("big"), 3);
}

// A way to spoil the preference file before it is opened. The function gets the file's full path
// and may create it, since the scratch folder starts empty.
struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path& file)> damage;
    bool withJournal;  // leave a -wal beside the file, which must move with it
};

// Overwrites the second page of a real preference file, where its rows live.
void corruptAPage(const std::filesystem::path& file) {
    {
        // 400 rows of 40 characters are enough to fill more than two pages. Closing the store
        // matters: SQLite then moves the write-ahead log into the main file, and only that file is
        // read and changed below.
        auto store = PrefsStore::OpenFile(file.parent_path());
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 8192u);
    // With 4096-byte pages the second page starts at 4096. Its first 8 bytes, the b-tree page
    // header, stay intact, so the damage lies in the page's content.
    for (std::size_t i = 4096 + 8; i < 8192; ++i) bytes[i] = static_cast<char>(i * 7);
    WriteBytes(file, bytes);
}

TEST(PrefsStoreTest, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    const DamageCase cases[] = {
        {"not a database", [](const auto& file) { WriteBytes(file, std::string(3000, '\x5a') + "garbage"); }, true},
        {"other table layout",
         [](const auto& file) { ASSERT_TRUE(ExecSql(file, "CREATE TABLE prefs (name TEXT, number INTEGER)")); }, false},
        {"someone else's database",
         [](const auto& file) { ASSERT_TRUE(ExecSql(file, "CREATE TABLE accounts (id INTEGER)")); }, false},
        {"damaged page", corruptAPage, false},
        {"folder in the way", [](const auto& file) { std::filesystem::create_directory(file); }, false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto file = dir / "prefs.sqlite3";
        c.damage(file);
        // A folder has no bytes to compare; the empty string makes the later content check skip
        // that case.
        const std::string damagedBytes = std::filesystem::is_regular_file(file) ? ReadBytes(file) : "";
        if (c.withJournal) WriteBytes(dir / "prefs.sqlite3-wal", "journal bytes");
        // An earlier rescue must never be overwritten.
        WriteBytes(dir / "prefs.sqlite3.corrupt-1", "earlier rescue");

        LogCapture log;
        auto store = PrefsStore::OpenFile(dir.path());
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("error: preferences: " + file.string() + " is damaged"), 1);
        // Number 1 is taken by the planted rescue, so the damaged file must get the next free
        // number, 2.
        EXPECT_TRUE(log.contains("moved it to " + (dir / "prefs.sqlite3.corrupt-2").string()));
        EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.corrupt-1"), "earlier rescue");
        const auto aside = dir / "prefs.sqlite3.corrupt-2";
        ASSERT_TRUE(std::filesystem::exists(aside));
        if (!damagedBytes.empty()) {
            EXPECT_TRUE(ReadBytes(aside) == damagedBytes) << "the damaged file was changed";
        }
        if (c.withJournal) {
            EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3.corrupt-2-wal"), "journal bytes");
        }

        EXPECT_TRUE(store->Entries().empty());
        EXPECT_TRUE(store->SetInt("Coins", 500));
        // Closing the store and clearing the log make the next open count alone: it must find the
        // saved value and report nothing, so the damage is handled once and not on every start.
        store.reset();
        log.clear();
        EXPECT_EQ(PrefsStore::OpenFile(dir.path())->GetInt("Coins"), 500);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(PrefsStoreTest, EmptyFileIsAFreshDatabaseNotDamage) {
    // What a kill between creating the file and its first write leaves behind.
    ScratchDir dir;
    WriteBytes(dir / "prefs.sqlite3", "");
    LogCapture log;
    auto store = PrefsStore::OpenFile(dir.path());
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3.corrupt-1"));
}

TEST(PrefsStoreTest, UnusableFolderFallsBackToMemory) {
    ScratchDir dir;
    // A regular file sits where a parent folder is needed, so creating "file/quarry" must fail.
    WriteBytes(dir / "file", "a file where the data folder should be");
    LogCapture log;
    auto store = PrefsStore::OpenFile(dir / "file" / "quarry");
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(log.count("error: preferences: cannot create folder"), 1);
    EXPECT_TRUE(log.contains("will not be saved this run"));
    // Success here means the value is held for this run; the memory store accepts writes though
    // nothing reaches the disk.
    EXPECT_TRUE(store->SetInt("Coins", 5));
    EXPECT_EQ(store->GetInt("Coins"), 5);
}

}  // namespace
}  // namespace quarry
