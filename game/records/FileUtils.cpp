/*
 * Reads level and configuration text and hands it to the JSON mapping, in two ways. LoadJsonFile
 * takes a game resource, asks for the first fault and logs a failure; ValidateFile takes a path on
 * disk, asks for all faults and returns them without logging.
 */
#include "game/records/FileUtils.h"

#include <filesystem>
#include <utility>  // engine/Routine.h uses std::exchange

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TextFile.h"
#include "engine/World.h"
#include "game/records/JsonMapping.h"

namespace Korvane::Core {

using Game::Common::FaultMode;
using Game::Common::GameConfiguration;
using Game::Common::Level;
using Game::Common::LoadFault;
using Game::Common::LoadResult;

namespace {

// Wraps a read fault as a result without a record, so LoadJsonFile logs and returns it just like a
// mapping fault.
template <class T>
LoadResult<T> Failed(LoadFault fault) {
    LoadResult<T> result;
    result.faults.push_back(std::move(fault));
    return result;
}

template <class T>
void LogFailure(const std::string& path, const LoadResult<T>& result) {
    for (const auto& fault : result.faults)
        Engine::LogError("Cannot load \"" + path + "\": " + fault.ToString());
}

}  // namespace

template <class T>
LoadResult<T> FileUtils::LoadJsonFile(const Engine::Resources& resources, const std::string& path) {
    const auto file = resources.FileFor(path);
    std::string fault;
    const auto text = resources.LoadText(path, &fault);
    auto result =
        text ? Game::Common::ReadRecord<T>(*text, file, FaultMode::FirstFault)
             : Failed<T>({file, "", fault.empty() ? "no such resource, or it cannot be read" : fault});
    if (!result) LogFailure(path, result);
    return result;
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A further record type needs its own line.
template LoadResult<Level> FileUtils::LoadJsonFile<Level>(const Engine::Resources&, const std::string&);
template LoadResult<GameConfiguration> FileUtils::LoadJsonFile<GameConfiguration>(const Engine::Resources&,
                                                                                  const std::string&);

bool FileUtils::FileExists(const Engine::Resources& resources, const std::string& path) {
    return resources.Exists(path);
}

std::vector<LoadFault> FileUtils::ValidateFile(const std::string& filePath) {
    const auto file = Engine::ReadTextFile(filePath);
    // The member name is left empty because the fault concerns the file as a whole.
    if (!file.text) return {{filePath, "", file.fault}};
    // The stem drops folders and the last extension, and the comparison is case-sensitive, so
    // "Game_Configuration.json" is checked as a level.
    if (std::filesystem::path(filePath).stem() == "game_configuration")
        return Game::Common::ReadGameConfiguration(*file.text, filePath, FaultMode::AllFaults).faults;
    return Game::Common::ReadLevel(*file.text, filePath, FaultMode::AllFaults).faults;
}

}  // namespace Korvane::Core
