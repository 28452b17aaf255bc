// `monster-match validate FILE...`: checks level and configuration files the way the
// game reads them (mapping and consistency) and prints one line per fault, naming the
// file and the member. A file named game_configuration.json is read as the
// configuration, any other as a level. A level that reads cleanly may still have a
// layout that can stop the refill; that is a warning on stderr, not a fault.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <ostream>

#include "app/Commands.h"
#include "engine/TextFile.h"
#include "game/board/LayoutWarnings.h"
#include "game/records/FileUtils.h"
#include "game/records/JsonMapping.h"

namespace App {

namespace {

class ValidateCommand : public Command {
public:
    std::string Name() const override { return "validate"; }
    std::string Summary() const override {
        return "Check level and configuration files; one line per fault, status 1 if any";
    }
    void AddOptions(CLI::App& command) override {
        command.add_option("files", files_, "Level files (Levels/<n>.json) or game_configuration.json")
            ->required()
            ->type_name("FILE");
    }
    int Run(const CommandContext& context) override {
        bool faulty = false;
        for (const auto& file : files_) {
            bool fileFaulty = false;
            for (const auto& fault : Korvane::Core::FileUtils::ValidateFile(file)) {
                context.out << fault.ToString() << '\n';
                fileFaulty = faulty = true;
            }
            if (!fileFaulty) Warn(file, context.err);
        }
        return faulty ? 1 : 0;
    }

private:
    static void Warn(const std::string& file, std::ostream& err) {
        if (std::filesystem::path(file).stem() == "game_configuration") return;
        const auto text = Engine::ReadTextFile(file);
        if (!text.text) return;
        const auto level = Korvane::Game::Common::ReadLevel(*text.text, file);
        if (!level) return;
        for (const auto& warning : Korvane::Game::Common::LayoutLockWarnings(*level))
            err << file << ": warning: " << warning << '\n';
    }

    std::vector<std::string> files_;
};

}  // namespace

std::unique_ptr<Command> MakeValidateCommand() { return std::make_unique<ValidateCommand>(); }

}  // namespace App
