/*
 * Holds interleaved samples below a ceiling, in place. Each frame waits in a delay ring while its
 * peak already lowers the gain, and a soft curve bends what still sticks out. Gain, hold and ring
 * carry over between calls, so successive blocks form one stream, delayed by the look-ahead.
 */
#include "engine/AudioLimiter.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AudioLimiter::AudioLimiter(int sampleRate, int channels, Settings settings)
    : settings_(settings), channels_(std::max(1, channels)),
      lookAhead_(std::max<std::size_t>(1, std::size_t(settings.lookAheadSeconds * float(sampleRate)))),
      delay_(lookAhead_ * std::size_t(channels_), 0.f) {
    // The gain reaches a new low within the look-ahead (five time constants), so a
    // peak arrives at the output already turned down.
    attack_ = 1 - std::exp(-5.f / float(lookAhead_));
    release_ = 1 - std::exp(-1.f / (std::max(0.001f, settings.releaseSeconds) * float(sampleRate)));
}

// Leaves values up to the threshold unchanged and bends the rest towards the ceiling: with 0.8 and
// 1, an input of 1 gives about 0.95.
float AudioLimiter::SoftCeiling(float v) const {
    const float knee = settings_.threshold, top = settings_.ceiling;
    const float a = std::abs(v);
    if (a <= knee) return v;
    const float span = top - knee;
    const float shaped = knee + span * std::tanh((a - knee) / span);
    return v < 0 ? -shaped : shaped;
}

void AudioLimiter::Process(float* samples, std::size_t frames) {
    const std::size_t ch = std::size_t(channels_);
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * ch;
        float peak = 0;
        for (std::size_t c = 0; c < ch; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0;
            peak = std::max(peak, std::abs(frame[c]));
        }
        // The lowest gain any frame in the look-ahead needs, held until it leaves.
        const float needed = peak > settings_.threshold ? settings_.threshold / peak : 1.f;
        // An equal or lower need restarts the hold, so the gain can't recover before that peak has
        // left the ring.
        if (needed <= hold_) {
            hold_ = needed;
            holdLeft_ = lookAhead_;
        } else if (holdLeft_ > 0) {
            --holdLeft_;
        } else {
            hold_ = needed;
        }
        gain_ += (hold_ - gain_) * (hold_ < gain_ ? attack_ : release_);

        float* delayed = delay_.data() + at_ * ch;
        for (std::size_t c = 0; c < ch; ++c) {
            // The old sample is read before the new one takes its place, to come out lookAhead_
            // frames later.
            const float out = SoftCeiling(delayed[c] * gain_);
            delayed[c] = frame[c];
            frame[c] = out;
        }
        at_ = (at_ + 1) % lookAhead_;
    }
}

}  // namespace Engine
