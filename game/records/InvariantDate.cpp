/*
 * Writes and reads calendar dates as text and measures the distance between two local readings.
 * Parsing walks the text with one shared position, and the ranges are tested only after all six
 * fields are read. Differences go through a day number counted from 1970-01-01, so DaysFromCivil
 * settles month lengths and leap years and the rest is subtraction.
 */
#include "game/records/InvariantDate.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace Korvane::Game::Common {

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, because month - 1 indexes the table; the parser tests it before
// calling.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long DaysFromCivil(int year, int month, int day) {
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year.
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    // March is month 0 here: 1 March gives 0 and 1 April gives (153 + 2) / 5 = 31.
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the first two terms are 4 * 146097 + 135080 = 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

double LocalSeconds(const Engine::LocalDateTime& t) {
    return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 +
           t.minute * 60.0 + t.second + t.millisecond / 1000.0;
}

// Reads a number of `minDigits` to `maxDigits` digits at `pos`, then expects `sep`
// (none at the end of the text).
bool ReadField(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, char sep, int& out) {
    std::size_t end = pos;
    while (end < text.size() && end - pos < static_cast<std::size_t>(maxDigits) && text[end] >= '0' &&
           text[end] <= '9')
        ++end;
    if (end - pos < static_cast<std::size_t>(minDigits)) return false;
    std::from_chars(text.data() + pos, text.data() + end, out);
    pos = end;
    // The last field must end the text, so trailing characters are refused.
    if (sep == '\0') return pos == text.size();
    if (pos >= text.size() || text[pos] != sep) return false;
    ++pos;
    return true;
}

std::string Format(int month, int day, int year, int hour, int minute, int second) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute,
                  second);
    return buffer;
}

}  // namespace

std::string FormatInvariantMidnight(const Engine::LocalDateTime& local) {
    return Format(local.month, local.day, local.year, 0, 0, 0);
}

std::string FormatInvariantDateTime(const Engine::LocalDateTime& local) {
    return Format(local.month, local.day, local.year, local.hour, local.minute, local.second);
}

std::optional<Engine::LocalDateTime> ParseInvariantDateTime(std::string_view text) {
    Engine::LocalDateTime t;
    std::size_t pos = 0;
    if (!ReadField(text, pos, 1, 2, '/', t.month) || !ReadField(text, pos, 1, 2, '/', t.day) ||
        !ReadField(text, pos, 4, 4, ' ', t.year) || !ReadField(text, pos, 1, 2, ':', t.hour) ||
        !ReadField(text, pos, 1, 2, ':', t.minute) || !ReadField(text, pos, 1, 2, '\0', t.second))
        return std::nullopt;
    // Fields hold digits only, so the time parts need no lower bound.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

double LocalHoursBetween(const Engine::LocalDateTime& from, const Engine::LocalDateTime& to) {
    return (LocalSeconds(to) - LocalSeconds(from)) / 3600.0;
}

// The time of day is ignored: 23:59 to 00:01 the next day is 1.
long LocalDaysBetween(const Engine::LocalDateTime& from, const Engine::LocalDateTime& to) {
    return DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day);
}

}  // namespace Korvane::Game::Common
