// A list of listeners, called in the order they were added.
#pragma once
#include <functional>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(Args... args) const {
        const auto copy = listeners_;  // a listener may add or remove others
        for (const auto& l : copy) l(args...);
    }
    bool empty() const { return listeners_.empty(); }
    std::size_t size() const { return listeners_.size(); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace Engine
