// The built program, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace fs = std::filesystem;
using TestSupport::Outcome;

namespace {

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

    // Runs the program with its data folder inside the test's folder, so that it can
    // never touch the store of whoever runs the tests.
    Outcome Start(std::vector<std::string> args) const {
        return TestSupport::RunProgram(std::move(args), dir_, {"XDG_DATA_HOME=" + (dir_ / "data").string()});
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
