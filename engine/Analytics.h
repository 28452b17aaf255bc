// The analytics stand-in: events with one integer parameter, kept for the run and, when
// a file is set, appended to it as one JSON line each ({"time","event","parameter",
// "value"}) so a person can read what the game reported. A write that fails is logged
// and the game goes on; analytics never decides anything.
#pragma once
#include <string>
#include <vector>

namespace Engine {

class WallClock;

struct AnalyticsEvent {
    std::string time;  // local wall-clock time, "YYYY-MM-DD HH:MM:SS"
    std::string event;
    std::string parameter;
    long long value = 0;
};

class Analytics {
public:
    explicit Analytics(const WallClock& clock) : clock_(clock) {}

    void SetFile(std::string path) { file_ = std::move(path); }  // empty: keep events in memory only
    const std::string& file() const { return file_; }

    void LogEvent(const std::string& event, const std::string& parameter, long long value);
    const std::vector<AnalyticsEvent>& sent() const { return sent_; }

private:
    const WallClock& clock_;
    std::string file_;
    std::vector<AnalyticsEvent> sent_;
    bool reportedFailure_ = false;
};

}  // namespace Engine
