#include "game/core/SoundManager.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace Korvane::Core {

SoundManager* SoundManager::instance = nullptr;

void SoundManager::Awake() {
    if (instance && instance != this) {
        gameObject().world().Destroy(gameObject());
        return;
    }
    instance = this;
}

void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundManager::PlaySound(const std::string& name) {
    auto& world = gameObject().world();
    const auto* clip = world.audioClips().Find(name);
    if (!clip) {
        Engine::LogError("SoundManager: no sound named " + name);
        return;
    }
    if (world.store().GetInt("sound_enabled", 1) == 0) return;
    world.audio().Start(*clip, false, 1.0f);
}

void SoundManager::AddSounds(const std::vector<std::string>& names) {
    for (const auto& n : names)
        if (std::find(sounds_.begin(), sounds_.end(), n) == sounds_.end()) sounds_.push_back(n);
}

void SoundManager::RemoveSounds(const std::vector<std::string>& names) {
    std::erase_if(sounds_, [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    });
}

}  // namespace Korvane::Core
