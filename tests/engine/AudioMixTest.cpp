// How voices sound together: identical starts in one frame join one voice, a clip
// sounds on a few voices at most, and the limiter keeps any overload under the ceiling
// while quiet sound passes untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioLimiter.h"

using namespace Engine;

namespace {

AudioClip Clip(const char* name) { return AudioClip{name, 100, std::vector<std::int16_t>(50, 3277)}; }

TEST(AudioVoices, TheRecordKeepsTheLatestStartsOldestFirst) {
    RecordingAudioDevice device;
    const AudioClip pop = Clip("pop"), longer = Clip("LineVerticalHorizontal");
    const std::size_t starts = RecordingAudioDevice::kPlayedKept + 3;
    for (std::size_t i = 0; i < starts; ++i) device.Stop(device.Start(i % 2 ? longer : pop, false, 1));
    const auto played = device.played();
    ASSERT_EQ(played.size(), RecordingAudioDevice::kPlayedKept);
    EXPECT_EQ(played.front(), "LineVerticalHorizontal");  // the fourth start
    EXPECT_EQ(played.back(), "pop");                      // the last (an even one)
    device.ClearPlayed();
    EXPECT_TRUE(device.played().empty());
}

TEST(AudioVoices, IdenticalStartsInAFrameJoinOneLouderVoiceThatStopsWithItsLastHolder) {
    RecordingAudioDevice device;
    const AudioClip pop = Clip("pop"), other = Clip("other");
    std::vector<int> handles;
    for (int i = 0; i < 20; ++i)
        handles.push_back(device.Start(pop, {false, 1, i < 10 ? -0.4f : 0.4f, 1}, 7));
    EXPECT_EQ(device.played().size(), 20u);  // every start is still asked for
    EXPECT_EQ(device.voicesStarted(), 1);
    EXPECT_EQ(device.Voices(pop), 1);
    EXPECT_FLOAT_EQ(device.lastVoice().volume, AudioDevice::JoinedGain(20));
    EXPECT_GT(AudioDevice::JoinedGain(2), 1.f);
    EXPECT_LE(AudioDevice::JoinedGain(20), 2.f);     // a little louder, never twenty times
    EXPECT_NEAR(device.lastVoice().pan, 0.f, 1e-6);  // the average of where they happened

    // Not joined: another frame, another clip, another pitch, a frameless start.
    device.Start(pop, {false, 1, 0, 1}, 8);
    device.Start(other, {false, 1, 0, 1}, 7);
    device.Start(pop, {false, 1, 0, 1.5f}, 7);
    device.Start(pop, {false, 1, 0, 1});
    EXPECT_EQ(device.voicesStarted(), 5);

    for (int i = 0; i < 19; ++i) device.Stop(handles[std::size_t(i)]);
    EXPECT_TRUE(device.Playing(handles.back()));
    device.Stop(handles.back());
    EXPECT_FALSE(device.Playing(handles.front()));
    device.Stop(handles.front());  // stale: ignored
}

TEST(AudioVoices, AClipSoundsOnAFewVoicesAtMostAndTheOldestGivesWay) {
    RecordingAudioDevice device;
    const AudioClip pop = Clip("pop"), music = Clip("music");
    const int loop = device.Start(music, {true, 1, 0, 1}, 0);
    std::vector<int> handles;
    for (int frame = 1; frame <= 6; ++frame) handles.push_back(device.Start(pop, {false, 1, 0, 1}, frame));
    EXPECT_EQ(device.Voices(pop), AudioDevice::kMaxVoicesPerClip);
    EXPECT_FALSE(device.Playing(handles[0]));
    EXPECT_FALSE(device.Playing(handles[1]));
    for (std::size_t i = 2; i < handles.size(); ++i) EXPECT_TRUE(device.Playing(handles[i]));
    EXPECT_TRUE(device.Playing(loop));  // other clips keep theirs
}

std::vector<float> Sine(float amplitude, std::size_t frames, float hz = 440) {
    std::vector<float> s(frames * 2);
    for (std::size_t i = 0; i < frames; ++i)
        s[2 * i] = s[2 * i + 1] = amplitude * std::sin(2 * float(M_PI) * hz * float(i) / 44100);
    return s;
}

float Peak(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

TEST(AudioLimiterTest, AnOverloadStaysUnderTheCeilingAndQuietSoundPassesUntouched) {
    const AudioLimiter::Settings settings;
    AudioLimiter limiter(44100, 2);

    // Quiet: the same samples, one look-ahead later.
    const std::vector<float> quiet = Sine(0.5f, 4410);
    std::vector<float> out = quiet;
    limiter.Process(out.data(), 4410);
    const std::size_t lag = limiter.latencyFrames();
    for (std::size_t i = 0; i + lag < 4410; ++i) ASSERT_FLOAT_EQ(out[2 * (i + lag)], quiet[2 * i]) << i;

    // Twenty full-scale voices on top of each other, with sudden clicks: never over the ceiling.
    std::vector<float> loud = Sine(20.f, 8820, 97);
    for (std::size_t i = 500; i < loud.size(); i += 777) loud[i] = (i % 2 ? -60.f : 60.f);
    loud[1001] = std::nanf("");
    limiter.Process(loud.data(), 8820);
    EXPECT_LE(Peak(loud), settings.ceiling);
    EXPECT_GT(Peak(loud, loud.size() / 2), 0.6f);  // turned down, not silenced
    for (float v : loud) ASSERT_TRUE(std::isfinite(v));

    // Afterwards the gain comes back within a few release times.
    std::vector<float> after = Sine(0.5f, 44100);
    limiter.Process(after.data(), 44100);
    EXPECT_NEAR(limiter.gain(), 1.f, 0.01f);
    EXPECT_NEAR(Peak(after, after.size() / 2), 0.5f, 0.01f);
}

}  // namespace
