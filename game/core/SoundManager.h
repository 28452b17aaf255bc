// Sound effects by name and the background music.
//
// Every effect takes its own player from a pool; a player goes back 0.1 s after its
// clip ends (a world that presents nothing records the start without a player). How the players sound
// together is the engine's: identical starts in one frame join one voice and a clip sounds on a few voices at
// most. Board events are panned by where on the screen they happen, and the pops of a cascade climb in pitch
// pass after pass. The sound and music switches are persistent keys and change only
// through the manager.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"
#include "game/core/ObjectPool.h"
#include "game/core/SoundNames.h"

namespace Engine {
class AudioSource;
struct AudioClip;
}  // namespace Engine

namespace Korvane::Core {

class BackgroundMusic;

// On each pooled sound player.
class SoundFx : public Engine::Component {
public:
    Engine::AudioSource* audioSource = nullptr;

    void Awake() override;
    void Play(const Engine::AudioClip* clip, bool loop, float pan = 0, float pitch = 1);
    void DisableSoundFx();
    void OnInvoke(const std::string& name) override;
};

class SoundManager : public Engine::Component {
public:
    std::vector<SoundName> sounds;  // clips known from the start
    ObjectPool* soundPool = nullptr;
    // Found by any text, no copy made; null for a clip still being made when it was added,
    // until it is first played.
    std::map<std::string, const Engine::AudioClip*, std::less<>> nameToSound;
    BackgroundMusic* bgMusic = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Sounds whose quick repeats climb a step of the major scale each time: the pops of
    // a cascade's passes. Back to the first step after kChainGap seconds of quiet.
    std::vector<SoundName> risingSounds = {SoundNames::CandyMatch};
    static constexpr double kChainGap = 1.5;
    static constexpr float kBoardPanWidth = 0.4f;  // the pan at the screen's edges

    // False (with a log line) when the name is not registered.
    bool PlaySound(SoundName soundName, bool loop = false, float pan = 0);
    void PlaySound(const Engine::AudioClip* clip, bool loop, float pan = 0, float pitch = 1);
    void StopSound(SoundName soundName);
    // False at the first name already registered; the rest of the list is not added.
    bool AddSounds(const std::vector<SoundName>& soundsToAdd);
    void RemoveSounds(const std::vector<SoundName>& soundsToRemove);
    void SetSoundEnabled(bool soundEnabled);
    void SetMusicEnabled(bool musicEnabled);
    void ToggleSound();
    void ToggleMusic();

    // The world's manager, or null.
    static SoundManager* In(const Engine::World& world) { return world.Service<SoundManager>(); }
    // Plays through the world's manager, if it has one.
    static void Play(const Engine::World& world, SoundName name) {
        if (auto* manager = In(world)) manager->PlaySound(name, false);
    }
    // The same, panned by where the world position shows on the screen.
    static void PlayAt(Engine::World& world, SoundName name, Engine::Vec3 worldPosition);
    static float PanAt(Engine::World& world, Engine::Vec3 worldPosition);

private:
    struct Chain {
        const Engine::AudioClip* clip = nullptr;
        double lastTime = -1e9;
        long lastFrame = -1;
        int step = 0;
    };
    float ChainPitch(const Engine::AudioClip* clip);
    // Plays once the sound switch has been read.
    void StartClip(const Engine::AudioClip* clip, bool loop, float pan, float pitch);
    std::vector<Chain> chains_;
};

class BackgroundMusic : public Engine::Component {
public:
    Engine::AudioSource* audioSource = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// For templates and buttons that play sounds without code of their own.
class PlaySound : public Engine::Component {
public:
    void Play(SoundName soundName);
    void PlayLooped(SoundName soundName);
    void Stop(SoundName soundName);
};

// Builds the sound manager object (with its player pool) and the music player, both
// surviving scene changes. `music` is the clip name of the loop.
Engine::GameObject& CreateSoundObjects(Engine::World& world, const std::vector<SoundName>& permanentSounds,
                                       const std::string& music);
// Builds them if the world has none yet, then plays `music` in place of the loop that
// plays now. The loop already playing goes on where it is, so scenes that share a loop
// pass it along unbroken.
void UseSoundObjects(Engine::World& world, const std::vector<SoundName>& permanentSounds,
                     const std::string& music);

}  // namespace Korvane::Core
