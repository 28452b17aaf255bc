// Reading level and configuration files: what maps, what fails, and where the
// fault is reported.
#include "game/records/JsonMapping.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

using namespace Korvane::Game::Common;
using Json = nlohmann::ordered_json;

namespace {

// Passed to ReadLevel as the name to report, while the JSON text itself comes from memory. The
// fault tests compare it with the file of the fault.
const std::string kFile = "Levels/test.json";

// Baseline that just meets the level checks: a 2 x 1 board with exactly two tiles, three colours
// and all four boosters, so a test that edits one member sees the fault of that edit. Json is
// ordered_json, which keeps members in insertion order: assigning to a present member keeps its
// place, and a new one goes to the end.
Json ValidLevel() {
    return Json::parse(R"({
        "id": 3, "width": 2, "height": 1,
        "tiles": [{}, {}],
        "availableColors": ["Blue", "Red", "Green"],
        "availableBoosters": {"Lollipop": true, "Bomb": true, "Switch": false, "ColorBomb": true},
        "limit": 20
    })");
}

// Baseline with what the configuration checks demand, including a price for each booster, seven
// daily bonuses and eight wheel segments. Members left out here, such as timedAwardSeconds, pass
// with their start values.
Json ValidConfig() {
    Json c = Json::parse(R"({
        "maxLives": 5, "timeToNextLife": 1800, "defaultZoomLevel": 1.0,
        "ingameBoosterAmount": {"Lollipop": 3, "Bomb": 3, "Switch": 3, "ColorBomb": 3},
        "ingameBoosterCost": {"Lollipop": 100, "Bomb": 150, "Switch": 150, "ColorBomb": 200}
    })");
    // The first push_back turns the null that c["dailyBonus"] creates into an array. The nested
    // braces form an object, because each inner pair starts with a string.
    for (int i = 0; i < 7; ++i) c["dailyBonus"].push_back({{"type", "Coins1"}, {"amount", 10}});
    for (int i = 0; i < 8; ++i) c["spinWheelItems"].push_back({{"type", "Coins2"}, {"amount", 20}});
    return c;
}

// Dumps the JSON to text and reads that, so parsing is covered as well as mapping. ASSERT would
// need a void function, so a failure is noted by EXPECT and the caller gets an empty Level; check
// sizes before indexing into it.
Level LoadOk(const Json& j) {
    auto result = ReadLevel(j.dump(), kFile);
    EXPECT_TRUE(result.ok()) << result.ErrorText();
    return result.ok() ? std::move(*result.value) : Level{};
}

// Gives null both for a tile of another class and for a null tile, so test the result before
// reading fields. The pointer is borrowed from the level and ends with it.
template <class T>
const T* As(const LevelTile* tile) {
    return dynamic_cast<const T*>(tile);
}

}  // namespace

// Three tiles fit width 3 and height 1. "Width", "colour", "$id" and "$version" are passed over
// without a fault. The text has no id, limitType, awardSpecialCandies or goals, so the
// expectations on those show the start values of a Level.
TEST(LevelMapping, MembersMatchByExactNameInAnyOrderAndMissingOnesKeepStartValues) {
    auto result = ReadLevel(
        R"({"availableBoosters": {"Lollipop": true, "Bomb": true, "Switch": true, "ColorBomb": true},
        "tiles": [{}, {}, {}], "Width": 7, "colour": "mauve", "height": 1, "width": 3,
        "availableColors": ["Green", "Red", "Blue"], "limit": 5, "$id": "1", "$version": 2})",
        kFile);
    ASSERT_TRUE(result.ok()) << result.ErrorText();
    EXPECT_EQ(result->width, 3);  // "Width" names no field
    EXPECT_EQ(result->height, 1);
    EXPECT_EQ(result->id, 0);
    EXPECT_EQ(result->limitType, LimitType::Moves);
    EXPECT_FALSE(result->awardSpecialCandies);
    EXPECT_TRUE(result->goals.empty());
}

// The numbers of names joined by commas are OR-ed, and the result must again be a defined value:
// Blue | Green gives 1, which is Green, while "Purple, Red" in the fault cases gives 7 and is
// refused. The blank after the comma is optional.
TEST(LevelMapping, EnumerationsAsNamesNumbersAndOrCombinedNames) {
    auto j = ValidLevel();
    j["limitType"] = 1;
    j["awardedSpecialCandyType"] = "Wrapped";
    j["availableColors"] = {"Yellow", 3, "Blue, Green"};  // 0 | 1 is Green
    // One string-led pair in double braces makes an object, here a tile without "$type".
    j["tiles"][0] = {{"elementType", "Honey,Ice"}};       // 1 | 2 is Syrup1
    const auto level = LoadOk(j);
    EXPECT_EQ(level.limitType, LimitType::Time);
    EXPECT_EQ(level.awardedSpecialCandyType, AwardedSpecialCandyType::Wrapped);
    EXPECT_EQ(level.availableColors,
              (std::vector<CandyColor>{CandyColor::Yellow, CandyColor::Purple, CandyColor::Green}));
    EXPECT_EQ(level.tiles[0]->elementType, ElementType::Syrup1);
}

// The class named by "$type" decides which enumeration the member "type" belongs to: "ColorBomb"
// is a SpecialCandyType, "Chocolate" a SpecialBlockType. In the first and third tiles "type"
// stands before "$type", so it cannot be resolved until the class is known. elementType belongs to
// the shared base and works without a "$type" too.
TEST(LevelMapping, TileKindsByTypeAnywhereInTheObject) {
    auto j = ValidLevel();
    // The seven entries below need 7 x 1 cells, or the tile count check would refuse the level.
    j["width"] = 7;
    j["tiles"] = Json::parse(R"([
        {"elementType": "Ice", "type": "RandomCandy", "$type": "Korvane.Game.Common.CandyTile"},
        {"$type": "Korvane.Game.Common.SpecialCandyTile", "type": "ColorBomb"},
        {"type": "Chocolate", "$type": "Korvane.Game.Common.SpecialBlockTile"},
        {"$type": "Korvane.Game.Common.CollectableTile", "type": 1},
        {"$type": "Korvane.Game.Common.HoleTile", "elementType": "Syrup2"},
        {"elementType": "Honey"},
        null])");
    const auto level = LoadOk(j);
    ASSERT_EQ(level.tiles.size(), 7u);
    ASSERT_TRUE(As<CandyTile>(level.tiles[0].get()));
    EXPECT_EQ(As<CandyTile>(level.tiles[0].get())->type, CandyType::RandomCandy);
    EXPECT_EQ(level.tiles[0]->elementType, ElementType::Ice);
    ASSERT_TRUE(As<SpecialCandyTile>(level.tiles[1].get()));
    EXPECT_EQ(As<SpecialCandyTile>(level.tiles[1].get())->type, SpecialCandyType::ColorBomb);
    ASSERT_TRUE(As<SpecialBlockTile>(level.tiles[2].get()));
    EXPECT_EQ(As<SpecialBlockTile>(level.tiles[2].get())->type, SpecialBlockType::Chocolate);
    ASSERT_TRUE(As<CollectableTile>(level.tiles[3].get()));
    EXPECT_EQ(As<CollectableTile>(level.tiles[3].get())->type, CollectableType::Watermelon);
    ASSERT_TRUE(As<HoleTile>(level.tiles[4].get()));
    EXPECT_EQ(level.tiles[4]->elementType, ElementType::Syrup2);
    // No "$type": a plain playable cell, not one of the kinds.
    ASSERT_TRUE(level.tiles[5]);
    // typeid of a reference to a polymorphic object gives its dynamic class. As<LevelTile> would
    // not do, because that cast succeeds for derived tiles too.
    const LevelTile& plain = *level.tiles[5];
    EXPECT_EQ(typeid(plain), typeid(LevelTile));
    EXPECT_EQ(level.tiles[5]->elementType, ElementType::Honey);
    EXPECT_FALSE(level.tiles[6]);  // null entry
}

// The index in the array is the index in goals, and "$type" picks the class wherever it stands: in
// the second goal it follows "amount". "completed" is mapped like other members, so a file can
// mark a goal as completed.
TEST(LevelMapping, GoalsInFileOrder) {
    auto j = ValidLevel();
    j["goals"] = Json::parse(R"([
        {"$type": "Korvane.Game.Common.ReachScoreGoal", "score": 5000},
        {"amount": 20, "$type": "Korvane.Game.Common.CollectCandyGoal", "candyType": "Red"},
        {"$type": "Korvane.Game.Common.CollectElementGoal", "elementType": "Ice", "amount": 12},
        {"$type": "Korvane.Game.Common.CollectSpecialBlockGoal", "specialBlockType": "Marshmallow", "amount": 6},
        {"$type": "Korvane.Game.Common.CollectCollectableGoal", "collectableType": "Cherry", "amount": 3},
        {"$type": "Korvane.Game.Common.DestroyAllChocolateGoal", "completed": true}])");
    const auto level = LoadOk(j);
    ASSERT_EQ(level.goals.size(), 6u);
    // A cast to a reference throws std::bad_cast if the goal has another class, which GoogleTest
    // reports as a failure of this test.
    EXPECT_EQ(dynamic_cast<ReachScoreGoal&>(*level.goals[0]).score, 5000);
    EXPECT_EQ(dynamic_cast<CollectCandyGoal&>(*level.goals[1]).candyType, CandyColor::Red);
    EXPECT_EQ(dynamic_cast<CollectCandyGoal&>(*level.goals[1]).amount, 20);
    EXPECT_EQ(dynamic_cast<CollectElementGoal&>(*level.goals[2]).elementType, ElementType::Ice);
    EXPECT_EQ(dynamic_cast<CollectSpecialBlockGoal&>(*level.goals[3]).amount, 6);
    EXPECT_EQ(dynamic_cast<CollectCollectableGoal&>(*level.goals[4]).collectableType,
              CollectableType::Cherry);
    EXPECT_TRUE(dynamic_cast<DestroyAllChocolateGoal&>(*level.goals[5]).completed);
}

// A map may be an object with the keys as member names, or an array of Key/Value objects. All four
// boosters must be present in both forms; false counts as present.
TEST(LevelMapping, BoosterMapsAsObjectsOrKeyValueArrays) {
    auto j = ValidLevel();
    // Key and Value may come in either order, and a key may be a number: 1 is Bomb.
    j["availableBoosters"] = Json::parse(R"([{"Key": "Lollipop", "Value": true}, {"Value": false, "Key": 1},
        {"Key": "Switch", "Value": true}, {"Key": "ColorBomb", "Value": false}])");
    auto level = LoadOk(j);
    EXPECT_EQ(level.availableBoosters, (std::map<BoosterType, bool>{{BoosterType::Lollipop, true},
                                                                    {BoosterType::Bomb, false},
                                                                    {BoosterType::Switch, true},
                                                                    {BoosterType::ColorBomb, false}}));
    j["availableBoosters"] =
        Json::parse(R"({"$id": "7", "Lollipop": false, "Bomb": true, "Switch": true, "ColorBomb": true})");
    level = LoadOk(j);
    EXPECT_EQ(level.availableBoosters.size(), 4u);  // "$id" is skipped, not read as a key
    EXPECT_FALSE(level.availableBoosters.at(BoosterType::Lollipop));
}

// Goals are held by shared pointer, so a member-wise copy would share them and a change in one
// level would show in the other. The test alters the copy and then looks at the original, once for
// a tile and once for a goal.
TEST(LevelMapping, ACopyOwnsItsTilesAndItsGoals) {
    auto j = ValidLevel();
    // Three brace levels: the pair, the goal object made of it, and the array of one goal.
    j["goals"] = {{{"$type", "Korvane.Game.Common.DestroyAllChocolateGoal"}}};
    const auto level = LoadOk(j);
    auto copy = level;
    copy.tiles[0]->elementType = ElementType::Ice;
    EXPECT_EQ(level.tiles[0]->elementType, ElementType::None);
    dynamic_cast<DestroyAllChocolateGoal&>(*copy.goals[0]).completed = true;
    EXPECT_FALSE(dynamic_cast<DestroyAllChocolateGoal&>(*level.goals[0]).completed);
    copy = level;  // assignment clones as well
    EXPECT_FALSE(dynamic_cast<DestroyAllChocolateGoal&>(*copy.goals[0]).completed);
    // Compares addresses, not contents: the two goals are equal in state but must be different
    // objects.
    EXPECT_NE(copy.goals[0], level.goals[0]);
}

// ---- Faults ----

struct FaultCase {
    // Becomes the last part of the test name, so it must be unique within its suite and have no
    // blanks or punctuation.
    const char* name;
    std::function<void(Json&)> edit;
    // Compared in full, while message need only occur somewhere in the text. A path joins members
    // by dots and puts array positions, counted from 0, in brackets, as in tiles[1].type.
    std::string member;   // expected path of the first fault
    std::string message;  // expected part of its message
};

// Cases are bound to a fixture class, so levels and configurations need one each, although both
// use FaultCase.
class LevelFault : public ::testing::TestWithParam<FaultCase> {};

// Reads the edited level in both modes. The first fault must be the same in each, whether it
// arises in mapping or in the later checks, and no partly filled level may be handed out. Only
// faults[0] is examined, so a case may cause further faults in AllFaults mode.
TEST_P(LevelFault, RefusesTheFileAndNamesFileMemberAndFault) {
    auto j = ValidLevel();
    GetParam().edit(j);
    for (auto mode : {FaultMode::FirstFault, FaultMode::AllFaults}) {
        const auto result = ReadLevel(j.dump(), kFile, mode);
        EXPECT_FALSE(result.value.has_value());
        ASSERT_FALSE(result.faults.empty());
        EXPECT_EQ(result.faults[0].file, kFile);
        EXPECT_EQ(result.faults[0].member, GetParam().member);
        EXPECT_NE(result.faults[0].message.find(GetParam().message), std::string::npos) << result.ErrorText();
    }
}

// One valid goal, so the goal that GoalWithoutType appends to a copy of it is goals[1] and the
// path must show the index of the faulty entry.
const Json kGoalSet = Json::parse(R"([{"$type": "Korvane.Game.Common.ReachScoreGoal", "score": 10}])");

// The cases up to RootTypeOfAnotherRecord fail while the JSON is mapped; those after it map well
// and fail the checks on the finished level. For score3, 1e12 has no fraction, so it is refused
// for its range, while 2.5 for limit is refused for its kind. NoWidth and MissingBoosters erase a
// member, which is no mapping fault, but the start value left behind fails the check.
INSTANTIATE_TEST_SUITE_P(
    Mapping, LevelFault,
    ::testing::Values(
        FaultCase{"IntFromString", [](Json& j) { j["limit"] = "20"; }, "limit", "expected an integer, found the string"},
        FaultCase{"IntWithFraction", [](Json& j) { j["limit"] = 2.5; }, "limit", "expected an integer"},
        FaultCase{"IntOutOfRange", [](Json& j) { j["score3"] = 1e12; }, "score3", "out of the integer range"},
        FaultCase{"BoolFromNumber", [](Json& j) { j["awardSpecialCandies"] = 1; }, "awardSpecialCandies",
                  "expected true or false"},
        FaultCase{"ListFromObject", [](Json& j) { j["tiles"] = Json::object(); }, "tiles", "expected an array"},
        FaultCase{"NullList", [](Json& j) { j["goals"] = nullptr; }, "goals", "expected an array, found null"},
        FaultCase{"EnumOtherCase", [](Json& j) { j["limitType"] = "moves"; }, "limitType",
                  "unknown LimitType name \"moves\" (names are case-sensitive: Moves)"},
        FaultCase{"EnumUndefinedNumber", [](Json& j) { j["limitType"] = 7; }, "limitType",
                  "no LimitType value has the number 7"},
        FaultCase{"EnumFromBool", [](Json& j) { j["limitType"] = true; }, "limitType",
                  "expected a LimitType name or number"},
        FaultCase{"EnumCombinesToNothing", [](Json& j) { j["availableColors"][1] = "Purple, Red"; },
                  "availableColors[1]", "combines to 7"},
        FaultCase{"EnumEmptyName", [](Json& j) { j["availableColors"][0] = "Blue,"; }, "availableColors[0]",
                  "expected a CandyColor name"},
        FaultCase{"TileFieldUnknownName",
                  [](Json& j) { j["tiles"][1] = {{"$type", "Korvane.Game.Common.CandyTile"}, {"type", "Blu"}}; },
                  "tiles[1].type", "unknown CandyType name \"Blu\""},
        FaultCase{"TileUnknownClass", [](Json& j) { j["tiles"][1] = {{"$type", "Korvane.Game.Common.Candy"}}; },
                  "tiles[1].$type", "names no known class"},
        FaultCase{"TileClassOfAnotherFamily",
                  [](Json& j) { j["tiles"][0] = {{"$type", "Korvane.Game.Common.ReachScoreGoal"}}; },
                  "tiles[0].$type", "is not a kind of LevelTile"},
        FaultCase{"TypeNotAString", [](Json& j) { j["tiles"][0] = {{"$type", 4}}; }, "tiles[0].$type",
                  "expected a class name"},
        FaultCase{"TileNotAnObject", [](Json& j) { j["tiles"][1] = "CandyTile"; }, "tiles[1]",
                  "expected an object"},
        FaultCase{"GoalWithoutType",
                  [](Json& j) {
                      j["goals"] = kGoalSet;
                      j["goals"].push_back({{"score", 5}});
                  },
                  "goals[1]", "missing \"$type\": Goal is abstract"},
        FaultCase{"GoalOfAbstractBase", [](Json& j) { j["goals"] = {{{"$type", "Korvane.Game.Common.Goal"}}}; },
                  "goals[0].$type", "is abstract"},
        FaultCase{"NullGoal", [](Json& j) { j["goals"] = {nullptr}; }, "goals[0]", "expected an object, found null"},
        FaultCase{"BoosterKeyOtherCase", [](Json& j) { j["availableBoosters"]["bomb"] = true; },
                  "availableBoosters.bomb", "unknown BoosterType name"},
        FaultCase{"BoosterValueWrongKind", [](Json& j) { j["availableBoosters"]["Bomb"] = "yes"; },
                  "availableBoosters.Bomb", "expected true or false"},
        FaultCase{"KeyValueWithoutValue",
                  [](Json& j) { j["availableBoosters"] = Json::parse(R"([{"Key": "Bomb"}])"); },
                  "availableBoosters[0]", "missing member \"Value\""},
        FaultCase{"MapFromString", [](Json& j) { j["availableBoosters"] = "all"; }, "availableBoosters",
                  "expected an object, or an array of Key/Value objects"},
        FaultCase{"SharedReference", [](Json& j) { j["tiles"][0] = {{"$ref", "4"}}; }, "tiles[0].$ref",
                  "shared references are not supported"},
        FaultCase{"RootTypeOfAnotherRecord", [](Json& j) { j["$type"] = "Korvane.Game.Common.GameConfiguration"; },
                  "$type", "does not name Korvane.Game.Common.Level"},
        // Consistency of a mapped level.
        FaultCase{"TooFewTiles", [](Json& j) { j["tiles"].erase(1); }, "tiles",
                  "holds 1 entry; a 2 x 1 board needs exactly 2"},
        FaultCase{"TooManyTiles", [](Json& j) { j["tiles"].push_back(nullptr); }, "tiles", "needs exactly 2"},
        FaultCase{"NoWidth", [](Json& j) { j.erase("width"); }, "width", "at least 2 columns"},
        FaultCase{"NoRows", [](Json& j) { j["height"] = 0; }, "height", "at least 1 row"},
        FaultCase{"NoColours", [](Json& j) { j["availableColors"] = Json::array(); }, "availableColors",
                  "at least 3 colours"},
        FaultCase{"MissingBoosters", [](Json& j) { j.erase("availableBoosters"); }, "availableBoosters",
                  "misses Lollipop, Bomb, Switch, ColorBomb"},
        FaultCase{"OneBoosterMissing", [](Json& j) { j["availableBoosters"].erase("Switch"); },
                  "availableBoosters", "misses Switch;"},
        FaultCase{"HugeCollectableGoal",
                  [](Json& j) {
                      // 2000000000 still fits a 32-bit int, whose largest value is 2147483647, so
                      // it is not refused as out of range. The level check refuses it and names
                      // goals as a whole, not goals[0].amount.
                      j["goals"] = {{{"$type", "Korvane.Game.Common.CollectCollectableGoal"}, {"amount", 2000000000}}};
                  },
                  "goals", "collectables"},
        // Levels that could never be played or won.
        FaultCase{"NegativeGoalAmount",
                  [](Json& j) {
                      // Red is among the colours of ValidLevel and -3 is a good integer, so only
                      // the sign is at fault.
                      j["goals"] = {{{"$type", "Korvane.Game.Common.CollectCandyGoal"}, {"candyType", "Red"},
                                     {"amount", -3}}};
                  },
                  "goals[0].amount", "cannot be negative"},
        FaultCase{"GoalForAMissingColour",
                  [](Json& j) {
                      // Purple is a known CandyColor, so the name maps, but ValidLevel offers only
                      // Blue, Red and Green, and the goal could not be met.
                      j["goals"] = {{{"$type", "Korvane.Game.Common.CollectCandyGoal"}, {"candyType", "Purple"},
                                     {"amount", 3}}};
                  },
                  "goals[0].candyType", "not in availableColors"},
        FaultCase{"ChanceAboveAll", [](Json& j) { j["collectableChance"] = 101; }, "collectableChance",
                  "0 to 100"},
        FaultCase{"NegativeChance", [](Json& j) { j["collectableChance"] = -1; }, "collectableChance", "0 to 100"},
        FaultCase{"OnlyHoles",
                  [](Json& j) {
                      // Two entries still match the 2 x 1 board, so the count check is satisfied
                      // and the fault comes from what the cells are.
                      j["tiles"] = {{{"$type", "Korvane.Game.Common.HoleTile"}},
                                    {{"$type", "Korvane.Game.Common.SpecialBlockTile"}, {"type", "Unbreakable"}}};
                  },
                  "tiles", "no cell a piece can fill"}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts have a missing value, nothing at all, a root that is not an object, and text after the
// end of the object. None has a member to blame, so the path is empty and there is exactly one
// fault.
TEST(LevelFaults, BrokenJsonNamesTheFileAndThePlace) {
    for (const char* text : {"{\"width\": 9,\n \"height\": }", "", "[1, 2]", "{} trailing"}) {
        const auto result = ReadLevel(text, kFile);
        ASSERT_EQ(result.faults.size(), 1u) << text;
        EXPECT_EQ(result.faults[0].member, "");
        EXPECT_FALSE(result.value.has_value());
    }
    const auto result = ReadLevel("{\"width\": 9,\n \"height\": }", kFile);
    EXPECT_NE(result.faults[0].ToString().find("Levels/test.json: invalid JSON: "), std::string::npos);
    EXPECT_NE(result.faults[0].message.find("line 2"), std::string::npos) << result.faults[0].message;
}

// Mapping faults come first, in the order of the members in the text, then those of the level
// checks. ValidLevel has tiles before availableColors and limit last, which gives tiles[1].type,
// availableColors[0], limit. The checks then add tiles, with 3 entries for 2 cells, and
// availableBoosters, without Bomb. The colour that failed to map brings no second fault for having
// fewer than 3 colours.
TEST(LevelFaults, ValidationListsEveryFaultInFileOrderWithoutEchoes) {
    auto j = ValidLevel();
    j["limit"] = "many";
    j["tiles"][1] = {{"$type", "Korvane.Game.Common.CandyTile"}, {"type", "Pink"}};
    j["tiles"].push_back(Json::object());  // the faulty tile still counts
    j["availableColors"] = {"blue"};       // its fault is not repeated as "no colour"
    j["availableBoosters"].erase("Bomb");
    const auto all = ReadLevel(j.dump(), kFile, FaultMode::AllFaults);
    std::vector<std::string> members;
    for (const auto& f : all.faults) members.push_back(f.member);
    EXPECT_EQ(members, (std::vector<std::string>{"tiles[1].type", "availableColors[0]", "limit", "tiles",
                                                 "availableBoosters"}));
    // The same document has five faults, and this mode reports one of them.
    EXPECT_EQ(ReadLevel(j.dump(), kFile, FaultMode::FirstFault).faults.size(), 1u);
}

// ---- Configuration ----

TEST(ConfigurationMapping, ReadsNestedRecordsAndScoreOverrideKinds) {
    auto j = ValidConfig();
    // Both classes have a member named type, read as TileScoreType in one and as ElementType in
    // the other; "$type" decides, even as the last member.
    j["scoreOverrides"] =
        Json::parse(R"([{"$type": "Korvane.Game.Common.TileScore", "type": "SpecialBlock", "score": 50},
        {"score": 30, "type": "Ice", "$type": "Korvane.Game.Common.ElementScore"}])");
    j["resolutionOverrides"] = Json::parse(
        R"([{"name": "tall", "width": 1080, "height": 2340, "zoomLevel": 1.2, "canvasScalingMatch": 0.5}])");
    j["iapItems"] = Json::parse(R"([{"storeId": "coins_small", "numCoins": 500, "discount": 0,
        "mostPopular": true, "bestValue": false, "coinIcon": "MediumSmall"}])");
    // Replaces the object form from ValidConfig, to show that maps with number values take the
    // Key/Value form too.
    j["ingameBoosterCost"] = Json::parse(R"([{"Key": "Lollipop", "Value": 1}, {"Key": "Bomb", "Value": 2},
        {"Key": "Switch", "Value": 3}, {"Key": "ColorBomb", "Value": 4}])");
    const auto result = ReadGameConfiguration(j.dump(), "game_configuration.json");
    ASSERT_TRUE(result.ok()) << result.ErrorText();
    const auto& c = *result.value;
    ASSERT_EQ(c.scoreOverrides.size(), 2u);
    EXPECT_EQ(dynamic_cast<const TileScore&>(*c.scoreOverrides[0]).type, TileScoreType::SpecialBlock);
    EXPECT_EQ(dynamic_cast<const ElementScore&>(*c.scoreOverrides[1]).type, ElementType::Ice);
    EXPECT_EQ(c.scoreOverrides[1]->score, 30);
    ASSERT_EQ(c.resolutionOverrides.size(), 1u);
    EXPECT_EQ(c.resolutionOverrides[0].height, 2340);
    EXPECT_FLOAT_EQ(c.resolutionOverrides[0].zoomLevel, 1.2f);
    ASSERT_EQ(c.iapItems.size(), 1u);
    EXPECT_EQ(c.iapItems[0].coinIcon, CoinIcon::MediumSmall);
    EXPECT_TRUE(c.iapItems[0].mostPopular);
    EXPECT_EQ(c.ingameBoosterCost.at(BoosterType::ColorBomb), 4);
    EXPECT_EQ(c.spinWheelItems[7].type, DailyBonusType::Coins2);
}

class ConfigurationFault : public ::testing::TestWithParam<FaultCase> {};

// Unlike LevelFault, this leaves the mode at its default and demands exactly one fault, so keep
// each case to a single cause.
TEST_P(ConfigurationFault, RefusesTheFileAndNamesTheMember) {
    auto j = ValidConfig();
    GetParam().edit(j);
    const auto result = ReadGameConfiguration(j.dump(), "game_configuration.json");
    EXPECT_FALSE(result.value.has_value());
    ASSERT_EQ(result.faults.size(), 1u);
    EXPECT_EQ(result.faults[0].member, GetParam().member);
    EXPECT_NE(result.faults[0].message.find(GetParam().message), std::string::npos) << result.ErrorText();
}

// NoLifeTimer erases its member, so the check meets the start value, which is below 1 second.
// ShortDailyBonus cuts the seven entries of ValidConfig to six, and ShortWheel the eight to seven.
// AwardTooShort uses 4, one below the smallest value accepted.
INSTANTIATE_TEST_SUITE_P(
    Mapping, ConfigurationFault,
    ::testing::Values(
        FaultCase{"OverrideWithoutType",
                  [](Json& j) {
                      j["scoreOverrides"] = {{{"score", 5}}};
                  },
                  "scoreOverrides[0]", "ScoreOverride is abstract"},
        FaultCase{"OverrideOfAnotherFamily",
                  [](Json& j) {
                      // CandyTile is a known class but not a ScoreOverride, so the path goes on to
                      // "$type"; with no "$type" at all, as in the case above, it ends at the
                      // entry.
                      j["scoreOverrides"] = {{{"$type", "Korvane.Game.Common.CandyTile"}}};
                  },
                  "scoreOverrides[0].$type", "is not a kind of ScoreOverride"},
        FaultCase{"NestedEnum", [](Json& j) { j["dailyBonus"][3]["type"] = "Coins7"; }, "dailyBonus[3].type",
                  "unknown DailyBonusType name"},
        FaultCase{"FloatFromString", [](Json& j) { j["defaultZoomLevel"] = "1"; }, "defaultZoomLevel",
                  "expected a number"},
        FaultCase{"StringFromNumber", [](Json& j) { j["adsGameIdIos"] = 42; }, "adsGameIdIos",
                  "expected a string"},
        FaultCase{"NoLifeTimer", [](Json& j) { j.erase("timeToNextLife"); }, "timeToNextLife",
                  "at least 1 second"},
        FaultCase{"NoAwardRate", [](Json& j) { j["awardSecondsPerCandy"] = 0; }, "awardSecondsPerCandy",
                  "at least 1 second"},
        FaultCase{"AwardTooShort", [](Json& j) { j["timedAwardSeconds"] = 4; }, "timedAwardSeconds",
                  "at least 5"},
        FaultCase{"NoZoom", [](Json& j) { j["defaultZoomLevel"] = 0; }, "defaultZoomLevel", "above 0"},
        FaultCase{"OverrideWithoutZoom",
                  [](Json& j) {
                      // zoomLevel is left out and keeps its start value, which is not above 0; the
                      // path names it although the file does not.
                      j["resolutionOverrides"] = {{{"width", 1}, {"height", 2}}};
                  },
                  "resolutionOverrides[0].zoomLevel", "above 0"},
        FaultCase{"BoosterPriceMissing", [](Json& j) { j["ingameBoosterCost"].erase("Bomb"); },
                  "ingameBoosterCost", "misses Bomb"},
        FaultCase{"ShortDailyBonus", [](Json& j) { j["dailyBonus"].erase(6); }, "dailyBonus", "7 days"},
        FaultCase{"ShortWheel", [](Json& j) { j["spinWheelItems"].erase(0); }, "spinWheelItems",
                  "8 segments"},
        FaultCase{"NoLives", [](Json& j) { j["maxLives"] = 0; }, "maxLives", "at least 1 life"},
        FaultCase{"NegativePrice", [](Json& j) { j["livesRefillCost"] = -100; }, "livesRefillCost",
                  "cannot be negative"},
        FaultCase{"NegativeBoosterPrice", [](Json& j) { j["ingameBoosterCost"]["Bomb"] = -1; },
                  "ingameBoosterCost.Bomb", "cannot be negative"},
        FaultCase{"NegativePrize", [](Json& j) { j["spinWheelItems"][3]["amount"] = -20; },
                  "spinWheelItems[3].amount", "cannot be negative"},
        FaultCase{"NegativePack",
                  [](Json& j) {
                      j["iapItems"] = {{{"storeId", "a"}, {"numCoins", -500}}};
                  },
                  "iapItems[0].numCoins", "cannot be negative"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Screen-size lookup ----

TEST(ZoomLevel, FirstExactSizeWinsElseTheDefault) {
    GameConfiguration config;
    config.defaultZoomLevel = 1.0f;
    // The third entry repeats the size of the first with 1.5, and a lookup for 1080 x 1920 must
    // still give 1.1. The second swaps width and height, so the two must not be mixed up.
    config.resolutionOverrides = {{"portrait", 1080, 1920, 1.1f, 0.0f},
                                  {"landscape", 1920, 1080, 0.9f, 1.0f},
                                  {"portrait again", 1080, 1920, 1.5f, 0.0f}};
    struct Case {
        int w, h;
        float zoom;
    };
    // 1080 x 2340 shares its width with an entry but not its height, so it falls back to the
    // default 1.0, as does 0 x 0.
    for (const auto& c :
         {Case{1080, 1920, 1.1f}, Case{1920, 1080, 0.9f}, Case{1080, 2340, 1.0f}, Case{0, 0, 1.0f}})
        EXPECT_FLOAT_EQ(config.GetZoomLevel(c.w, c.h), c.zoom) << c.w << " x " << c.h;
    // The result points into resolutionOverrides, so it must not be kept once that vector changes.
    EXPECT_EQ(config.FindResolutionOverride(1080, 1920), &config.resolutionOverrides[0]);
    EXPECT_EQ(config.FindResolutionOverride(1080, 2340), nullptr);
}
