/*
 * Builds the JSON text of a level by joining strings rather than filling a JSON document, so
 * member order, spacing and line breaks are exactly those spelled out here. WriteLevel renders
 * every member's value to text first, then joins them in one loop; tiles pass through Cell and
 * goals through GoalText. Those helpers exchange finished JSON fragments, so quoting must happen
 * exactly once, in Quoted. No state outlives a call, and a null tile or goal is written as null.
 */
#include "game/records/LevelWriter.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace Korvane::Game::Common {

namespace {

constexpr std::string_view kNamespace = "Korvane.Game.Common.";

// The library's dump adds the quotes and escapes; it throws on text that is not valid UTF-8.
std::string Quoted(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

// Returns a finished JSON value, a quoted name or a bare number, and so never an empty string.
// Cell relies on that.
template <class E>
std::string Name(E value) {
    const auto name = EnumName(value);
    // A number that names no value is written as a number, which reads back as itself.
    return name.empty() ? std::to_string(static_cast<std::int32_t>(value)) : Quoted(name);
}

// The value is inserted untouched, so it must already be JSON: text has to come through Quoted or
// Name first.
std::string Member(std::string_view name, const std::string& value) { return Quoted(name) + ": " + value; }

// For "HoleTile" this gives "$type": "Korvane.Game.Common.HoleTile".
std::string TypeMember(std::string_view className) {
    return Member("$type", Quoted(std::string(kNamespace) + std::string(className)));
}

// Finds the kind by dynamic_cast. A tile matching no branch is written as a plain cell, without
// $type or type, so a new kind with fields of its own needs a branch here.
std::string Cell(const LevelTile* tile) {
    if (!tile) return "null";
    std::string kind;
    std::string type;
    if (auto* candy = dynamic_cast<const CandyTile*>(tile)) {
        kind = "CandyTile", type = Name(candy->type);
    } else if (auto* special = dynamic_cast<const SpecialCandyTile*>(tile)) {
        kind = "SpecialCandyTile", type = Name(special->type);
    } else if (auto* block = dynamic_cast<const SpecialBlockTile*>(tile)) {
        kind = "SpecialBlockTile", type = Name(block->type);
    } else if (auto* collectable = dynamic_cast<const CollectableTile*>(tile)) {
        kind = "CollectableTile", type = Name(collectable->type);
    } else if (tile->IsHole()) {
        kind = "HoleTile";
    }
    std::string text = "{";
    if (!kind.empty()) text += TypeMember(kind) + ", ";
    text += Member("elementType", Name(tile->elementType));
    // Empty here means the kind has no type member, as for a hole or a plain cell.
    if (!type.empty()) text += ", " + Member("type", type);
    return text + "}";
}

std::string GoalText(const Goal& goal) {
    // Starts with its own comma, so it can only follow another member.
    auto amount = [](int n) { return ", " + Member("amount", std::to_string(n)); };
    if (auto* g = dynamic_cast<const ReachScoreGoal*>(&goal))
        return "{" + TypeMember("ReachScoreGoal") + ", " + Member("score", std::to_string(g->score)) + "}";
    if (auto* g = dynamic_cast<const CollectCandyGoal*>(&goal))
        return "{" + TypeMember("CollectCandyGoal") + ", " + Member("candyType", Name(g->candyType)) +
               amount(g->amount) + "}";
    if (auto* g = dynamic_cast<const CollectElementGoal*>(&goal))
        return "{" + TypeMember("CollectElementGoal") + ", " + Member("elementType", Name(g->elementType)) +
               amount(g->amount) + "}";
    if (auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal))
        return "{" + TypeMember("CollectSpecialBlockGoal") + ", " +
               Member("specialBlockType", Name(g->specialBlockType)) + amount(g->amount) + "}";
    if (auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal))
        return "{" + TypeMember("CollectCollectableGoal") + ", " +
               Member("collectableType", Name(g->collectableType)) + amount(g->amount) + "}";
    if (auto* g = dynamic_cast<const DestroyAllChocolateGoal*>(&goal))
        return "{" + TypeMember("DestroyAllChocolateGoal") + ", " +
               Member("completed", g->completed ? "true" : "false") + "}";
    return "null";  // a goal of no known kind: the reader refuses it rather than guess
}

// One element a line, indented, or [] when empty.
template <class List, class Write>
std::string Lines(const List& list, Write write) {
    if (list.empty()) return "[]";
    std::string text = "[\n";
    // Elements sit four spaces in and the closing bracket two, level with the member that holds
    // the list; the last element gets no comma, which JSON forbids.
    for (std::size_t i = 0; i < list.size(); ++i)
        text += "    " + write(list[i]) + (i + 1 < list.size() ? ",\n" : "\n");
    return text + "  ]";
}

}  // namespace

std::string WriteLevel(const Level& level) {
    std::string colours = "[";
    for (std::size_t i = 0; i < level.availableColors.size(); ++i)
        colours += (i ? ", " : "") + Name(level.availableColors[i]);
    colours += "]";
    std::string boosters = "{";
    bool first = true;
    for (const auto& [type, offered] : level.availableBoosters) {
        // Name would not do for a key: Member quotes its first argument, so a name already quoted
        // would be quoted twice. An unnamed value 7 becomes the key "7".
        boosters += (first ? "" : ", ") +
                    Member(EnumName(type).empty() ? std::to_string(int(type)) : std::string(EnumName(type)),
                           offered ? "true" : "false");
        first = false;
    }
    boosters += "}";

    // The order of this array is the order in the file.
    const std::pair<std::string_view, std::string> members[] = {
        {"id", std::to_string(level.id)},
        {"width", std::to_string(level.width)},
        {"height", std::to_string(level.height)},
        {"tiles", Lines(level.tiles, [](const auto& tile) { return Cell(tile.get()); })},
        {"limitType", Name(level.limitType)},
        {"limit", std::to_string(level.limit)},
        {"goals", Lines(level.goals, [](const auto& goal) { return goal ? GoalText(*goal) : "null"; })},
        {"availableColors", colours},
        {"score1", std::to_string(level.score1)},
        {"score2", std::to_string(level.score2)},
        {"score3", std::to_string(level.score3)},
        {"awardSpecialCandies", level.awardSpecialCandies ? "true" : "false"},
        {"awardedSpecialCandyType", Name(level.awardedSpecialCandyType)},
        {"collectableChance", std::to_string(level.collectableChance)},
        {"availableBoosters", boosters},
    };
    std::string text = "{\n";
    for (std::size_t i = 0; i < std::size(members); ++i)
        text +=
            "  " + Member(members[i].first, members[i].second) + (i + 1 < std::size(members) ? ",\n" : "\n");
    return text + "}\n";
}

}  // namespace Korvane::Game::Common
