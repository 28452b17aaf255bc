// The command line of monster-match: the common options, the commands, and what a
// parse decides (start the game, run a command, or stop with a status). It parses in
// process so tests can feed it argument lists; main.cpp only forwards argv.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App {

class Command;

// Options shared by the game and every command.
struct Options {
    // --store; unset: the player's store for the game, memory for commands.
    std::optional<std::string> storePath;
    std::optional<std::uint64_t> seed;  // --seed; unset: seeded from the clock
    int width = 540, height = 960;      // --size WxH
    bool sizeGiven = false;             // --size was given (tools with windows of their own size)
    std::string screenshotPath;         // --screenshot; empty: none
    std::optional<int> frames;          // --frames; unset: until the window closes
    bool headless = false;              // --headless
    std::optional<int> level;           // --level
    std::string assetsRoot;             // --assets
    // --analytics; unset: the data folder's analytics.jsonl for the game, none for commands.
    std::optional<std::string> analyticsPath;
    bool console = false;  // --console: the developer console over every scene
};

// "540x960" -> {540, 960}; nullopt unless both sides are whole numbers within limits.
std::optional<std::pair<int, int>> ParseSize(const std::string& text);
inline constexpr int kMinSide = 64, kMaxSide = 8192;

// "42" -> 42: decimal digits only (no sign, no 0x, no spaces); nullopt otherwise or past 2^64 - 1.
std::optional<std::uint64_t> ParseDecimal(std::string_view text);
inline constexpr std::uint64_t kMaxFrames = 100'000'000, kMaxLevel = 100'000;

// Bad arguments end the program with this status (after a message on stderr).
inline constexpr int kUsageError = 2;

struct ParseResult {
    std::optional<int> exitStatus;  // set when the parse itself ends the program (help, version, errors)
    Options options;
    Command* command = nullptr;  // the chosen command; null starts the game
};

class CommandLine {
public:
    CommandLine();  // with every registered command
    explicit CommandLine(std::vector<std::unique_ptr<Command>> commands);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // args excludes the program name. Help and version go to `out`, faults to `err`.
    ParseResult Parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    std::vector<std::unique_ptr<Command>> commands_;
};

// Parses and runs: the game when no command is given. Returns the process status.
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace App
