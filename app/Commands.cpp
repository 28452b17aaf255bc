// The one place commands are listed.
#include "app/Commands.h"

#include "engine/Store.h"
#include "engine/TextFile.h"

namespace App {

// Each factory lives in its own app/<Name>Command.cpp; declare it here and list it below.
std::unique_ptr<Command> MakeValidateCommand();
std::unique_ptr<Command> MakeBoardCommand();
std::unique_ptr<Command> MakeSimCommand();
std::unique_ptr<Command> MakeScriptCommand();
std::unique_ptr<Command> MakeBotCommand();
std::unique_ptr<Command> MakeEditCommand();

std::vector<std::unique_ptr<Command>> MakeCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(MakeValidateCommand());
    commands.push_back(MakeBoardCommand());
    commands.push_back(MakeSimCommand());
    commands.push_back(MakeScriptCommand());
    commands.push_back(MakeBotCommand());
    commands.push_back(MakeEditCommand());
    return commands;
}

// Drops the reason for a failure; a caller that wants to report it needs Engine::ReadTextFile
// itself.
std::optional<std::string> ReadTextFile(const std::string& path) { return Engine::ReadTextFile(path).text; }

// Copies only what a world needs; frames, screenshot, level and analytics stay in `options` for
// the command to handle.
Engine::WorldOptions CommandContext::WorldOptions() const {
    Engine::WorldOptions world;
    world.assetsRoot = options.assetsRoot;
    world.storePath = options.storePath.value_or(":memory:");
    // The path alone cannot tell whether a store was asked for, as `--store :memory:` gives the
    // same path as no option.
    world.storeNamed = options.storePath.has_value();
    // --seed accepts 1 and up, so a 0 here cannot be a seed the user typed.
    world.seed = options.seed.value_or(0);
    world.screenWidth = options.width;
    world.screenHeight = options.height;
    return world;
}

}  // namespace App
