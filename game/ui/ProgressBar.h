// The star progress bar beside the score: fills in whole percents up to the third
// star's score, lights each star marker once its score is reached (the avatar cheers
// and "StarProgressBar" plays), and stands each marker where its score is on the bar.
#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace Korvane::Game::UI {

class ProgressStar : public Engine::Component {
public:
    Engine::Image* image = nullptr;
    std::string onSprite, offSprite;
    Engine::Animator* animator = nullptr;

    void Awake() override;
    // Lit, with its "Pop".
    void Activate();
    // Back to unlit, for a level that is set up again.
    void Deactivate();
};

class ProgressBar : public Engine::Component {
public:
    Engine::Image* progressBarImage = nullptr;  // horizontal fill 0..1
    ProgressStar *star1Image = nullptr, *star2Image = nullptr, *star3Image = nullptr;
    int star1 = 0, star2 = 0, star3 = 0;
    Engine::GameObject *girlAvatar = nullptr, *boyAvatar = nullptr;
    Engine::Animator *girlAnimator = nullptr, *boyAnimator = nullptr;
    Engine::Animator* avatarAnimator = nullptr;  // the shown avatar's
    bool star1Achieved = false, star2Achieved = false, star3Achieved = false;

    // Shows the avatar chosen in the settings.
    void Start() override;
    void Fill(int score1, int score2, int score3);
    void UpdateProgressBar(int score);
    // value x 100 / star3, whole percents; 0 without a third star score.
    int GetProgressValue(int value) const;
};

}  // namespace Korvane::Game::UI
