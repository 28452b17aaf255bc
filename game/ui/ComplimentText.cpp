/*
 * Swaps the pop-up's picture to match the cascade and plays the compliment sound, which is heard
 * even when no image is wired.
 */
#include "game/ui/ComplimentText.h"

#include "engine/Images.h"
#include "engine/World.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"

namespace Korvane::Game::UI {

void ComplimentText::OnEnable() { transform().localPosition = {}; }

void ComplimentText::SetComplimentType(Common::ComplimentType type) {
    if (complimentImage) {
        switch (type) {
        case Common::ComplimentType::Good:
            complimentImage->sprite = goodSprite;
            break;
        case Common::ComplimentType::Super:
            complimentImage->sprite = superSprite;
            break;
        case Common::ComplimentType::Yummy:
            complimentImage->sprite = yummySprite;
            break;
        }
        const auto* source = gameObject().world().images().Find(complimentImage->sprite);
        // The width is worked out again for each picture: at height 220 an aspect of 3 gives 660.
        // A sprite the image store does not find keeps the previous size.
        if (auto* rect = complimentImage->gameObject().GetComponent<Engine::RectTransform>(); rect && source)
            rect->sizeDelta = {naturalHeight * source->aspect, naturalHeight};
    }
    Core::SoundManager::Play(world(), Core::SoundNames::ComplimentText);
}

}  // namespace Korvane::Game::UI
