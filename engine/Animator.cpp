// The animator's state machine. Triggers wait for the animator's own update, so a
// trigger set anywhere in a frame is seen in one place; states with a duration hand
// over to their next state, ending on their final pose first. An animator at rest (a
// state without a per-frame pose, or a finished state with nothing after it, and no
// trigger waiting) leaves the world's Update list until a trigger or Play wakes it.
#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace Engine {

namespace {
constexpr float kEndEpsilon = 1e-4f;
}

const std::string Animator::kNoState;

int Animator::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

void Animator::AddState(State state) {
    if (default_.empty()) default_ = state.name;
    const int existing = FindState(state.name);
    if (existing >= 0)
        states_[std::size_t(existing)] = std::move(state);
    else
        states_.push_back(std::move(state));
    next_.assign(states_.size(), -2);  // a new name may be someone's next
}

int Animator::NextOf(int state) const {
    int& next = next_[std::size_t(state)];
    if (next == -2) next = FindState(states_[std::size_t(state)].next);
    return next;
}

void Animator::AddTransition(const std::string& trigger, const std::string& to) {
    for (auto& t : transitions_)
        if (t.trigger == trigger) {
            t.to = to;
            t.target = -1;
            return;
        }
    transitions_.push_back({trigger, to, -1});
    // A frame's triggers wait without allocating.
    if (pendingTriggers_.capacity() < transitions_.size() + 4)
        pendingTriggers_.reserve(2 * transitions_.size() + 4);
}

void Animator::Reserve(std::size_t states, std::size_t transitions) {
    states_.reserve(states);
    next_.reserve(states);
    transitions_.reserve(transitions);
    pendingTriggers_.reserve(transitions + 4);
}

void Animator::SetDefaultState(const std::string& name) { default_ = name; }

void Animator::SetTrigger(std::string_view trigger) {
    std::uint16_t& logged = triggerLog_[triggersSet_++ % kTriggerLogSize];
    for (std::size_t i = 0; i < transitions_.size(); ++i)
        if (transitions_[i].trigger == trigger) {
            logged = std::uint16_t(i);
            pendingTriggers_.push_back(int(i));
            SetUpdateWanted(true);
            return;
        }
    // Unknown triggers are dropped, only logged.
    auto other = std::find(otherTriggers_.begin(), otherTriggers_.end(), trigger);
    if (other == otherTriggers_.end()) other = otherTriggers_.emplace(otherTriggers_.end(), trigger);
    logged = std::uint16_t(kOtherTrigger + (other - otherTriggers_.begin()));
}

std::vector<std::string> Animator::TriggerLog() const {
    const std::size_t kept = std::min(triggersSet_, kTriggerLogSize);
    std::vector<std::string> log;
    log.reserve(kept);
    for (std::size_t i = triggersSet_ - kept; i < triggersSet_; ++i) {
        const std::uint16_t logged = triggerLog_[i % kTriggerLogSize];
        log.push_back(logged & kOtherTrigger ? otherTriggers_[logged - kOtherTrigger]
                                             : transitions_[logged].trigger);
    }
    return log;
}

void Animator::ResetTrigger(const std::string& trigger) {
    std::erase_if(pendingTriggers_, [&](int i) { return transitions_[std::size_t(i)].trigger == trigger; });
}

void Animator::Play(const std::string& stateName) {
    const int state = FindState(stateName);
    if (state < 0) {
        LogWarning("Animator on \"" + gameObject().name + "\" has no state \"" + stateName + "\"");
        return;
    }
    Enter(state);
}

void Animator::Enter(int state) {
    current_ = state;
    elapsed_ = 0;
    const State& s = states_[std::size_t(state)];
    if (s.apply) s.apply(gameObject(), 0);
    // Entered states start counting on the next update; a state with no pose to move
    // and no time to count has nothing to do until the next trigger.
    SetUpdateWanted(!pendingTriggers_.empty() || s.apply || s.duration > 0);
}

void Animator::Rest() {
    if (pendingTriggers_.empty()) SetUpdateWanted(false);
}

// Pooled objects come back in their default state, as if new.
void Animator::OnEnable() {
    if (!default_.empty()) Play(default_);
}

// A trigger still waiting when the object goes inactive belonged to its last life (a
// piece set to "Kill" and given back to its pool): it must not play on the next one.
// Triggers set while the object is inactive still wait for its next update.
void Animator::OnDisable() { pendingTriggers_.clear(); }

double Animator::SecondsUntilDue() const {
    if (!pendingTriggers_.empty()) return 0;
    if (current_ < 0) return std::numeric_limits<double>::infinity();
    const State& s = states_[std::size_t(current_)];
    if (s.duration <= 0) return std::numeric_limits<double>::infinity();
    return double(s.duration) - kEndEpsilon - double(elapsed_);
}

void Animator::Update() {
    bool entered = false;
    if (!pendingTriggers_.empty()) {
        // Entering a state may set more triggers: those wait for the next update.
        const std::size_t n = pendingTriggers_.size();
        for (std::size_t i = 0; i < n && i < pendingTriggers_.size(); ++i) {
            Transition& t = transitions_[std::size_t(pendingTriggers_[i])];
            pendingTriggers_[i] = -1;
            if (t.target < 0) t.target = FindState(t.to);
            if (t.target < 0) continue;  // a transition to a state that does not exist
            Enter(t.target);
            entered = true;
        }
        std::erase_if(pendingTriggers_, [](int i) { return i < 0; });
    }
    if (current_ < 0) {
        Rest();
        return;
    }
    if (entered) return;  // a new state starts counting next frame

    const State& state = states_[std::size_t(current_)];
    elapsed_ += gameObject().world().time().deltaTime;
    const bool finished = state.duration > 0 && elapsed_ >= state.duration - kEndEpsilon;
    if (state.apply) state.apply(gameObject(), finished ? state.duration : elapsed_);
    if (finished && !state.next.empty()) {
        if (const int next = NextOf(current_); next >= 0)
            Enter(next);
        else
            Play(state.next);  // says what is missing
        return;
    }
    if (finished || (!state.apply && state.duration <= 0)) Rest();
}

}  // namespace Engine
