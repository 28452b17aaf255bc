// Sound for the SDL backend: SDL_mixer channels as voices (the music streamed through its
// music hook from its own samples), mixed in floating point with
// headroom and passed through the limiter before they reach the device; and a silent
// stand-in for machines without an output device (or without SDL_mixer) so that the game
// never fails for lack of sound. SDL_mixer is loaded when sound first opens, not with
// the program: it brings the decoders of every music format and their libraries, and
// the game plays only its own samples.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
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
    // The clip streaming from its own samples, if any.
    const AudioClip* streamed() const;
    int frequency() const { return frequency_; }
    Uint16 format() const { return format_; }
    int channels() const { return outputChannels_; }
    // A kept clip at least this long, played at its own pitch, streams from its own
    // samples (one at a time, through SDL_mixer's music hook): in the device's format it
    // would be a copy twice its size (the music: 6 MB).
    static constexpr float kStreamSeconds = 8;
    // The streamed voice, read by the mixing thread.
    struct Stream {
        const AudioClip* clip = nullptr;  // null: silent
        double position = 0;              // in the clip's frames
        double step = 1;                  // the clip's frames per device frame
        bool loop = false;
        float left = 0, right = 0;  // gains, as the mixer's volume and balance set them
    };
    // Adds `frames` frames of the stream to `out` (`channels` interleaved) as a chunk
    // converted for the device would sound, and moves it on; at its end it goes silent.
    static void AddStream(Stream& stream, float* out, std::size_t frames, int channels);

protected:
    int StartVoice(const AudioClip& clip, const VoiceSettings& settings) override;
    void StopVoice(int voice) override;
    void ShapeVoice(int voice, float volume, float pan) override;
    bool VoicePlaying(int voice) const override;

private:
    SdlAudioDevice(int frequency, Uint16 format, int channels);
    static void PostMix(void* self, Uint8* stream, int bytes);
    static void MixStream(void* self, Uint8* stream, int bytes);

    // A clip converted to the device format at one pitch. The PCM buffer belongs to us,
    // not to the chunk.
    struct Converted {
        const std::int16_t* source = nullptr;  // to notice a clip re-registered under the same name
        std::size_t count = 0;
        std::vector<float> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip, int semitones);
    bool Streams(const AudioClip& clip, const VoiceSettings& settings) const;
    int ChannelOf(int voice) const;  // -1 when the voice no longer owns a channel
    void Shape(int channel, float volume, float pan);
    static void Gains(float volume, float pan, float& left, float& right);

    int frequency_;
    Uint16 format_;
    int outputChannels_;
    std::unique_ptr<AudioLimiter> limiter_;  // touched only by the mixing thread once open
    std::map<std::pair<std::string, int>, Converted> chunks_;
    std::vector<int> voiceOnChannel_;  // which voice last started on each mixer channel
    int nextVoice_ = 1;
    bool streaming_ = false;  // the music hook is ours
    int streamVoice_ = 0;
    mutable std::mutex streamLock_;  // held by the mixing thread while it reads the stream
    Stream stream_;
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
