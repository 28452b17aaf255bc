#include "art/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Korvane::Art::Synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A sine table with linear interpolation: the sounds are made at start-up, where
// std::sin per sample would cost more than everything else together.
// An array, not a vector: a worker still making a sound when the process exits reads
// it after static destruction, which would have freed a vector's block under it.
constexpr int kTableSize = 4096;
const std::array<float, kTableSize + 1>& SineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[size_t(i)] = float(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}

// Sine of a phase in cycles, [0, 1).
inline double FastSin(const float* table, double phase) {
    const double x = phase * kTableSize;
    const int i = int(x);
    const double f = x - i;
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Smooths the corners of a naive saw or square (polyBLEP) so high notes do not alias.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

inline double Oscillator(const float* table, Wave wave, double phase, double dt) {
    switch (wave) {
    case Wave::Sine:
        return FastSin(table, phase);
    case Wave::Triangle:
        return 4 * std::abs(phase - 0.5) - 1;
    case Wave::Saw:
        return 2 * phase - 1 - Blep(phase, dt);
    case Wave::Square: {
        double v = phase < 0.5 ? 1 : -1;
        v += Blep(phase, dt);
        double p2 = phase + 0.5;
        if (p2 >= 1) p2 -= 1;
        v -= Blep(p2, dt);
        return v;
    }
    }
    return 0;
}

// Attack ramp, optional exponential decay, release ramp to zero at the end; stepped one
// sample at a time without divisions.
class Envelope {
public:
    Envelope(double attack, double decay, double release, long count) {
        attackSteps_ = std::max(1L, std::lround(std::max(attack, 0.001) * kRate));
        releaseSteps_ = std::max(1L, std::lround(std::max(release, 0.002) * kRate));
        releaseStart_ = count - releaseSteps_;
        k_ = decay > 0 ? std::exp(-1.0 / (decay * kRate)) : 1.0;
    }
    double Next(long i) {
        double e = level_;
        level_ *= k_;
        if (i < attackSteps_) e *= double(i) / double(attackSteps_);
        if (i >= releaseStart_) e *= double(releaseStart_ + releaseSteps_ - i) / double(releaseSteps_);
        return e;
    }

private:
    long attackSteps_, releaseSteps_, releaseStart_;
    double k_, level_ = 1;
};

// Where a voice writes: the samples from `first` on, folded back to the start in a loop.
class Writer {
public:
    Writer(std::vector<float>& out, long first, long count, bool wrap) : wrap_(wrap) {
        if (!wrap && first + count > long(out.size())) out.resize(size_t(first + count), 0.f);
        data_ = out.data();
        size_ = long(out.size());
        index_ = first;
        if (wrap_ && size_ > 0) index_ %= size_;
    }
    void Put(double v) {
        if (size_ == 0) return;
        data_[index_] += float(v);
        if (++index_ == size_) index_ = wrap_ ? 0 : size_ - 1;
    }

private:
    float* data_ = nullptr;
    long size_ = 0, index_ = 0;
    bool wrap_;
};

}  // namespace

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

namespace {

// The per-sample loop, specialised per waveform so that the switch leaves the loop.
template <Wave W>
void RenderTone(Writer& writer, const Tone& tone, long count) {
    const float* table = SineTable().data();
    Envelope env(tone.attack, tone.decay, tone.release, count);
    const double f1 = tone.freqEnd > 0 ? tone.freqEnd : tone.freq;
    const double glide = std::exp(std::log(f1 / tone.freq) / double(std::max(1L, count)));
    const double lp = tone.lowpass > 0 ? 1 - std::exp(-kTwoPi * tone.lowpass / kRate) : 1;
    const double vibratoStep = tone.vibratoHz / kRate;
    const bool vibrato = tone.vibrato > 0;
    constexpr double kInvRate = 1.0 / kRate;
    double phase = 0, vibratoPhase = 0, filtered = 0, f = tone.freq * kInvRate;
    for (long i = 0; i < count; ++i) {
        double dt = f;
        f *= glide;
        if (vibrato) {
            dt *= 1 + tone.vibrato * FastSin(table, vibratoPhase);
            vibratoPhase += vibratoStep;
            if (vibratoPhase >= 1) vibratoPhase -= 1;
        }
        dt = std::min(dt, 0.49);
        const double v = Oscillator(table, W, phase, dt);
        phase += dt;
        if (phase >= 1) phase -= 1;
        filtered += lp * (v - filtered);
        writer.Put(filtered * env.Next(i) * tone.amp);
    }
}

}  // namespace

void Add(std::vector<float>& out, const Tone& tone, bool wrap) {
    const long first = std::max(0L, std::lround(tone.start * kRate));
    const long count = std::lround(tone.length * kRate);
    Writer writer(out, first, count, wrap);
    switch (tone.wave) {
    case Wave::Sine:
        RenderTone<Wave::Sine>(writer, tone, count);
        break;
    case Wave::Triangle:
        RenderTone<Wave::Triangle>(writer, tone, count);
        break;
    case Wave::Square:
        RenderTone<Wave::Square>(writer, tone, count);
        break;
    case Wave::Saw:
        RenderTone<Wave::Saw>(writer, tone, count);
        break;
    }
}

void Add(std::vector<float>& out, const Noise& n, bool wrap) {
    const long first = std::max(0L, std::lround(n.start * kRate));
    const long count = std::lround(n.length * kRate);
    Writer writer(out, first, count, wrap);
    Envelope env(n.attack, n.decay, n.release, count);
    const double c1 = n.cutoffEnd > 0 ? n.cutoffEnd : n.cutoff;
    const double sweep = std::log(c1 / n.cutoff) / double(std::max(1L, count));
    const double k = 0.3 + 1.7 * std::clamp(n.resonance, 0.0, 1.0);  // 1 / Q
    std::uint32_t s = n.seed ? n.seed : 1;
    // Trapezoidal state-variable filter: stable at any cut-off, unlike the classic form.
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0;
    for (long i = 0; i < count; ++i) {
        if (i % 32 == 0) {
            const double fc = std::min(n.cutoff * std::exp(sweep * double(i)), kRate * 0.45);
            const double g = std::tan(M_PI * fc / kRate);
            a1 = 1 / (1 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        const double x = double(s) / 2147483648.0 - 1.0;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        const double v = n.filter == Filter::Low ? v2 : n.filter == Filter::Band ? v1 : x - k * v1 - v2;
        writer.Put(v * env.Next(i) * n.amp);
    }
}

void Bell(std::vector<float>& out, double start, double freq, double length, double amp, bool wrap,
          int partials) {
    struct Partial {
        double ratio, gain, decay;
    };
    static constexpr Partial kPartials[] = {
        {1.0, 1.0, 0.42}, {2.0, 0.35, 0.22}, {3.01, 0.18, 0.12}, {4.2, 0.12, 0.07}};
    for (int i = 0; i < std::min(partials, 4); ++i) {
        const Partial& p = kPartials[i];
        if (freq * p.ratio > kRate * 0.45) continue;
        Tone t;
        t.freq = freq * p.ratio;
        t.start = start;
        // A partial is silent long before the bell ends once it has decayed 60 dB.
        t.length = std::min(length, length * p.decay * 7);
        t.attack = 0.002;
        t.decay = length * p.decay;
        t.release = std::min(0.05, length * 0.3);
        t.amp = amp * p.gain;
        Add(out, t, wrap);
    }
}

void Finish(std::vector<float>& samples, float peak) {
    float top = 0;
    for (float& v : samples) {
        if (!std::isfinite(v)) v = 0;
        top = std::max(top, std::abs(v));
    }
    const float gain = top > 0 ? peak / top : 0.f;
    const size_t fade = std::min<size_t>(samples.size() / 4, kRate / 400);  // 2.5 ms
    for (size_t i = 0; i < samples.size(); ++i) {
        float g = gain;
        if (i < fade) g *= float(i) / float(fade);
        const size_t fromEnd = samples.size() - 1 - i;
        if (fromEnd < fade) g *= float(fromEnd) / float(fade);
        samples[i] *= g;
    }
}

}  // namespace Korvane::Art::Synth
