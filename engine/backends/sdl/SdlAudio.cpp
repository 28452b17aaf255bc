#include "engine/backends/sdl/SdlAudio.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Engine {

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 128;

int MixerVolume(float volume) { return int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kFirstChannels);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(frequency, format, channels));
}

SdlAudioDevice::SdlAudioDevice(int frequency, Uint16 format, int channels)
    : frequency_(frequency), format_(format), outputChannels_(channels), voiceOnChannel_(kFirstChannels, 0) {}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [name, converted] : chunks_) Mix_FreeChunk(converted.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::Describe() const {
    return std::to_string(frequency_) + " Hz, " + std::to_string(outputChannels_) + " channels";
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.name);
    if (it != chunks_.end()) {
        if (it->second.source == clip.samples.data() && it->second.count == clip.samples.size())
            return it->second.chunk;
        Mix_FreeChunk(it->second.chunk);  // halts the channels still playing it
        chunks_.erase(it);
    }
    if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate, format_, Uint8(outputChannels_), frequency_) < 0)
        return nullptr;
    const std::size_t inBytes = clip.samples.size() * sizeof(float);
    Converted converted;
    converted.source = clip.samples.data();
    converted.count = clip.samples.size();
    converted.pcm.resize(inBytes * std::size_t(std::max(cvt.len_mult, 1)));
    float* in = reinterpret_cast<float*>(converted.pcm.data());
    for (std::size_t i = 0; i < clip.samples.size(); ++i) in[i] = std::clamp(clip.samples[i], -1.f, 1.f);
    cvt.buf = converted.pcm.data();
    cvt.len = int(inBytes);
    std::size_t outBytes = inBytes;
    if (cvt.needed) {
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        outBytes = std::size_t(cvt.len_cvt);
    }
    converted.pcm.resize(outBytes);
    converted.chunk = Mix_QuickLoad_RAW(converted.pcm.data(), Uint32(outBytes));
    if (!converted.chunk) return nullptr;
    return chunks_.emplace(clip.name, std::move(converted)).first->second.chunk;
}

int SdlAudioDevice::Start(const AudioClip& clip, bool loop, float volume) {
    const int voice = nextVoice_++;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return voice;  // a voice that is simply never playing
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && int(voiceOnChannel_.size()) < kMaxChannels) {
        const int more = int(voiceOnChannel_.size()) + 16;
        Mix_AllocateChannels(more);
        voiceOnChannel_.resize(std::size_t(more), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= int(voiceOnChannel_.size())) return voice;
    Mix_Volume(channel, MixerVolume(volume));
    voiceOnChannel_[std::size_t(channel)] = voice;
    return voice;
}

int SdlAudioDevice::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    const auto it = std::find(voiceOnChannel_.begin(), voiceOnChannel_.end(), voice);
    return it == voiceOnChannel_.end() ? -1 : int(it - voiceOnChannel_.begin());
}

void SdlAudioDevice::Stop(int voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    voiceOnChannel_[std::size_t(channel)] = 0;
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

bool SdlAudioDevice::Playing(int voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

double SilentAudioDevice::Seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

int SilentAudioDevice::Start(const AudioClip& clip, bool loop, float /*volume*/) {
    const double now = Seconds();
    std::erase_if(endsAt_, [now](const auto& entry) { return entry.second <= now; });
    const int voice = nextVoice_++;
    endsAt_[voice] = loop && clip.length() > 0 ? std::numeric_limits<double>::infinity() : now + clip.length();
    return voice;
}

void SilentAudioDevice::Stop(int voice) { endsAt_.erase(voice); }

void SilentAudioDevice::SetVolume(int /*voice*/, float /*volume*/) {}

bool SilentAudioDevice::Playing(int voice) const {
    const auto it = endsAt_.find(voice);
    return it != endsAt_.end() && Seconds() < it->second;
}

}  // namespace Engine
