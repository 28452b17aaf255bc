// Drawing components as data. A backend reads them; nothing here draws.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

// A picture in the world. size is in world units before the object's scale.
class SpriteRenderer : public Component {
public:
    std::string sprite;  // name in the ImageRegistry; empty draws nothing
    Color color{};
    int sortingOrder = 0;
    Vec2 size{1, 1};
    // World-space size of the drawn picture (size times the object's scale).
    Vec2 BoundsSize() const;
};

// Named states played as short procedural animations, switched by triggers.
// A state's apply function runs every frame with the seconds since the state began;
// a state with a duration moves on to its next state when that time is up.
class Animator : public Component {
public:
    struct State {
        std::string name;
        float duration = 0;  // 0: stays until a trigger
        std::string next;    // state after duration (empty: stay)
        std::function<void(GameObject&, float elapsed)> apply;
    };

    void AddState(State state);
    // From any state, trigger goes to state `to`.
    void AddTransition(const std::string& trigger, const std::string& to);
    // Room for as many states and transitions, for builders that make many animators alike.
    void Reserve(std::size_t states, std::size_t transitions);
    void SetDefaultState(const std::string& name);

    // Triggers are consumed on the animator's next update; unknown ones are ignored.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(const std::string& trigger);
    void Play(const std::string& stateName);  // jump at once
    const std::string& CurrentState() const {
        return current_ < 0 ? kNoState : states_[std::size_t(current_)].name;
    }
    bool IsInState(const std::string& name) const { return CurrentState() == name; }
    float StateTime() const { return elapsed_; }
    // The triggers set lately (the last kTriggerLogSize), oldest first, for tests.
    std::vector<std::string> TriggerLog() const;
    static constexpr std::size_t kTriggerLogSize = 64;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    double SecondsUntilDue() const override;

private:
    // States and triggers live in vectors and are looked up by name only when set:
    // a frame compares no strings.
    int FindState(const std::string& name) const;
    int NextOf(int state) const;  // -1: none such
    void Enter(int state);
    void Rest();  // leaves the Update list while nothing changes

    std::vector<State> states_;
    mutable std::vector<int> next_;  // index of each state's `next`, found on first use (-2: not yet)
    struct Transition {
        std::string trigger, to;
        int target = -1;  // index of `to`, found on first use
    };
    std::vector<Transition> transitions_;
    std::vector<int> pendingTriggers_;  // indices into transitions_
    // A ring of the triggers set: a transition's index, or kOtherTrigger plus an index
    // into otherTriggers_ (names no transition has), so that setting one allocates nothing.
    static constexpr std::uint16_t kOtherTrigger = 0x8000;
    std::array<std::uint16_t, kTriggerLogSize> triggerLog_{};
    std::size_t triggersSet_ = 0;
    std::vector<std::string> otherTriggers_;
    std::string default_;
    int current_ = -1;
    float elapsed_ = 0;
    static const std::string kNoState;
};

// A burst or a stream of small sprites, simulated by the engine in world space.
// Every particle of a burst shares its age and the pull of gravity, so a frame advances
// each burst, not each particle; the particles themselves are worked out in closed form
// when someone looks at them (the painter, a test). A headless run never does.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position, velocity;
        float age = 0, lifetime = 1, size = 0.2f, rotation = 0, spin = 0;
        Color color{};
    };

    std::string sprite = "particle";
    int burstCount = 20;
    float lifetime = 0.8f;
    float speedMin = 1, speedMax = 3;
    float sizeStart = 0.25f, sizeEnd = 0;
    float gravity = -4;
    float spreadDegrees = 360;  // around directionDegrees
    float directionDegrees = 90;
    Color colorStart{}, colorEnd{1, 1, 1, 0};
    int sortingOrder = 10;
    bool playOnEnable = false;

    void Play();
    void Stop();  // clears live particles
    bool isPlaying() const { return !bursts_.empty(); }
    const std::vector<Particle>& particles() const;
    // Room for a play and one still going, made with the effect at load rather than on its first play.
    void ReserveBurst() { bursts_.reserve(2); }

    void OnEnable() override;
    void Update() override;
    double SecondsUntilDue() const override;

private:
    // One Play: where and how it started, and what time and gravity have done since.
    struct Burst {
        Vec3 origin;
        std::minstd_rand rng;  // as it stood before the burst's draws
        int count = 0;
        float lifetime = 0, direction = 0, spread = 0, speedMin = 0, speedMax = 0;
        float age = 0;
        float lift = 0;  // the speed gravity has added (y)
        float fall = 0;  // the distance that speed has moved it (y)
    };
    static float Uniform(std::minstd_rand& rng, float lo, float hi);
    std::vector<Burst> bursts_;
    mutable std::vector<Particle> particles_;  // worked out from bursts_ on demand
    mutable bool particlesStale_ = false;
    std::minstd_rand rng_{20240611u};
};

}  // namespace Engine
