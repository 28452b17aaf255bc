/*
 * Plays the game's voices through SDL_mixer, whose calls are looked up at run time into one shared
 * table that has to be filled before a device exists. A long clip at normal pitch can be resampled
 * on the fly in the mixer's music hook; other clips are converted whole, cached by name and
 * semitone, and played on a mixer channel. Both paths feed the mixer at half level, and the
 * post-mix step doubles the sum and limits it. The hooks run on the audio thread and share the
 * stream with the callers under a lock. A second, silent device only keeps the time at which each
 * voice would end.
 */
#include "engine/backends/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine {

namespace {

// The SDL_mixer calls the device makes, looked up in the library once it is loaded.
struct Mixer {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_SetPostMix) SetPostMix;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_SetPanning) SetPanning;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_HookMusic) HookMusic;
};

// All null until LoadMixer succeeds; the device's methods call through it without checking.
Mixer mix{};

// Loads SDL_mixer and looks up its calls; false (the reason in `error`) when the library
// or one of them is missing. Once loaded it stays for the process.
bool LoadMixer(const char* library, std::string& error) {
#if defined(__EMSCRIPTEN__)
    // The browser loads no libraries at run time: SDL_mixer is linked in.
    (void)library, (void)error;
    mix = {Mix_OpenAudio,   Mix_QuerySpec,  Mix_AllocateChannels, Mix_SetPostMix, Mix_HaltChannel,
           Mix_FreeChunk,   Mix_CloseAudio, Mix_QuickLoad_RAW,    Mix_Volume,     Mix_SetPanning,
           Mix_PlayChannel, Mix_Playing,    Mix_HookMusic};
    return true;
#endif
    // Set only once every call was found, so a failed attempt is tried again, while a repeated
    // open with the same name keeps the table.
    static std::string loadedFrom;
    if (loadedFrom == library) return true;
    void* object = SDL_LoadObject(library);
    if (!object) {
        error = std::string("SDL_mixer cannot be loaded: ") + SDL_GetError();
        return false;
    }
    // Filled aside, so that a library lacking a call leaves `mix` as it was.
    Mixer found{};
    bool all = true;
    const auto get = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(object, name));
        // Only the first missing call is reported; the later ones would overwrite its reason.
        if (!function && all) {
            error = std::string("SDL_mixer cannot be used: ") + SDL_GetError();
            all = false;
        }
    };
    get(found.OpenAudio, "Mix_OpenAudio");
    get(found.QuerySpec, "Mix_QuerySpec");
    get(found.AllocateChannels, "Mix_AllocateChannels");
    get(found.SetPostMix, "Mix_SetPostMix");
    get(found.HaltChannel, "Mix_HaltChannel");
    get(found.FreeChunk, "Mix_FreeChunk");
    get(found.CloseAudio, "Mix_CloseAudio");
    get(found.QuickLoad_RAW, "Mix_QuickLoad_RAW");
    get(found.Volume, "Mix_Volume");
    get(found.SetPanning, "Mix_SetPanning");
    get(found.PlayChannel, "Mix_PlayChannel");
    get(found.Playing, "Mix_Playing");
    get(found.HookMusic, "Mix_HookMusic");
    if (!all) {
        SDL_UnloadObject(object);
        return false;
    }
    mix = found;
    loadedFrom = library;
    return true;
}

// Channels grow by 16 when all are busy: 32, 48 and so on up to 128, after which a new voice stays
// silent.
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 128;
// Voices mix at half level and the bus makes it up after the sum, so that a voice
// joined by several starts can play louder than its clip without SDL_mixer's volume
// ceiling, and the sum keeps its overs for the limiter to tame.
constexpr float kVoiceScale = 0.5f;
constexpr float kBusGain = 1.f / kVoiceScale;

int MixerVolume(float volume) {
    // Volume 1 gives 64 of SDL_mixer's 128 and volume 2 gives the full 128; anything louder is
    // held there.
    return int(std::clamp(volume * kVoiceScale, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

// The clip's sound `t` of the way from frame i to frame j (linear resampling), on output
// channel c of `outChannels`: a mono clip on every channel, a stereo one in mono as the
// mean of its two.
inline float Between(const AudioClip& clip, std::size_t i, std::size_t j, float t, std::size_t c,
                     std::size_t outChannels) {
    const std::size_t inChannels = clip.channels == 2 ? 2 : 1;
    const auto at = [&](std::size_t frame, std::size_t channel) {
        // Output channels past the clip's last one repeat it: all of them for a mono clip, the
        // right side for a stereo one.
        return clip.Sample(frame * inChannels + std::min(channel, inChannels - 1));
    };
    if (outChannels == 1 && inChannels == 2)
        return 0.5f * ((at(i, 0) + at(i, 1)) * (1 - t) + (at(j, 0) + at(j, 1)) * t);
    return at(i, c) * (1 - t) + at(j, c) * t;
}

// Balance: the far side is turned down, the near one kept, so a pan never gets louder.
std::pair<Uint8, Uint8> Balance(float pan) {
    // Pan 0.5 gives 128 on the left and 255 on the right; pan 0 gives 255 on both.
    const float p = std::clamp(pan, -1.f, 1.f);
    return {Uint8(std::lround(255 * std::min(1.f, 1 - p))), Uint8(std::lround(255 * std::min(1.f, 1 + p)))};
}

// Pitch is rounded to whole semitones, so that near pitches share one converted chunk: 2 gives 12,
// 1.5 gives 7, and 1.02 gives 0, which counts as normal pitch. Zero, negative and NaN pitches also
// give 0, and the range ends two octaves either way.
int Semitones(float pitch) {
    if (!(pitch > 0)) return 0;
    return std::clamp(int(std::lround(12 * std::log2(pitch))), -24, 24);
}
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error, const char* mixerLibrary) {
    // Only the main thread opens sound.
    if (!LoadMixer(mixerLibrary, error)) return nullptr;
    // SDL counts these calls, so each success is paired with one SDL_QuitSubSystem: below if the
    // mixer does not open, otherwise in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Floating point: SDL_mixer then sums without clipping and the limiter sees the overs.
    if (mix.OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may run at another rate or channel count than asked, so all later arithmetic uses
    // what it reports.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    mix.QuerySpec(&frequency, &format, &channels);
    mix.AllocateChannels(kFirstChannels);
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(frequency, format, channels));
    if (format == AUDIO_F32SYS) {
        // The limiter must exist before the hook is set: the audio thread may call PostMix at
        // once, and PostMix uses it unchecked. In any other sample format neither hook is set, and
        // ChunkFor refuses to convert.
        device->limiter_ = std::make_unique<AudioLimiter>(frequency, channels);
        mix.SetPostMix(&SdlAudioDevice::PostMix, device.get());
        mix.HookMusic(&SdlAudioDevice::MixStream, device.get());  // the game plays no music files
        device->streaming_ = true;
    }
    return device;
}

// The channel table is indexed by mixer channel and must be as long as the number allocated; 0
// marks a channel without a voice.
SdlAudioDevice::SdlAudioDevice(int frequency, Uint16 format, int channels)
    : frequency_(frequency), format_(format), outputChannels_(channels), voiceOnChannel_(kFirstChannels, 0) {}

SdlAudioDevice::~SdlAudioDevice() {
    // The hooks go first, since they hold a pointer to this device. Channels are then halted and
    // chunks freed while the sample buffers they point into still exist.
    mix.SetPostMix(nullptr, nullptr);
    if (streaming_) mix.HookMusic(nullptr, nullptr);
    mix.HaltChannel(-1);
    for (auto& [key, converted] : chunks_) mix.FreeChunk(converted.chunk);
    chunks_.clear();
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::PostMix(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    // Counts samples over all channels, while the limiter takes frames: 8192 bytes in stereo are
    // 2048 samples, or 1024 frames.
    const std::size_t count = std::size_t(bytes) / sizeof(float);
    for (std::size_t i = 0; i < count; ++i) samples[i] *= kBusGain;
    device->limiter_->Process(samples, count / std::size_t(std::max(1, device->outputChannels_)));
}

void SdlAudioDevice::MixStream(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int channels = std::max(1, device->outputChannels_);
    // Held for the whole buffer, so a start, stop or new volume from the game lands between two
    // buffers.
    const std::lock_guard lock(device->streamLock_);
    AddStream(device->stream_, reinterpret_cast<float*>(stream),
              std::size_t(bytes) / sizeof(float) / std::size_t(channels), channels);
}

// Adds to what `out` already holds and keeps its place in `s` for the next buffer. The position
// counts source frames, with a fraction. A null clip means nothing is streaming, and this sets it
// when a clip without loop runs out. The caller holds the stream lock.
void SdlAudioDevice::AddStream(Stream& s, float* out, std::size_t outFrames, int outChannels) {
    if (!s.clip || s.clip->frames() == 0) {
        s.clip = nullptr;
        return;
    }
    const AudioClip& clip = *s.clip;
    const std::size_t channels = std::size_t(std::max(1, outChannels));
    const std::size_t frames = clip.frames();
    // Resampled as ChunkFor does, the loop's last frame leading into its first.
    for (std::size_t f = 0; f < outFrames; ++f) {
        const std::size_t i = std::min(std::size_t(s.position), frames - 1);
        // In a clip of 100 frames, position 99.25 blends a quarter of frame 0 into frame 99 when
        // looping; otherwise frame 99 is held.
        const std::size_t j = i + 1 < frames ? i + 1 : (s.loop ? 0 : i);
        const float t = float(s.position - double(i));
        for (std::size_t c = 0; c < channels; ++c) {
            const float v = Between(clip, i, j, t, c, channels);
            out[f * channels + c] += v * (c == 0 ? s.left : c == 1 ? s.right : std::max(s.left, s.right));
        }
        s.position += s.step;
        if (s.position >= double(frames)) {
            if (!s.loop) {
                s.clip = nullptr;
                return;
            }
            // Subtracting, not resetting to 0, keeps the fraction: 100.25 of 100 frames goes on at
            // 0.25, so the loop does not drift.
            s.position -= double(frames);
        }
    }
}

// Uses the same rounded steps as a mixer channel, so a clip is equally loud on either path. Volume
// 1 at pan 0 gives 0.5 on each side, which the bus brings back to 1.
void SdlAudioDevice::Gains(float volume, float pan, float& left, float& right) {
    const float level = float(MixerVolume(volume)) / MIX_MAX_VOLUME;
    const auto [l, r] = Balance(pan);
    left = level * float(l) / 255.f;
    right = level * float(r) / 255.f;
}

// There is room for one stream: while it plays, another long clip goes through ChunkFor instead. A
// stream that ran out no longer counts as playing, so its place is free again without a StopVoice.
bool SdlAudioDevice::Streams(const AudioClip& clip, const VoiceSettings& settings) const {
    return streaming_ && clip.kept && Semitones(settings.pitch) == 0 && clip.length() >= kStreamSeconds &&
           clip.frames() > 0 && clip.sampleRate > 0 && !VoicePlaying(streamVoice_);
}

const AudioClip* SdlAudioDevice::streamed() const {
    // The audio thread clears the clip when it runs out, so even this read takes the lock.
    const std::lock_guard lock(streamLock_);
    return stream_.clip;
}

std::string SdlAudioDevice::Describe() const {
    return std::to_string(frequency_) + " Hz, " + std::to_string(outputChannels_) + " channels" +
           (limiter_ ? ", limited" : "");
}

// Returns the cached conversion, or makes one; null when the clip has no frames or the output
// cannot take it. A cached entry counts only while the clip's samples have the same address and
// size, so a clip whose samples were replaced under the same name is converted anew.
Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip, int semitones) {
    const auto key = std::make_pair(clip.name, semitones);
    auto it = chunks_.find(key);
    if (it != chunks_.end()) {
        if (it->second.source == clip.samples.data() && it->second.count == clip.samples.size())
            return it->second.chunk;
        mix.FreeChunk(it->second.chunk);  // halts the channels still playing it
        chunks_.erase(it);
    }
    const int inChannels = clip.channels == 2 ? 2 : 1;
    const std::size_t inFrames = clip.samples.size() / std::size_t(inChannels);
    if (inFrames == 0 || clip.sampleRate <= 0 || format_ != AUDIO_F32SYS || outputChannels_ < 1)
        return nullptr;

    // Resampled by linear interpolation; a higher pitch plays the clip faster.
    const double step = double(clip.sampleRate) / double(frequency_) * std::pow(2.0, semitones / 12.0);
    // The last output frame falls at or before the last input frame: 100 frames at 22050 Hz on a
    // 44100 Hz device give step 0.5 and 199 frames; 12 semitones up, step 1 and 100 frames.
    const std::size_t outFrames = std::max<std::size_t>(1, std::size_t(double(inFrames - 1) / step) + 1);
    const std::size_t outChannels = std::size_t(outputChannels_);
    Converted converted;
    converted.source = clip.samples.data();
    converted.count = clip.samples.size();
    converted.pcm.assign(outFrames * outChannels, 0.f);
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double pos = double(f) * step;
        const std::size_t i = std::min(std::size_t(pos), inFrames - 1);
        const std::size_t j = std::min(i + 1, inFrames - 1);
        const float t = float(pos - double(i));
        for (std::size_t c = 0; c < outChannels; ++c)
            converted.pcm[f * outChannels + c] = Between(clip, i, j, t, c, outChannels);
    }
    // The chunk points into `pcm` without copying it, so the two must live equally long. Moving
    // the vector into the map below keeps its buffer, and so the pointer, in place.
    converted.chunk = mix.QuickLoad_RAW(reinterpret_cast<Uint8*>(converted.pcm.data()),
                                        Uint32(converted.pcm.size() * sizeof(float)));
    if (!converted.chunk) return nullptr;
    return chunks_.emplace(key, std::move(converted)).first->second.chunk;
}

std::size_t SdlAudioDevice::convertedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, converted] : chunks_) bytes += converted.pcm.size() * sizeof(float);
    return bytes;
}

void SdlAudioDevice::Shape(int channel, float volume, float pan) {
    mix.Volume(channel, MixerVolume(volume));
    const auto [left, right] = Balance(pan);
    mix.SetPanning(channel, left, right);  // 255, 255 removes the effect from the channel
}

// Returns a fresh id even when nothing can sound; for such an id StopVoice and ShapeVoice do
// nothing and VoicePlaying is false.
int SdlAudioDevice::StartVoice(const AudioClip& clip, const VoiceSettings& settings) {
    const int voice = nextVoice_++;
    if (Streams(clip, settings)) {
        Stream stream;
        stream.clip = &clip;
        stream.step = double(clip.sampleRate) / double(frequency_);
        stream.loop = settings.loop;
        Gains(settings.volume, settings.pan, stream.left, stream.right);
        // The stream is prepared before the lock and swapped in whole, so the audio thread waits
        // briefly and never meets a half-set one.
        const std::lock_guard lock(streamLock_);
        stream_ = stream;
        streamVoice_ = voice;
        return voice;
    }
    Mix_Chunk* chunk = ChunkFor(clip, Semitones(settings.pitch));
    if (!chunk) return voice;  // a voice that is simply never playing
    // Channel -1 asks for any free one; a loop count of -1 repeats forever, 0 plays once.
    int channel = mix.PlayChannel(-1, chunk, settings.loop ? -1 : 0);
    if (channel < 0 && int(voiceOnChannel_.size()) < kMaxChannels) {
        const int more = int(voiceOnChannel_.size()) + 16;
        mix.AllocateChannels(more);
        voiceOnChannel_.resize(std::size_t(more), 0);
        channel = mix.PlayChannel(-1, chunk, settings.loop ? -1 : 0);
    }
    if (channel < 0 || channel >= int(voiceOnChannel_.size())) return voice;
    // A channel keeps the volume of its previous voice, so each start sets its own.
    Shape(channel, settings.volume, settings.pan);
    // Replaces the id of the voice that ended here, which from now on finds no channel and cannot
    // stop or shape the new one.
    voiceOnChannel_[std::size_t(channel)] = voice;
    return voice;
}

int SdlAudioDevice::ChannelOf(int voice) const {
    // Without this, 0 would match the first channel that has no voice.
    if (voice <= 0) return -1;
    const auto it = std::find(voiceOnChannel_.begin(), voiceOnChannel_.end(), voice);
    return it == voiceOnChannel_.end() ? -1 : int(it - voiceOnChannel_.begin());
}

void SdlAudioDevice::StopVoice(int voice) {
    if (voice == streamVoice_ && voice > 0) {
        const std::lock_guard lock(streamLock_);
        // Enough to silence it: MixStream adds nothing while the clip is null.
        stream_.clip = nullptr;
        streamVoice_ = 0;
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    mix.HaltChannel(channel);
    voiceOnChannel_[std::size_t(channel)] = 0;
}

void SdlAudioDevice::ShapeVoice(int voice, float volume, float pan) {
    if (voice == streamVoice_ && voice > 0) {
        const std::lock_guard lock(streamLock_);
        // Only the gains change, from the next buffer on; the position stays.
        Gains(volume, pan, stream_.left, stream_.right);
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel >= 0) Shape(channel, volume, pan);
}

bool SdlAudioDevice::VoicePlaying(int voice) const {
    if (voice == streamVoice_ && voice > 0) {
        const std::lock_guard lock(streamLock_);
        return stream_.clip != nullptr;
    }
    // A finished voice stays in the table until its channel is reused, so the mixer is asked as
    // well.
    const int channel = ChannelOf(voice);
    return channel >= 0 && mix.Playing(channel) != 0;
}

double SilentAudioDevice::Seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

int SilentAudioDevice::StartVoice(const AudioClip& clip, const VoiceSettings& settings) {
    const double now = Seconds();
    // Voices that end by themselves are removed only here, which keeps the map from growing with
    // every sound played.
    std::erase_if(endsAt_, [now](const auto& entry) { return entry.second <= now; });
    const int voice = nextVoice_++;
    // A 3 second clip at pitch 1.5 ends after 2 seconds. The exact pitch counts here, not the
    // nearest semitone.
    const double length = clip.length() / (settings.pitch > 0 ? settings.pitch : 1.f);
    // A looping voice lasts until stopped, but an empty clip ends at once even when looped.
    endsAt_[voice] = settings.loop && length > 0 ? std::numeric_limits<double>::infinity() : now + length;
    return voice;
}

void SilentAudioDevice::StopVoice(int voice) { endsAt_.erase(voice); }

void SilentAudioDevice::ShapeVoice(int /*voice*/, float /*volume*/, float /*pan*/) {}

bool SilentAudioDevice::VoicePlaying(int voice) const {
    const auto it = endsAt_.find(voice);
    return it != endsAt_.end() && Seconds() < it->second;
}

}  // namespace Engine
