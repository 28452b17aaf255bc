// A tiny synthesizer for the game's sounds: oscillators with pitch glides, filtered
// noise, bells and envelopes that always start and end at silence. Internal to art/.
#pragma once
#include <cstdint>
#include <vector>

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
// Note number to frequency (69 = A4 = 440 Hz).
double Note(int midi);
// Scales to `peak` and makes sure the clip starts and ends in silence.
void Finish(std::vector<float>& samples, float peak);

}  // namespace Korvane::Art::Synth
