// Sound effects by name. The registered manager plays through a pool of players;
// this is the least the board needs until the full manager lands.
#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"

namespace Korvane::Core {

class SoundManager : public Engine::Component {
public:
    static SoundManager* instance;

    void Awake() override;
    void OnDestroy() override;

    void PlaySound(const std::string& name);
    void AddSounds(const std::vector<std::string>& names);
    void RemoveSounds(const std::vector<std::string>& names);
    // Plays through the registered manager, if there is one.
    static void Play(const std::string& name) {
        if (instance) instance->PlaySound(name);
    }

private:
    std::vector<std::string> sounds_;
};


}  // namespace Korvane::Core
