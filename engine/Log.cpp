// Log lines fan out to subscribers in subscription order; stderr is on by default.
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/TextFile.h"

namespace Engine {

namespace {

struct Subscriber {
    int id;
    LogListener listener;
};

struct LogState {
    std::mutex mutex;  // guards the rest
    std::vector<Subscriber> subscribers;
    int nextId = 1;
    bool toStderr = true;
    bool debugToStderr = false;
};

// The subscribers of the innermost LogScope on this thread, or null outside any scope. Being
// thread-local, it is read and written without the mutex.
thread_local const LogSubscribers* t_scoped = nullptr;

// The state is built on first use, so a line logged during another file's static initialisation
// still finds its mutex and defaults ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    case LogLevel::Debug:
        return "debug: ";
    case LogLevel::Info:
        break;
    }
    return "";
}

}  // namespace

void LogAt(LogLevel level, std::string_view line) {
    LogState& state = State();
    const std::string text(line);
    const LogSubscribers* scoped = t_scoped;
    std::vector<Subscriber> subscribers;
    bool toStderr;
    {
        // A listener may subscribe or unsubscribe others while we call it: call a copy, unlocked.
        const std::lock_guard lock(state.mutex);
        // Inside a scope the process's subscribers are left out, so the copy of their list is
        // skipped as well.
        if (!scoped) subscribers = state.subscribers;
        // A debug line needs both switches: with the defaults an Info line is printed and a Debug
        // line is not. Listeners receive both, since this flag governs the terminal alone.
        toStderr = state.toStderr && (level != LogLevel::Debug || state.debugToStderr);
    }
    // Lines carry file names and file contents; the terminal gets them escaped.
    if (toStderr) std::fprintf(stderr, "%s%s\n", Prefix(level), Printable(text, true).c_str());
    if (scoped)
        scoped->Deliver(level, text);
    else
        for (const auto& s : subscribers) s.listener(level, text);
}

void LogDebug(std::string_view line) { LogAt(LogLevel::Debug, line); }
void Log(std::string_view line) { LogAt(LogLevel::Info, line); }
void LogWarning(std::string_view line) { LogAt(LogLevel::Warning, line); }
void LogError(std::string_view line) { LogAt(LogLevel::Error, line); }

int SubscribeLog(LogListener listener) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.subscribers.push_back({state.nextId, std::move(listener)});
    // Ids start at 1 and count up without reuse, so an id kept after its listener was removed
    // cannot remove a later one.
    return state.nextId++;
}

void UnsubscribeLog(int id) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    auto& subs = state.subscribers;
    // An unknown id removes nothing. A LogAt on another thread that has already copied the list
    // may still call this listener after the function returns.
    std::erase_if(subs, [id](const Subscriber& s) { return s.id == id; });
}

int LogSubscribers::Subscribe(LogListener listener) {
    entries_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void LogSubscribers::Unsubscribe(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void LogSubscribers::Deliver(LogLevel level, const std::string& line) const {
    const auto entries = entries_;  // a listener may subscribe or unsubscribe while called
    for (const auto& e : entries) e.listener(level, line);
}

// The outer scope is saved before it is replaced, so nested scopes must end in reverse order on
// the thread that opened them. Only the address is kept: the subscribers must outlive the scope.
LogScope::LogScope(const LogSubscribers& subscribers) : previous_(t_scoped) { t_scoped = &subscribers; }
LogScope::~LogScope() { t_scoped = previous_; }

void SetLogToStderr(bool enabled) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.toStderr = enabled;
}

void SetDebugLogToStderr(bool enabled) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.debugToStderr = enabled;
}

}  // namespace Engine
