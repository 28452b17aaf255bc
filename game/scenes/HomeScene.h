// The title screen: the lives and coin bars, the sound and music switches, settings,
// and the play control that leads to the level map. Half a second after it starts it
// checks whether today's daily bonus is due and opens it.
#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/core/BaseScene.h"
#include "game/core/SceneNames.h"
#include "game/systems/DailyRewards.h"

namespace Korvane::Game::Scenes {

inline constexpr Core::SceneName HomeSceneName = Core::SceneNames::Home;

class HomeScene : public Korvane::Core::BaseScene {
public:
    Engine::GameObject* soundButton = nullptr;
    Engine::GameObject* musicButton = nullptr;
    std::string dateLastPlayedKey = "date_last_played";
    std::string dailyBonusDayKey = "daily_bonus_day";

    void Start() override;
    void CheckDailyBonus();
    // `due` restarts the streak when a day was skipped.
    void AwardDailyBonus(Common::DailyBonusDue due = Common::DailyBonusDue::Due);
    void UpdateButtons();
    void OnSettingsButtonPressed();
    void OnSoundButtonPressed();
    void OnMusicButtonPressed();

    static constexpr float kDailyBonusDelaySeconds = 0.5f;

private:
    Engine::Routine CheckDailyBonusRoutine();
};

}  // namespace Korvane::Game::Scenes
