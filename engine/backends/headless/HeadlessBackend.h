// The headless backend: a virtual clock, no drawing, and a sound device that only
// records. Tests, the bot and the level tools run the real game on it. The pointer
// is scripted through world.input() (QueuePress / QueueMove / QueueRelease).
#pragma once
#include "engine/Audio.h"
#include "engine/Backend.h"

namespace Engine {

class HeadlessBackend : public Backend {
public:
    bool PollEvents(World& world) override;
    void Render(World& world) override;
    // Nothing is drawn, so there is nothing to save: reports failure.
    bool SaveScreenshot(World& world, const std::string& pngPath) override;
    AudioDevice& Audio() override { return audio_; }
    double Now() override { return clock_; }
    void WaitUntil(double now) override;
    bool Headless() const override { return true; }

    RecordingAudioDevice& recorder() { return audio_; }
    // The next PollEvents reports a closed window, ending World::Run.
    void RequestClose() { closeRequested_ = true; }
    long framesRendered() const { return framesRendered_; }

private:
    RecordingAudioDevice audio_;
    double clock_ = 0;
    bool closeRequested_ = false;
    long framesRendered_ = 0;
};

}  // namespace Engine
