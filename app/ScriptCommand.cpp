// `script FILE`: plays the game from outside, one step a line (see app/Driver.h), on
// the headless backend or, with --window, in a real window.
#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "app/Commands.h"
#include "app/Driver.h"
#include "app/RunGame.h"

namespace App {

namespace {

// Turns the command line into DriverOptions, hands them to a Driver and lets RunScript play the
// file on it. The date and the script file are checked before the driver is made, so a usage error
// ends the run with no game started. CLI11 fills the three fields while it parses, so Run must
// come after the parse.
class ScriptCommand : public Command {
public:
    std::string Name() const override { return "script"; }
    std::string Summary() const override {
        return "Play the game from a file of steps (tap, swap, wait, clock, background, restart, screenshot, "
               "dump)";
    }

    void AddOptions(CLI::App& command) override {
        command.add_option("file", file_, "The script, one step a line ('#' starts a comment)")
            ->type_name("FILE")
            ->required();
        command.add_flag("--window", window_, "Run in a real window at the speed of the clock, with sound");
        command.add_option("--now", now_, "The local date and time at start (default: the real clock)")
            ->type_name("\"YYYY-MM-DD HH:MM:SS\"");
    }

    int Run(const CommandContext& context) override {
        auto& err = context.err;
        DriverOptions options;
        options.game = context.options;
        options.window = window_;
        if (!now_.empty()) {
            // Without --now clockStart stays unset. A text that does not parse ends the run here
            // with kUsageError instead of quietly playing on the real clock.
            options.clockStart = ParseLocalDateTime(now_);
            if (!options.clockStart) {
                err << "monster-match script: bad --now '" << now_ << "': expected \"YYYY-MM-DD HH:MM:SS\"\n";
                return kUsageError;
            }
        }
        const auto text = ReadTextFile(file_);
        if (!text) {
            err << "monster-match script: cannot read " << file_ << "\n";
            return kUsageError;
        }
        Driver driver(options);
        std::string error;
        if (!driver.Start(error)) {
            err << "monster-match script: " << error << "\n";
            // A store that cannot keep progress has its own status, 2, so that a caller can tell
            // it from the other start failures, which give 1.
            return driver.StoreFailed() ? kStoreFailed : 1;
        }
        return RunScript(driver, *text, file_, context.out, err);
    }

private:
    std::string file_;
    bool window_ = false;
    std::string now_;
};

}  // namespace

std::unique_ptr<Command> MakeScriptCommand() { return std::make_unique<ScriptCommand>(); }

}  // namespace App
