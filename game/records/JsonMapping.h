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

#include "game/records/GameConfiguration.h"
#include "game/records/Level.h"
#include "game/records/LoadResult.h"

namespace Korvane::Game::Common {

// The largest board. The camera fits the board's width to the screen, so at the
// shipped zoom (1.25) 12 columns leave a cell about 40 pixels wide on a 540-pixel
// portrait screen: a fingertip, the least a piece can be and still be dragged. A
// portrait screen is then about 24 such cells tall; 14 rows leave room above for the
// goals and below for the boosters. The shipped levels are 9 x 9. The bound also keeps
// a hostile level from taking seconds and gigabytes to build, and each move as long.
inline constexpr int kMaxBoardWidth = 12, kMaxBoardHeight = 14;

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
LoadResult<T> ReadRecord(std::string_view json, const std::string& file,
                         FaultMode mode = FaultMode::FirstFault);
template <>
inline LoadResult<Level> ReadRecord<Level>(std::string_view json, const std::string& file, FaultMode mode) {
    return ReadLevel(json, file, mode);
}
template <>
inline LoadResult<GameConfiguration> ReadRecord<GameConfiguration>(std::string_view json,
                                                                   const std::string& file, FaultMode mode) {
    return ReadGameConfiguration(json, file, mode);
}

// The rules a mapped record must keep; every broken rule is one fault.
std::vector<LoadFault> CheckLevel(const Level& level, const std::string& file);
std::vector<LoadFault> CheckGameConfiguration(const GameConfiguration& config, const std::string& file);

}  // namespace Korvane::Game::Common
