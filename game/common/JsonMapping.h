// Reading level and configuration files: JSON text onto records.
//
// Members match fields by exact name in any order; unknown members are ignored and
// missing ones keep the record's start value. Enumerations are names (comma-joined
// names are or-ed) or numbers; enum-keyed maps are objects or arrays of Key/Value
// objects; polymorphic elements (tiles, goals, scoreOverrides) name their class in
// "$type", anywhere in the object. Other "$" members are reserved: "$id" and
// "$version" are ignored, "$ref" and "$content" are refused (shared references and
// wrapped values are not supported, and skipping them would change the meaning).
//
// Beyond the mapping, a record must hold together so that the game can use it
// safely (CheckLevel, CheckGameConfiguration); a read refuses a record that does not.
// Numbers that name no enumeration value are refused as well.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/common/GameConfiguration.h"
#include "game/common/Level.h"
#include "game/common/LoadResult.h"

namespace Korvane::Game::Common {

enum class FaultMode {
    FirstFault,  // stop at the first fault: loading for play
    AllFaults    // report every fault: checking files for designers
};

// `file` only names the source in faults.
LoadResult<Level> ReadLevel(std::string_view json, const std::string& file,
                            FaultMode mode = FaultMode::FirstFault);
LoadResult<GameConfiguration> ReadGameConfiguration(std::string_view json, const std::string& file,
                                                    FaultMode mode = FaultMode::FirstFault);

// Generic form for templates: ReadRecord<Level> and ReadRecord<GameConfiguration>.
template <class T>
LoadResult<T> ReadRecord(std::string_view json, const std::string& file, FaultMode mode = FaultMode::FirstFault);
template <>
inline LoadResult<Level> ReadRecord<Level>(std::string_view json, const std::string& file, FaultMode mode) {
    return ReadLevel(json, file, mode);
}
template <>
inline LoadResult<GameConfiguration> ReadRecord<GameConfiguration>(std::string_view json, const std::string& file,
                                                                   FaultMode mode) {
    return ReadGameConfiguration(json, file, mode);
}

// The rules a mapped record must keep; every broken rule is one fault.
std::vector<LoadFault> CheckLevel(const Level& level, const std::string& file);
std::vector<LoadFault> CheckGameConfiguration(const GameConfiguration& config, const std::string& file);

}  // namespace Korvane::Game::Common
