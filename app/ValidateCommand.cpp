// `monster-match validate FILE...`: checks level and configuration files the way the
// game reads them (mapping and consistency) and prints one line per fault, naming the
// file and the member. A file named game_configuration.json is read as the
// configuration, any other as a level.
#include <CLI/CLI.hpp>
#include <ostream>

#include "app/Commands.h"
#include "game/records/FileUtils.h"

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
            for (const auto& fault : Korvane::Core::FileUtils::ValidateFile(file)) {
                context.out << fault.ToString() << '\n';
                faulty = true;
            }
        }
        return faulty ? 1 : 0;
    }

private:
    std::vector<std::string> files_;
};

}  // namespace

std::unique_ptr<Command> MakeValidateCommand() { return std::make_unique<ValidateCommand>(); }

}  // namespace App
