// Calendar dates as the daily bonus and the prize wheel store them: the culture-
// invariant general form "MM/dd/yyyy HH:mm:ss" (7 March 2024 at midnight is
// "03/07/2024 00:00:00"), and the local-time arithmetic they compare with.
//
// Differences are taken between local wall-clock readings as written, not between
// instants: a day that loses an hour to daylight saving still counts as 24 hours from
// one midnight to the next.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/WallClock.h"

namespace Korvane::Game::Common {

// The date of `local` at 00:00:00, in the invariant form.
std::string FormatInvariantMidnight(const Engine::LocalDateTime& local);
// Any time of day; seconds are whole.
std::string FormatInvariantDateTime(const Engine::LocalDateTime& local);
// Reads the invariant form back (one- or two-digit month, day and time fields, a
// four-digit year). Empty when the text is not a real date and time.
std::optional<Engine::LocalDateTime> ParseInvariantDateTime(std::string_view text);

// Hours, fractional, from `from` to `to` as local wall-clock readings.
double LocalHoursBetween(const Engine::LocalDateTime& from, const Engine::LocalDateTime& to);
// Whole calendar days from the date of `from` to the date of `to` (negative: backwards).
long LocalDaysBetween(const Engine::LocalDateTime& from, const Engine::LocalDateTime& to);

}  // namespace Korvane::Game::Common
