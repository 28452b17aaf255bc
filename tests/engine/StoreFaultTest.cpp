// Writes that cannot be kept: a full disk, a folder or file that turns read-only, a file
// locked by another program. Each write says so, a group is kept whole or not at all,
// the store stops taking writes and tells once, and what was kept before is all there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/StoreLockHolder.h"

namespace fs = std::filesystem;
using Engine::KeyValueStore;

namespace {

class StoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mm-fault-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        file_ = (dir_ / "store.sqlite").string();
        Engine::SetLogToStderr(false);
        KeyValueStore store(file_);
        ASSERT_TRUE(store.SetInt("num_coins", 100));
        ASSERT_TRUE(store.SetInt("next_level", 4));
    }
    void TearDown() override {
        Engine::SetLogToStderr(true);
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }

    // The file as a fresh start finds it.
    void ExpectOnlyTheKeptValues() {
        KeyValueStore again(file_);
        EXPECT_TRUE(again.Keeping()) << again.Fault();
        EXPECT_EQ(again.GetInt("num_coins"), 100);
        EXPECT_EQ(again.GetInt("next_level"), 4);
        EXPECT_FALSE(again.HasKey("stars"));
        EXPECT_FALSE(again.HasKey("receipt"));
    }

    // The same checks for every fault: a lone write and a group fail and read as before,
    // the store tells once, and takes nothing more.
    static void ExpectRefusedWholeAndStopped(KeyValueStore& store, const std::string& big, int& told) {
        EXPECT_FALSE(store.WriteTogether([&] {
            store.SetInt("num_coins", 600);
            store.SetString("receipt", big);
        }));
        EXPECT_TRUE(store.Faulted());
        EXPECT_FALSE(store.Keeping());
        EXPECT_EQ(store.GetInt("num_coins"), 100) << "the group's writes do not linger";
        EXPECT_FALSE(store.HasKey("receipt"));
        EXPECT_FALSE(store.SetInt("stars", 3)) << "a faulted store takes no more writes";
        EXPECT_FALSE(store.HasKey("stars"));
        EXPECT_EQ(told, 1);
    }

    fs::path dir_;
    std::string file_;
};

// The file may not grow: what a full disk does to SQLite, made with the process's file
// size limit so that it runs anywhere, root or not.
TEST_F(StoreFaultTest, AFullDiskRefusesTheWriteAndKeepsWhatWasThere) {
    {
        KeyValueStore store(file_);
        int told = 0;
        store.OnFault([&](const std::string&) { ++told; });
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto previous = signal(SIGXFSZ, SIG_IGN);
        rlimit tight = old;
        tight.rlim_cur = static_cast<rlim_t>(fs::file_size(file_));
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
        ExpectRefusedWholeAndStopped(store, std::string(200000, 'r'), told);
        EXPECT_NE(store.Fault().find(file_), std::string::npos) << store.Fault();
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, previous);
    }
    ExpectOnlyTheKeptValues();
}

TEST_F(StoreFaultTest, AFileLockedByAnotherProgramMidSessionStopsTheWrites) {
    {
        KeyValueStore store(file_, 50);
        int told = 0;
        store.OnFault([&](const std::string&) { ++told; });
        MMTest::StoreLockHolder lock(file_);
        ASSERT_TRUE(lock.Held());
        ExpectRefusedWholeAndStopped(store, "r", told);
        EXPECT_NE(store.Fault().find("another program"), std::string::npos) << store.Fault();
        ASSERT_EQ(lock.Release(), 0);
    }
    ExpectOnlyTheKeptValues();
}

// Permissions do not bind root, so the checks run in a child that is not.
int AsAnUnprivilegedUser(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        try {
            _exit(body());
        } catch (...) {
            _exit(102);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(StoreFaultTest, AFolderOrFileThatCannotBeWrittenIsRefused) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(file_.c_str(), 65534, 65534), 0);
    }
    // The folder turns read-only during the session: the journal cannot be made.
    const int midSession = AsAnUnprivilegedUser([&] {
        KeyValueStore store(file_);
        if (!store.Keeping()) return 1;
        int told = 0;
        store.OnFault([&](const std::string&) { ++told; });
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        if (store.SetInt("stars", 3) || !store.Faulted() || told != 1) return 2;
        if (store.HasKey("stars") || store.GetInt("num_coins") != 100) return 3;
        return 0;
    });
    EXPECT_EQ(midSession, 0);
    chmod(dir_.c_str(), 0755);
    // A read-only file, and a file in a read-only folder, are refused at the start.
    const int atStart = AsAnUnprivilegedUser([&] {
        chmod(file_.c_str(), 0444);
        {
            KeyValueStore store(file_);
            if (store.Problem() != Engine::StoreProblem::Unusable) return 4;
            if (store.Fault().find("read-only") == std::string::npos) return 5;
        }
        chmod(file_.c_str(), 0644);
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
        KeyValueStore store(file_);
        if (store.Problem() != Engine::StoreProblem::Unusable) return 6;
        return 0;
    });
    EXPECT_EQ(atStart, 0);
    chmod(dir_.c_str(), 0755);
    chmod(file_.c_str(), 0644);
    ExpectOnlyTheKeptValues();
}

TEST_F(StoreFaultTest, DevicesAndFoldersAreNotStores) {
    for (const std::string& path : {std::string("/dev/null"), dir_.string()}) {
        KeyValueStore store(path);
        EXPECT_EQ(store.Problem(), Engine::StoreProblem::Unusable) << path;
        EXPECT_NE(store.Fault().find("not a file"), std::string::npos) << store.Fault();
    }
}

}  // namespace
