// Audio clips by name and the players that play them. A backend mixes; the headless
// backend only records what was played. The voice rules every backend shares live in
// AudioDevice: identical starts in one frame join one voice, a little louder, and a clip
// sounds on a few voices at most, the oldest giving way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace Engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    // 16-bit, full scale at kFullScale, interleaved when stereo: as fine as ears tell
    // apart, in half the memory of floats (the music alone is 3 MB).
    std::vector<std::int16_t> samples;
    int channels = 1;  // 1 or 2
    // Its samples stay as they are, where they are, until the process ends: a device may
    // then play them in place instead of a copy of its own.
    bool kept = false;
    static constexpr float kFullScale = 32767.f;
    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    float length() const { return sampleRate ? float(frames()) / float(sampleRate) : 0.f; }
    float Sample(std::size_t i) const { return float(samples[i]) / kFullScale; }  // -1..1
    // Sets the samples from -1..1 (beyond that, full scale).
    void SetSamples(const std::vector<float>& from);
};

// Clips by name. A clip may be registered while it is still being made (on a worker):
// its name is known at once, Find waits for it the first time it is asked for, and a
// player that must not wait (the music at start-up) asks Making first. Where there are
// no workers a clip may be registered to be made on this thread (a deferred future):
// MakeOne makes one such a frame, those a player waits for first, and Find makes one at
// once. Clips are shared, not copied, so a process that keeps its sounds for several
// worlds holds each once.
class AudioRegistry {
public:
    void Register(AudioClip clip);
    void Register(std::shared_ptr<const AudioClip> clip);
    // `part`, for a clip left to this thread: makes a part of it (MakeOne calls it once a
    // frame), true once it is whole.
    void RegisterLater(const std::string& name, std::shared_future<std::shared_ptr<const AudioClip>> clip,
                       std::function<bool()> part = {});
    // Null for an unknown name; waits for a clip still being made.
    const AudioClip* Find(const std::string& name) const;
    // Registered and not made yet: Find would wait (or make it).
    bool Making(const std::string& name) const;
    // Makes one clip left to this thread, or a part of one; false when none is left.
    bool MakeOne();
    // Every clip, each made (waits for those still being made).
    std::map<std::string, const AudioClip*> all() const;

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip;
        bool own = false;  // made here, so it may be refilled in place
        std::shared_future<std::shared_ptr<const AudioClip>> later;  // valid while being made
        bool wanted = false;                                         // a player waits for it
        std::function<bool()> part;
    };
    // A clip replaced under a name keeps its address while only the registry holds it,
    // so that players holding the old address hear the new one instead of freed memory.
    static void Install(Entry& entry, std::shared_ptr<const AudioClip> clip);
    const AudioClip* Resolve(Entry& entry) const;
    mutable std::map<std::string, Entry> clips_;
    std::size_t deferred_ = 0;  // registered to be made on this thread, made or not
};

class AudioSource : public Component {
public:
    std::string clip;  // a name in the AudioRegistry
    bool loop = false;
    bool mute = false;
    float volume = 1;
    float pitch = 1;      // playback speed: 2 is an octave up
    float panStereo = 0;  // -1 left .. 1 right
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
    int voice_ = -1;        // the backend's voice while playing
    bool waiting_ = false;  // asked to play a clip still being made; starts when it is
    double startedAt_ = 0;
    float playedVolume_ = 0;
};

struct VoiceSettings {
    bool loop = false;
    float volume = 1;
    float pan = 0;    // -1 left .. 1 right
    float pitch = 1;  // playback speed
};

// What a backend offers for sound. Start hands out voices as small integers; behind
// them the device applies the shared voice rules and asks the backend for real voices.
class AudioDevice {
public:
    static constexpr int kMaxVoicesPerClip = 4;
    static constexpr std::size_t kVoicesKept = 32 * kMaxVoicesPerClip;

    // A level's voices at once, made with the device: at most kMaxVoicesPerClip of each of the
    // game's few dozen clips (a world that presents nothing lets each sound until it gives way).
    AudioDevice() { voices_.reserve(kVoicesKept); }
    virtual ~AudioDevice() = default;
    // `frame` is the world's frame count: starts of the same clip (same loop and pitch)
    // in one frame join one voice. A negative frame never joins.
    int Start(const AudioClip& clip, const VoiceSettings& settings, long frame = -1);
    int Start(const AudioClip& clip, bool loop, float volume) { return Start(clip, {loop, volume, 0, 1}); }
    // A voice joined by several starts stops when the last of them stops.
    void Stop(int voice);
    void SetVolume(int voice, float volume);
    bool Playing(int voice) const;
    // Backend voices of the clip that are still sounding.
    int Voices(const AudioClip& clip) const;
    // The loudness a voice joined by `starts` identical starts plays at, relative to one.
    static float JoinedGain(int starts);

protected:
    virtual int StartVoice(const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual void ShapeVoice(int voice, float volume, float pan) = 0;
    virtual bool VoicePlaying(int voice) const = 0;
    // Every start as asked, before any joining.
    virtual void Requested(const AudioClip&) {}

private:
    struct Voice {
        const AudioClip* clip = nullptr;  // null: a free slot
        int backend = -1;
        long frame = -1;
        VoiceSettings settings;
        int starts = 0;   // starts joined into it
        int holders = 0;  // of those, not yet stopped
        float panSum = 0;
        unsigned generation = 0;
        unsigned long order = 0;  // start order, to find the oldest
    };
    static constexpr int kSlotBits = 12;
    Voice* Find(int handle);
    const Voice* Find(int handle) const;
    int Handle(std::size_t slot) const;
    void Free(Voice& voice);
    std::size_t FreeSlot();

    std::vector<Voice> voices_;
    unsigned long started_ = 0;
};

// Records every start; a voice plays until stopped (AudioSource ends non-looping ones
// after their clip length of game time).
class RecordingAudioDevice : public AudioDevice {
public:
    RecordingAudioDevice();
    // The starts asked for, oldest first: the last kPlayedKept (a long run keeps no more).
    std::vector<std::string> played() const;
    static constexpr std::size_t kPlayedKept = 4096;
    void ClearPlayed() { playedCount_ = 0; }
    int voicesStarted() const { return voicesStarted_; }  // after joining
    // The settings of the last voice started, with its joined volume and pan.
    const VoiceSettings& lastVoice() const { return last_; }

protected:
    int StartVoice(const AudioClip& clip, const VoiceSettings& settings) override;
    void StopVoice(int voice) override;
    void ShapeVoice(int voice, float volume, float pan) override;
    bool VoicePlaying(int voice) const override;
    void Requested(const AudioClip& clip) override;

private:
    // A ring of indices into the names seen, so that recording a start allocates nothing.
    std::vector<std::uint16_t> played_;
    std::size_t playedCount_ = 0;  // starts recorded since the last clear
    std::vector<std::string> names_;
    std::vector<int> voices_;  // sounding, in start order
    VoiceSettings last_;
    int lastVoice_ = -1;
    int next_ = 0;
    int voicesStarted_ = 0;
};

}  // namespace Engine
