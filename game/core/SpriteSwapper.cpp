/*
 * Switches an image between two sprites, by toggling the present one or by setting a state;
 * without an Image neither changes the picture.
 */
#include "game/core/SpriteSwapper.h"

#include "engine/Log.h"

namespace Korvane::Core {

void SpriteSwapper::Awake() { image = gameObject().GetComponent<Engine::Image>(); }

void SpriteSwapper::SwapSprite() {
    if (!image) return;
    // A sprite that is neither of the two counts as off, so the first swap shows enabledSprite.
    image->sprite = image->sprite == enabledSprite ? disabledSprite : enabledSprite;
}

void SpriteSwapper::SetEnabled(bool spriteEnabled) {
    if (image) image->sprite = spriteEnabled ? enabledSprite : disabledSprite;
    Engine::LogDebug(std::string("SpriteSwapper ") + gameObject().name + ": " +
                     (spriteEnabled ? "True" : "False"));
}

}  // namespace Korvane::Core
