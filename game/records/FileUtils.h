// Level and configuration files from the game's text resources ("Levels/7",
// "game_configuration"), and a file check for the designers' validate command.
#pragma once
#include <string>
#include <vector>

#include "game/records/GameConfiguration.h"
#include "game/records/Level.h"
#include "game/records/LoadResult.h"

namespace Engine {
class Resources;
}

namespace Korvane::Core {

class FileUtils {
public:
    // Reads the resource at `path`, maps it onto a new T and checks it. A failure is
    // logged with Engine::LogError (file, member, fault) and returned without a record.
    // Instantiated for Common::Level and Common::GameConfiguration.
    template <class T>
    static Game::Common::LoadResult<T> LoadJsonFile(const Engine::Resources& resources,
                                                    const std::string& path);

    static bool FileExists(const Engine::Resources& resources, const std::string& path);

    // Every fault of a level or configuration file on disk (a file named
    // game_configuration.json is a configuration, any other a level). Empty: valid.
    static std::vector<Game::Common::LoadFault> ValidateFile(const std::string& filePath);
};

}  // namespace Korvane::Core
