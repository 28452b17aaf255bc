// Sound for the SDL backend: SDL_mixer channels as voices, mixed in floating point with
// headroom and passed through the limiter before they reach the device; and a silent
// stand-in for machines without an output device (or without SDL_mixer) so that the game
// never fails for lack of sound. SDL_mixer is loaded when sound first opens, not with
// the program: it brings the decoders of every music format and their libraries, and
// the game plays only its own samples.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioLimiter.h"

namespace Engine {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output; null (with the reason in `error`) when there is none or
    // SDL_mixer cannot be loaded (`mixerLibrary` names it).
    static constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error, const char* mixerLibrary = kMixerLibrary);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string Describe() const;
    // Bytes of samples held in the device's format, beyond the clips themselves.
    std::size_t convertedBytes() const;
    int frequency() const { return frequency_; }
    Uint16 format() const { return format_; }
    int channels() const { return outputChannels_; }

protected:
    int StartVoice(const AudioClip& clip, const VoiceSettings& settings) override;
    void StopVoice(int voice) override;
    void ShapeVoice(int voice, float volume, float pan) override;
    bool VoicePlaying(int voice) const override;

private:
    SdlAudioDevice(int frequency, Uint16 format, int channels);
    static void PostMix(void* self, Uint8* stream, int bytes);

    // A clip converted to the device format at one pitch. The PCM buffer belongs to us,
    // not to the chunk; it stays empty for a kept clip already in the device's format,
    // which plays in place.
    struct Converted {
        const float* source = nullptr;  // to notice a clip re-registered under the same name
        std::size_t count = 0;
        std::vector<float> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip, int semitones);
    int ChannelOf(int voice) const;  // -1 when the voice no longer owns a channel
    void Shape(int channel, float volume, float pan);

    int frequency_;
    Uint16 format_;
    int outputChannels_;
    std::unique_ptr<AudioLimiter> limiter_;  // touched only by the mixing thread once open
    std::map<std::pair<std::string, int>, Converted> chunks_;
    std::vector<int> voiceOnChannel_;  // which voice last started on each mixer channel
    int nextVoice_ = 1;
};

// Accepts everything and plays nothing; a voice counts as playing for its clip's
// length of real time (forever when looping), as a real device would report it.
class SilentAudioDevice : public AudioDevice {
protected:
    int StartVoice(const AudioClip& clip, const VoiceSettings& settings) override;
    void StopVoice(int voice) override;
    void ShapeVoice(int voice, float volume, float pan) override;
    bool VoicePlaying(int voice) const override;

private:
    static double Seconds();
    std::map<int, double> endsAt_;
    int nextVoice_ = 1;
};

}  // namespace Engine
