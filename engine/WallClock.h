// The device's local wall clock: date, time and UTC offset. Lives, the daily bonus and
// the wheel read it; game time (Time) is separate. Headless worlds run it virtually so
// the driver and tests can set it and move it; a window reads the system clock plus
// whatever jumps the player (or a test) made. Nothing else reads the C library's clock.
#pragma once
#include <optional>
#include <string>

namespace Engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int utcOffsetSeconds = 0;  // filled by ToLocal; ignored by FromLocal
};

class WallClock {
public:
    // Virtual: time moves only through Advance (the world calls it every frame).
    explicit WallClock(bool isVirtual = false, std::optional<double> startUtc = {});

    double Now() const;  // seconds since 1970-01-01 UTC, fractional
    LocalDateTime Local() const { return ToLocal(Now()); }
    bool IsVirtual() const { return virtual_; }

    void Jump(double seconds);  // the device clock is changed (negative: back)
    void Set(double utcSeconds);
    void Advance(double seconds);  // virtual clocks only; a real clock ignores it

    // In the process's time zone (TZ).
    static LocalDateTime ToLocal(double utcSeconds);
    static double FromLocal(const LocalDateTime& local);
    // "YYYY-MM-DD HH:MM:SS" (seconds optional); nullopt when it is not a real date.
    static std::optional<LocalDateTime> ParseLocal(const std::string& text);
    static std::string FormatLocal(const LocalDateTime& local);  // "YYYY-MM-DD HH:MM:SS"
    static double SystemNow();

private:
    bool virtual_;
    double now_ = 0;     // virtual clock
    double offset_ = 0;  // real clock: jumps made so far
};

}  // namespace Engine
