// A tiny synthesizer for the game's sounds: oscillators with pitch glides, filtered
// noise, bells and envelopes that always start and end at silence. Internal to art/.
#pragma once
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/Coroutine.h"

namespace Korvane::Art::Synth {

constexpr int kRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
    Wave wave = Wave::Sine;
    double freq = 440;
    double freqEnd = 0;     // glide target (exponential); 0 keeps the pitch
    double start = 0;       // seconds
    double length = 0.2;    // seconds, release included
    double attack = 0.004;  // seconds
    double decay = 0;       // exponential time constant in seconds; 0 holds the level
    double release = 0.02;  // fade at the end, seconds
    double amp = 0.5;
    double vibrato = 0;  // depth as a fraction of the pitch
    double vibratoHz = 6;
    double lowpass = 0;  // one-pole cut-off in Hz; 0 leaves the tone bright
};

enum class Filter { Low, Band, High };

struct Noise {
    double start = 0, length = 0.2;
    double attack = 0.002, decay = 0, release = 0.02;
    double amp = 0.5;
    Filter filter = Filter::Low;
    double cutoff = 2000, cutoffEnd = 0;  // Hz, exponential sweep; 0 keeps it
    double resonance = 0.7;               // 0 (sharp) .. 1 (flat)
    std::uint32_t seed = 1;
};

// Adds into `out`, growing it as needed. With `wrap`, samples past the end of `out`
// fold back to its start instead (for seamless loops); `out` then keeps its size.
void Add(std::vector<float>& out, const Tone& tone, bool wrap = false);
void Add(std::vector<float>& out, const Noise& noise, bool wrap = false);
// A struck bell or glockenspiel: a few inharmonic partials that die away.
void Bell(std::vector<float>& out, double start, double freq, double length, double amp, bool wrap = false,
          int partials = 4);
// A sound made a part at a time (a coroutine that pauses with `co_await Parts::Pause{}`
// and co_returns its samples): each Next makes one part, so that a thread that draws
// frames between them never makes a whole music loop inside one frame.
class Parts {
public:
    struct promise_type {
        std::vector<float> samples;
        std::exception_ptr fault;
        Parts get_return_object() { return Parts(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(std::vector<float> made) { samples = std::move(made); }
        void unhandled_exception() { fault = std::current_exception(); }
    };
    using Pause = std::suspend_always;

    Parts(Parts&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Parts& operator=(Parts&&) = delete;
    ~Parts() {
        if (handle_) handle_.destroy();
    }
    // Makes the next part; false once every part is made. A fault making one is thrown here.
    bool Next() {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (auto fault = std::exchange(handle_.promise().fault, nullptr)) std::rethrow_exception(fault);
        return !handle_.done();
    }
    // The rest of the parts, then the samples.
    std::vector<float> Take() {
        while (Next()) {
        }
        return handle_ ? std::move(handle_.promise().samples) : std::vector<float>{};
    }

private:
    explicit Parts(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

// Note number to frequency (69 = A4 = 440 Hz).
double Note(int midi);
// Scales to `peak` and makes sure the clip starts and ends in silence.
void Finish(std::vector<float>& samples, float peak);

}  // namespace Korvane::Art::Synth
