/*
 * Keeps the title screen's switches in step with the stored settings and hands out the daily
 * bonus. On start it refreshes the switches and launches a routine that waits briefly, asks
 * whether a bonus is due, and if so stores the prize before showing the popup. The sound button,
 * the music button and a save in the settings popup all end in the same refresh, which rereads the
 * store, so no copy of the settings is held here.
 */
#include "game/scenes/HomeScene.h"

#include <string>

#include "engine/Store.h"
#include "engine/World.h"
#include "game/core/SoundManager.h"
#include "game/core/SpriteSwapper.h"
#include "game/popups/DailyBonusPopup.h"
#include "game/popups/SettingsPopup.h"
#include "game/records/PersistentKeys.h"
#include "game/services/AnalyticsEvents.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/DailyRewards.h"
#include "game/systems/LivesSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/systems/Transactions.h"

namespace Korvane::Game::Scenes {

namespace Keys = Common::PersistentKeys;

void HomeScene::Start() {
    UpdateButtons();
    CheckDailyBonus();
}

void HomeScene::CheckDailyBonus() { StartRoutine(CheckDailyBonusRoutine()); }

Engine::Routine HomeScene::CheckDailyBonusRoutine() {
    co_await Engine::WaitForSeconds(kDailyBonusDelaySeconds);
    // Store and clock are read after the wait, so the bonus is judged by the time at that moment.
    auto& world = gameObject().world();
    const auto due = Common::CheckDailyBonusDue(world.store(), world.clock().Local());
    if (due == Common::DailyBonusDue::NotYet) co_return;
    AwardDailyBonus(due);
}

void HomeScene::AwardDailyBonus(Common::DailyBonusDue due) {
    auto& world = gameObject().world();
    auto* manager = Common::PuzzleMatchManager::In(world);
    // Without the manager there is no bonus table; leaving here means nothing has been stored yet.
    if (!manager) return;
    // The day and its prize in one batch: a game closed with the popup open has the prize.
    const auto given = Common::StoreDailyBonus(world.store(), world.clock().Local(), due,
                                               manager->gameConfig.dailyBonus, manager->gameConfig.maxLives);
    // An empty result gives no day to show, so no popup opens.
    if (!given) return;
    const int day = *given;
    // The day is a zero-based index into the bonus table: day 0 reads the first entry. Only a
    // Lives prize stops the lives countdown.
    if (manager->gameConfig.dailyBonus[static_cast<std::size_t>(day)].type == Common::DailyBonusType::Lives &&
        manager->livesSystem)
        manager->livesSystem->StopCountdown();
    OpenPopup<Popups::DailyBonusPopup>(Popups::DailyBonusPopupPath, [day](Popups::DailyBonusPopup* popup) {
        if (popup) popup->SetInfo(day);
    });
}

void HomeScene::UpdateButtons() {
    auto& store = gameObject().world().store();
    auto set = [](Engine::GameObject* button, bool on) {
        // The swapper sits on the button's first child, where IconButton puts it; the emptiness
        // check must come before front().
        if (!button || button->children().empty()) return;
        if (auto* swapper = button->children().front()->GetComponent<Core::SpriteSwapper>())
            swapper->SetEnabled(on);
    };
    set(soundButton, store.GetInt(std::string(Keys::SoundEnabled)) == 1);
    set(musicButton, store.GetInt(std::string(Keys::MusicEnabled)) == 1);
}

void HomeScene::OnSettingsButtonPressed() {
    AnalyticsEvents::Raise(gameObject().world(), AnalyticsEvents::SettingButton);
    // The listener belongs to the popup, so it reaches the scene through a handle and does nothing
    // once the scene is gone.
    const Engine::Handle<HomeScene> self(this);
    OpenPopup<Popups::SettingsPopup>(Popups::SettingsPopupPath, [self](Popups::SettingsPopup* popup) {
        if (popup)
            popup->onSaved.AddListener([self] {
                if (auto* home = self.Get()) home->UpdateButtons();
            });
    });
}

void HomeScene::OnSoundButtonPressed() {
    // The toggle comes before the refresh, which would otherwise show the old setting.
    if (auto* sound = Core::SoundManager::In(world())) sound->ToggleSound();
    UpdateButtons();
}

void HomeScene::OnMusicButtonPressed() {
    if (auto* sound = Core::SoundManager::In(world())) sound->ToggleMusic();
    UpdateButtons();
}

}  // namespace Korvane::Game::Scenes
