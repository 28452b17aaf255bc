/*
 * Keeps a wall clock in UTC seconds and converts such times to and from local calendar fields and
 * text. A virtual clock returns a stored time, while a real one adds an offset to the system time
 * on each reading. Parsing goes through both conversions, so text is judged by the process's time
 * zone rules.
 */
#include "engine/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Engine {

WallClock::WallClock(bool isVirtual, std::optional<double> startUtc)
    : virtual_(isVirtual), now_(startUtc.value_or(SystemNow())) {
    // A real clock keeps the start as a difference, so it reads startUtc now and runs on with the
    // system.
    if (!virtual_ && startUtc) offset_ = *startUtc - SystemNow();
}

double WallClock::SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double WallClock::Now() const { return virtual_ ? now_ : SystemNow() + offset_; }

void WallClock::Jump(double seconds) {
    if (virtual_)
        now_ += seconds;
    else
        offset_ += seconds;
}

// Going through Jump serves both kinds of clock: at 100, Set(250) jumps by 150.
void WallClock::Set(double utcSeconds) { Jump(utcSeconds - Now()); }

void WallClock::Advance(double seconds) {
    if (virtual_ && seconds > 0) now_ += seconds;
}

LocalDateTime WallClock::ToLocal(double utcSeconds) {
    // Floor, not truncation, keeps milliseconds in 0..999 before 1970 too: -0.25 gives second -1
    // and 750 ms.
    const double whole = std::floor(utcSeconds);
    const std::time_t t = std::time_t(whole);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime local;
    local.year = tm.tm_year + 1900;
    local.month = tm.tm_mon + 1;
    local.day = tm.tm_mday;
    local.hour = tm.tm_hour;
    local.minute = tm.tm_min;
    local.second = tm.tm_sec;
    local.millisecond = int((utcSeconds - whole) * 1000.0);
    local.utcOffsetSeconds = int(tm.tm_gmtoff);
    return local;
}

double WallClock::FromLocal(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // let the zone's rules decide
    // mktime normalises out-of-range fields, turning 2026-02-30 into March 2, which ParseLocal
    // relies on to notice the mismatch.
    return double(std::mktime(&tm)) + local.millisecond / 1000.0;
}

std::optional<LocalDateTime> WallClock::ParseLocal(const std::string& text) {
    LocalDateTime d;
    char tail = 0;
    // A character after the seconds fills tail and makes n 7, which is refused below.
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &d.year, &d.month, &d.day, &d.hour,
                        &d.minute, &d.second, &tail);
    if (n == 5) d.second = 0;
    if ((n != 5 && n != 6) || d.year < 1970 || d.year > 9999) return std::nullopt;
    // Round-trip through the zone's calendar: rejects 2026-02-30, 25:00 and the like.
    const LocalDateTime back = ToLocal(FromLocal(d));
    if (back.year != d.year || back.month != d.month || back.day != d.day || back.hour != d.hour ||
        back.minute != d.minute || back.second != d.second)
        return std::nullopt;
    // Unlike d, back carries the UTC offset.
    return back;
}

std::string WallClock::FormatLocal(const LocalDateTime& d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return buffer;
}

}  // namespace Engine
