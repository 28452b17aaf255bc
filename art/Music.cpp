// The music: eight bars of a bouncy tune in C major (C G Am F C G F G7) with bass, chord
// stabs, a soft pad and light drums, in stereo: bass, drums and tune in the middle, the
// stabs answering left and right, the pad detuned wide, hats and bells off to one side,
// and an echo of the tune on the other. Every note is written modulo the loop length,
// so tails that run past the end continue at the start and the loop has no seam.
// Mastered quiet (-22 dBFS RMS) so that the effects sit well above it.
#include "art/Music.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace Korvane::Art {

namespace {

constexpr double kMusicRms = 0.08;  // -22 dBFS: the effects sit well above it

struct Placed {
    const std::vector<float>* part;
    float pan;  // -1 left .. 1 right
};

// Equal-power panning of one part into the stereo mix.
void PanInto(std::vector<float>& stereo, const Placed& placed) {
    const auto& [part, pan] = placed;
    const size_t total = stereo.size() / 2;
    const float angle = (pan + 1) * float(M_PI) / 4;
    const float left = std::cos(angle) * float(M_SQRT2), right = std::sin(angle) * float(M_SQRT2);
    for (size_t i = 0; i < total; ++i) {
        stereo[2 * i] += (*part)[i] * left;
        stereo[2 * i + 1] += (*part)[i] * right;
    }
}

// The mix gently saturated (continuous, so a loop's seam stays smooth) and brought to
// the music's loudness.
void Level(std::vector<float>& stereo) {
    double energy = 0;
    for (float& v : stereo) {
        v = std::tanh(v * 1.3f);
        energy += double(v) * v;
    }
    const double rms = std::sqrt(energy / double(std::max<size_t>(1, stereo.size())));
    const float gain = rms > 0 ? float(kMusicRms / rms) : 0.f;
    for (float& v : stereo) v *= gain;
}

}  // namespace

Synth::Parts MusicParts() {
    using namespace Synth;
    constexpr double kBpm = 112;
    constexpr double kEighth = 30.0 / kBpm;
    constexpr int kBars = 8;
    const size_t total = size_t(std::lround(kBars * 8 * kEighth * kRate));
    // One mono buffer per place in the stereo picture.
    std::vector<float> centre, stabsLeft, stabsRight, padLeft, padRight, hats, bells, echo;
    for (auto* buffer : {&centre, &stabsLeft, &stabsRight, &padLeft, &padRight, &hats, &bells, &echo}) {
        buffer->assign(total, 0.f);
        co_await Synth::Parts::Pause{};
    }
    std::vector<float>& mix = centre;
    auto at = [&](int bar, double eighth) { return (bar * 8 + eighth) * kEighth; };

    // One chord a bar: the bass root and a close triad (MIDI notes).
    struct Chord {
        int root;
        int triad[3];
    };
    const Chord chords[kBars] = {{48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}},
                                 {41, {60, 65, 69}}, {48, {60, 64, 67}}, {43, {59, 62, 67}},
                                 {41, {60, 65, 69}}, {43, {59, 62, 65}}};

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = chords[bar];
        // Bass: root, root, fifth, octave, in a skipping rhythm.
        const struct {
            double pos;
            int offset;
        } bass[] = {{0, 0}, {3, 0}, {4, 7}, {6, 12}};
        for (const auto& b : bass)
            Add(mix,
                Tone{.wave = Wave::Triangle,
                     .freq = Note(c.root + b.offset),
                     .start = at(bar, b.pos),
                     .length = kEighth * 1.6,
                     .attack = 0.005,
                     .decay = 0.25,
                     .release = 0.05,
                     .amp = 0.42,
                     .lowpass = 900},
                true);
        // Offbeat chord stabs.
        for (int e = 1; e < 8; e += 2)
            for (int n : c.triad)
                Add(e % 4 == 1 ? stabsLeft : stabsRight,
                    Tone{.wave = Wave::Saw,
                         .freq = Note(n),
                         .start = at(bar, e),
                         .length = kEighth * 0.9,
                         .attack = 0.004,
                         .decay = 0.07,
                         .release = 0.03,
                         .amp = 0.06,
                         .lowpass = 1800},
                    true);
        // A quiet pad holds the harmony together.
        for (int n : c.triad)
            for (int side = 0; side < 2; ++side)
                Add(side ? padRight : padLeft,
                    Tone{.wave = Wave::Triangle,
                         .freq = Note(n - 12) * (side ? 1.004 : 0.996),
                         .start = at(bar, 0),
                         .length = 8 * kEighth + 0.15,
                         .attack = 0.12,
                         .release = 0.3,
                         .amp = 0.05,
                         .vibrato = 0.003,
                         .vibratoHz = side ? 5.0 : 4.3},
                    true);
        co_await Synth::Parts::Pause{};
        // Drums: kick on 1 and 3, snare on 2 and 4, hats on every eighth.
        for (int beat = 0; beat < 4; ++beat) {
            const double t = at(bar, beat * 2);
            if (beat % 2 == 0)
                Add(mix,
                    Tone{.wave = Wave::Sine,
                         .freq = 130,
                         .freqEnd = 45,
                         .start = t,
                         .length = 0.22,
                         .attack = 0.001,
                         .decay = 0.07,
                         .amp = 0.55},
                    true);
            else {
                Add(mix,
                    Noise{.start = t,
                          .length = 0.16,
                          .attack = 0.001,
                          .decay = 0.045,
                          .amp = 0.3,
                          .filter = Filter::Band,
                          .cutoff = 2000,
                          .resonance = 0.8,
                          .seed = std::uint32_t(100 + bar * 4 + beat)},
                    true);
                Add(mix,
                    Tone{.wave = Wave::Sine,
                         .freq = 220,
                         .freqEnd = 160,
                         .start = t,
                         .length = 0.08,
                         .attack = 0.001,
                         .decay = 0.025,
                         .amp = 0.18},
                    true);
            }
        }
        for (int e = 0; e < 8; ++e)
            Add(hats,
                Noise{.start = at(bar, e),
                      .length = 0.05,
                      .attack = 0.0005,
                      .decay = 0.012,
                      .amp = e % 2 ? 0.08 : 0.05,
                      .filter = Filter::High,
                      .cutoff = 7000,
                      .seed = std::uint32_t(500 + bar * 8 + e)},
                true);
        co_await Synth::Parts::Pause{};  // a bar a part
    }

    // The tune: (bar, start eighth, length in eighths, note).
    const struct {
        int bar;
        double pos, len;
        int note;
    } tune[] = {
        {0, 0, 2, 76}, {0, 2, 1, 79}, {0, 3, 1, 84}, {0, 4, 2, 83}, {0, 6, 2, 79}, {1, 0, 2, 79},
        {1, 2, 1, 74}, {1, 3, 1, 79}, {1, 4, 3, 83}, {1, 7, 1, 81}, {2, 0, 2, 84}, {2, 2, 2, 81},
        {2, 4, 1, 76}, {2, 5, 1, 79}, {2, 6, 2, 81}, {3, 0, 3, 77}, {3, 3, 1, 76}, {3, 4, 2, 72},
        {3, 6, 2, 74}, {4, 0, 2, 76}, {4, 2, 1, 79}, {4, 3, 1, 84}, {4, 4, 2, 88}, {4, 6, 2, 86},
        {5, 0, 2, 83}, {5, 2, 2, 79}, {5, 4, 1, 81}, {5, 5, 1, 83}, {5, 6, 2, 86}, {6, 0, 2, 84},
        {6, 2, 1, 81}, {6, 3, 1, 77}, {6, 4, 2, 81}, {6, 6, 2, 79}, {7, 0, 3, 79}, {7, 3, 1, 77},
        {7, 4, 2, 74}, {7, 6, 2, 71},
    };
    for (const auto& n : tune) {
        const double t = at(n.bar, n.pos), len = n.len * kEighth;
        const Tone lead{.wave = Wave::Square,
                        .freq = Note(n.note),
                        .start = t,
                        .length = len + 0.08,
                        .attack = 0.006,
                        .decay = 0.35,
                        .release = 0.07,
                        .amp = 0.13,
                        .vibrato = 0.004,
                        .vibratoHz = 5.5,
                        .lowpass = 2600};
        Add(mix, lead, true);
        // A dotted-quarter echo, softer and duller.
        Tone repeat = lead;
        repeat.start = t + 3 * kEighth;
        repeat.amp = 0.05;
        repeat.lowpass = 1500;
        Add(echo, repeat, true);
        Bell(bells, t, Note(n.note), len + 0.25, 0.16, true, 2);
        co_await Synth::Parts::Pause{};
    }

    co_await Synth::Parts::Pause{};
    const Placed parts[] = {{&centre, 0},      {&stabsLeft, -0.55f}, {&stabsRight, 0.55f}, {&padLeft, -0.8f},
                            {&padRight, 0.8f}, {&hats, 0.45f},       {&bells, 0.35f},      {&echo, -0.6f}};
    std::vector<float> stereo(total * 2, 0.f);
    for (const Placed& placed : parts) {
        PanInto(stereo, placed);
        co_await Synth::Parts::Pause{};
    }
    Level(stereo);
    co_return stereo;
}

// The menus' music: calmer than the play loop. Eight bars in F major (F C Dm Bb F Am
// Bb C) at 84 beats a minute: a music box plays rolling arpeggios over a warm pad and a
// soft bass on the first and third beats, a flute-like sine carries a slow tune, and a
// brushed shaker keeps the time. Everything wraps at the loop's end, as in the play loop.
Synth::Parts MenuMusicParts() {
    using namespace Synth;
    constexpr double kBpm = 84;
    constexpr double kEighth = 30.0 / kBpm;
    constexpr int kBars = 8;
    const size_t total = size_t(std::lround(kBars * 8 * kEighth * kRate));
    std::vector<float> centre, boxLeft, boxRight, padLeft, padRight, shaker, flute, echo;
    for (auto* buffer : {&centre, &boxLeft, &boxRight, &padLeft, &padRight, &shaker, &flute, &echo}) {
        buffer->assign(total, 0.f);
        co_await Synth::Parts::Pause{};
    }
    auto at = [&](int bar, double eighth) { return (bar * 8 + eighth) * kEighth; };

    struct Chord {
        int root;
        int triad[3];
    };
    const Chord chords[kBars] = {{41, {65, 69, 72}}, {48, {64, 67, 72}}, {50, {65, 69, 74}},
                                 {46, {65, 70, 74}}, {41, {65, 69, 72}}, {45, {64, 69, 72}},
                                 {46, {65, 70, 74}}, {48, {64, 67, 70}}};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = chords[bar];
        for (const auto& [pos, offset] : {std::pair{0.0, 0}, std::pair{4.0, 7}, std::pair{6.0, 12}})
            Add(centre,
                Tone{.wave = Wave::Sine,
                     .freq = Note(c.root + offset),
                     .start = at(bar, pos),
                     .length = kEighth * (pos == 0 ? 3.5 : 1.8),
                     .attack = 0.02,
                     .decay = 0.6,
                     .release = 0.1,
                     .amp = 0.5},
                true);
        // The pad: the triad an octave down, detuned wide, swelling in.
        for (int n : c.triad)
            for (int side = 0; side < 2; ++side)
                Add(side ? padRight : padLeft,
                    Tone{.wave = Wave::Triangle,
                         .freq = Note(n - 12) * (side ? 1.003 : 0.997),
                         .start = at(bar, 0),
                         .length = 8 * kEighth + 0.4,
                         .attack = 0.5,
                         .release = 0.5,
                         .amp = 0.07,
                         .vibrato = 0.002,
                         .vibratoHz = side ? 4.1 : 3.6,
                         .lowpass = 1200},
                    true);
        co_await Synth::Parts::Pause{};
        // The music box rolls up and down the chord, one note an eighth, left and right.
        const int roll[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int e = 0; e < 8; ++e) {
            const int i = roll[e];
            const int note = i < 3 ? c.triad[i] : c.triad[0] + 12;
            Bell(e % 2 ? boxRight : boxLeft, at(bar, e), Note(note + 12), kEighth * 3, 0.08, true, 3);
        }
        // A brushed shaker on the off-beats, a little louder on the second and fourth.
        for (int e = 1; e < 8; e += 2)
            Add(shaker,
                Noise{.start = at(bar, e),
                      .length = 0.09,
                      .attack = 0.01,
                      .decay = 0.025,
                      .amp = e % 4 == 3 ? 0.07 : 0.045,
                      .filter = Filter::High,
                      .cutoff = 6000,
                      .seed = std::uint32_t(900 + bar * 8 + e)},
                true);
        co_await Synth::Parts::Pause{};  // a bar a part
    }

    // The tune: (bar, start eighth, length in eighths, note), long notes and rests.
    const struct {
        int bar;
        double pos, len;
        int note;
    } tune[] = {
        {0, 0, 3, 72}, {0, 3, 1, 74}, {0, 4, 4, 77}, {1, 0, 3, 76}, {1, 3, 1, 74}, {1, 4, 4, 72},
        {2, 0, 2, 74}, {2, 2, 2, 77}, {2, 4, 4, 81}, {3, 0, 3, 79}, {3, 3, 1, 77}, {3, 4, 4, 74},
        {4, 0, 3, 72}, {4, 3, 1, 77}, {4, 4, 4, 81}, {5, 0, 3, 84}, {5, 3, 1, 81}, {5, 4, 4, 76},
        {6, 0, 2, 77}, {6, 2, 2, 74}, {6, 4, 4, 70}, {7, 0, 6, 72}, {7, 6, 2, 69},
    };
    for (const auto& n : tune) {
        const Tone lead{.wave = Wave::Sine,
                        .freq = Note(n.note),
                        .start = at(n.bar, n.pos),
                        .length = n.len * kEighth + 0.15,
                        .attack = 0.05,
                        .decay = 1.2,
                        .release = 0.15,
                        .amp = 0.16,
                        .vibrato = 0.005,
                        .vibratoHz = 4.8};
        Add(flute, lead, true);
        Tone repeat = lead;
        repeat.start += 2 * kEighth;
        repeat.amp = 0.05;
        Add(echo, repeat, true);
        co_await Synth::Parts::Pause{};
    }
    co_await Synth::Parts::Pause{};
    const Placed parts[] = {{&centre, 0},      {&flute, 0.1f},    {&boxLeft, -0.5f}, {&boxRight, 0.5f},
                            {&padLeft, -0.8f}, {&padRight, 0.8f}, {&shaker, 0.4f},   {&echo, -0.55f}};
    std::vector<float> stereo(total * 2, 0.f);
    for (const Placed& placed : parts) {
        PanInto(stereo, placed);
        co_await Synth::Parts::Pause{};
    }
    Level(stereo);
    co_return stereo;
}

std::vector<float> MusicLoop() { return MusicParts().Take(); }
std::vector<float> MenuMusicLoop() { return MenuMusicParts().Take(); }

}  // namespace Korvane::Art
