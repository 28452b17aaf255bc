// Sound effects by name and the background music.
//
// Every effect takes its own player from a pool, so effects overlap freely; a player
// goes back 0.1 s after its clip ends. The sound and music switches are persistent
// keys and change only through the manager.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Object.h"
#include "game/core/ObjectPool.h"

namespace Korvane::Core {

class BackgroundMusic;

// On each pooled sound player.
class SoundFx : public Engine::Component {
public:
    Engine::AudioSource* audioSource = nullptr;

    void Awake() override;
    void Play(const Engine::AudioClip* clip, bool loop);
    void DisableSoundFx();
    void OnInvoke(const std::string& name) override;
};

class SoundManager : public Engine::Component {
public:
    std::vector<std::string> sounds;  // clips known from the start, by name
    static SoundManager* instance;
    ObjectPool* soundPool = nullptr;
    std::map<std::string, const Engine::AudioClip*> nameToSound;
    BackgroundMusic* bgMusic = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // False (with a log line) when the name is not registered.
    bool PlaySound(const std::string& soundName, bool loop = false);
    void PlaySound(const Engine::AudioClip* clip, bool loop);
    void StopSound(const std::string& soundName);
    // False at the first name already registered; the rest of the list is not added.
    bool AddSounds(const std::vector<std::string>& soundsToAdd);
    void RemoveSounds(const std::vector<std::string>& soundsToRemove);
    void SetSoundEnabled(bool soundEnabled);
    void SetMusicEnabled(bool musicEnabled);
    void ToggleSound();
    void ToggleMusic();

    // Plays through the registered manager, if there is one.
    static void Play(const std::string& name) {
        if (instance) instance->PlaySound(name, false);
    }
};

class BackgroundMusic : public Engine::Component {
public:
    static BackgroundMusic* instance;
    Engine::AudioSource* audioSource = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// For templates and buttons that play sounds without code of their own.
class PlaySound : public Engine::Component {
public:
    void Play(const std::string& soundName);
    void PlayLooped(const std::string& soundName);
    void Stop(const std::string& soundName);
};

// Builds the sound manager object (with its player pool) and the music player, both
// surviving scene changes. `music` is the clip name of the loop.
Engine::GameObject& CreateSoundObjects(Engine::World& world, const std::vector<std::string>& permanentSounds,
                                       const std::string& music);

}  // namespace Korvane::Core
