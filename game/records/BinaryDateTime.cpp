/*
 * Converts between seconds since 1970, held as doubles, and the marked 64-bit tick values kept as
 * decimal text. Format runs ToTicks and then ToBinaryLocal, and Parse runs FromBinary and then
 * ToSeconds. Values are written with the local mark, while reading also takes the other two kinds.
 */
#include "game/records/BinaryDateTime.h"

#include <charconv>
#include <cmath>

namespace Korvane::Game::Common::BinaryDateTime {

namespace {

constexpr std::uint64_t kLocalMark = 0x8000'0000'0000'0000ull;
constexpr std::uint64_t kUtcMark = 0x4000'0000'0000'0000ull;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
// 2^62, one past the largest count kTicksMask can hold, so the two must change together.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// Whole seconds are scaled as integers because a present-day tick count is near 6.4e17, where a
// double steps by 128 ticks. The floor keeps the fraction non-negative: -0.25 splits into -1 and
// 7,500,000 ticks, which sum to 2,500,000 ticks before 1970.
std::int64_t ToTicks(double utcSeconds) {
    const double whole = std::floor(utcSeconds);
    const auto fraction = static_cast<std::int64_t>(std::llround((utcSeconds - whole) * kTicksPerSecond));
    return kUnixEpochTicks + static_cast<std::int64_t>(whole) * kTicksPerSecond + fraction;
}

double ToSeconds(std::int64_t ticks) {
    const std::int64_t sinceEpoch = ticks - kUnixEpochTicks;
    const std::int64_t whole = sinceEpoch / kTicksPerSecond;
    return static_cast<double>(whole) +
           static_cast<double>(sinceEpoch - whole * kTicksPerSecond) / kTicksPerSecond;
}

}  // namespace

std::int64_t ToBinaryLocal(double utcSeconds) {
    std::int64_t ticks = ToTicks(utcSeconds);
    if (ticks < 0) ticks += kTicksCeiling;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(ticks) & kTicksMask) | kLocalMark);
}

std::optional<double> FromBinary(std::int64_t value, int utcOffsetSeconds) {
    const auto bits = static_cast<std::uint64_t>(value);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Tested before the UTC mark, so a value with both top bits set is read as local.
    if (bits & kLocalMark) {
        // The "plus 2^62" of a negative UTC tick count, undone.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        // The local time it names must itself be a date the format can hold.
        const std::int64_t local = ticks + static_cast<std::int64_t>(utcOffsetSeconds) * kTicksPerSecond;
        if (local < 0 || local > kMaxTicks) return std::nullopt;
        return ToSeconds(ticks);
    }
    if (ticks > kMaxTicks) return std::nullopt;
    if (bits & kUtcMark) return ToSeconds(ticks);
    return ToSeconds(ticks) - utcOffsetSeconds;
}

std::string Format(double utcSeconds) { return std::to_string(ToBinaryLocal(utcSeconds)); }

std::optional<double> Parse(std::string_view text, int utcOffsetSeconds) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // Takes a leading minus, which stored local values have because bit 63 is the sign bit.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return FromBinary(value, utcOffsetSeconds);
}

}  // namespace Korvane::Game::Common::BinaryDateTime
