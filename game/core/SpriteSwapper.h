// The on/off picture of a toggle button (sound, music).
#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/UI.h"

namespace Korvane::Core {

class SpriteSwapper : public Engine::Component {
public:
    std::string enabledSprite;
    std::string disabledSprite;
    Engine::Image* image = nullptr;  // the image on the same object

    void Awake() override;
    void SwapSprite();
    void SetEnabled(bool spriteEnabled);
};

}  // namespace Korvane::Core
