// The animator's state machine. Triggers wait for the animator's own update, so a
// trigger set anywhere in a frame is seen in one place; states with a duration hand
// over to their next state, ending on their final pose first.
#include "engine/Render.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"

namespace Engine {

void Animator::AddState(State state) {
    const std::string name = state.name;
    states_[name] = std::move(state);
    if (default_.empty()) default_ = name;
}

void Animator::AddTransition(const std::string& trigger, const std::string& to) { transitions_[trigger] = to; }

void Animator::SetDefaultState(const std::string& name) { default_ = name; }

void Animator::SetTrigger(const std::string& trigger) {
    pendingTriggers_.push_back(trigger);
    triggerLog_.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) { std::erase(pendingTriggers_, trigger); }

void Animator::Play(const std::string& stateName) {
    const auto it = states_.find(stateName);
    if (it == states_.end()) {
        LogWarning("Animator on \"" + gameObject().name + "\" has no state \"" + stateName + "\"");
        return;
    }
    current_ = stateName;
    elapsed_ = 0;
    if (it->second.apply) it->second.apply(gameObject(), 0);
}

// Pooled objects come back in their default state, as if new.
void Animator::OnEnable() {
    if (!default_.empty()) Play(default_);
}

// A trigger still waiting when the object goes inactive belonged to its last life (a
// piece set to "Kill" and given back to its pool): it must not play on the next one.
// Triggers set while the object is inactive still wait for its next update.
void Animator::OnDisable() { pendingTriggers_.clear(); }

void Animator::Update() {
    bool entered = false;
    const auto triggers = std::move(pendingTriggers_);
    pendingTriggers_.clear();
    for (const auto& trigger : triggers) {
        const auto t = transitions_.find(trigger);
        if (t == transitions_.end()) continue;  // unknown triggers are dropped
        Play(t->second);
        entered = true;
    }
    const auto it = states_.find(current_);
    if (it == states_.end() || entered) return;  // a new state starts counting next frame

    const State& state = it->second;
    elapsed_ += gameObject().world().time().deltaTime;
    const bool finished = state.duration > 0 && elapsed_ >= state.duration - 1e-4f;
    if (state.apply) state.apply(gameObject(), finished ? state.duration : elapsed_);
    if (finished && !state.next.empty()) Play(state.next);
}

}  // namespace Engine
