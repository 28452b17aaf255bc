// Audio players. A non-looping play ends after its clip's length in game time, so a
// headless run and a windowed run agree on when a sound is over.
#include "engine/Audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"

namespace Engine {

namespace {

// Slack for summed frame times, so a play that lands a hair short of its clip's length still
// counts as over.
constexpr double kEndEpsilon = 1e-4;

}  // namespace

void AudioClip::SetSamples(const std::vector<float>& from) {
    samples.resize(from.size());
    std::transform(from.begin(), from.end(), samples.begin(), [](float v) {
        return std::isfinite(v) ? std::int16_t(std::lround(std::clamp(v, -1.f, 1.f) * kFullScale))
                                : std::int16_t(0);
    });
}

void AudioRegistry::Install(Entry& entry, std::shared_ptr<const AudioClip> clip) {
    entry.later = {};
    entry.part = {};
    // A use count of 1 means that only the registry holds the clip, so its contents are
    // overwritten and its address stays. A null clip leaves the old samples standing.
    if (entry.own && entry.clip.use_count() == 1) {
        if (clip) *std::const_pointer_cast<AudioClip>(entry.clip) = *clip;
        return;
    }
    entry.clip = std::move(clip);
    entry.own = false;
}

void AudioRegistry::Register(AudioClip clip) {
    Entry& entry = clips_[clip.name];
    if (entry.own && entry.clip.use_count() == 1) {
        entry.later = {};
        *std::const_pointer_cast<AudioClip>(entry.clip) = std::move(clip);
        return;
    }
    Install(entry, std::make_shared<AudioClip>(std::move(clip)));
    // Set after Install, which clears it. Clips handed in as shared pointers stay not own, so they
    // are swapped out and never written to.
    entry.own = true;
}

void AudioRegistry::Register(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    Entry& entry = clips_[clip->name];
    Install(entry, std::move(clip));
}

// The name is known at once, while a clip already under it stays until the new one is resolved.
// Asking a deferred future with a zero wait reports its status without running it.
void AudioRegistry::RegisterLater(const std::string& name,
                                  std::shared_future<std::shared_ptr<const AudioClip>> clip,
                                  std::function<bool()> part) {
    if (!clip.valid()) return;
    if (clip.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) ++deferred_;
    Entry& entry = clips_[name];
    entry.later = std::move(clip);
    entry.part = std::move(part);
}

const AudioClip* AudioRegistry::Resolve(Entry& entry) const {
    // get() blocks until a worker is done, or runs a deferred future right here. Install takes the
    // pointer by value, so the clip survives the clearing of `later`.
    if (entry.later.valid()) Install(entry, entry.later.get());
    return entry.clip.get();
}

const AudioClip* AudioRegistry::Find(const std::string& name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : Resolve(it->second);
}

// Doesn't block. A finished clip is installed on the way, so after false a Find returns at once;
// an unknown name also gives false, and Find then gives null. Asking for a deferred clip marks it
// as wanted, which moves it ahead in MakeOne.
bool AudioRegistry::Making(const std::string& name) const {
    const auto it = clips_.find(name);
    if (it == clips_.end() || !it->second.later.valid()) return false;
    const auto status = it->second.later.wait_for(std::chrono::seconds(0));
    if (status == std::future_status::deferred) it->second.wanted = true;
    if (status != std::future_status::ready) return true;
    Resolve(it->second);
    return false;
}

bool AudioRegistry::MakeOne() {
    // The count only spares the scan below: it isn't lowered as clips are made, but drops to 0
    // once a scan finds none left.
    if (deferred_ == 0) return false;
    Entry* next = nullptr;
    for (auto& [name, entry] : clips_) {
        // A future made elsewhere (another world sharing it) reads as ready.
        if (!entry.later.valid() ||
            entry.later.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            continue;
        // The first in name order is taken, unless a later one is wanted and the pick so far is
        // not.
        if (!next || (entry.wanted && !next->wanted)) next = &entry;
    }
    if (!next) {
        deferred_ = 0;
        return false;
    }
    // Without `part` the whole clip is made in this call. With it, each call makes one part, and
    // the future is resolved only after the last.
    if (!next->part || next->part()) Resolve(*next);
    return true;
}

std::map<std::string, const AudioClip*> AudioRegistry::all() const {
    std::map<std::string, const AudioClip*> out;
    for (auto& [name, entry] : clips_)
        if (const AudioClip* clip = Resolve(entry)) out.emplace(name, clip);
    return out;
}

void AudioSource::Play() {
    World& world = gameObject().world();
    if (world.audioClips().Making(clip)) {
        // Nothing is held up for it: it starts on the first update after it is made.
        Stop();
        waiting_ = true;
        return;
    }
    waiting_ = false;
    const AudioClip* found = world.audioClips().Find(clip);
    if (!found) {
        LogError("AudioSource on \"" + gameObject().name + "\": unknown clip \"" + clip + "\"");
        return;
    }
    // Gives up the source's own hold first, so that playing twice in one frame restarts its voice
    // instead of joining it and sounding louder.
    Stop();
    voice_ =
        world.audio().Start(*found, {loop, mute ? 0.f : volume, panStereo, pitch}, world.time().frameCount);
    startedAt_ = world.time().time;
    playedVolume_ = mute ? 0.f : volume;
}

void AudioSource::Stop() {
    waiting_ = false;
    if (voice_ < 0) return;
    gameObject().world().audio().Stop(voice_);
    voice_ = -1;
}

// Looping plays last until stopped. Others end by game time scaled by pitch: a 3 second clip at
// pitch 2 is over after 1.5 seconds. A pitch of zero or less is timed as 1.
bool AudioSource::isPlaying() const {
    if (voice_ < 0) return false;
    World& world = gameObject().world();
    if (!world.audio().Playing(voice_)) return false;
    if (loop) return true;
    const double speed = pitch > 0 ? double(pitch) : 1.0;
    return world.time().time - startedAt_ < double(ClipLength()) / speed - kEndEpsilon;
}

float AudioSource::ClipLength() const {
    const AudioClip* found = gameObject().world().audioClips().Find(clip);
    return found ? found->length() : 0.f;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (waiting_) {
        if (!gameObject().world().audioClips().Making(clip)) Play();
        return;
    }
    if (voice_ < 0) return;
    if (!isPlaying()) {
        Stop();
        return;
    }
    const float wanted = mute ? 0.f : volume;
    // Only a change is sent, because SetVolume replaces the one volume shared by all starts joined
    // in the voice.
    if (wanted != playedVolume_) {
        gameObject().world().audio().SetVolume(voice_, wanted);
        playedVolume_ = wanted;
    }
}

// Stop also drops a play still waiting for its clip, so it doesn't start by itself when the object
// is enabled again.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// --- AudioDevice: the shared voice rules ---

float AudioDevice::JoinedGain(int starts) {
    // +2 dB for two, +6 dB at most: a burst of pops sounds fuller, never twenty times louder.
    return std::min(2.f, 1.f + 0.25f * std::log2(float(std::max(1, starts))));
}

// Packs the generation above the 12 slot bits: slot 3 in generation 2 gives 8195, and adding 1
// makes 8196. Zero is therefore never a handle.
int AudioDevice::Handle(std::size_t slot) const {
    return int((voices_[slot].generation << kSlotBits) | unsigned(slot)) + 1;
}

AudioDevice::Voice* AudioDevice::Find(int handle) {
    return const_cast<Voice*>(static_cast<const AudioDevice*>(this)->Find(handle));
}

// Undoes Handle. A handle whose voice has been freed no longer matches the slot's generation and
// gives null, so a late Stop can't end the slot's next voice.
const AudioDevice::Voice* AudioDevice::Find(int handle) const {
    if (handle <= 0) return nullptr;
    const unsigned h = unsigned(handle - 1);
    const std::size_t slot = h & ((1u << kSlotBits) - 1);
    if (slot >= voices_.size()) return nullptr;
    const Voice& v = voices_[slot];
    return v.clip && v.generation == (h >> kSlotBits) ? &v : nullptr;
}

void AudioDevice::Free(Voice& voice) {
    if (voice.backend >= 0) StopVoice(voice.backend);
    voice.clip = nullptr;
    voice.backend = -1;
    // Makes the handles given out so far stale. The mask keeps the generation to the 19 bits left
    // above the slot number in 31 bits.
    voice.generation = (voice.generation + 1) & ((1u << (31 - kSlotBits)) - 1);
}

// Tries the cheapest first: an empty slot, then one whose sound has ended, then a new slot up to
// 4096, and last the slot of the oldest voice.
std::size_t AudioDevice::FreeSlot() {
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].clip) return i;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (!VoicePlaying(voices_[i].backend)) {
            Free(voices_[i]);
            return i;
        }
    if (voices_.size() < (std::size_t(1) << kSlotBits)) {
        voices_.emplace_back();
        return voices_.size() - 1;
    }
    // Every slot sounds: the oldest voice gives way.
    const auto oldest = std::min_element(voices_.begin(), voices_.end(),
                                         [](const Voice& a, const Voice& b) { return a.order < b.order; });
    Free(*oldest);
    return std::size_t(oldest - voices_.begin());
}

int AudioDevice::Start(const AudioClip& clip, const VoiceSettings& settings, long frame) {
    Requested(clip);
    Voice* oldest = nullptr;
    int sounding = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.clip != &clip) continue;
        // A join returns the same handle to each caller, and each must stop it once. Volumes 0.5
        // and 1 panned -1 and 0 become volume 1, pan -0.5 and a gain of 1.25.
        if (frame >= 0 && v.frame == frame && v.settings.loop == settings.loop &&
            v.settings.pitch == settings.pitch && v.holders > 0) {
            ++v.starts;
            ++v.holders;
            v.panSum += settings.pan;
            v.settings.volume = std::max(v.settings.volume, settings.volume);
            v.settings.pan = v.panSum / float(v.starts);
            ShapeVoice(v.backend, v.settings.volume * JoinedGain(v.starts), v.settings.pan);
            return Handle(i);
        }
        // Ended voices of this clip are freed on the way, so they don't count towards the limit.
        if (!VoicePlaying(v.backend)) {
            Free(v);
            continue;
        }
        ++sounding;
        if (!oldest || v.order < oldest->order) oldest = &v;
    }
    if (oldest && sounding >= kMaxVoicesPerClip) Free(*oldest);

    // Chosen before the reference is taken, since FreeSlot may grow the vector and move every
    // voice.
    const std::size_t slot = FreeSlot();
    Voice& v = voices_[slot];
    v.clip = &clip;
    v.frame = frame;
    v.settings = settings;
    v.starts = v.holders = 1;
    v.panSum = settings.pan;
    v.order = ++started_;
    v.backend = StartVoice(clip, settings);
    return Handle(slot);
}

void AudioDevice::Stop(int handle) {
    Voice* v = Find(handle);
    if (!v) return;
    // The backend voice ends only with its last holder; until then the others keep hearing it.
    if (--v->holders <= 0) Free(*v);
}

void AudioDevice::SetVolume(int handle, float volume) {
    Voice* v = Find(handle);
    if (!v) return;
    v->settings.volume = volume;
    ShapeVoice(v->backend, volume * JoinedGain(v->starts), v->settings.pan);
}

bool AudioDevice::Playing(int handle) const {
    const Voice* v = Find(handle);
    return v && VoicePlaying(v->backend);
}

int AudioDevice::Voices(const AudioClip& clip) const {
    return int(std::count_if(voices_.begin(), voices_.end(),
                             [&](const Voice& v) { return v.clip == &clip && VoicePlaying(v.backend); }));
}

// --- RecordingAudioDevice ---

int RecordingAudioDevice::StartVoice(const AudioClip&, const VoiceSettings& settings) {
    const int voice = next_++;
    voices_.push_back(voice);
    ++voicesStarted_;
    last_ = settings;
    lastVoice_ = voice;
    return voice;
}

void RecordingAudioDevice::StopVoice(int voice) { std::erase(voices_, voice); }

RecordingAudioDevice::RecordingAudioDevice() : played_(kPlayedKept) {
    voices_.reserve(kVoicesKept);
    names_.reserve(64);
}

void RecordingAudioDevice::Requested(const AudioClip& clip) {
    // Each name is kept once; the ring holds which.
    const auto it = std::find(names_.begin(), names_.end(), clip.name);
    // For a new name this is the current size, which is the index push_back then gives it.
    const std::size_t index = std::size_t(it - names_.begin());
    if (it == names_.end()) names_.push_back(clip.name);
    played_[playedCount_ % kPlayedKept] = std::uint16_t(index);
    ++playedCount_;
}

std::vector<std::string> RecordingAudioDevice::played() const {
    const std::size_t kept = std::min(playedCount_, kPlayedKept);
    std::vector<std::string> out;
    out.reserve(kept);
    // After 5000 starts 4096 are kept, so reading begins at start 904, the oldest not yet
    // overwritten.
    for (std::size_t i = playedCount_ - kept; i < playedCount_; ++i)
        out.push_back(names_[played_[i % kPlayedKept]]);
    return out;
}

void RecordingAudioDevice::ShapeVoice(int voice, float volume, float pan) {
    // Only the newest voice's settings are kept, so changes to earlier ones are ignored.
    if (voice != lastVoice_) return;
    last_.volume = volume;
    last_.pan = pan;
}

bool RecordingAudioDevice::VoicePlaying(int voice) const {
    // Voices are numbered in start order and kept in it: the list is sorted.
    return std::binary_search(voices_.begin(), voices_.end(), voice);
}

}  // namespace Engine
