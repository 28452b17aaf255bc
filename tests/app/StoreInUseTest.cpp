// The game started on a progress file that another process holds locked: it says the
// store is in use and stops, and the player's file is exactly as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "engine/StoreLockHolder.h"

namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes, up to the end-of-stream iterator that {} stands for. A file that
// cannot be opened gives an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The order matters: build a real store, close it, take its bytes, lock it, and then start the
// game. The bytes are read again once the lock is released.
TEST(StoreInUse, TheGameStopsAndLeavesALockedStoreAlone) {
    std::string tmpl = (fs::temp_directory_path() / "mm-in-use-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    const std::string store = (dir / "store.sqlite").string();
    {
        // The table is made directly through SQLite, so the game meets an ordinary database with
        // progress in it and has no reason but the lock to refuse it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                     "INSERT INTO kv VALUES ('next_level', 6);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Taken after the connection is closed, so that the test's own writes are complete and any
    // later difference comes from the run.
    const std::string before = Slurp(store);

    MMTest::StoreLockHolder lock(store);
    // Without the lock the game would simply start, and the checks below would fail for a
    // misleading reason.
    ASSERT_TRUE(lock.Held());

    const auto run = TestSupport::RunProgram({"--headless", "--frames", "2", "--store", store}, dir);
    EXPECT_EQ(lock.Release(), 0);

    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("is in use by another program"), std::string::npos) << run.err;
    EXPECT_EQ(Slurp(store), before);
    // A store that is merely busy must not be mistaken for a broken one, so no name in the
    // directory may contain "damaged".
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    fs::remove_all(dir);
}

// Every way of starting on progress that cannot be kept ends with status 2 and the reason,
// before anything is played, and leaves what is there alone: the game, a command, a
// ledger held by another program, a file that is no store, a device.
TEST(StoreInUse, EveryStartOnAStoreThatCannotKeepProgressStopsWithStatusTwo) {
    std::string tmpl = (fs::temp_directory_path() / "mm-refused-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    // A plain text file with known content, given as the store below; its content is compared at
    // the end of the cases.
    const std::string notes = (dir / "notes.txt").string();
    std::ofstream(notes) << "my shopping list\n";
    const std::string script = (dir / "play.txt").string();
    std::ofstream(script) << "wait 1\n";
    const std::string store = (dir / "store.sqlite").string();
    {
        // The purchase ledger is a database beside the store, named after it with "-purchases"
        // added. Here it is created alone, with no store.sqlite next to it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((store + "-purchases").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    struct Case {
        // A whole command line and the fragment of the error message that tells this refusal from
        // the others.
        std::vector<std::string> args;
        const char* said;
    };
    // The text file is tried through three ways of starting, since each must refuse it; the device
    // and the directory exist as paths but are not regular files.
    const Case cases[] = {
        {{"--headless", "--frames", "2", "--store", notes}, "not a Monster Match store"},
        {{"script", script, "--store", notes}, "not a Monster Match store"},
        {{"bot", "--level", "1", "--plays", "1", "--store", notes}, "not a Monster Match store"},
        {{"--headless", "--frames", "2", "--store", "/dev/null"}, "not a file"},
        {{"--headless", "--frames", "2", "--store", dir.string()}, "not a file"},
    };
    for (const auto& c : cases) {
        // The last argument is the store and the first the way of starting, which together
        // identify the case.
        SCOPED_TRACE(c.args[c.args.size() - 1] + " " + c.args[0]);
        const auto run = TestSupport::RunProgram(c.args, dir);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    EXPECT_EQ(Slurp(notes), "my shopping list\n") << "never renamed or replaced";

    // Here the ledger is locked and the store itself is not, so the message has to name the ledger
    // as the one in use.
    MMTest::StoreLockHolder lock(store + "-purchases");
    ASSERT_TRUE(lock.Held());
    const auto run = TestSupport::RunProgram({"--headless", "--frames", "2", "--store", store}, dir);
    EXPECT_EQ(lock.Release(), 0);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("purchase ledger"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("in use by another program"), std::string::npos) << run.err;
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    fs::remove_all(dir);
}

}  // namespace
