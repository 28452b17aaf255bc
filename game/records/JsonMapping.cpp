// JSON onto the level and configuration records. The reader walks each object's
// members in file order and dispatches by exact name through a table per record, so
// order does not matter, unknown members fall through and missing ones keep the
// start value. Faults carry the member path ("tiles[12].type") so a designer can
// find them; in AllFaults mode the reader carries on past a fault to find the rest.
#include "game/records/JsonMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <type_traits>

namespace Korvane::Game::Common {
namespace {

// Ordered, so that every fault of a file is reported in file order.
using Json = nlohmann::ordered_json;

// IsKnownClass and NamesClass compare "$type" against this prefix. MM_RECORD spells the same text
// in its own literal, so the two must change together.
constexpr std::string_view kNamespace = "Korvane.Game.Common.";

// Carries what all the ReadValue calls for one file share: the current member path and the faults
// found so far. The readers return no success value. They report here and usually leave the target
// at its start value, and the loops over members and elements ask Stopped to end early.
class Reader {
public:
    Reader(std::string file, FaultMode mode) : file_(std::move(file)), mode_(mode) {}

    void Fault(std::string message) { faults_.push_back({file_, path_, std::move(message)}); }
    // Stays false in AllFaults mode however many faults there are. The loops test it before each
    // further member or element, so a reader that has just reported a fault still finishes its own
    // work.
    bool Stopped() const { return mode_ == FaultMode::FirstFault && !faults_.empty(); }
    std::vector<LoadFault>& faults() { return faults_; }
    const std::string& file() const { return file_; }

    // Scoped steps into the member path.
    class Step {
    public:
        // `keep` is the length of the path before this step was added.
        Step(std::string& path, std::size_t keep) : path_(path), keep_(keep) {}
        // Cuts the path back to its former length: after "tiles" (5 characters) grew to
        // "tiles[12]", it is resized to 5 again. This works only when steps end in the reverse
        // order of their creation, which nested scopes give.
        ~Step() { path_.resize(keep_); }
        // A copy would shorten the path a second time. Member and Index do not need one, since
        // their braced return builds the Step directly in the caller's variable.
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        std::string& path_;
        std::size_t keep_;
    };
    // The result must be kept in a named variable. A discarded Step ends at once and takes the
    // name off the path before a fault can be recorded under it.
    [[nodiscard]] Step Member(std::string_view name) {
        // Taken before the dot is added, so that the dot goes away together with the name.
        const auto keep = path_.size();
        if (!path_.empty()) path_ += '.';
        path_ += name;
        return {path_, keep};
    }
    [[nodiscard]] Step Index(std::size_t i) {
        const auto keep = path_.size();
        path_ += '[' + std::to_string(i) + ']';
        return {path_, keep};
    }

private:
    std::string file_;
    FaultMode mode_;
    std::string path_;
    std::vector<LoadFault> faults_;
};

// "the string "abc"", "the number 3.5", "an array" ... for fault messages.
std::string Describe(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return j.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "the number " + j.dump();
    case Json::value_t::string: {
        auto text = j.dump();
        // The text includes its quotes. Up to 42 characters stay whole; beyond that the first 38,
        // three dots and a closing quote again make 42.
        if (text.size() > 42) text = text.substr(0, 38) + "...\"";
        return "the string " + text;
    }
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "a value of another kind";
    }
}

std::string Quote(std::string_view s) { return '"' + std::string(s) + '"'; }

// ---- Scalars ----

void ReadValue(Reader& r, const Json& j, int& out) {
    // Each 32-bit int is exact as a double, so these two bounds serve the integer and the
    // floating-point branches alike.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // This test comes first because is_number_integer is also true for unsigned values. 3000000000
    // arrives here, exceeds 2147483647 and is reported; negative numbers take the next branch.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) return r.Fault(Describe(j) + " is out of the integer range");
        out = static_cast<int>(v);
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < lo || v > hi) return r.Fault(Describe(j) + " is out of the integer range");
        out = static_cast<int>(v);
    } else if (j.is_number_float()) {
        // 5.0 is an integer written loosely; 5.5 is not.
        const auto v = j.get<double>();
        if (v != std::floor(v)) return r.Fault("expected an integer, found " + Describe(j));
        // The range is tested before the cast, because converting a double outside the range of
        // int is undefined.
        if (v < lo || v > hi) return r.Fault(Describe(j) + " is out of the integer range");
        out = static_cast<int>(v);
    } else {
        r.Fault("expected an integer, found " + Describe(j));
    }
}

void ReadValue(Reader& r, const Json& j, float& out) {
    // Whole numbers are accepted as well, so both 5 and 5.5 fill a float member.
    if (!j.is_number()) return r.Fault("expected a number, found " + Describe(j));
    const auto v = static_cast<float>(j.get<double>());
    // A number can fit a double and still be too large for a float: 1e39 becomes infinity and is
    // refused here.
    if (!std::isfinite(v)) return r.Fault(Describe(j) + " is out of the number range");
    out = v;
}

// Nothing is converted: 0, 1 and the string "true" are faults.
void ReadValue(Reader& r, const Json& j, bool& out) {
    if (!j.is_boolean()) return r.Fault("expected true or false, found " + Describe(j));
    out = j.get<bool>();
}

void ReadValue(Reader& r, const Json& j, std::string& out) {
    if (!j.is_string()) return r.Fault("expected a string, found " + Describe(j));
    out = j.get<std::string>();
}

// ---- Enumerations ----

template <class E>
std::string UnknownName(std::string_view name) {
    std::string message = "unknown " + std::string(EnumInfo<E>::typeName) + " name " + Quote(name);
    // Names are case-sensitive; point at the likely intended one.
    for (const auto& entry : EnumInfo<E>::values) {
        // Equal lengths make index i valid in both names in the loop below. With an entry named
        // Blue, the text "blue" passes this test and then matches without regard to case, so the
        // message gains the hint.
        if (entry.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(entry.name[i]));
        if (same) return message + " (names are case-sensitive: " + std::string(entry.name) + ")";
    }
    return message;
}

template <class E>
std::string UndefinedNumber(std::int64_t v) {
    return "no " + std::string(EnumInfo<E>::typeName) + " value has the number " + std::to_string(v);
}

// One or more comma-separated names; the values are or-ed.
template <class E>
std::optional<E> ParseEnumNames(Reader& r, std::string_view text) {
    // Starts with no bits set, so a single name ends up as exactly its own value.
    std::int32_t bits = 0;
    std::size_t start = 0;
    // Each turn takes the text up to the next comma and trims spaces from both ends. "A, B" yields
    // "A" and then "B"; the turn that finds no more commas is the last.
    while (true) {
        const auto comma = text.find(',', start);
        auto name =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        // Reached for an empty text, a doubled comma or a comma at the end. The message quotes the
        // whole text, because the empty part alone would show nothing.
        if (name.empty()) {
            r.Fault("expected a " + std::string(EnumInfo<E>::typeName) + " name, found " + Quote(text));
            return std::nullopt;
        }
        const auto value = EnumFromName<E>(name);
        if (!value) {
            r.Fault(UnknownName<E>(name));
            return std::nullopt;
        }
        // Values combine like flags: names numbered 1 and 2 give 3, which passes the test after
        // the loop only if some value of E has the number 3.
        bits |= static_cast<std::int32_t>(*value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Or-ed names can land on a number that names nothing; the game would index with it.
    if (!IsDefined(static_cast<E>(bits))) {
        r.Fault(Quote(text) + " combines to " + std::to_string(bits) + ", and " + UndefinedNumber<E>(bits));
        return std::nullopt;
    }
    return static_cast<E>(bits);
}

// The constraint keeps this overload apart from the one for records. Strings go through
// ParseEnumNames and whole numbers are checked directly. A number written as 2.0 is refused here,
// although an int member accepts it.
template <class E>
requires std::is_enum_v<E>
void ReadValue(Reader& r, const Json& j, E& out) {
    if (j.is_string()) {
        if (const auto value = ParseEnumNames<E>(r, j.get_ref<const std::string&>())) out = *value;
        return;
    }
    if (j.is_number_integer()) {
        // The test uses the type the number is stored in. An unsigned value above the int64 range
        // could turn negative if it were read as signed first, and would then pass as a small
        // number.
        const bool fits = j.is_number_unsigned()
                              ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                              : j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX;
        if (!fits) return r.Fault(Describe(j) + " is out of the integer range");
        const auto v = static_cast<std::int32_t>(j.get<std::int64_t>());
        // A number that names no value would index past the game's tables.
        if (!IsDefined(static_cast<E>(v))) return r.Fault(UndefinedNumber<E>(v));
        out = static_cast<E>(v);
        return;
    }
    r.Fault("expected a " + std::string(EnumInfo<E>::typeName) + " name or number, found " + Describe(j));
}

// ---- Records ----

template <class R>
struct Field {
    // Compared with the JSON member name exactly, including case.
    std::string_view name;
    // A plain function pointer, so members of different types fit in one constexpr table. The
    // function knows its member at compile time and needs only the record.
    void (*read)(Reader&, const Json&, R&);
};

// Declared without a body on purpose: a type that has no MM_RECORD entry has no `fields`, and
// IsRecord is then false for it.
template <class R>
struct Record;  // name (full class name) and fields, per record

// Selects the record overload of ReadValue. It asks only for a field table, so adding a record
// means adding its MM_RECORD line and no further reader.
template <class R>
concept IsRecord = requires {
    Record<R>::fields;
};

// Declared ahead because the readers call one another: a record reads its vectors and maps, and a
// vector's elements may be records again.
template <class R, auto Member>
void ReadField(Reader& r, const Json& j, R& record);

template <class R>
requires IsRecord<R>
void ReadValue(Reader& r, const Json& j, R& record);

template <class T>
void ReadValue(Reader& r, const Json& j, std::vector<T>& out);

template <class E, class V>
void ReadValue(Reader& r, const Json& j, std::map<E, V>& out);

// These three read elements held by pointer, whose class the file may choose. Their bodies come
// after the kind tables because they use them.
void ReadValue(Reader& r, const Json& j, ClonePtr<LevelTile>& out);
void ReadValue(Reader& r, const Json& j, std::shared_ptr<Goal>& out);
void ReadValue(Reader& r, const Json& j, std::shared_ptr<const ScoreOverride>& out);

// Each member gets its own instance with the same signature, which is what Field::read stores.
// Overload resolution on the member's type then picks the matching ReadValue.
template <class R, auto Member>
void ReadField(Reader& r, const Json& j, R& record) {
    ReadValue(r, j, record.*Member);
}

// The reserved members of an object, other than a "$type" the caller dispatched on.
void ReadReserved(Reader& r, const std::string& key, const Json& value, std::string_view className) {
    if (key == "$type") {
        // On a record of a known class, "$type" may only repeat that class.
        auto step = r.Member(key);
        // The step above is already in place, so the fault is listed under "$type" and not under
        // the record itself.
        if (!value.is_string()) return r.Fault("expected a class name, found " + Describe(value));
        // The full name must match, prefix included. For an element built through a kind table the
        // name was matched before, so this passes.
        if (value.get_ref<const std::string&>() != className)
            r.Fault(Describe(value) + " does not name " + std::string(className) +
                    ", the record expected here");
    } else if (key == "$ref") {
        auto step = r.Member(key);
        // Refused rather than skipped: a record holding just a reference would otherwise keep its
        // start values without a word.
        r.Fault("shared references are not supported");
    } else if (key == "$content") {
        auto step = r.Member(key);
        r.Fault("wrapped values are not supported");
    }
    // "$id", "$version" and any other reserved name: nothing to do.
}

// Fills `record` in place from the object's members, so a member that is absent, unknown or faulty
// leaves the value set by the constructor. The outer loop follows the file and not the table,
// which keeps the faults in file order.
template <class R>
void ReadObject(Reader& r, const Json& j, R& record) {
    if (!j.is_object()) return r.Fault("expected an object, found " + Describe(j));
    for (auto it = j.begin(); it != j.end() && !r.Stopped(); ++it) {
        const std::string& key = it.key();
        // The empty test must come first, because front() on an empty string is undefined.
        if (!key.empty() && key.front() == '$') {
            ReadReserved(r, key, it.value(), Record<R>::name);
            continue;
        }
        for (const auto& field : Record<R>::fields) {
            if (field.name != key) continue;
            // Lives until the end of this loop body, so faults raised anywhere below field.read
            // carry this member's name.
            auto step = r.Member(key);
            field.read(r, it.value(), record);
            // One match is enough, since a name stands once in a table.
            break;
        }
    }
}

// Gives records the same entry point as scalars, so that nested records and vector elements need
// no special case.
template <class R>
requires IsRecord<R>
void ReadValue(Reader& r, const Json& j, R& record) { ReadObject(r, j, record); }

// Reads the elements in order, each under its index, such as "tiles[12]". A value that is not an
// array is reported and leaves `out` as it was.
template <class T>
void ReadValue(Reader& r, const Json& j, std::vector<T>& out) {
    if (!j.is_array()) return r.Fault("expected an array, found " + Describe(j));
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size() && !r.Stopped(); ++i) {
        auto step = r.Index(i);
        // Value-initialised, so members the element does not mention have a defined start value.
        T element{};
        ReadValue(r, j[i], element);
        // Kept even when faulty, so the entry count stays that of the file.
        out.push_back(std::move(element));
    }
}

// Accepts two shapes: an object whose member names are the keys, or an array of objects with Key
// and Value. Keys the file does not mention are not added, which MissingKeys can report later.
template <class E, class V>
void ReadValue(Reader& r, const Json& j, std::map<E, V>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end() && !r.Stopped(); ++it) {
            if (!it.key().empty() && it.key().front() == '$') continue;  // reserved: skipped in maps
            auto step = r.Member(it.key());
            // A bad key does not end the entry. Its value is still read, so that AllFaults mode
            // also reports what is wrong there, but without a key nothing is stored.
            const auto key = ParseEnumNames<E>(r, it.key());
            V value{};
            ReadValue(r, it.value(), value);
            if (key) out[*key] = value;
        }
        return;
    }
    if (j.is_array()) {
        for (std::size_t i = 0; i < j.size() && !r.Stopped(); ++i) {
            auto step = r.Index(i);
            const Json& pair = j[i];
            if (!pair.is_object()) {
                r.Fault("expected an object with Key and Value, found " + Describe(pair));
                continue;
            }
            const auto keyIt = pair.find("Key");
            const auto valueIt = pair.find("Value");
            // The two members are tested separately, so an entry that lacks both gets a fault for
            // each before it is skipped.
            if (keyIt == pair.end()) r.Fault("missing member \"Key\"");
            if (valueIt == pair.end()) r.Fault("missing member \"Value\"");
            if (keyIt == pair.end() || valueIt == pair.end()) continue;
            E key{};
            V value{};
            // The number of faults before the pair is read. If it has grown afterwards, the key or
            // the value failed and the pair is not stored; otherwise a default key could receive
            // an entry the file never gave.
            const auto before = r.faults().size();
            {
                // The inner braces end this step before the one for Value begins. Without them the
                // second path would read "[0].Key.Value".
                auto keyStep = r.Member("Key");
                ReadValue(r, *keyIt, key);
            }
            {
                auto valueStep = r.Member("Value");
                ReadValue(r, *valueIt, value);
            }
            // A later pair with the same key replaces the earlier one.
            if (r.faults().size() == before) out[key] = value;
        }
        return;
    }
    r.Fault("expected an object, or an array of Key/Value objects, found " + Describe(j));
}

// ---- Polymorphic elements ----

// Every record class a file may name, for telling "unknown" from "wrong kind".
constexpr std::string_view kKnownClasses[] = {"Level",
                                              "LevelTile",
                                              "CandyTile",
                                              "SpecialCandyTile",
                                              "SpecialBlockTile",
                                              "CollectableTile",
                                              "HoleTile",
                                              "Goal",
                                              "ReachScoreGoal",
                                              "CollectCandyGoal",
                                              "CollectElementGoal",
                                              "CollectSpecialBlockGoal",
                                              "CollectCollectableGoal",
                                              "DestroyAllChocolateGoal",
                                              "GameConfiguration",
                                              "ScoreOverride",
                                              "TileScore",
                                              "ElementScore",
                                              "ResolutionOverride",
                                              "IapItem",
                                              "DailyBonusItem",
                                              "SpinWheelItem"};

// Affects only the wording of a fault, never whether an element is accepted. A name without the
// namespace prefix counts as unknown.
bool IsKnownClass(std::string_view fullName) {
    if (!fullName.starts_with(kNamespace)) return false;
    fullName.remove_prefix(kNamespace.size());
    for (auto name : kKnownClasses)
        if (name == fullName) return true;
    return false;
}

// One entry in the list of classes an element may have: the class name without its namespace, and
// the function that builds that class from the object.
template <class Base>
struct Kind {
    std::string_view name;
    std::unique_ptr<Base> (*make)(Reader&, const Json&);
};

// Reads through D's own table before the pointer becomes a Base pointer, because the table of the
// concrete class is needed to see its members. The record is returned even when reading it added
// faults.
template <class D, class Base>
std::unique_ptr<Base> MakeKind(Reader& r, const Json& j) {
    auto record = std::make_unique<D>();
    ReadObject(r, j, *record);
    return record;
}

// Compares with prefix plus name without building a string. The length test matters: prefix and
// ending alone would also accept a longer name with extra text between them.
bool NamesClass(std::string_view fullName, std::string_view name) {
    return fullName.size() == kNamespace.size() + name.size() && fullName.starts_with(kNamespace) &&
           fullName.ends_with(name);
}

// The concrete record an element object names in "$type"; null (with a fault) when it
// names none of `kinds`. `fallback` builds an object without "$type", if the base allows.
template <class Base, std::size_t N>
std::unique_ptr<Base> ReadPolymorphic(Reader& r, const Json& j, std::string_view baseName,
                                      const Kind<Base> (&kinds)[N], const Kind<Base>* fallback) {
    if (!j.is_object()) {
        r.Fault("expected an object, found " + Describe(j));
        return nullptr;
    }
    // Looked up before anything else is read, so "$type" may stand anywhere in the object.
    const auto typeIt = j.find("$type");
    if (typeIt == j.end()) {
        // The tile reader passes a fallback; goals and score overrides pass none and must name
        // their class.
        if (fallback) return fallback->make(r, j);
        r.Fault("missing \"$type\": " + std::string(baseName) +
                " is abstract, so the element must name its class");
        return nullptr;
    }
    // Matching happens before the "$type" step below is opened. kind.make walks the whole element,
    // and its fault paths must start at the element and not at "$type".
    if (typeIt->is_string()) {
        const auto& typeName = typeIt->get_ref<const std::string&>();
        for (const auto& kind : kinds)
            if (NamesClass(typeName, kind.name)) return kind.make(r, j);
    }
    // From here on there is only a fault to report, and it belongs to the "$type" member.
    auto step = r.Member("$type");
    if (!typeIt->is_string()) {
        r.Fault("expected a class name, found " + Describe(*typeIt));
        return nullptr;
    }
    const auto& typeName = typeIt->get_ref<const std::string&>();
    // Without a fallback the base is not among the kinds, so naming it gets its own message. With
    // one, the base is itself a kind and was matched above.
    if (!fallback && NamesClass(typeName, baseName))
        r.Fault(Quote(typeName) + " is abstract; name one of its kinds");
    else if (IsKnownClass(typeName))
        r.Fault(Quote(typeName) + " is not a kind of " + std::string(baseName));
    else
        r.Fault(Quote(typeName) + " names no known class");
    // Null always comes with a fault, so a list that keeps the empty entry still prevents the
    // record from being returned.
    return nullptr;
}

// ---- The record tables ----

#define MM_FIELD(R, f)                                                                                       \
    Field<R> { #f, &ReadField < R, &R::f> }
// The class and member names are turned into text with #, so they are the names the file must use.
// Renaming a C++ class or a listed member therefore changes the file format.
#define MM_RECORD(R, ...)                                                                                    \
    template <>                                                                                              \
    struct Record<R> {                                                                                       \
        static constexpr std::string_view name = "Korvane.Game.Common." #R;                                  \
        static constexpr Field<R> fields[] = {__VA_ARGS__};                                                  \
    };

// ReadObject looks at one table only and knows nothing of base classes, so the tile tables repeat
// the inherited elementType. Records used inside others stand before their holders, so that their
// tables exist when the holder's readers are instantiated.
MM_RECORD(LevelTile, MM_FIELD(LevelTile, elementType))
MM_RECORD(CandyTile, MM_FIELD(CandyTile, elementType), MM_FIELD(CandyTile, type))
MM_RECORD(SpecialCandyTile, MM_FIELD(SpecialCandyTile, elementType), MM_FIELD(SpecialCandyTile, type))
MM_RECORD(SpecialBlockTile, MM_FIELD(SpecialBlockTile, elementType), MM_FIELD(SpecialBlockTile, type))
MM_RECORD(CollectableTile, MM_FIELD(CollectableTile, elementType), MM_FIELD(CollectableTile, type))
MM_RECORD(HoleTile, MM_FIELD(HoleTile, elementType))

MM_RECORD(ReachScoreGoal, MM_FIELD(ReachScoreGoal, score))
MM_RECORD(CollectCandyGoal, MM_FIELD(CollectCandyGoal, candyType), MM_FIELD(CollectCandyGoal, amount))
MM_RECORD(CollectElementGoal, MM_FIELD(CollectElementGoal, elementType), MM_FIELD(CollectElementGoal, amount))
MM_RECORD(CollectSpecialBlockGoal, MM_FIELD(CollectSpecialBlockGoal, specialBlockType),
          MM_FIELD(CollectSpecialBlockGoal, amount))
MM_RECORD(CollectCollectableGoal, MM_FIELD(CollectCollectableGoal, collectableType),
          MM_FIELD(CollectCollectableGoal, amount))
MM_RECORD(DestroyAllChocolateGoal, MM_FIELD(DestroyAllChocolateGoal, completed))

MM_RECORD(TileScore, MM_FIELD(TileScore, score), MM_FIELD(TileScore, type))
MM_RECORD(ElementScore, MM_FIELD(ElementScore, score), MM_FIELD(ElementScore, type))

MM_RECORD(ResolutionOverride, MM_FIELD(ResolutionOverride, name), MM_FIELD(ResolutionOverride, width),
          MM_FIELD(ResolutionOverride, height), MM_FIELD(ResolutionOverride, zoomLevel),
          MM_FIELD(ResolutionOverride, canvasScalingMatch))
MM_RECORD(IapItem, MM_FIELD(IapItem, storeId), MM_FIELD(IapItem, numCoins), MM_FIELD(IapItem, discount),
          MM_FIELD(IapItem, mostPopular), MM_FIELD(IapItem, bestValue), MM_FIELD(IapItem, coinIcon))
MM_RECORD(DailyBonusItem, MM_FIELD(DailyBonusItem, type), MM_FIELD(DailyBonusItem, amount))
MM_RECORD(SpinWheelItem, MM_FIELD(SpinWheelItem, type), MM_FIELD(SpinWheelItem, amount))
MM_RECORD(AdvertSettings, MM_FIELD(AdvertSettings, appId), MM_FIELD(AdvertSettings, bannerId),
          MM_FIELD(AdvertSettings, interstitialId), MM_FIELD(AdvertSettings, rewardedId),
          MM_FIELD(AdvertSettings, mediationAdUnitId), MM_FIELD(AdvertSettings, testMode))

MM_RECORD(Level, MM_FIELD(Level, id), MM_FIELD(Level, width), MM_FIELD(Level, height), MM_FIELD(Level, tiles),
          MM_FIELD(Level, limitType), MM_FIELD(Level, limit), MM_FIELD(Level, goals),
          MM_FIELD(Level, availableColors), MM_FIELD(Level, score1), MM_FIELD(Level, score2),
          MM_FIELD(Level, score3), MM_FIELD(Level, awardSpecialCandies),
          MM_FIELD(Level, awardedSpecialCandyType), MM_FIELD(Level, collectableChance),
          MM_FIELD(Level, availableBoosters))

MM_RECORD(GameConfiguration, MM_FIELD(GameConfiguration, maxLives),
          MM_FIELD(GameConfiguration, timeToNextLife), MM_FIELD(GameConfiguration, livesRefillCost),
          MM_FIELD(GameConfiguration, initialCoins), MM_FIELD(GameConfiguration, numExtraMoves),
          MM_FIELD(GameConfiguration, extraMovesCost), MM_FIELD(GameConfiguration, numExtraTime),
          MM_FIELD(GameConfiguration, extraTimeCost), MM_FIELD(GameConfiguration, awardSecondsPerCandy),
          MM_FIELD(GameConfiguration, timedAwardSeconds), MM_FIELD(GameConfiguration, defaultTileScore),
          MM_FIELD(GameConfiguration, scoreOverrides), MM_FIELD(GameConfiguration, ingameBoosterAmount),
          MM_FIELD(GameConfiguration, ingameBoosterCost), MM_FIELD(GameConfiguration, defaultZoomLevel),
          MM_FIELD(GameConfiguration, defaultCanvasScalingMatch),
          MM_FIELD(GameConfiguration, resolutionOverrides), MM_FIELD(GameConfiguration, adsGameIdIos),
          MM_FIELD(GameConfiguration, adsGameIdAndroid), MM_FIELD(GameConfiguration, adsTestMode),
          MM_FIELD(GameConfiguration, rewardedAdCoins), MM_FIELD(GameConfiguration, iapItems),
          MM_FIELD(GameConfiguration, dailyBonus), MM_FIELD(GameConfiguration, spinWheelCost),
          MM_FIELD(GameConfiguration, spinWheelCostIncrement), MM_FIELD(GameConfiguration, spinWheelItems),
          MM_FIELD(GameConfiguration, adverts))

#undef MM_RECORD
#undef MM_FIELD

#define MM_KIND(Base, D)                                                                                     \
    Kind<Base> { #D, &MakeKind < D, Base> }

constexpr Kind<LevelTile> kTileKinds[] = {
    MM_KIND(LevelTile, LevelTile),        MM_KIND(LevelTile, CandyTile),
    MM_KIND(LevelTile, SpecialCandyTile), MM_KIND(LevelTile, SpecialBlockTile),
    MM_KIND(LevelTile, CollectableTile),  MM_KIND(LevelTile, HoleTile)};
// Goal itself is left out, so naming it in a file leads to the "is abstract" message.
constexpr Kind<Goal> kGoalKinds[] = {
    MM_KIND(Goal, ReachScoreGoal),         MM_KIND(Goal, CollectCandyGoal),
    MM_KIND(Goal, CollectElementGoal),     MM_KIND(Goal, CollectSpecialBlockGoal),
    MM_KIND(Goal, CollectCollectableGoal), MM_KIND(Goal, DestroyAllChocolateGoal)};
// ScoreOverride is left out in the same way; a file names TileScore or ElementScore.
constexpr Kind<ScoreOverride> kScoreOverrideKinds[] = {MM_KIND(ScoreOverride, TileScore),
                                                       MM_KIND(ScoreOverride, ElementScore)};

#undef MM_KIND

void ReadValue(Reader& r, const Json& j, ClonePtr<LevelTile>& out) {
    if (j.is_null()) return;  // a missing cell entry: playable, no element
    // The first entry of the table serves as the fallback, so LevelTile must stay first: an object
    // without "$type" becomes a plain tile.
    out = ClonePtr<LevelTile>(ReadPolymorphic(r, j, "LevelTile", kTileKinds, &kTileKinds[0]));
}

// Unlike a tile, a JSON null is a fault here, because ReadPolymorphic accepts objects only. After
// a fault the pointer is null, and otherwise the shared pointer takes over the new goal.
void ReadValue(Reader& r, const Json& j, std::shared_ptr<Goal>& out) {
    out = ReadPolymorphic<Goal>(r, j, "Goal", kGoalKinds, nullptr);
}

// Follows the goal reader; the finished override becomes const as it is stored.
void ReadValue(Reader& r, const Json& j, std::shared_ptr<const ScoreOverride>& out) {
    out = ReadPolymorphic<ScoreOverride>(r, j, "ScoreOverride", kScoreOverrideKinds, nullptr);
}

// ---- Consistency ----

// Skips the rules about members that already failed to map, so that one slip is not
// reported twice in other words.
using MappedFn = bool (*)(const std::vector<LoadFault>&, std::string_view);

// With `wholeOnly`, faults inside the member's elements do not count (a faulty list
// element is still kept, so the list's length is still the file's).
bool Clean(const std::vector<LoadFault>& mappingFaults, std::string_view member, bool wholeOnly = false) {
    // An empty path stands for a fault of the whole document, which switches off every rule.
    for (const auto& fault : mappingFaults) {
        const std::string_view m = fault.member;
        if (m.empty() || m == member) return false;
        // The text starts with `member` and is not equal to it, so there is a next character to
        // look at. It tells a part from a longer name: "tiles[3].type" belongs to "tiles", but
        // "limitType" does not belong to "limit".
        if (!wholeOnly && m.starts_with(member) && (m[member.size()] == '.' || m[member.size()] == '['))
            return false;
    }
    return true;
}

// Only 1 is singular; 0 gives "0 entries".
std::string Entries(std::size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

// Names the absent enum values in the order of EnumInfo, separated by commas, and is empty when
// none is absent. A key that is present with the value 0 is not missing.
template <class E, class V>
std::string MissingKeys(const std::map<E, V>& map) {
    std::string missing;
    for (const auto& entry : EnumInfo<E>::values) {
        if (map.contains(entry.value)) continue;
        if (!missing.empty()) missing += ", ";
        missing += entry.name;
    }
    return missing;
}

// Enough collectables for any board; a larger sum only makes the board's spawn list huge.
constexpr long long kMaxCollectables = 10000;

// Tests the values that were read against the rules of a playable board and returns only the new
// faults. `mapping` holds the faults from reading and serves to skip rules about members that
// failed there. Faults come in the order of the rules below, not in file order.
std::vector<LoadFault> CheckLevelAfter(const Level& level, const std::string& file,
                                       const std::vector<LoadFault>& mapping) {
    std::vector<LoadFault> faults;
    auto fault = [&](std::string member, std::string message) {
        faults.push_back({file, std::move(member), std::move(message)});
    };
    // Turns false when a dimension was read but lies outside its bounds. The rules about tiles
    // then stay silent, since a tile count based on a wrong size would only repeat the same
    // mistake.
    bool sizeOk = true;
    if (Clean(mapping, "width") && level.width < 2) {
        fault("width", "is " + std::to_string(level.width) +
                           "; a board needs at least 2 columns (the camera frames the outer columns)");
        sizeOk = false;
    } else if (Clean(mapping, "width") && level.width > kMaxBoardWidth) {
        fault("width", "is " + std::to_string(level.width) + "; a board has at most " +
                           std::to_string(kMaxBoardWidth) + " columns, or its pieces get too small to drag");
        sizeOk = false;
    }
    if (Clean(mapping, "height") && level.height < 1) {
        fault("height", "is " + std::to_string(level.height) + "; a board needs at least 1 row");
        sizeOk = false;
    } else if (Clean(mapping, "height") && level.height > kMaxBoardHeight) {
        fault("height", "is " + std::to_string(level.height) + "; a board has at most " +
                            std::to_string(kMaxBoardHeight) +
                            " rows, or it runs under the goals and boosters");
        sizeOk = false;
    }
    // Zero moves or seconds would end the level before it starts.
    if (Clean(mapping, "limit") && level.limit < 1)
        fault("limit", "is " + std::to_string(level.limit) + "; a level needs at least 1 " +
                           (level.limitType == LimitType::Time ? "second" : "move"));
    // sizeOk stays true when width or height failed to map, so both are asked about again here.
    // For the tiles only the list itself has to be intact, because a faulty tile still counts as
    // an entry.
    if (sizeOk && Clean(mapping, "width") && Clean(mapping, "height") && Clean(mapping, "tiles", true)) {
        // One entry per cell, so a width of 3 and a height of 4 need 12. One factor is widened
        // first, so the multiplication is done in long long.
        const long long cells = static_cast<long long>(level.width) * level.height;
        if (static_cast<long long>(level.tiles.size()) != cells)
            fault("tiles", "holds " + Entries(level.tiles.size()) + "; a " + std::to_string(level.width) +
                               " x " + std::to_string(level.height) + " board needs exactly " +
                               std::to_string(cells));
    }
    if (Clean(mapping, "availableColors")) {
        // With fewer than three colours every refill makes a line and the board never settles.
        const std::set<CandyColor> colours(level.availableColors.begin(), level.availableColors.end());
        // The set counts repeated colours once: a list that names Blue three times holds 1 colour
        // and is refused.
        if (colours.empty())
            fault("availableColors", "is empty or missing; new pieces need at least 3 colours");
        else if (colours.size() < 3)
            fault("availableColors", "holds " + std::to_string(colours.size()) +
                                         (colours.size() == 1 ? " colour" : " different colours") +
                                         "; new pieces need at least 3, or the board never stops matching");
    }
    if (Clean(mapping, "availableBoosters")) {
        if (const auto missing = MissingKeys(level.availableBoosters); !missing.empty())
            fault("availableBoosters", "misses " + missing + "; the booster bar reads all four boosters");
    }
    if (Clean(mapping, "goals")) {
        // Wider than an amount, so that several goals near the int maximum add up without
        // overflow.
        long long collectables = 0;
        for (std::size_t i = 0; i < level.goals.size(); ++i) {
            // A goal that failed to read from a file already left a fault under "goals", and this
            // block is then skipped. An empty entry can still arrive here through CheckLevel.
            if (!level.goals[i]) {
                fault("goals[" + std::to_string(i) + "]", "is empty");
                continue;
            }
            // Negative amounts count as 0, so that they cannot hide an excessive sum; the loop
            // below reports them.
            if (auto* goal = dynamic_cast<const CollectCollectableGoal*>(level.goals[i].get()))
                collectables += std::max(goal->amount, 0);
        }
        if (collectables > kMaxCollectables)
            fault("goals", "ask for " + std::to_string(collectables) + " collectables; at most " +
                               std::to_string(kMaxCollectables) + " are allowed");
        // Empty goals need no test in this loop: dynamic_cast of a null pointer gives null, so
        // every branch below passes them by.
        for (std::size_t i = 0; i < level.goals.size(); ++i) {
            const Goal* goal = level.goals[i].get();
            const std::string member = "goals[" + std::to_string(i) + "]";
            // Stays 0 for goals without an amount, which the negative test then lets through. The
            // four classes do not derive from each other, so at most one of the casts succeeds.
            int amount = 0;
            if (auto* g = dynamic_cast<const CollectCandyGoal*>(goal)) amount = g->amount;
            if (auto* g = dynamic_cast<const CollectElementGoal*>(goal)) amount = g->amount;
            if (auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(goal)) amount = g->amount;
            if (auto* g = dynamic_cast<const CollectCollectableGoal*>(goal)) amount = g->amount;
            if (amount < 0)
                fault(member + ".amount", "is " + std::to_string(amount) + "; an amount cannot be negative");
            // New pieces come only in the level's colours: a goal for another could never be met.
            if (auto* g = dynamic_cast<const CollectCandyGoal*>(goal);
                g && Clean(mapping, "availableColors") && !level.availableColors.empty() &&
                std::find(level.availableColors.begin(), level.availableColors.end(), g->candyType) ==
                    level.availableColors.end())
                fault(member + ".candyType",
                      "asks for a colour that is not in availableColors, so it can never be met");
        }
    }
    // Drawn as a percentage: r in 0..99 takes a collectable when r <= collectableChance.
    if (Clean(mapping, "collectableChance") && (level.collectableChance < 0 || level.collectableChance > 100))
        fault("collectableChance",
              "is " + std::to_string(level.collectableChance) + "; a chance is 0 to 100 (percent)");
    // An empty list is left to the count rule above. Faults inside single tiles do not stop this
    // rule, because a tile that could not be read is null and counts as fillable, so it cannot
    // cause a false report.
    if (sizeOk && Clean(mapping, "tiles", true) && !level.tiles.empty()) {
        const bool fillable = std::any_of(level.tiles.begin(), level.tiles.end(), [](const auto& tile) {
            // An absent tile is a playable cell without an element.
            if (!tile) return true;
            if (tile->IsHole()) return false;
            const auto* block = dynamic_cast<const SpecialBlockTile*>(tile.get());
            // Blocks of the other types still count as cells a piece can fill.
            return !block || block->type != SpecialBlockType::Unbreakable;
        });
        if (!fillable) fault("tiles", "has no cell a piece can fill (only holes and unbreakable blocks)");
    }
    return faults;
}

// Works like the level check, but no rule depends on the outcome of another: each asks Clean about
// its own member and then tests the value. The text after the semicolon in a message gives the
// reason for the limit.
std::vector<LoadFault> CheckGameConfigurationAfter(const GameConfiguration& config, const std::string& file,
                                                   const std::vector<LoadFault>& mapping) {
    std::vector<LoadFault> faults;
    auto fault = [&](std::string member, std::string message) {
        faults.push_back({file, std::move(member), std::move(message)});
    };
    if (Clean(mapping, "maxLives") && config.maxLives < 1)
        fault("maxLives", "is " + std::to_string(config.maxLives) + "; the player needs at least 1 life");
    // Prices, rewards and amounts: a negative one would pay the player for buying or take for giving.
    const std::pair<const char*, int> amounts[] = {
        {"livesRefillCost", config.livesRefillCost}, {"initialCoins", config.initialCoins},
        {"numExtraMoves", config.numExtraMoves},     {"extraMovesCost", config.extraMovesCost},
        {"numExtraTime", config.numExtraTime},       {"extraTimeCost", config.extraTimeCost},
        {"rewardedAdCoins", config.rewardedAdCoins}, {"spinWheelCost", config.spinWheelCost},
    };
    // Zero is allowed for all of these. The name in the table is both the key for Clean and the
    // path in the fault, so it has to match the JSON member.
    for (const auto& [member, value] : amounts)
        if (Clean(mapping, member) && value < 0)
            fault(member, "is " + std::to_string(value) + "; it cannot be negative");
    // Builds a path down to the field, such as "iapItems[2].numCoins", in the form the mapping
    // uses.
    auto listed = [&](const char* member, std::size_t i, const char* field, int value) {
        if (value < 0)
            fault(std::string(member) + "[" + std::to_string(i) + "]." + field,
                  "is " + std::to_string(value) + "; it cannot be negative");
    };
    // A mapping fault in any one item skips this rule for the whole list; the other lists are
    // still tested.
    if (Clean(mapping, "iapItems"))
        for (std::size_t i = 0; i < config.iapItems.size(); ++i)
            listed("iapItems", i, "numCoins", config.iapItems[i].numCoins);
    if (Clean(mapping, "dailyBonus"))
        for (std::size_t i = 0; i < config.dailyBonus.size(); ++i)
            listed("dailyBonus", i, "amount", config.dailyBonus[i].amount);
    if (Clean(mapping, "spinWheelItems"))
        for (std::size_t i = 0; i < config.spinWheelItems.size(); ++i)
            listed("spinWheelItems", i, "amount", config.spinWheelItems[i].amount);
    for (const char* member : {"ingameBoosterAmount", "ingameBoosterCost"}) {
        if (!Clean(mapping, member)) continue;
        // Compared as string_view, because two const char pointers would be compared by address.
        // Both maps have the same type, so one loop body serves them.
        const auto& map = std::string_view(member) == "ingameBoosterAmount" ? config.ingameBoosterAmount
                                                                            : config.ingameBoosterCost;
        for (const auto& [booster, value] : map)
            if (value < 0)
                fault(std::string(member) + "." + std::string(EnumName(booster)),
                      "is " + std::to_string(value) + "; it cannot be negative");
    }
    // The lives timer divides by it.
    if (Clean(mapping, "timeToNextLife") && config.timeToNextLife <= 0)
        fault("timeToNextLife",
              "is " + std::to_string(config.timeToNextLife) + "; it must be at least 1 second");
    if (Clean(mapping, "awardSecondsPerCandy") && config.awardSecondsPerCandy < 1)
        fault("awardSecondsPerCandy", "is " + std::to_string(config.awardSecondsPerCandy) +
                                          "; a special candy takes at least 1 second");
    if (Clean(mapping, "timedAwardSeconds") && config.timedAwardSeconds < 5)
        fault("timedAwardSeconds", "is " + std::to_string(config.timedAwardSeconds) +
                                       "; the award's popup alone takes 2.5 seconds, so at least 5");
    // An unreadable override in a file already left a fault, and Clean then skips this. The test
    // matters for a configuration that is checked without having been read from text.
    if (Clean(mapping, "scoreOverrides"))
        for (std::size_t i = 0; i < config.scoreOverrides.size(); ++i)
            if (!config.scoreOverrides[i]) fault("scoreOverrides[" + std::to_string(i) + "]", "is empty");
    // A second pass over the same two maps, this time for absent keys. An entry of 0 is accepted
    // by both passes.
    for (const char* member : {"ingameBoosterAmount", "ingameBoosterCost"}) {
        if (!Clean(mapping, member)) continue;
        const auto& map = std::string_view(member) == "ingameBoosterAmount" ? config.ingameBoosterAmount
                                                                            : config.ingameBoosterCost;
        if (const auto missing = MissingKeys(map); !missing.empty())
            fault(member, "misses " + missing + "; the booster shop reads all four boosters");
    }
    // A zero zoom collapses the board camera.
    if (Clean(mapping, "defaultZoomLevel") && !(config.defaultZoomLevel > 0))
        fault("defaultZoomLevel", "must be above 0");
    // Written as not above 0, so that a NaN is refused as well; it would slip through a test for
    // <= 0.
    if (Clean(mapping, "resolutionOverrides"))
        for (std::size_t i = 0; i < config.resolutionOverrides.size(); ++i)
            if (!(config.resolutionOverrides[i].zoomLevel > 0))
                fault("resolutionOverrides[" + std::to_string(i) + "].zoomLevel", "must be above 0");
    // Seven is a minimum; a longer list is accepted.
    if (Clean(mapping, "dailyBonus") && config.dailyBonus.size() < 7)
        fault("dailyBonus", "holds " + Entries(config.dailyBonus.size()) +
                                "; the daily bonus needs one for each of 7 days");
    // At least 8 here too, and further items are not a fault.
    if (Clean(mapping, "spinWheelItems") && config.spinWheelItems.size() < 8)
        fault("spinWheelItems", "holds " + Entries(config.spinWheelItems.size()) +
                                    "; the wheel needs one for each of its 8 segments");
    return faults;
}

// ---- The shape of the text, before any value is built ----

// Deeper than any level or configuration (they nest three deep); the bound keeps a
// hostile file from exhausting the stack or the heap.
constexpr std::size_t kMaxDepth = 64;

// A SAX pass over the text that refuses what the document reader would take
// silently or fail on badly: nesting past kMaxDepth, a member given twice in one
// object (which one would win is a guess), and numbers beyond a double's range.
// Each fault names the member path, as the mapping's faults do.
class ShapeCheck {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Only a reference to `file` is kept, so that string must outlive this object, as ReadFile's
    // parameter does.
    ShapeCheck(const std::string& file, FaultMode mode) : file_(file), mode_(mode) {}

    // The plain values are not looked at; what counts is their place in an enclosing array.
    // Returning true tells the parser to go on, and false stops it.
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(number_integer_t) { return Value(); }
    bool number_unsigned(number_unsigned_t) { return Value(); }
    bool number_float(number_float_t, const string_t&) { return Value(); }
    bool string(string_t&) { return Value(); }
    bool binary(binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    // The parser reports a name only inside an open object, so there is a frame to take.
    bool key(string_t& name) {
        Frame& frame = frames_.back();
        // Set before the duplicate test, so that Path() already ends in the repeated name.
        frame.key = name;
        if (!frame.keys.insert(name).second) {
            Fault(Path(), "is given more than once in the same object; only one may be");
            // The text is still well formed, so AllFaults mode can carry on and find further
            // repetitions.
            return mode_ == FaultMode::AllFaults;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string& token, const Json::exception& e) {
        // A number past a double's range (1e309): the reader would throw instead of report.
        if (e.id == 406) {
            // The parser failed before this number was reported as a value, so the array index has
            // not moved yet; the pending form of the path names the right element.
            Fault(Path(true), "the number " + token + " is out of the number range");
        } else {
            std::string message = e.what();
            // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
            if (const auto tag = message.find("] ");
                message.starts_with("[json.") && tag != std::string::npos)
                message.erase(0, tag + 2);
            // Has no member path, since the parser's own message gives the line and column.
            Fault("", "invalid JSON: " + message);
        }
        // Stops in both modes: after broken text there is no dependable structure to continue
        // with.
        return false;
    }

    std::vector<LoadFault>& faults() { return faults_; }

private:
    // One per array or object that is open at the moment, with the innermost last. Arrays use the
    // two counters and objects use the two key members.
    struct Frame {
        bool array = false;
        std::size_t next = 0;     // arrays: the index of the next element
        std::size_t current = 0;  // arrays: the index of the element being read
        std::string key;          // objects: the member being read
        // The names seen so far in this object. They go away with the frame, so the same name in a
        // sibling object is no duplicate.
        std::set<std::string, std::less<>> keys;
    };

    bool Value() {
        // Moves to the next element: the first value makes current 0 and next 1, the second 1 and
        // 2. In an object nothing moves, because key() has already set the member.
        if (!frames_.empty() && frames_.back().array) frames_.back().current = frames_.back().next++;
        return true;
    }
    bool Open(bool array) {
        // An array or object is itself an element of its parent, so it is counted there before its
        // own frame is pushed.
        Value();
        // With 64 levels open the next one is refused, so 64 is the deepest nesting accepted.
        if (frames_.size() >= kMaxDepth) {
            Fault(Path(), "nests arrays and objects more than " + std::to_string(kMaxDepth) +
                              " deep; no level or configuration needs that");
            // Stops the parser in AllFaults mode as well, which keeps the number of frames
            // bounded.
            return false;
        }
        frames_.push_back({.array = array});
        return true;
    }
    // The parser pairs each end with an earlier start, so there is a frame to remove.
    bool Close() {
        frames_.pop_back();
        return true;
    }
    void Fault(std::string member, std::string message) {
        faults_.push_back({file_, std::move(member), std::move(message)});
    }
    // "tiles[3].type". With `pending`, the innermost array names the element about to
    // be read, which is where a parse error stops.
    std::string Path(bool pending = false) const {
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            const bool innermost = i + 1 == frames_.size();
            if (frame.array) {
                // After elements 0 and 1 of tiles, current is 1 and next is 2, so an error at the
                // third element is named tiles[2]. Outer arrays use current, because their element
                // is the one still open.
                path += '[' + std::to_string(innermost && pending ? frame.next : frame.current) + ']';
            } else if (!frame.key.empty() || !innermost) {
                // An innermost object that has not seen a name adds nothing, so its path ends at
                // the object itself. The dot is left out at the start of the path.
                if (!path.empty()) path += '.';
                // A hostile key may be megabytes long.
                path += frame.key.size() > 64 ? frame.key.substr(0, 60) + "..." : frame.key;
            }
        }
        return path;
    }

    const std::string& file_;
    FaultMode mode_;
    std::vector<Frame> frames_;
    std::vector<LoadFault> faults_;
};

// ---- Reading a whole file ----

template <class T>
using CheckFn = std::vector<LoadFault> (*)(const T&, const std::string&, const std::vector<LoadFault>&);

// Takes a text through the shape check, the document parser, the mapping and the consistency
// rules. A shape or parse failure ends the work at once, while mapping faults still let the rules
// run in AllFaults mode. The result holds either a value or at least one fault.
template <class T>
LoadResult<T> ReadFile(std::string_view text, const std::string& file, FaultMode mode, CheckFn<T> check) {
    LoadResult<T> result;
    // Comments are allowed: designers annotate their levels.
    ShapeCheck shape(file, mode);
    // The last two arguments refuse text after the root value and permit comments. The returned
    // bool is not needed, since each way of stopping leaves a fault in `shape`.
    Json::sax_parse(text.begin(), text.end(), &shape, nlohmann::json::input_format_t::json, true, true);
    if (!shape.faults().empty()) {
        result.faults = std::move(shape.faults());
        // The list is not empty here, so this can only shorten it.
        if (mode == FaultMode::FirstFault) result.faults.resize(1);
        return result;
    }
    Json root;
    try {
        // The two final arguments allow exceptions, which the catch below turns into a fault, and
        // permit comments. Comments must be permitted here as in the pass above, or a text
        // accepted there would fail now.
        root = Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const std::exception& e) {  // the shape check lets nothing through that fails here
        result.faults.push_back({file, "", std::string("cannot read the file: ") + e.what()});
        return result;
    }
    Reader reader(file, mode);
    T record;
    ReadObject(reader, root, record);
    auto& faults = reader.faults();
    // A stopped reader left later members at their start values, and the rules would report those
    // as faults the file does not have.
    if (root.is_object() && !reader.Stopped()) {
        // Collected in a list of its own, because the check reads `faults` while it runs; the new
        // ones are appended only afterwards.
        auto consistency = check(record, file, faults);
        faults.insert(faults.end(), std::make_move_iterator(consistency.begin()),
                      std::make_move_iterator(consistency.end()));
        // The check does not know the mode and returns all it finds, so the surplus is cut here.
        if (mode == FaultMode::FirstFault && faults.size() > 1) faults.resize(1);
    }
    result.faults = std::move(faults);
    // Tested on the result, because `faults` has just been moved from. One fault of any kind is
    // enough to withhold the record.
    if (result.faults.empty()) result.value = std::move(record);
    return result;
}

}  // namespace

// Level and configuration share the whole path through ReadFile; the type selects the field table,
// and the last argument selects the rules.
LoadResult<Level> ReadLevel(std::string_view json, const std::string& file, FaultMode mode) {
    return ReadFile<Level>(json, file, mode, &CheckLevelAfter);
}

LoadResult<GameConfiguration> ReadGameConfiguration(std::string_view json, const std::string& file,
                                                    FaultMode mode) {
    return ReadFile<GameConfiguration>(json, file, mode, &CheckGameConfigurationAfter);
}

// For a level that exists as an object and not as text. With an empty list of mapping faults Clean
// is true for every member, so no rule is skipped for a reading fault. `file` only labels the
// faults.
std::vector<LoadFault> CheckLevel(const Level& level, const std::string& file) {
    return CheckLevelAfter(level, file, {});
}

// The same for a configuration: the rules run alone and all their faults are returned, as there is
// no mode to shorten the list.
std::vector<LoadFault> CheckGameConfiguration(const GameConfiguration& config, const std::string& file) {
    return CheckGameConfigurationAfter(config, file, {});
}

}  // namespace Korvane::Game::Common
