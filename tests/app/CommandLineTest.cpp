// The command line parsed in process: what good arguments set, that bad ones stop with
// status 2 and say why, and that commands get the common options.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <sstream>

#include "app/Commands.h"

namespace {

using App::CommandLine;
using App::Options;

// One row of the good table: the arguments to parse and a check run on the options they give.
// `check` is a plain function pointer, so the lambdas in the table can capture nothing.
struct Good {
    std::vector<std::string> args;
    void (*check)(const Options&);
};

// Quotes each argument on its own, so that spaces and empty strings stay visible: {"--store", ""}
// becomes '--store' ''.
std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args) text += (text.empty() ? "" : " ") + ("'" + a + "'");
    return text;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Good`. Failures then show the command line instead of the bytes of the struct.
void PrintTo(const Good& good, std::ostream* os) { *os << Joined(good.args); }

class GoodArguments : public ::testing::TestWithParam<Good> {};

TEST_P(GoodArguments, SetTheOptions) {
    CommandLine commandLine;
    std::ostringstream out, err;
    const auto result = commandLine.Parse(GetParam().args, out, err);
    // An empty status means that the program may go on. The ASSERT ends the test here, so `check`
    // never runs on the options of a refused parse.
    ASSERT_FALSE(result.exitStatus) << err.str();
    // No row names a command, so there is none to run.
    EXPECT_EQ(result.command, nullptr);
    EXPECT_EQ(err.str(), "");
    GetParam().check(result.options);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoodArguments,
    ::testing::Values(
        Good{{},
             [](const Options& o) {
                 // Store, seed, frames and level are left empty when not given, which lets a
                 // caller tell "not given" from any value. The size has real defaults instead.
                 EXPECT_FALSE(o.storePath);
                 EXPECT_FALSE(o.seed);
                 EXPECT_EQ(o.width, 540);
                 EXPECT_EQ(o.height, 960);
                 EXPECT_FALSE(o.headless);
                 EXPECT_FALSE(o.frames);
                 EXPECT_FALSE(o.level);
                 // A plain string, so empty is what stands for no screenshot.
                 EXPECT_EQ(o.screenshotPath, "");
                 EXPECT_EQ(o.assetsRoot, std::string(MM_SOURCE_DIR) + "/assets");
             }},
        Good{{"--store", ":memory:"}, [](const Options& o) { EXPECT_EQ(o.storePath, ":memory:"); }},
        Good{{"--store=/tmp/x y/store.sqlite"},
             [](const Options& o) { EXPECT_EQ(o.storePath, "/tmp/x y/store.sqlite"); }},
        Good{{"--seed", "18446744073709551615"},
             [](const Options& o) { EXPECT_EQ(o.seed, 18446744073709551615ull); }},
        Good{{"--seed", "7"}, [](const Options& o) { EXPECT_EQ(o.seed, 7u); }},
        Good{{"--size", "720x1280"},
             [](const Options& o) {
                 // Width comes first. Two different numbers are used, so that swapped sides would
                 // show.
                 EXPECT_EQ(o.width, 720);
                 EXPECT_EQ(o.height, 1280);
             }},
        Good{{"--size", "1920X1080"}, [](const Options& o) { EXPECT_EQ(o.width, 1920); }},
        Good{{"--headless", "--frames", "3", "--level", "12"},
             [](const Options& o) {
                 EXPECT_TRUE(o.headless);
                 EXPECT_EQ(o.frames, 3);
                 EXPECT_EQ(o.level, 12);
             }},
        Good{{"--screenshot", "shot.png", "--frames", "5"},
             [](const Options& o) {
                 EXPECT_EQ(o.screenshotPath, "shot.png");
                 EXPECT_EQ(o.frames, 5);
             }},
        Good{{"--assets", "/elsewhere"}, [](const Options& o) { EXPECT_EQ(o.assetsRoot, "/elsewhere"); }},
        // Numbers are decimal: a leading zero is not octal.
        Good{{"--level", "010", "--frames", "08", "--seed", "010"},
             [](const Options& o) {
                 // If the base were guessed from the prefix, 010 would come out as 8, and 08 would
                 // be no number at all, as 8 is not an octal digit.
                 EXPECT_EQ(o.level, 10);
                 EXPECT_EQ(o.frames, 8);
                 EXPECT_EQ(o.seed, 10u);
             }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

struct Bad {
    std::vector<std::string> args;
    std::string mentions;  // part of the message on stderr
};

void PrintTo(const Bad& bad, std::ostream* os) { *os << Joined(bad.args); }

class BadArguments : public ::testing::TestWithParam<Bad> {};

// Every row has to meet the same terms: status, reason, a pointer to the help, and a clean stdout.
TEST_P(BadArguments, StopWithStatusTwoAndSayWhy) {
    CommandLine commandLine;
    std::ostringstream out, err;
    const auto result = commandLine.Parse(GetParam().args, out, err);
    // Guards the dereference on the next line, which is undefined for an empty optional.
    ASSERT_TRUE(result.exitStatus);
    EXPECT_EQ(*result.exitStatus, App::kUsageError);
    EXPECT_NE(err.str().find(GetParam().mentions), std::string::npos) << err.str();
    // Whatever the fault, the message also points to the help.
    EXPECT_NE(err.str().find("--help"), std::string::npos) << err.str();
    // Errors go to stderr alone, so output that is piped or redirected does not pick them up.
    EXPECT_EQ(out.str(), "");
}

// Several rows sit just past a limit: 18446744073709551616 is 2^64, one more than a 64-bit seed
// can hold, and 99999999999 does not fit a 32-bit int. Others are well formed but still refused,
// such as 10x10 or a level of 100001. "0x8", "+3", " 3" and "1e3" are forms that common number
// parsers accept, hence the demand for "decimal".
INSTANTIATE_TEST_SUITE_P(
    Table, BadArguments,
    ::testing::Values(Bad{{"--size", "540"}, "WxH"}, Bad{{"--size", "540x"}, "WxH"},
                      Bad{{"--size", "x960"}, "WxH"}, Bad{{"--size", "-540x960"}, "WxH"},
                      Bad{{"--size", "540x960x2"}, "WxH"}, Bad{{"--size", "10x10"}, "WxH"},
                      Bad{{"--size", "540x99999999999"}, "WxH"}, Bad{{"--size", "+540x960"}, "WxH"},
                      Bad{{"--seed", "abc"}, "--seed"}, Bad{{"--seed", "0"}, "--seed"},
                      Bad{{"--seed", "-3"}, "--seed"}, Bad{{"--frames", "0"}, "--frames"},
                      Bad{{"--frames", "2.5"}, "--frames"}, Bad{{"--frames", "99999999999"}, "--frames"},
                      Bad{{"--frames"}, "--frames"}, Bad{{"--level", "0"}, "--level"},
                      Bad{{"--store", ""}, "--store"}, Bad{{"--store"}, "--store"},
                      Bad{{"--headless", "--screenshot", "a.png"}, "excludes"},
                      Bad{{"--no-such-option"}, "--no-such-option"}, Bad{{"nosuchcommand"}, "nosuchcommand"},
                      Bad{{"--level", "0x8"}, "decimal"}, Bad{{"--level", "+3"}, "decimal"},
                      Bad{{"--level", " 3"}, "decimal"}, Bad{{"--level", "1e3"}, "decimal"},
                      Bad{{"--level", "100001"}, "--level"}, Bad{{"--frames", "0x10"}, "decimal"},
                      Bad{{"--seed", "0x10"}, "decimal"}, Bad{{"--seed", "0b11"}, "decimal"},
                      Bad{{"--seed", "18446744073709551616"}, "--seed"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CommandLine, HelpAndVersionGoToStdoutWithStatusZero) {
    CommandLine commandLine;
    std::ostringstream out, err;
    auto result = commandLine.Parse({"--version"}, out, err);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(out.str(), std::string("monster-match ") + MM_VERSION + "\n");

    // Empties the buffer, so that the search below sees the help text alone. `err` is not emptied,
    // because it has to stay blank through both calls.
    out.str("");
    result = commandLine.Parse({"--help"}, out, err);
    EXPECT_EQ(result.exitStatus, 0);
    for (const char* option :
         {"--store", "--seed", "--size", "--screenshot", "--frames", "--headless", "--level"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    EXPECT_EQ(err.str(), "");
}

// A command as later ones are written: its own option, the common ones before or after its name.
class EchoCommand : public App::Command {
public:
    std::string Name() const override { return "echo"; }
    std::string Summary() const override { return "Prints its word"; }
    // CLI11 keeps a reference to `word` and writes to it while parsing, so the command object has
    // to stay alive and in place until then.
    void AddOptions(CLI::App& command) override { command.add_option("word", word)->required(); }
    int Run(const App::CommandContext& context) override {
        // Prints one value from each source: its own argument, the store path worked out by the
        // context, and the common seed, with 0 if none was given.
        context.out << word << " " << context.WorldOptions().storePath << " "
                    << context.options.seed.value_or(0);
        return 0;
    }
    std::string word;
};

TEST(CommandLine, CommandsGetTheirOwnAndTheCommonOptions) {
    // The same request in both orders, with the common option before the command and after its own
    // argument.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--seed", "4", "echo", "hello"}, {"echo", "hello", "--seed", "4"}}) {
        // Built anew for each order, since the list is moved into the parser and `word` would
        // otherwise keep its value from the first round.
        std::vector<std::unique_ptr<App::Command>> commands;
        commands.push_back(std::make_unique<EchoCommand>());
        CommandLine commandLine(std::move(commands));
        std::ostringstream out, err;
        const auto result = commandLine.Parse(args, out, err);
        ASSERT_FALSE(result.exitStatus) << err.str();
        ASSERT_NE(result.command, nullptr);
        EXPECT_EQ(result.command->Run(App::CommandContext{result.options, out, err}), 0);
        // The store path is printed as :memory: although no --store was given; the 4 is the seed
        // from the command line.
        EXPECT_EQ(out.str(), "hello :memory: 4") << "a tool never touches the player's store by default";
    }

    std::vector<std::unique_ptr<App::Command>> commands;
    commands.push_back(std::make_unique<EchoCommand>());
    CommandLine commandLine(std::move(commands));
    std::ostringstream out, err;
    // The command's own rules end with the same status as a bad common option.
    EXPECT_EQ(commandLine.Parse({"echo"}, out, err).exitStatus, App::kUsageError) << "its word is required";
    // Asking for help wins over the missing word, which alone was an error just above.
    EXPECT_EQ(commandLine.Parse({"echo", "--help"}, out, err).exitStatus, 0);
    EXPECT_NE(out.str().find("word"), std::string::npos);
}

}  // namespace
