/*
 * Shows the score as a share of the third star's threshold and lights each star once when its
 * score is reached. Fill stores the thresholds and resets the display for an attempt;
 * UpdateProgressBar then sets the fill, fires newly reached stars and places their markers. Start
 * picks the avatar that cheers.
 */
#include "game/ui/ProgressBar.h"

#include "engine/Store.h"
#include "engine/World.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"
#include "game/records/PersistentKeys.h"

namespace Korvane::Game::UI {

// Caches the animator that Activate uses for the pop; without one, the star only changes its
// picture.
void ProgressStar::Awake() {
    animator = gameObject().GetComponent<Engine::Animator>();
    if (image) image->sprite = offSprite;
}

void ProgressStar::Activate() {
    if (image) image->sprite = onSprite;
    if (animator) animator->SetTrigger("Pop");
}

void ProgressStar::Deactivate() {
    if (image) image->sprite = offSprite;
}

void ProgressBar::Start() {
    // Any non-zero stored value selects the boy, and 0 selects the girl.
    const bool boy =
        gameObject().world().store().GetInt(std::string(Common::PersistentKeys::AvatarSelected)) != 0;
    avatarAnimator = boy ? boyAnimator : girlAnimator;
    if (Engine::GameObject* hidden = boy ? girlAvatar : boyAvatar) hidden->SetActive(false);
    if (Engine::GameObject* shown = boy ? boyAvatar : girlAvatar) shown->SetActive(true);
}

// Whole percent, rounded down: 1000 of 3000 gives 33. The product is taken in long long because
// score * 100 can overflow an int, and a zero third threshold returns 0 instead of dividing by it.
int ProgressBar::GetProgressValue(int value) const {
    if (star3 == 0) return 0;
    return static_cast<int>(static_cast<long long>(value) * 100 / star3);
}

void ProgressBar::Fill(int score1, int score2, int score3) {
    if (progressBarImage) progressBarImage->fillAmount = 0;
    star1 = score1;
    star2 = score2;
    star3 = score3;
    // A replay sets the bar up again: stars lit in the last attempt go out.
    for (ProgressStar* star : {star1Image, star2Image, star3Image})
        if (star) star->Deactivate();
    // Needs the thresholds stored above, since this call also places the markers from them.
    UpdateProgressBar(0);
    star1Achieved = star2Achieved = star3Achieved = false;
}

void ProgressBar::UpdateProgressBar(int score) {
    if (progressBarImage) progressBarImage->fillAmount = static_cast<float>(GetProgressValue(score)) / 100.0f;

    struct Step {
        int threshold;
        // A reference, so marking a copied Step as achieved still sets the bar's own flag.
        bool& achieved;
        ProgressStar* marker;
    };
    for (Step step : {Step{star1, star1Achieved, star1Image}, Step{star2, star2Achieved, star2Image},
                      Step{star3, star3Achieved, star3Image}}) {
        // One call can pass several stars: with thresholds 1000, 2000 and 3000, going from 900 to
        // 2500 lights two. The flag keeps a star from firing again on later updates.
        if (score < step.threshold || step.achieved) continue;
        step.achieved = true;
        if (step.marker) step.marker->Activate();
        if (avatarAnimator) avatarAnimator->SetTrigger("Happy");
        Core::SoundManager::Play(world(), Core::SoundNames::StarProgressBar);
    }

    // Markers stand on the bar where their score is reached; the third at its end. The
    // bar's rectangle is their frame, so they keep their place when the screen changes.
    auto place = [](ProgressStar* marker, float fraction) {
        if (!marker) return;
        if (auto* rect = marker->gameObject().GetComponent<Engine::RectTransform>()) {
            rect->anchorMin.x = rect->anchorMax.x = fraction;
            rect->anchoredPosition.x = 0;
        }
    };
    place(star1Image, static_cast<float>(GetProgressValue(star1)) / 100.0f);
    place(star2Image, static_cast<float>(GetProgressValue(star2)) / 100.0f);
    place(star3Image, 1.0f);
}

}  // namespace Korvane::Game::UI
