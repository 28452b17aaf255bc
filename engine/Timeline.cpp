#include "engine/Timeline.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace Engine {

namespace {

double MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// When the process started, on the monotonic clock: /proc/self/stat gives it in clock
// ticks since boot (10 ms steps), the boot-time clock says how long ago that was.
double ProcessStartMs() {
    std::ifstream stat("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may itself hold spaces or ')', so fields are counted from
    // the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return MonotonicMs();
    const char* p = text.c_str() + close + 1;
    for (int field = 3; field < 22 && p; ++field) p = std::strchr(p + 1, ' ');  // to field 22, starttime
    if (!p) return MonotonicMs();
    const double ticks = std::strtod(p + 1, nullptr);
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double sinceBootMs = double(boot.tv_sec) * 1e3 + double(boot.tv_nsec) / 1e6;
    // The age is taken on the boot-time clock, which counts suspend, then subtracted on the
    // monotonic one: 5000 ms since boot and 450 ticks at 100 per second make the process 500 ms
    // old.
    return MonotonicMs() - (sinceBootMs - ticks * 1e3 / double(sysconf(_SC_CLK_TCK)));
}

struct State {
    bool on = std::getenv("MM_TIMELINE") != nullptr;
    // Members initialise in declaration order, so `on` must stay above.
    double start = on ? ProcessStartMs() : 0;
};

const State& Timeline() {
    static const State state;
    return state;
}

}  // namespace

static long ThreadNumber() {
#if defined(SYS_gettid)
    return long(syscall(SYS_gettid));
#else
    return 0;  // one thread (the browser)
#endif
}

bool TimelineOn() { return Timeline().on; }

void TimelineMark(const char* what, const char* detail) {
    const State& state = Timeline();
    if (!state.on) return;
    std::fprintf(stderr, "timeline %7.1f ms  thread %-7ld %s%s%s\n", MonotonicMs() - state.start,
                 ThreadNumber(), what, detail ? ": " : "", detail ? detail : "");
}

}  // namespace Engine
