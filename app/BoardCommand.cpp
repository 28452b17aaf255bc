// `monster-match board --level-file FILE [--config FILE] [--seed N]`: builds the board
// of a level file headless, as the game scene would, and prints it in the board
// grammar: the pieces grid, a blank line, the layers grid. Random candies get their
// colours from the seeded random source, so a seed reproduces a board.
#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>

#include "app/Commands.h"
#include "engine/Camera.h"
#include "engine/TextFile.h"
#include "engine/World.h"
#include "game/board/BoardBuilder.h"
#include "game/board/BoardDump.h"
#include "game/board/GameBoard.h"
#include "game/board/PieceTemplates.h"
#include "game/records/FileUtils.h"
#include "game/records/JsonMapping.h"

namespace App {

namespace {

using namespace Korvane::Game::Common;

class BoardCommand : public Command {
public:
    std::string Name() const override { return "board"; }
    std::string Summary() const override {
        return "Print the board a level file builds, in the board grammar";
    }
    void AddOptions(CLI::App& command) override {
        command.add_option("--level-file", levelFile_, "The level file to build")
            ->required()
            ->type_name("FILE");
        command.add_option("--config", configFile_, "Configuration file (default: the game's own)")
            ->type_name("FILE");
    }

    int Run(const CommandContext& context) override {
        // A file that cannot be read or is not a valid level is bad input, as in `sim`.
        const auto levelText = Engine::ReadTextFile(levelFile_);
        if (!levelText.text) {
            context.err << LoadFault{levelFile_, "", levelText.fault}.ToString() << '\n';
            return kUsageError;
        }
        auto level = ReadLevel(*levelText.text, levelFile_, FaultMode::AllFaults);
        if (!level) {
            context.err << level.ErrorText() << '\n';
            return kUsageError;
        }

        Engine::World world(context.WorldOptions());

        GameConfiguration config;
        if (!configFile_.empty()) {
            const auto configText = Engine::ReadTextFile(configFile_);
            if (!configText.text) {
                context.err << LoadFault{configFile_, "", configText.fault}.ToString() << '\n';
                return kUsageError;
            }
            auto loaded = ReadGameConfiguration(*configText.text, configFile_, FaultMode::AllFaults);
            if (!loaded) {
                context.err << loaded.ErrorText() << '\n';
                return kUsageError;
            }
            config = std::move(*loaded);
        } else if (Korvane::Core::FileUtils::FileExists(world.resources(), "game_configuration")) {
            if (auto loaded = Korvane::Core::FileUtils::LoadJsonFile<GameConfiguration>(world.resources(),
                                                                                        "game_configuration"))
                config = std::move(*loaded);
        }
        // Without a configuration the board is the same; only the camera zoom needs it.

        auto& board = *BuildBareBoard(world).board;
        board.gameConfig = std::move(config);
        board.levelOverride = std::move(*level);

        board.InitializeObjectPools();
        if (!board.ResetLevelData()) {  // the reason is in the log
            context.err << levelFile_ << ": the board cannot be built\n";
            return 1;
        }
        context.out << BoardGrammar::Print(board);
        return 0;
    }

private:
    std::string levelFile_;
    std::string configFile_;
};

}  // namespace

std::unique_ptr<Command> MakeBoardCommand() { return std::make_unique<BoardCommand>(); }

}  // namespace App
