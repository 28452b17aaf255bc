/*
 * Turns an argument list into Options plus a decision: stop with a status, run one command, or
 * start the game. Parse builds a fresh CLI11 parser on each call, lets every command add its own
 * options to a subcommand, and copies the values over only after the whole list has been accepted.
 * ParseSize and ParseDecimal are used twice, first as checks while parsing and then to convert the
 * text that passed. Main owns the CommandLine, and with it the commands, for as long as the chosen
 * one runs.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <exception>
#include <iostream>

#include "app/Commands.h"
#include "app/RunGame.h"
#include "engine/Store.h"

namespace App {

// The text is split at the first x, and each side must be digits to its very end. "540x960" gives
// {540, 960}; "540x960x2" fails because the second side stops reading at its x, and "540x" fails
// on an empty side.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto side = [](const char* first, const char* last) -> std::optional<int> {
        int value = 0;
        if (first == last || *first < '0' || *first > '9') return std::nullopt;
        const auto [end, ec] = std::from_chars(first, last, value);
        if (ec != std::errc() || end != last || value < kMinSide || value > kMaxSide) return std::nullopt;
        return value;
    };
    const char* begin = text.data();
    const auto w = side(begin, begin + x);
    const auto h = side(begin + x + 1, begin + text.size());
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

std::optional<std::uint64_t> ParseDecimal(std::string_view text) {
    // 2^64 - 1 has 20 digits, so anything longer is refused at once, leading zeros included. A
    // 20-digit number can still be too large, which from_chars reports through `ec` below.
    if (text.empty() || text.size() > 20) return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

namespace {

// Whole numbers in decimal only: CLI11 on its own reads 010 as octal 8 and takes
// 0x10, 0b11 and +3, none of which a player means.
CLI::Validator DecimalCheck(std::uint64_t min, std::uint64_t max) {
    return CLI::Validator(
        [min, max](const std::string& s) {
            // CLI11 takes an empty string as a pass and any other string as the message to show.
            const auto value = ParseDecimal(s);
            return value && *value >= min && *value <= max
                       ? std::string()
                       : "expected a whole number from " + std::to_string(min) + " to " +
                             std::to_string(max) + " in decimal digits, got '" + s + "'";
        },
        "");
}

}  // namespace

CommandLine::CommandLine() : CommandLine(MakeCommands()) {}
CommandLine::CommandLine(std::vector<std::unique_ptr<Command>> commands) : commands_(std::move(commands)) {}
// Defined here and not in the header, where Command is only declared: destroying the unique_ptrs
// needs the complete type.
CommandLine::~CommandLine() = default;

ParseResult CommandLine::Parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParseResult result;
    Options& o = result.options;
    // Set before the options are added, since capture_default_str copies the value a variable
    // holds at that moment into the help text.
    o.assetsRoot = std::string(MM_SOURCE_DIR) + "/assets";

    CLI::App app{"Monster Match, a match-3 puzzle game. With no command it starts the game in a window.",
                 "monster-match"};
    app.set_version_flag("--version", std::string("monster-match ") + MM_VERSION);
    app.fallthrough();  // common options may follow a command's name
    app.require_subcommand(0, 1);

    std::string store, size = std::to_string(o.width) + "x" + std::to_string(o.height);
    // Numbers are bound as text so that the checks see the digits as they were typed; bound to
    // integers, CLI11 would convert them by its own rules first.
    std::string seed, frames, level;
    auto* storeOpt = app.add_option("--store", store,
                                    "Store file for progress, or :memory: to keep nothing (default: " +
                                        Engine::KeyValueStore::DefaultPath() + "; commands: :memory:)")
                         ->type_name("PATH")
                         ->check([](const std::string& s) { return s.empty() ? "must not be empty" : ""; });
    auto* seedOpt =
        app.add_option("--seed", seed, "Seed for the random source (N >= 1), for reproducible play")
            ->type_name("N")
            ->check(DecimalCheck(1, UINT64_MAX));
    auto* sizeOpt = app.add_option("--size", size, "Screen size the game sees, in pixels")
                        ->type_name("WxH")
                        ->capture_default_str()
                        ->check([](const std::string& s) {
                            return ParseSize(s)
                                       ? std::string()
                                       : "expected WxH with sides from " + std::to_string(kMinSide) + " to " +
                                             std::to_string(kMaxSide) + ", e.g. 540x960, got '" + s + "'";
                        });
    auto* headlessOpt = app.add_flag("--headless", o.headless, "Run without a window, sound or drawing");
    app.add_option("--screenshot", o.screenshotPath, "Write a PNG of the last frame and exit")
        ->type_name("PATH")
        ->excludes(headlessOpt);
    auto* framesOpt = app.add_option("--frames", frames, "Run N frames, then exit (60 with --screenshot)")
                          ->type_name("N")
                          ->check(DecimalCheck(1, kMaxFrames));
    auto* levelOpt = app.add_option("--level", level, "Level number to open")
                         ->type_name("N")
                         ->check(DecimalCheck(1, kMaxLevel));
    app.add_option("--assets", o.assetsRoot, "Folder of levels and configuration")
        ->type_name("DIR")
        ->capture_default_str();
    std::string analytics;
    auto* analyticsOpt =
        app.add_option("--analytics", analytics,
                       "Append analytics events to this file as JSON lines (default for the game: "
                       "analytics.jsonl beside the store; commands: none)")
            ->type_name("PATH")
            ->check([](const std::string& s) { return s.empty() ? "must not be empty" : ""; });
    app.add_flag("--console", o.console,
                 "Open the developer console (swipe up at the bottom edge, or press `)");

    std::vector<std::pair<CLI::App*, Command*>> subcommands;
    // A command's options write straight into its members, so the commands must outlive the parse.
    // The pairs are kept to find out afterwards which subcommand was used.
    for (const auto& command : commands_) {
        CLI::App* sub = app.add_subcommand(command->Name(), command->Summary());
        command->AddOptions(*sub);
        subcommands.emplace_back(sub, command.get());
    }

    std::vector<const char*> argv{"monster-match"};
    for (const auto& a : args) argv.push_back(a.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help and --version too, with the exit code of success, so the code is
        // what tells them from a real fault.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            app.exit(e, out, err);  // --help or --version
            result.exitStatus = 0;
        } else {
            err << "monster-match: " << e.what() << "\nRun with --help for more information.\n";
            result.exitStatus = kUsageError;
        }
        return result;
    }

    // Only options that were given are copied. The others stay unset, which leaves the game and
    // the commands free to choose different defaults.
    if (storeOpt->count()) o.storePath = store;
    if (analyticsOpt->count()) o.analyticsPath = analytics;
    if (seedOpt->count()) o.seed = *ParseDecimal(seed);
    // The checks have already run, so the value is present, and both kMaxFrames and kMaxLevel fit
    // an int.
    if (framesOpt->count()) o.frames = static_cast<int>(*ParseDecimal(frames));
    if (levelOpt->count()) o.level = static_cast<int>(*ParseDecimal(level));
    // Never empty: `size` holds either the default built from Options or text that its check
    // accepted.
    std::tie(o.width, o.height) = *ParseSize(size);
    o.sizeGiven = sizeOpt->count() > 0;
    for (const auto& [sub, command] : subcommands)
        if (sub->parsed()) result.command = command;
    return result;
}

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        CommandLine commandLine;
        // With an argc of 0 there is no program name to skip, and starting at argv + 1 would put
        // the start of the range past its end.
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        ParseResult parsed = commandLine.Parse(args, out, err);
        if (parsed.exitStatus) return *parsed.exitStatus;
        if (parsed.command) {
            // A command given a store checks it as the game does, before it plays on it.
            if (parsed.options.storePath && !CheckNamedStore(*parsed.options.storePath, err))
                return kStoreFailed;
            // The context only refers to `parsed.options` and the streams, and the command belongs
            // to `commandLine`, so these must stay alive until Run returns.
            return parsed.command->Run(CommandContext{parsed.options, out, err});
        }
        return RunGame(parsed.options, err);
    } catch (const std::exception& e) {
        err << "monster-match: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace App
