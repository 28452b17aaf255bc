// Log lines with subscribers. The debug console and tests listen; stderr is one subscriber.
// Any thread may log: the bot's worlds run side by side on threads of their own.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

using LogListener = std::function<void(LogLevel, const std::string&)>;

void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);
void LogAt(LogLevel level, std::string_view line);

// Returns an id for Unsubscribe. Listeners are called in subscription order.
int SubscribeLog(LogListener listener);
void UnsubscribeLog(int id);
// Whether lines also go to stderr (on by default; tests and tools may turn it off).
void SetLogToStderr(bool enabled);

}  // namespace Engine
