// The in-level display. Holds what the board last told it and, where the scene has
// wired them, shows it: the moves or seconds left, the score, the goal line and the
// progress towards the stars. The full display (goal icons, compliments, star
// animations) comes later; these setters are the ones it keeps.
#pragma once
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtNames.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/common/Enums.h"
#include "game/common/GameState.h"
#include "game/common/Goal.h"

namespace Korvane::Game::UI {

class GameUi : public Engine::Component {
public:
    virtual void SetLimitType(Common::LimitType type) {
        limitType = type;
        if (limitTitle) limitTitle->text = type == Common::LimitType::Time ? "Time" : "Moves";
    }
    virtual void SetLimit(int amount) {
        if (limitAnimator && amount != limit) limitAnimator->SetTrigger("Pop");
        limit = amount;
        if (limitText) limitText->text = std::to_string(amount);
    }
    virtual void SetLimit(const std::string& text) {
        if (limitText) limitText->text = text;
    }
    virtual void SetGoals(const std::vector<std::shared_ptr<Common::Goal>>& newGoals, bool /*reset*/) {
        goals = newGoals;
        goalCount = static_cast<int>(goals.size());
        ShowGoals(nullptr);
    }
    virtual void InitializeProgressBar(int s1, int s2, int s3) {
        stars = {s1, s2, s3};
        // Each star stands on the bar where its score is reached.
        for (std::size_t i = 0; i < starImages.size(); ++i) {
            auto* rect = starImages[i] ? starImages[i]->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
            if (!rect || s3 <= 0) continue;
            const float at = std::clamp(static_cast<float>(stars[i]) / static_cast<float>(s3), 0.0f, 1.0f);
            rect->anchorMin.x = rect->anchorMax.x = at;
        }
        SetProgressBar(0);
    }
    virtual void SetScore(int total) {
        if (scoreAnimator && total > score) scoreAnimator->SetTrigger("Pop");
        score = total;
        if (scoreText) scoreText->text = std::to_string(total);
    }
    virtual void SetProgressBar(int total) {
        progress = total;
        const int top = stars.size() == 3 ? stars[2] : 0;
        if (progressFill)
            progressFill->fillAmount = top > 0 ? std::clamp(static_cast<float>(total) / top, 0.0f, 1.0f) : 0.0f;
        for (std::size_t i = 0; i < starImages.size() && i < stars.size(); ++i)
            if (starImages[i])
                starImages[i]->sprite = total >= stars[i] && stars[i] > 0 ? Art::Names::kStarFilled : Art::Names::kStarEmpty;
    }
    // Marks the chocolate goal once no chocolate is left, and shows each goal's progress.
    virtual void UpdateGoals(const Common::GameState& state);

    Common::LimitType limitType = Common::LimitType::Moves;
    int limit = 0, score = 0, progress = 0, goalCount = 0, goalUpdates = 0;
    std::vector<int> stars;
    std::vector<std::shared_ptr<Common::Goal>> goals;  // the level's own goal objects

    // Scene wiring; any of them may be absent.
    Engine::Text* limitTitle = nullptr;
    Engine::Text* limitText = nullptr;
    Engine::Text* scoreText = nullptr;
    Engine::Text* goalText = nullptr;
    Engine::Image* progressFill = nullptr;
    std::array<Engine::Image*, 3> starImages{};
    Engine::Animator* scoreAnimator = nullptr;  // "Pop" when the score rises
    Engine::Animator* limitAnimator = nullptr;  // "Pop" when the limit changes

private:
    void ShowGoals(const Common::GameState* state);
};

}  // namespace Korvane::Game::UI
