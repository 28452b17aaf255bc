/*
 * Stamps an event with local time, keeps it in memory and, when a path is set, appends it to that
 * file as one JSON line. The file is opened and closed for each event.
 */
#include "engine/Analytics.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/WallClock.h"

namespace Engine {

void Analytics::LogEvent(const std::string& event, const std::string& parameter, long long value) {
    AnalyticsEvent e{WallClock::FormatLocal(clock_.Local()), event, parameter, value};
    sent_.push_back(e);
    if (file_.empty()) return;

    const nlohmann::json line = {
        {"time", e.time}, {"event", e.event}, {"parameter", e.parameter}, {"value", e.value}};
    const std::string text = line.dump() + "\n";
    // A failure here needs no handling: fopen then fails too and is reported below.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ignored);
    std::FILE* f = std::fopen(file_.c_str(), "a");
    const bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may reach the disk only at fclose, so its result counts as well.
    const bool closed = f && std::fclose(f) == 0;
    if (written && closed) {
        reportedFailure_ = false;
        return;
    }
    // Once per run of failures, so a full disk does not flood the log.
    if (!reportedFailure_)
        LogError("analytics: could not append to '" + file_ + "'; events are kept in memory only");
    reportedFailure_ = true;
}

}  // namespace Engine
