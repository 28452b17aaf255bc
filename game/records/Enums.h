// The enumerations of level and configuration files, with their names and numbers.
// Files write the names; the numbers are fixed because files may also write them.
// Each enumeration has an EnumInfo table so the JSON reader, goal texts and tools
// can turn names into values and back without a switch per type.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Korvane::Game::Common {

// These numbers are used in arithmetic, not just as labels: CandyType and SpecialCandyType repeat
// this order, and BoardGrammar uses the number as an index into its letters. A change of order
// here has to be made in those places too.
enum class CandyColor : std::int32_t { Blue = 0, Green = 1, Orange = 2, Purple = 3, Red = 4, Yellow = 5 };

// The first six numbers equal those of CandyColor, which lets ColorOf and the board parser convert
// with a plain cast.
enum class CandyType : std::int32_t {
    BlueCandy = 0,
    GreenCandy = 1,
    OrangeCandy = 2,
    PurpleCandy = 3,
    RedCandy = 4,
    YellowCandy = 5,
    // Stands outside the colour range on purpose of the cast above: a level cell with this value
    // has no colour of its own, and ColorOf returns empty for it.
    RandomCandy = 6
};

// Three blocks of six, each in CandyColor order, so a value is the colour plus 0, 6 or 12 for
// horizontal, vertical or wrapped. RedCandyWrapped is 4 + 12 = 16. A new kind put between the
// blocks would break the code that takes these numbers apart.
enum class SpecialCandyType : std::int32_t {
    BlueCandyHorizontalStriped = 0,
    GreenCandyHorizontalStriped = 1,
    OrangeCandyHorizontalStriped = 2,
    PurpleCandyHorizontalStriped = 3,
    RedCandyHorizontalStriped = 4,
    YellowCandyHorizontalStriped = 5,
    BlueCandyVerticalStriped = 6,
    GreenCandyVerticalStriped = 7,
    OrangeCandyVerticalStriped = 8,
    PurpleCandyVerticalStriped = 9,
    RedCandyVerticalStriped = 10,
    YellowCandyVerticalStriped = 11,
    BlueCandyWrapped = 12,
    GreenCandyWrapped = 13,
    OrangeCandyWrapped = 14,
    PurpleCandyWrapped = 15,
    RedCandyWrapped = 16,
    YellowCandyWrapped = 17,
    // Comes straight after the coloured blocks; ColorOf and the board printer treat 18 and above
    // as having no colour.
    ColorBomb = 18
};

enum class SpecialBlockType : std::int32_t { Marshmallow = 0, Chocolate = 1, Unbreakable = 2 };

enum class CollectableType : std::int32_t { Cherry = 0, Watermelon = 1 };

// The two syrups are separate values, not a layer with a count, so code that handles syrup has to
// name both.
enum class ElementType : std::int32_t { None = 0, Honey = 1, Ice = 2, Syrup1 = 3, Syrup2 = 4 };

enum class LimitType : std::int32_t { Moves = 0, Time = 1 };

enum class AwardedSpecialCandyType : std::int32_t { Striped = 0, Wrapped = 1 };

// ColorBomb is 3 here, 10 in DailyBonusType and 18 in SpecialCandyType. Names shared between
// enumerations do not share numbers, so a cast from one to another gives the wrong member.
enum class BoosterType : std::int32_t { Lollipop = 0, Bomb = 1, Switch = 2, ColorBomb = 3 };

enum class TileScoreType : std::int32_t {
    NormalCandy = 0,
    SpecialCandy = 1,
    SpecialBlock = 2,
    Collectable = 3
};

// The four boosters follow the order of BoosterType but start at 7, so Switch is 9 here and 2
// there.
enum class DailyBonusType : std::int32_t {
    Coins1 = 0,
    Coins2 = 1,
    Coins3 = 2,
    Coins4 = 3,
    Coins5 = 4,
    Coins6 = 5,
    Lives = 6,
    Lollipop = 7,
    Bomb = 8,
    Switch = 9,
    ColorBomb = 10
};

enum class CoinIcon : std::int32_t {
    VerySmall = 0,
    Small = 1,
    MediumSmall = 2,
    MediumLarge = 3,
    Large = 4,
    VeryLarge = 5
};

// The colour a CandyType or SpecialCandyType stands for (k, k + 6, k + 12 are colour k).
// Empty for RandomCandy and ColorBomb.
constexpr std::optional<CandyColor> ColorOf(CandyType type) {
    const auto v = static_cast<std::int32_t>(type);
    // Turns away RandomCandy, which is 6, and also numbers outside the enumeration, which a cast
    // from an integer can produce.
    if (v < 0 || v > 5) return std::nullopt;
    return static_cast<CandyColor>(v);
}
constexpr std::optional<CandyColor> ColorOf(SpecialCandyType type) {
    const auto v = static_cast<std::int32_t>(type);
    if (v < 0 || v >= 18) return std::nullopt;
    // The remainder drops the kind and keeps the colour: 7, a vertical striped candy, gives 1,
    // Green. It is valid only below 18, which the check above ensures.
    return static_cast<CandyColor>(v % 6);
}

// ---- Name tables ----

template <class E>
struct EnumEntry {
    // A view of a string literal in the tables below, so names handed out by EnumName stay valid
    // for the whole run.
    std::string_view name;
    E value;
};

// Left undefined here, so using the lookups with an enumeration that has no table is a compile
// error, not an empty answer at run time.
template <class E>
struct EnumInfo;  // typeName and values (declaration order), specialised for every enumeration

// Variadic because the preprocessor splits arguments at commas even inside braces; __VA_ARGS__
// puts the entries back together. The array length is deduced from the entries, and #Type makes
// the type's own spelling its typeName.
#define MM_ENUM_INFO(Type, ...)                                                                              \
    template <>                                                                                              \
    struct EnumInfo<Type> {                                                                                  \
        static constexpr std::string_view typeName = #Type;                                                  \
        static constexpr auto values = std::to_array<EnumEntry<Type>>({__VA_ARGS__});                        \
    };

// The compiler does not compare these tables with the enumerations. A member added above but left
// out here still compiles, yet EnumName returns an empty name for it, EnumFromName cannot find it
// and IsDefined calls it undefined.
MM_ENUM_INFO(CandyColor, {"Blue", CandyColor::Blue}, {"Green", CandyColor::Green},
             {"Orange", CandyColor::Orange}, {"Purple", CandyColor::Purple}, {"Red", CandyColor::Red},
             {"Yellow", CandyColor::Yellow})
MM_ENUM_INFO(CandyType, {"BlueCandy", CandyType::BlueCandy}, {"GreenCandy", CandyType::GreenCandy},
             {"OrangeCandy", CandyType::OrangeCandy}, {"PurpleCandy", CandyType::PurpleCandy},
             {"RedCandy", CandyType::RedCandy}, {"YellowCandy", CandyType::YellowCandy},
             {"RandomCandy", CandyType::RandomCandy})
MM_ENUM_INFO(SpecialCandyType, {"BlueCandyHorizontalStriped", SpecialCandyType::BlueCandyHorizontalStriped},
             {"GreenCandyHorizontalStriped", SpecialCandyType::GreenCandyHorizontalStriped},
             {"OrangeCandyHorizontalStriped", SpecialCandyType::OrangeCandyHorizontalStriped},
             {"PurpleCandyHorizontalStriped", SpecialCandyType::PurpleCandyHorizontalStriped},
             {"RedCandyHorizontalStriped", SpecialCandyType::RedCandyHorizontalStriped},
             {"YellowCandyHorizontalStriped", SpecialCandyType::YellowCandyHorizontalStriped},
             {"BlueCandyVerticalStriped", SpecialCandyType::BlueCandyVerticalStriped},
             {"GreenCandyVerticalStriped", SpecialCandyType::GreenCandyVerticalStriped},
             {"OrangeCandyVerticalStriped", SpecialCandyType::OrangeCandyVerticalStriped},
             {"PurpleCandyVerticalStriped", SpecialCandyType::PurpleCandyVerticalStriped},
             {"RedCandyVerticalStriped", SpecialCandyType::RedCandyVerticalStriped},
             {"YellowCandyVerticalStriped", SpecialCandyType::YellowCandyVerticalStriped},
             {"BlueCandyWrapped", SpecialCandyType::BlueCandyWrapped},
             {"GreenCandyWrapped", SpecialCandyType::GreenCandyWrapped},
             {"OrangeCandyWrapped", SpecialCandyType::OrangeCandyWrapped},
             {"PurpleCandyWrapped", SpecialCandyType::PurpleCandyWrapped},
             {"RedCandyWrapped", SpecialCandyType::RedCandyWrapped},
             {"YellowCandyWrapped", SpecialCandyType::YellowCandyWrapped},
             {"ColorBomb", SpecialCandyType::ColorBomb})
MM_ENUM_INFO(SpecialBlockType, {"Marshmallow", SpecialBlockType::Marshmallow},
             {"Chocolate", SpecialBlockType::Chocolate}, {"Unbreakable", SpecialBlockType::Unbreakable})
MM_ENUM_INFO(CollectableType, {"Cherry", CollectableType::Cherry},
             {"Watermelon", CollectableType::Watermelon})
MM_ENUM_INFO(ElementType, {"None", ElementType::None}, {"Honey", ElementType::Honey},
             {"Ice", ElementType::Ice}, {"Syrup1", ElementType::Syrup1}, {"Syrup2", ElementType::Syrup2})
MM_ENUM_INFO(LimitType, {"Moves", LimitType::Moves}, {"Time", LimitType::Time})
MM_ENUM_INFO(AwardedSpecialCandyType, {"Striped", AwardedSpecialCandyType::Striped},
             {"Wrapped", AwardedSpecialCandyType::Wrapped})
MM_ENUM_INFO(BoosterType, {"Lollipop", BoosterType::Lollipop}, {"Bomb", BoosterType::Bomb},
             {"Switch", BoosterType::Switch}, {"ColorBomb", BoosterType::ColorBomb})
MM_ENUM_INFO(TileScoreType, {"NormalCandy", TileScoreType::NormalCandy},
             {"SpecialCandy", TileScoreType::SpecialCandy}, {"SpecialBlock", TileScoreType::SpecialBlock},
             {"Collectable", TileScoreType::Collectable})
MM_ENUM_INFO(DailyBonusType, {"Coins1", DailyBonusType::Coins1}, {"Coins2", DailyBonusType::Coins2},
             {"Coins3", DailyBonusType::Coins3}, {"Coins4", DailyBonusType::Coins4},
             {"Coins5", DailyBonusType::Coins5}, {"Coins6", DailyBonusType::Coins6},
             {"Lives", DailyBonusType::Lives}, {"Lollipop", DailyBonusType::Lollipop},
             {"Bomb", DailyBonusType::Bomb}, {"Switch", DailyBonusType::Switch},
             {"ColorBomb", DailyBonusType::ColorBomb})
MM_ENUM_INFO(CoinIcon, {"VerySmall", CoinIcon::VerySmall}, {"Small", CoinIcon::Small},
             {"MediumSmall", CoinIcon::MediumSmall}, {"MediumLarge", CoinIcon::MediumLarge},
             {"Large", CoinIcon::Large}, {"VeryLarge", CoinIcon::VeryLarge})

#undef MM_ENUM_INFO

// The value's name as files write it; empty for a number that names no value.
template <class E>
constexpr std::string_view EnumName(E value) {
    for (const auto& entry : EnumInfo<E>::values)
        if (entry.value == value) return entry.name;
    return {};
}

// The value of an exact (case-sensitive) name.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    // Compares names only, so the text "0" finds nothing; a number written in a file has to be
    // converted by the caller and can then be checked with IsDefined.
    for (const auto& entry : EnumInfo<E>::values)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// Tells whether a number cast to E names a member: LimitType 1 passes and 2 does not. It relies on
// no table entry having an empty name.
template <class E>
constexpr bool IsDefined(E value) {
    return !EnumName(value).empty();
}

}  // namespace Korvane::Game::Common
