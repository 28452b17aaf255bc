// Commands for level designers and for checking the game from outside: each runs
// headless and prints plain text or JSON.
//
// To add one: write app/<Name>Command.cpp with a class derived from Command and a
// factory `std::unique_ptr<Command> Make<Name>Command()`, then add that factory to the
// list in app/Commands.cpp. Common options (--store, --seed, --level, ...) are parsed
// before Run; a command adds only its own options in AddOptions.
#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/World.h"

namespace CLI {
class App;
}

namespace App {

struct CommandContext {
    const Options& options;
    std::ostream& out;  // the command's result
    std::ostream& err;  // faults and diagnostics

    // A headless world set up from the common options; the store defaults to memory
    // so that tools never touch the player's progress.
    Engine::WorldOptions WorldOptions() const;
};

class Command {
public:
    virtual ~Command() = default;
    virtual std::string Name() const = 0;
    virtual std::string Summary() const = 0;  // one line for --help
    // Binds the command's own options and positionals to its members.
    virtual void AddOptions(CLI::App& /*command*/) {}
    // Returns the process status: 0 success, 1 a fault found or met, 2 bad arguments.
    virtual int Run(const CommandContext& context) = 0;
};

// The whole of a file named on the command line; nothing when it cannot be read or
// is not a plain file of sane size (Engine::ReadTextFile gives the reason).
std::optional<std::string> ReadTextFile(const std::string& path);

// Every command, in the order --help lists them.
std::vector<std::unique_ptr<Command>> MakeCommands();

}  // namespace App
