// Audio players. A non-looping play ends after its clip's length in game time, so a
// headless run and a windowed run agree on when a sound is over.
#include "engine/Audio.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace Engine {

namespace {

constexpr double kEndEpsilon = 1e-4;

}  // namespace

void AudioRegistry::Register(AudioClip clip) {
    std::string name = clip.name;
    clips_[name] = std::move(clip);
}

const AudioClip* AudioRegistry::Find(const std::string& name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

void AudioSource::Play() {
    World& world = gameObject().world();
    const AudioClip* found = world.audioClips().Find(clip);
    if (!found) {
        LogError("AudioSource on \"" + gameObject().name + "\": unknown clip \"" + clip + "\"");
        return;
    }
    Stop();
    voice_ = world.audio().Start(*found, loop, mute ? 0.f : volume);
    startedAt_ = world.time().time;
    playedVolume_ = mute ? 0.f : volume;
}

void AudioSource::Stop() {
    if (voice_ < 0) return;
    gameObject().world().audio().Stop(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const {
    if (voice_ < 0) return false;
    World& world = gameObject().world();
    if (!world.audio().Playing(voice_)) return false;
    if (loop) return true;
    return world.time().time - startedAt_ < double(ClipLength()) - kEndEpsilon;
}

float AudioSource::ClipLength() const {
    const AudioClip* found = gameObject().world().audioClips().Find(clip);
    return found ? found->length() : 0.f;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (voice_ < 0) return;
    if (!isPlaying()) {
        Stop();
        return;
    }
    const float wanted = mute ? 0.f : volume;
    if (wanted != playedVolume_) {
        gameObject().world().audio().SetVolume(voice_, wanted);
        playedVolume_ = wanted;
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

int RecordingAudioDevice::Start(const AudioClip& clip, bool, float) {
    played_.push_back(clip.name);
    const int voice = next_++;
    voices_[voice] = true;
    return voice;
}

void RecordingAudioDevice::Stop(int voice) { voices_.erase(voice); }

void RecordingAudioDevice::SetVolume(int, float) {}

bool RecordingAudioDevice::Playing(int voice) const { return voices_.count(voice) > 0; }

}  // namespace Engine
