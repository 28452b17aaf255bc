// Log lines with subscribers. A line logged while a world runs (its frame, a hook of one
// of its objects, a scene or template it builds) or inside a LogScope for it goes to that
// world's own subscribers (World::SubscribeLog: the debug console, a tool's or test's
// catcher) and to no other world's, so worlds side by side on threads of their own keep
// their logs apart. Every other line goes to the process's subscribers. Stderr, the one
// terminal, gets every line.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Debug lines are for developers: the listeners (the debug console) get them, the
// terminal only when asked for.
enum class LogLevel { Debug, Info, Warning, Error };

using LogListener = std::function<void(LogLevel, const std::string&)>;

void LogDebug(std::string_view line);
void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);
void LogAt(LogLevel level, std::string_view line);

// The process's subscribers, for lines logged where no world runs: a file read before
// any world is made, a world's store opened while it is being made (nobody can have
// subscribed to it yet), a tool's own steps. Any thread may log these. Returns an id
// for Unsubscribe. Listeners are called in subscription order.
int SubscribeLog(LogListener listener);
void UnsubscribeLog(int id);
// Whether lines also go to stderr (on by default; tests and tools may turn it off).
void SetLogToStderr(bool enabled);
// Whether debug lines go to stderr too (off by default; MONSTER_MATCH_DEBUG=1 turns it on).
void SetDebugLogToStderr(bool enabled);

// Subscribers of one world, on that world's thread.
class LogSubscribers {
public:
    int Subscribe(LogListener listener);
    void Unsubscribe(int id);
    void Deliver(LogLevel level, const std::string& line) const;

private:
    struct Entry {
        int id;
        LogListener listener;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

// While alive, lines logged on this thread go to `subscribers` (a world's) instead of the
// process's: for code that acts for a world outside its frames. Scopes nest, the
// innermost wins.
class LogScope {
public:
    explicit LogScope(const LogSubscribers& subscribers);
    ~LogScope();
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

private:
    const LogSubscribers* previous_;
};

}  // namespace Engine
