// Audio clips by name and the players that play them. A backend mixes; the headless
// backend only records what was played.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace Engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float length() const { return sampleRate ? float(samples.size()) / float(sampleRate) : 0.f; }
};

class AudioRegistry {
public:
    void Register(AudioClip clip);
    const AudioClip* Find(const std::string& name) const;
    const std::map<std::string, AudioClip>& all() const { return clips_; }

private:
    std::map<std::string, AudioClip> clips_;
};

class AudioSource : public Component {
public:
    std::string clip;  // a name in the AudioRegistry
    bool loop = false;
    bool mute = false;
    float volume = 1;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    float ClipLength() const;  // 0 for an unknown clip

    void Awake() override;
    void Update() override;  // ends a non-looping play when its clip is over
    void OnDisable() override;
    void OnDestroy() override;

    int voice() const { return voice_; }

private:
    int voice_ = -1;  // the backend's voice while playing
    double startedAt_ = 0;
    float playedVolume_ = 0;
};

// What a backend offers for sound. Voices are small integers handed out by Start.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int Start(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool Playing(int voice) const = 0;
};

// Records every start; a voice plays until stopped (AudioSource ends non-looping ones
// after their clip length of game time).
class RecordingAudioDevice : public AudioDevice {
public:
    int Start(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool Playing(int voice) const override;
    const std::vector<std::string>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

private:
    std::vector<std::string> played_;
    std::map<int, bool> voices_;
    int next_ = 0;
};

}  // namespace Engine
