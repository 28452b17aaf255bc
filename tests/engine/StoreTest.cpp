// The persistent store: values come back as written, survive reopening and a killed
// process, and a damaged file never stops the game.
#include "engine/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/StoreLockHolder.h"

namespace fs = std::filesystem;
using Engine::KeyValueStore;

namespace {

// Runs a key-value store against real files and checks both what it returns and what it leaves on
// disk. SetUp gives a test its own new folder and collects error lines in errors_, so a test can
// demand silence or an exact number of reports. Tests of damaged, foreign or locked files first
// prepare file_, then open a store on it and compare bytes with ReadFile or look for renamed files
// with DamagedCopies. Inner scopes end one store's life before its file is examined or opened
// again. TearDown drops the log subscription and deletes the folder.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the template has to be a writable string,
        // and dir_ can be taken from it only after the call.
        std::string tmpl = (fs::temp_directory_path() / "mm-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        file_ = (dir_ / "store.sqlite").string();
        Engine::SetLogToStderr(false);
        // The callback holds this fixture's address, so it must be unsubscribed before the fixture
        // goes. Lines below Error level are dropped: an empty errors_ does not mean that no
        // warning was logged.
        listener_ = Engine::SubscribeLog([this](Engine::LogLevel level, const std::string& line) {
            if (level == Engine::LogLevel::Error) errors_.push_back(line);
        });
    }
    void TearDown() override {
        Engine::UnsubscribeLog(listener_);
        Engine::SetLogToStderr(true);
        // With an error_code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Matches by prefix: rfind with position 0 can succeed only at the start of the name. The live
    // "store.sqlite" lacks ".damaged-" and is not counted. The order is whatever the directory
    // gives, so callers rely on the number of copies, or on there being just one.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("store.sqlite.damaged-", 0) == 0) out.push_back(e.path());
        return out;
    }

    // Binary mode keeps the bytes exact for before-and-after comparisons. A file that cannot be
    // opened reads as an empty string, not as an error.
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by
    // the end of the statement and the next line can open the file.
    static void WriteFile(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }

    fs::path dir_;
    std::string file_;
    std::vector<std::string> errors_;
    int listener_ = 0;
};

TEST_F(StoreTest, ValuesRoundTripInMemoryAndOnDisk) {
    // The last text needs its length spelled out: 3 letters, the nul and 6 more make 10. Built
    // from the bare literal it would end at "nul" and test nothing special.
    const std::string awkward[] = {"", "plain", "it's \"quoted\"; DROP TABLE kv; --", "ünïcødé ✓",
                                   std::string("nul\0inside", 10)};
    for (const std::string& path : {std::string(":memory:"), file_}) {
        SCOPED_TRACE(path);
        KeyValueStore store(path);
        // The fallback 7 is not among these values, so a failed read cannot pass for a good one.
        // INT_MAX and INT_MIN catch any narrowing at the edges.
        for (int v : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
            store.SetInt("num_coins", v);
            EXPECT_EQ(store.GetInt("num_coins", 7), v);
        }
        for (const auto& text : awkward) {
            store.SetString(text, text);  // the text as key too: keys are bound, never spliced
            EXPECT_TRUE(store.HasKey(text));
            EXPECT_EQ(store.GetString(text, "fallback"), text);
        }
        // INT_MIN is the last number the loop above wrote.
        EXPECT_EQ(store.GetInt("num_coins"), INT_MIN) << "the table survived the hostile key";
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StoreTest, AbsentKeysAndWrongKindsReadTheFallback) {
    KeyValueStore store(":memory:");
    EXPECT_FALSE(store.HasKey("num_lives"));
    EXPECT_EQ(store.GetInt("num_lives"), 0);
    EXPECT_EQ(store.GetInt("num_lives", 5), 5);
    EXPECT_EQ(store.GetString("name"), "");
    EXPECT_EQ(store.GetString("name", "guest"), "guest");

    // One key of each kind, read as the other kind below. The fallbacks differ from the type's
    // default (0 or an empty string), which shows that the caller's value is what comes back.
    store.SetString("level", "seven");
    store.SetInt("stars", 3);
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_EQ(store.GetString("stars", "none"), "none");

    store.SetInt("level", 7);  // a key may change kind
    EXPECT_EQ(store.GetInt("level"), 7);
    EXPECT_EQ(store.GetString("level", "x"), "x");
}

TEST_F(StoreTest, DeleteOneAndDeleteAll) {
    KeyValueStore store(file_);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetString("c", "three");
    store.DeleteKey("a");
    // Deleting an absent key is no error: the check of errors_ at the end covers this call too.
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    // "b" and "c" are still present here, so the two checks that follow do test the clearing.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    store.SetInt("a", 9);  // still usable afterwards
    EXPECT_EQ(store.GetInt("a"), 9);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StoreTest, SurvivesReopeningAndMemoryStoresAreSeparate) {
    {
        KeyValueStore store(file_);
        store.SetInt("num_coins", 250);
        store.SetString("last_date", "2026-12-22");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    {
        KeyValueStore store(file_);
        EXPECT_EQ(store.GetInt("num_coins"), 250);
        EXPECT_EQ(store.GetString("last_date"), "2026-12-22");
        EXPECT_FALSE(store.HasKey("gone"));
    }
    // Both memory stores are alive at the same time; a database shared between them would show "k"
    // in b.
    KeyValueStore a(":memory:");
    a.SetInt("k", 1);
    KeyValueStore b(":memory:");
    EXPECT_FALSE(b.HasKey("k"));
    // Were the name taken as a path, a file called ":memory:" would turn up in the current folder.
    EXPECT_FALSE(fs::exists(":memory:"));
    EXPECT_TRUE(errors_.empty());
}

// Reads come from memory: a group of writes that throws is rolled back in the file and
// must not linger in what is read, and what is read is what a fresh open finds.
TEST_F(StoreTest, ReadsFollowTheFileThroughGroupsAndRollbacks) {
    KeyValueStore store(file_);
    store.SetInt("num_coins", 10);
    // The group ends normally, so both writes stay. They are the state that the failing group
    // below has to return to.
    store.WriteTogether([&] {
        store.SetInt("num_coins", 20);
        store.SetString("pack", "small");
    });
    EXPECT_EQ(store.GetInt("num_coins"), 20);
    // The exception must reach the caller after the rollback. The group changes one key and
    // deletes another, so both kinds of change have to be undone: 99 goes back to 20, and "pack"
    // is "small" again.
    EXPECT_THROW(store.WriteTogether([&] {
        store.SetInt("num_coins", 99);
        store.DeleteKey("pack");
        EXPECT_EQ(store.GetInt("num_coins"), 99) << "a group reads its own writes";
        throw std::runtime_error("purchase cancelled");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.GetInt("num_coins"), 20);
    EXPECT_EQ(store.GetString("pack"), "small");
    // Opened while the first store is still alive, so the comparison sets its memory against the
    // file. Comparing Entries covers all keys, including one that a rollback might have left
    // behind.
    KeyValueStore reopened(file_);
    EXPECT_EQ(reopened.Entries(), store.Entries());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StoreTest, CreatesMissingParentFolders) {
    const std::string nested = (dir_ / "a" / "b" / "store.sqlite").string();
    {
        KeyValueStore store(nested);
        store.SetInt("k", 3);
    }
    EXPECT_TRUE(fs::exists(nested));
    // The temporary store is gone at the end of the statement. Its value can have come only from
    // the file, since the store that wrote it has ended.
    EXPECT_EQ(KeyValueStore(nested).GetInt("k"), 3);
}

TEST_F(StoreTest, DefaultPathFollowsXdgThenHome) {
    const char* oldXdg = getenv("XDG_DATA_HOME");
    const char* oldHome = getenv("HOME");
    // The values are copied because setenv may invalidate the pointers getenv returned. nullopt
    // keeps "not set" apart from "set but empty", so the test can put back either state.
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(KeyValueStore::DefaultPath(), "/data/xdg/monster-match/store.sqlite");
    // A relative XDG_DATA_HOME counts as not set, so the result is the same as after unsetenv
    // below.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(KeyValueStore::DefaultPath(), "/home/player/.local/share/monster-match/store.sqlite");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(KeyValueStore::DefaultPath(), "/home/player/.local/share/monster-match/store.sqlite");

    // The environment belongs to the whole process, and later tests would see the changed values.
    // The checks above use EXPECT, not ASSERT, so a mismatch still reaches these two lines.
    savedXdg ? setenv("XDG_DATA_HOME", savedXdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", savedHome->c_str(), 1) : unsetenv("HOME");
}

// One way to spoil a store file. The name becomes the end of the test's name, so it may hold only
// letters, digits and underscores.
struct Damage {
    const char* name;
    void (*make)(const std::string& file);
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

// The text does not begin with SQLite's header, so the file is refused as a database. Opening for
// output truncates, so this also works over an existing store, as DamageTwiceKeepsBothCopies
// needs.
void NotADatabase(const std::string& file) {
    std::ofstream(file, std::ios::binary) << "this is a saved game from somewhere else\n"
                                          << std::string(5000, 'x');
}

// Makes damage that the header does not betray. It first builds a valid store of 2000 rows, "key1"
// to "key2000", each with 80 hex digits (40 random bytes), which is far longer than the part
// overwritten later. The file must not have a kv table yet.
void CorruptPages(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                 "INSERT INTO kv SELECT 'key' || i, hex(randomblob(40)) FROM n;",
                 nullptr, nullptr, nullptr);
    // Closed before the bytes are changed, so SQLite has finished writing and cannot put good
    // pages back over the junk.
    sqlite3_close(db);
    // Keep the header, scribble over the pages after the first.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // Bytes 4096 to 12287 are overwritten: with 4096-byte pages these are pages 2 and 3. Opening
    // for both reading and writing does not truncate, so the first page and the remaining rows
    // stay.
    f.seekp(4096);
    const std::string junk(8192, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsReportedMovedAsideAndReplacedByAFreshStore) {
    GetParam().make(file_);
    // Taken before the store opens, because opening moves this file away.
    const std::string original = ReadFile(file_);
    ASSERT_FALSE(original.empty());
    {
        KeyValueStore store(file_);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(file_), std::string::npos) << errors_[0];
        EXPECT_TRUE(store.Keeping());
        // CorruptPages did write "key1", so finding it here would mean old rows had leaked into
        // the fresh store.
        EXPECT_FALSE(store.HasKey("key1"));
        EXPECT_TRUE(store.SetInt("num_lives", 5));
        EXPECT_EQ(store.GetInt("num_lives"), 5);
    }
    const auto copies = DamagedCopies();
    // An ASSERT, since copies[0] is read next.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), original) << "the damaged file is kept as it was";
    // The one error line names both the original path and the place the copy went to, so a player
    // can find it.
    EXPECT_NE(errors_[0].find(copies[0].string()), std::string::npos) << errors_[0];

    // Cleared so that the reopening is judged by its own lines; it must find a healthy file.
    errors_.clear();
    KeyValueStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("num_lives"), 5) << "the fresh store is a real file";
    EXPECT_TRUE(errors_.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest,
                         ::testing::Values(Damage{"NotADatabase", NotADatabase},
                                           Damage{"CorruptPages", CorruptPages}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs statements without going through the store. The result is checked after closing, so the
// handle is released on failure too. ASSERT leaves only this function: a caller goes on, with the
// failure recorded.
void Sql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
}

// A later version of the game or a sync tool added a table, a column and keys of its
// own: the player's progress is used as it is and nothing of theirs is touched.
TEST_F(StoreTest, AStoreOfALaterVersionIsUsedAndKeptWhole) {
    Sql(file_,
        "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL, synced INTEGER DEFAULT 0) "
        "WITHOUT ROWID;"
        "INSERT INTO kv (key, value, synced) VALUES ('num_coins', 640, 1), ('future_key', 'x', 1);"
        "CREATE TABLE cloud (id INTEGER PRIMARY KEY, stamp TEXT); INSERT INTO cloud VALUES (1, 'today');");
    {
        KeyValueStore store(file_);
        EXPECT_TRUE(store.Keeping());
        EXPECT_EQ(store.GetInt("num_coins"), 640);
        // Overwriting a row that has an extra column must work and must change the value in the
        // file from 640 to 700.
        EXPECT_TRUE(store.SetInt("num_coins", 700));
        EXPECT_EQ(store.GetString("future_key"), "x");
    }
    EXPECT_TRUE(DamagedCopies().empty());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    // Read with plain SQLite, because the store has no view of the cloud table.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(
                  db, "SELECT (SELECT stamp FROM cloud), (SELECT value FROM kv WHERE key = 'num_coins')", -1,
                  &q, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "today");
    EXPECT_EQ(sqlite3_column_int(q, 1), 700);
    // The text pointer from column 0 is valid only until this call, so the comparison comes first.
    // The statement must go before the close, which would otherwise report the database as busy.
    sqlite3_finalize(q);
    sqlite3_close(db);
}

// Neither damaged nor ours: refused with the reason, and left exactly as it was.
TEST_F(StoreTest, FilesThatAreNotThisGamesStoreAreRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        KeyValueStore::Options options;
    };
    KeyValueStore::Options named;
    // By default a text file is moved aside, as the NotADatabase case shows. With this option off
    // it stays where it is and the store reports it as Unusable. The first case keeps the default
    // and is refused all the same.
    named.moveAsideForeignFiles = false;
    const Case cases[] = {
        {"kv without its columns",
         [](const std::string& f) { Sql(f, "CREATE TABLE kv (k TEXT, v TEXT, extra INTEGER);"); },
         {}},
        {"a text file named on the command line",
         [](const std::string& f) { WriteFile(f, "my shopping list\n"); }, named},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On the first pass there is nothing to remove, which is not an error. Later it clears the
        // previous case's file, so that CREATE TABLE starts from nothing.
        fs::remove(file_);
        errors_.clear();
        c.make(file_);
        const std::string before = ReadFile(file_);
        {
            KeyValueStore store(file_, c.options);
            EXPECT_EQ(store.Problem(), Engine::StoreProblem::Unusable);
            EXPECT_FALSE(store.Keeping());
            EXPECT_NE(store.Fault().find(file_), std::string::npos) << store.Fault();
            EXPECT_NE(store.Fault().find("left it as it is"), std::string::npos) << store.Fault();
        }
        EXPECT_EQ(ReadFile(file_), before);
        EXPECT_TRUE(DamagedCopies().empty());
    }
}

// SQLite would read "file:..." as a URI (and "?mode=ro" as an option); the game means a
// file of that name, and the store keeps it there.
TEST_F(StoreTest, APathStartingWithFileIsAPlainFileName) {
    const fs::path old = fs::current_path();
    // The name must be relative to begin with "file:", so the test moves into its own folder and
    // goes back at the end. The current folder is shared by the whole process.
    fs::current_path(dir_);
    {
        KeyValueStore store("file:progress.sqlite?mode=ro");
        EXPECT_TRUE(store.Keeping()) << store.Fault();
        // Read as a URI option, "mode=ro" would make this write fail.
        EXPECT_TRUE(store.SetInt("num_coins", 5));
    }
    EXPECT_TRUE(fs::exists(dir_ / "file:progress.sqlite?mode=ro"));
    EXPECT_EQ(KeyValueStore("file:progress.sqlite?mode=ro").GetInt("num_coins"), 5);
    fs::current_path(old);
}

// Wrong kinds and values beyond an int are told, once per key, and read as the fallback
// or clamped: never a silent 0 that the next write would make permanent.
TEST_F(StoreTest, StrangeStoredValuesAreLoggedAndReadSensibly) {
    // One key for each oddity: a fraction, a number above INT_MAX, one below INT_MIN, a text to be
    // read as an int and a number to be read as a string.
    Sql(file_, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
               "INSERT INTO kv VALUES ('num_lives', 3.5), ('num_coins', 9999999999), ('debt', -9999999999),"
               "('next_level', 'seven'), ('date_last_spin', 12);");
    // The fixture keeps only errors, so warnings need a subscription of their own.
    std::vector<std::string> warnings;
    const int id = Engine::SubscribeLog([&](Engine::LogLevel level, const std::string& line) {
        if (level == Engine::LogLevel::Warning) warnings.push_back(line);
    });
    KeyValueStore store(file_);
    EXPECT_EQ(store.GetInt("num_lives"), 3);
    EXPECT_EQ(store.GetInt("num_coins"), INT_MAX);
    EXPECT_EQ(store.GetInt("debt"), INT_MIN);
    EXPECT_EQ(store.GetInt("next_level", 1), 1);
    EXPECT_EQ(store.GetString("date_last_spin", "none"), "none");
    // With these three there are eight reads of five keys, and still five warnings are expected.
    for (int i = 0; i < 3; ++i) store.GetInt("num_coins");
    // Done before the ASSERT, which may return early and leave the callback with a reference to a
    // dead vector.
    Engine::UnsubscribeLog(id);
    ASSERT_EQ(warnings.size(), 5u) << "one line per key, not per read";
    // Warnings come in the order of the reads above, so index 1 belongs to "num_coins", the second
    // key read.
    EXPECT_NE(warnings[1].find("num_coins"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[1].find("9999999999"), std::string::npos) << warnings[1];
}

TEST_F(StoreTest, DamageTwiceKeepsBothCopies) {
    NotADatabase(file_);
    { KeyValueStore store(file_); }
    // Spoils the fresh store that replaced the first file. The second copy is made moments after
    // the first and must get a name of its own, or it would overwrite that one.
    NotADatabase(file_);
    { KeyValueStore store(file_); }
    EXPECT_EQ(DamagedCopies().size(), 2u);
    EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(StoreTest, UnusablePathsFallBackToMemoryAndAreLeftAlone) {
    WriteFile(dir_ / "blocker", "a file where a folder should be");
    fs::create_directory(dir_ / "folder");
    WriteFile(dir_ / "folder" / "keep.txt", "someone's file");
    // Two ways to fail: a parent that is a file, so no folder can be made there, and a path that
    // is itself a folder. Either gives one error and a store that works from memory.
    for (const fs::path& path : {dir_ / "blocker" / "store.sqlite", dir_ / "folder"}) {
        SCOPED_TRACE(path);
        errors_.clear();
        KeyValueStore store(path.string());
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(path.string()), std::string::npos) << errors_[0];
        store.SetInt("num_coins", 10);
        EXPECT_EQ(store.GetInt("num_coins"), 10);
    }
    EXPECT_EQ(ReadFile(dir_ / "folder" / "keep.txt"), "someone's file") << "a folder is never moved aside";
    EXPECT_TRUE(DamagedCopies().empty());
}

// A real process writes, reports that the call returned, and is killed at once.
TEST_F(StoreTest, AWriteSurvivesSigkillRightAfterItReturns) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        {
            KeyValueStore store(file_);
            // Separate writes with no closing step after them: what the file holds at the kill is
            // what the calls themselves put there.
            for (int i = 0; i < 50; ++i) store.SetInt("key" + std::to_string(i), i);
            store.SetString("last_write", "made it");
            const char byte = 'w';
            // _exit ends the child at once, without running the test program's own exit handlers
            // in it.
            if (write(ready[1], &byte, 1) != 1) _exit(3);
            for (;;) pause();  // never closes the store: the kill comes first
        }
    }
    // The parent must drop its copy of the write end. Otherwise a child that died early would
    // leave the read below waiting for ever; now it returns 0 and the ASSERT fails.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting until the child is gone means that its locks are gone too before the file is opened
    // again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Rules out a child that ended by itself, which would not test a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    KeyValueStore store(file_);
    EXPECT_EQ(store.GetString("last_write"), "made it");
    EXPECT_EQ(store.GetInt("key49"), 49);
    EXPECT_TRUE(errors_.empty());
}

// Another process holds the file locked (a second copy of the game, a backup tool in
// the middle of a copy): the store waits a moment, then leaves the file exactly as it
// is and keeps to memory; once the lock goes, the player's progress is all there.
TEST_F(StoreTest, AFileLockedByAnotherProcessIsInUseNotDamaged) {
    {
        KeyValueStore store(file_);
        store.SetInt("next_level", 7);
    }
    // Read after the first store has ended and before the lock is taken, so it is the settled
    // content.
    const std::string before = ReadFile(file_);
    MMTest::StoreLockHolder lock(file_);
    ASSERT_TRUE(lock.Held());
    {
        KeyValueStore store(file_, 50);
        EXPECT_TRUE(store.InUse());
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("in use by another program"), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("left it as it is"), std::string::npos) << errors_[0];
        // Differs from the 7 in the file, so the last read shows whether this value ever reached
        // it.
        store.SetInt("next_level", 1);  // kept in memory only
    }
    EXPECT_TRUE(DamagedCopies().empty());
    // Checked while the child still holds the lock; SQLite's locks on Unix are advisory and do not
    // stop a plain read.
    EXPECT_EQ(ReadFile(file_), before) << "the file is untouched";

    // Returns after the child has rolled back and ended, so the lock is gone when the store below
    // opens. Status 0 means that the child got through all its steps.
    ASSERT_EQ(lock.Release(), 0);

    errors_.clear();
    KeyValueStore store(file_);
    EXPECT_FALSE(store.InUse());
    EXPECT_EQ(store.GetInt("next_level"), 7);
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
