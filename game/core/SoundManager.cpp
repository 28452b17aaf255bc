/*
 * Turns a sound's name into a clip playing on a pooled player, and keeps one music loop running
 * across scenes. A request by name goes through nameToSound, the stored sound switch and, for
 * rising sounds, ChainPitch; StartClip then takes a player, which gives itself back through a
 * timed call. Names must be registered by AddSounds before they can play. The switches live in the
 * store: the sound switch is read at every start, while the music switch is also applied to the
 * playing source as its mute.
 */
#include "game/core/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "game/core/SingleInstance.h"
#include "game/core/SoundSettings.h"

namespace Korvane::Core {

namespace {
const std::string kSoundEnabled(SoundSettings::SoundEnabled);
const std::string kMusicEnabled(SoundSettings::MusicEnabled);
constexpr const char* kDisableSoundFx = "DisableSoundFx";

}  // namespace

// --- SoundFx ---

void SoundFx::Awake() { audioSource = gameObject().GetComponent<Engine::AudioSource>(); }

// Sets every playback field anew, because a pooled player still carries those of its last use. The
// return is timed from the clip's length: a clip of 0.5 s gives its player back after 0.6 s.
void SoundFx::Play(const Engine::AudioClip* clip, bool loop, float pan, float pitch) {
    if (!clip || !audioSource) return;
    audioSource->clip = clip->name;
    audioSource->loop = loop;
    audioSource->panStereo = pan;
    audioSource->pitch = pitch;
    audioSource->Play();
    Invoke(kDisableSoundFx, clip->length() + 0.1f);
}

void SoundFx::DisableSoundFx() { ReturnToPool(&gameObject()); }

void SoundFx::OnInvoke(const std::string& name) {
    if (name == kDisableSoundFx) DisableSoundFx();
}

// --- SoundManager ---

void SoundManager::Awake() {
    if (!KeepSingleInstance(*this)) return;
    soundPool = gameObject().GetComponentInChildren<ObjectPool>(true);
}

void SoundManager::Start() {
    // Registration waits for Start because CreateSoundObjects fills `sounds` only after adding the
    // component; in Awake the list could still be empty.
    if (!IsSingleInstance(*this)) return;
    AddSounds(sounds);
    if (auto* music = gameObject().world().Find("BackgroundMusic"))
        bgMusic = music->GetComponent<BackgroundMusic>();
}

void SoundManager::OnDestroy() { ReleaseSingleInstance(*this); }

// The name is looked up before the switch is read, so an unregistered name is logged even with
// sound off. True means the name is known, not that anything was heard.
bool SoundManager::PlaySound(SoundName soundName, bool loop, float pan) {
    const auto it = nameToSound.find(soundName.value());
    if (it == nameToSound.end()) {
        Engine::LogError("SoundManager: no sound registered as \"" + std::string(soundName.value()) + "\"");
        return false;
    }
    if (world().store().GetInt(kSoundEnabled) != 1) return true;
    // A clip still being made when the manager started is fetched when first played.
    if (!it->second) it->second = gameObject().world().audioClips().Find(it->first);
    const bool rising = std::find(risingSounds.begin(), risingSounds.end(), soundName) != risingSounds.end();
    StartClip(it->second, loop, pan, rising ? ChainPitch(it->second) : 1.f);
    return true;
}

void SoundManager::PlaySound(const Engine::AudioClip* clip, bool loop, float pan, float pitch) {
    if (world().store().GetInt(kSoundEnabled) == 1) StartClip(clip, loop, pan, pitch);
}

void SoundManager::StartClip(const Engine::AudioClip* clip, bool loop, float pan, float pitch) {
    if (!clip || !soundPool) return;
    Engine::World& world = gameObject().world();
    if (!world.Presents()) {
        // Nothing is heard: the start is recorded, and joins the frame's others, as a
        // player's would, without a player to take out and give back.
        world.audio().Start(*clip, {loop, 1, pan, pitch}, world.time().frameCount);
        return;
    }
    if (auto* player = soundPool->GetObject())
        if (auto* fx = player->GetComponent<SoundFx>()) fx->Play(clip, loop, pan, pitch);
}

// Gives the playback rate for the clip's current step. kScale holds semitones above the clip's own
// pitch, and twelve of them double the rate: step 4 is 7 semitones, 2^(7/12) or about 1.5, and the
// last step gives 2. Further repeats stay on that last step.
float SoundManager::ChainPitch(const Engine::AudioClip* clip) {
    static constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12};
    const auto& time = gameObject().world().time();
    auto it = std::find_if(chains_.begin(), chains_.end(), [clip](const Chain& c) { return c.clip == clip; });
    // A new chain's lastTime lies so far back that the gap test fails, so its first play starts at
    // step 0 with pitch 1.
    if (it == chains_.end()) it = chains_.insert(chains_.end(), Chain{clip});
    if (time.frameCount != it->lastFrame) {  // one frame's pops share their step
        // The gap runs from the latest play, not from the chain's start: plays at 0, 1 and 2 s
        // take steps 0, 1 and 2, and one at 4 s, 2 s later, falls back to 0.
        const bool continues = time.time - it->lastTime <= kChainGap;
        it->step = continues ? std::min(it->step + 1, int(std::size(kScale)) - 1) : 0;
        it->lastFrame = time.frameCount;
    }
    it->lastTime = time.time;
    return std::pow(2.f, float(kScale[it->step]) / 12.f);
}

// Maps the screen's width to -1..1 and scales it by kBoardPanWidth: x 960 on a screen 1280 wide
// gives 0.75, then 0.5, then a pan of 0.2. Positions off the screen are held at the edge's pan,
// and with no camera or no width the sound is centred.
float SoundManager::PanAt(Engine::World& world, Engine::Vec3 worldPosition) {
    const Engine::Camera* camera = Engine::Camera::main(world);
    if (!camera) return 0;
    const int width = world.screenWidth();
    if (width <= 0) return 0;
    const float x = camera->WorldToScreenPoint(worldPosition).x / float(width);
    return std::clamp(x * 2 - 1, -1.f, 1.f) * kBoardPanWidth;
}

void SoundManager::PlayAt(Engine::World& world, SoundName name, Engine::Vec3 worldPosition) {
    if (auto* manager = In(world)) manager->PlaySound(name, false, PanAt(world, worldPosition));
}

void SoundManager::StopSound(SoundName soundName) {
    const auto it = nameToSound.find(soundName.value());
    if (it == nameToSound.end() || !it->second || !soundPool) return;  // never played yet
    // Matching players are gathered first and returned afterwards, so the pool's child list is not
    // being walked while players are given back.
    std::vector<Engine::GameObject*> playing;
    for (auto* child : soundPool->gameObject().children())
        if (child->activeSelf())
            if (auto* fx = child->GetComponent<SoundFx>();
                fx && fx->audioSource && fx->audioSource->clip == it->second->name)
                playing.push_back(child);
    for (auto* obj : playing) soundPool->ReturnObject(obj);
}

// A missing clip is logged and passed over without ending the list, so true can come back with
// some names left unregistered. After false, the names ahead of the duplicate stay registered.
bool SoundManager::AddSounds(const std::vector<SoundName>& soundsToAdd) {
    auto& clips = gameObject().world().audioClips();
    for (SoundName sound : soundsToAdd) {
        const std::string name(sound.value());
        if (nameToSound.contains(name)) {
            Engine::LogError("SoundManager: sound \"" + name + "\" is already registered");
            return false;
        }
        if (clips.Making(name)) {  // the start does not wait for it
            // The null entry makes the name known, so PlaySound accepts it and looks the clip up
            // later.
            nameToSound[name] = nullptr;
            continue;
        }
        const auto* clip = clips.Find(name);
        if (!clip) {
            Engine::LogError("SoundManager: no clip named \"" + name + "\"");
            continue;
        }
        nameToSound[name] = clip;
    }
    return true;
}

void SoundManager::RemoveSounds(const std::vector<SoundName>& soundsToRemove) {
    for (SoundName sound : soundsToRemove)
        if (const auto it = nameToSound.find(sound.value()); it != nameToSound.end()) nameToSound.erase(it);
}

// Only later starts are affected, since PlaySound reads the key each time; effects already playing
// run to their end.
void SoundManager::SetSoundEnabled(bool soundEnabled) {
    world().store().SetInt(kSoundEnabled, soundEnabled ? 1 : 0);
}

void SoundManager::SetMusicEnabled(bool musicEnabled) {
    world().store().SetInt(kMusicEnabled, musicEnabled ? 1 : 0);
    if (bgMusic && bgMusic->audioSource) bgMusic->audioSource->mute = !musicEnabled;
}

void SoundManager::ToggleSound() {
    // Flipping by subtraction relies on the key holding 0 or 1, as SetSoundEnabled writes it.
    world().store().SetInt(kSoundEnabled, 1 - world().store().GetInt(kSoundEnabled));
}

void SoundManager::ToggleMusic() {
    const int v = world().store().GetInt(kMusicEnabled);
    world().store().SetInt(kMusicEnabled, 1 - v);
    // v is the value before the flip: if it was 1, the music has just been switched off.
    if (bgMusic && bgMusic->audioSource) bgMusic->audioSource->mute = (v == 1);
}

// --- BackgroundMusic ---

void BackgroundMusic::Awake() {
    if (!KeepSingleInstance(*this)) return;
    audioSource = gameObject().GetComponent<Engine::AudioSource>();
}

void BackgroundMusic::Start() {
    if (!IsSingleInstance(*this) || !audioSource) return;
    // The loop is started even when muted, so switching music on later only has to lift the mute.
    audioSource->mute = world().store().GetInt(kMusicEnabled) == 0;
    audioSource->Play();
}

void BackgroundMusic::OnDestroy() { ReleaseSingleInstance(*this); }

// --- PlaySound ---

void PlaySound::Play(SoundName soundName) {
    if (auto* manager = SoundManager::In(world())) manager->PlaySound(soundName, false);
}
void PlaySound::PlayLooped(SoundName soundName) {
    if (auto* manager = SoundManager::In(world())) manager->PlaySound(soundName, true);
}
void PlaySound::Stop(SoundName soundName) {
    if (auto* manager = SoundManager::In(world())) manager->StopSound(soundName);
}

// --- Scene wiring ---

Engine::GameObject& CreateSoundObjects(Engine::World& world, const std::vector<SoundName>& permanentSounds,
                                       const std::string& music) {
    // The source goes on before BackgroundMusic, whose Awake looks it up. SoundManager::Start
    // finds this object by its name, so the two strings must agree.
    auto& musicObject = world.CreateObject("BackgroundMusic");
    auto& source = musicObject.AddComponent<Engine::AudioSource>();
    source.clip = music;
    source.loop = true;
    musicObject.AddComponent<BackgroundMusic>();

    auto& managerObject = world.CreateObject("SoundManager");
    // As a child of the manager's object, the pool is within reach of the lookup in
    // SoundManager::Awake and is kept across scene loads with its parent. It has to exist before
    // the manager component is added.
    auto& poolObject = world.CreateObject("SoundPool", &managerObject);
    auto& pool = poolObject.AddComponent<ObjectPool>();
    pool.initialSize = 32;  // a row and a column cleared at once start about twenty effects
    pool.templateBuilder = [](Engine::World& w) {
        auto& player = w.CreateObject("SoundFx");
        // Room for any clip name the game uses, so that a play copies the name without allocating.
        player.AddComponent<Engine::AudioSource>().clip.reserve(31);
        player.AddComponent<SoundFx>();
        return &player;
    };
    if (world.Presents()) pool.Initialize();  // otherwise a sound takes no player (StartClip)
    auto& manager = managerObject.AddComponent<SoundManager>();
    manager.sounds = permanentSounds;
    return managerObject;
}

void UseSoundObjects(Engine::World& world, const std::vector<SoundName>& permanentSounds,
                     const std::string& music) {
    // The manager stands for both objects here: if it exists, no music player is built, and a
    // world without one is left as it is.
    if (!SoundManager::In(world)) {
        CreateSoundObjects(world, permanentSounds, music);
        return;
    }
    auto* player = world.Service<BackgroundMusic>();
    if (!player || !player->audioSource || player->audioSource->clip == music) return;
    player->audioSource->clip = music;
    player->audioSource->Play();  // keeps its mute: the music switch is left as it is
}

}  // namespace Korvane::Core
