// The built program, run as a player or a script would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out, err;
};

class Binary : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mm-binary-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Runs the program with its data folder inside the test's folder, so that it can
    // never touch the store of whoever runs the tests.
    Outcome Start(const std::vector<std::string>& args) const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0) env.emplace_back(*e);
        env.push_back("XDG_DATA_HOME=" + (dir_ / "data").string());

        std::vector<char*> argv{const_cast<char*>(MM_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        const std::string outFile = (dir_ / "stdout").string(), errFile = (dir_ / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, MM_BINARY, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        Outcome run;
        if (rc != 0) {
            run.err = "could not start " + std::string(MM_BINARY);
            return run;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Slurp(outFile);
        run.err = Slurp(errFile);
        return run;
    }

    fs::path dir_;
};

TEST_F(Binary, PrintsItsVersion) {
    const Outcome run = Start({"--version"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("monster-match ") + MM_VERSION + "\n");
}

TEST_F(Binary, RunsHeadlessFramesAndExits) {
    const Outcome run = Start({"--headless", "--frames", "3", "--seed", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir_ / "data" / "monster-match" / "store.sqlite"))
        << "the default store lives in the data folder";
}

TEST_F(Binary, RejectsBadArgumentsWithStatusTwo) {
    const Outcome run = Start({"--size", "wide"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--size"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
