// The stored form of "next_life_time": the decimal text of a signed 64-bit binary
// date-time. Bits 0 to 61 count 100-nanosecond ticks since 0001-01-01 00:00:00 UTC
// (proleptic Gregorian); bit 63 marks a local time, whose ticks hold the instant in
// UTC, so a stored value names the same instant whatever the reader's time zone.
// A negative tick count (only within a day of year 1) is stored plus 2^62.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Game::Common::BinaryDateTime {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 1970-01-01 00:00:00 in ticks since year 1.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// 9999-12-31 23:59:59.9999999, the last tick the format can hold.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// A UTC instant (seconds since 1970, fractional) as a local-kind binary value.
std::int64_t ToBinaryLocal(double utcSeconds);
// The UTC instant a binary value names. Values without the local mark are read as UTC
// (bit 62) or as a local wall time at `utcOffsetSeconds` (neither bit). Empty for a
// value out of range or of no kind.
std::optional<double> FromBinary(std::int64_t value, int utcOffsetSeconds);

std::string Format(double utcSeconds);
// Empty for text that is not a whole decimal int64 or not a valid value.
std::optional<double> Parse(std::string_view text, int utcOffsetSeconds);

}  // namespace Korvane::Game::Common::BinaryDateTime
