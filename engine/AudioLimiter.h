// The last stage of the mix: a look-ahead peak limiter with a soft ceiling, so that no
// pile-up of voices can clip the output. Quiet passages pass through untouched (only
// delayed by the look-ahead); loud ones are turned down smoothly and come back up over
// the release time. Stereo frames are limited with one gain, so the image stays put.
#pragma once
#include <cstddef>
#include <vector>

namespace Engine {

class AudioLimiter {
public:
    struct Settings {
        float threshold = 0.84f;  // where the gain starts to come down (about -1.5 dBFS)
        float ceiling = 0.97f;    // nothing leaves above this
        float lookAheadSeconds = 0.0015f;
        float releaseSeconds = 0.08f;
    };
    AudioLimiter(int sampleRate, int channels) : AudioLimiter(sampleRate, channels, Settings{}) {}
    AudioLimiter(int sampleRate, int channels, Settings settings);

    // In place, `frames` interleaved frames of `channels` samples.
    void Process(float* samples, std::size_t frames);
    // The gain applied to the last frame (1: untouched).
    float gain() const { return gain_; }
    std::size_t latencyFrames() const { return lookAhead_; }

private:
    float SoftCeiling(float v) const;

    Settings settings_;
    int channels_;
    std::size_t lookAhead_;
    std::vector<float> delay_;  // lookAhead_ frames, a ring
    std::size_t at_ = 0;
    float attack_, release_;
    float hold_ = 1, gain_ = 1;
    std::size_t holdLeft_ = 0;
};

}  // namespace Engine
