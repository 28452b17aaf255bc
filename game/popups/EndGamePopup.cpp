/*
 * Runs the two popups that end a level and builds their objects. A builder makes the root, the
 * popup component and a SceneTransition, and BuildEndGameBody adds the parts both share and stores
 * pointers to them in the popup. The setters then write the level, score, goals and stars through
 * those pointers, and Start picks the avatar and plays the sounds. Replay works on the level
 * behind the popup, while the other ways out go through the SceneTransition.
 */
#include "game/popups/EndGamePopup.h"

#include "art/ArtNames.h"
#include "art/Sounds.h"
#include "engine/Store.h"
#include "game/core/PopupNames.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneTransition.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/GoalBadge.h"
#include "game/popups/PlayingLevel.h"
#include "game/popups/PopupEffects.h"
#include "game/records/FileUtils.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
namespace Keys = Common::PersistentKeys;
using namespace Template;

namespace {
// The badge size and row width serve both the group's box and LayoutRow, so that the row fits the
// box it is laid out in.
constexpr float kBadgeSize = 150;
constexpr float kRowWidth = 760;
// Both builders set this as the scene to leave for, and HasScene is asked for the same name before
// relying on it.
constexpr Core::SceneName kLevelScene = Core::SceneNames::Level;
}  // namespace

// The builder makes both avatars active on the same spot, and this hides the one not chosen. Any
// stored value but 0 means the boy.
void EndGamePopup::Start() {
    Popup::Start();
    const bool boyChosen = gameObject().world().store().GetInt(std::string(Keys::AvatarSelected)) != 0;
    if (boyChosen && girl) girl->SetActive(false);
    if (!boyChosen && boy) boy->SetActive(false);
}

void EndGamePopup::SetLevel(int level) {
    if (levelText) levelText->text = "Level " + std::to_string(level);
}

void EndGamePopup::SetScore(int score) {
    if (scoreText) scoreText->text = std::to_string(score);
}

// Badges are added to whatever the group already holds, so this is meant to run once for a popup.
// Entries without a goal get no badge.
void EndGamePopup::SetGoals(const std::vector<GoalResult>& goals) {
    // Set before the group is checked, so the score-only line is right even in a popup without a
    // goal group.
    if (scoreOnlyReachedText) scoreOnlyReachedText->SetActive(goals.empty());
    if (!goalGroup) return;
    auto& world = gameObject().world();
    for (const auto& result : goals) {
        if (!result.goal) continue;
        auto& badge = BuildGoalBadge(world, *goalGroup, kBadgeSize);
        badge.Fill(*result.goal);
        badge.SetCompletedTick(result.completed);
    }
    // Laid out after the loop, since spacing and scale depend on the number of badges. Four take 4
    // * 150 + 3 * 30 = 690 and fit in 760; five would take 870 and are shrunk to about 0.87.
    LayoutRow(*goalGroup, kBadgeSize, 30, kRowWidth);
}

// The number of lives is read from the store at each press. With none left the lives shop opens
// and this popup stays, so the player can press again after a refill. This method checks for a
// life but does not take one itself.
void EndGamePopup::OnReplayButtonPressed() {
    auto* scene = parentScene.Get();
    auto* level = LevelOf(scene);
    if (!level) return;
    if (gameObject().world().store().GetInt(std::string(Keys::NumLives)) >= 1) {
        level->RestartGame();
        Close();
    } else {
        scene->OpenPopup<Core::Popup>(Core::PopupNames::BuyLives);
    }
}

void WinPopup::Start() {
    EndGamePopup::Start();
    Core::SoundManager::Play(world(), Core::SoundNames::WinFanfare);
}

// Searches the scene's popups in their list order and returns the first with a WinPopup component.
// Handles that no longer give an object are passed over.
const WinPopup* ShownWinPopup(const Korvane::Core::BaseScene& scene) {
    for (const auto& handle : scene.currentPopups)
        if (const auto* object = handle.Get())
            if (const auto* win = object->GetComponent<WinPopup>()) return win;
    return nullptr;
}

// Stars are darkened here but never lit again, so the call expects the template's fresh stars. A
// count of 1 leaves the first star lit and darkens the second and third.
void WinPopup::SetStars(int count) {
    // 3, or any value but 0 to 2, keeps the three lit stars of the template.
    if (count < 0 || count > 2) {
        shownStars = 3;
        return;
    }
    shownStars = count;
    for (int i = count; i < 3; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (stars[index]) stars[index]->sprite = disabledStarSprite;
        // A dark star lands without the chime of a star earned.
        if (auto* fly = stars[index] ? stars[index]->gameObject().GetComponent<StarFlyIn>() : nullptr)
            fly->landSound.reset();
        // Both bursts of a dark star are switched off too, so it does not throw sparks like an
        // earned one.
        for (auto* particles : {starParticles[index], starWhiteParticles[index]})
            if (particles) particles->gameObject().SetActive(false);
    }
}

// With a level map the transition goes to the scene the builder set. Without one it is sent to the
// game scene, which is why the selected level has to be moved on before the transition starts.
void WinPopup::OnNextButtonPressed() {
    auto& world = gameObject().world();
    auto* transition = gameObject().GetComponent<Core::SceneTransition>();
    if (!transition) return;
    if (!world.HasScene(kLevelScene.c_str())) {
        // No level map in this build: straight on to the next level, when there is one.
        if (auto* manager = Common::PuzzleMatchManager::In(world)) {
            // After level 12 this looks for "Levels/13". When that file does not exist the
            // selection stays at 12, so the last level remains selected.
            const int next = manager->lastSelectedLevel + 1;
            if (Core::FileUtils::FileExists(world.resources(), "Levels/" + std::to_string(next)))
                manager->lastSelectedLevel = next;
        }
        transition->scene = Core::SceneNames::Game;
    }
    transition->PerformTransition();
}

// The sting plays once, while the rain loops until OnDestroy stops it.
void LosePopup::Start() {
    EndGamePopup::Start();
    Core::SoundManager::Play(world(), Core::SoundNames::LoseSting);
    if (auto* sound = gameObject().GetComponent<Core::PlaySound>()) sound->PlayLooped(Core::SoundNames::Rain);
}

// A looped sound has no end of its own, so it is stopped together with the popup.
void LosePopup::OnDestroy() {
    if (auto* sound = gameObject().GetComponent<Core::PlaySound>()) sound->Stop(Core::SoundNames::Rain);
}

void LosePopup::OnCloseButtonPressed() {
    if (auto* transition = gameObject().GetComponent<Core::SceneTransition>())
        transition->PerformTransition();
}

namespace {

// Ribbon with the level, score, goal row, the score-only line and the avatar, which
// stands wholly inside the popup's bottom-left corner.
EndGamePopup& BuildEndGameBody(Engine::World& world, Engine::GameObject& root, EndGamePopup& popup,
                               float scoreY, const char* scoreOnlyText) {
    popup.levelText = &TitleRibbon(world, root, "Level 1");
    // Everything below the ribbon hangs from scoreY. With 90, as in the win popup, the caption is
    // at 160, the number at 70 and the goal row at -120; the lose popup passes 30, which moves
    // them all down by 60.
    Label(world, "ScoreCaption", root, "Score", 50, kSoftInk, {0, scoreY + 70}, {400, 70});
    popup.scoreText = &Label(world, "ScoreText", root, "0", 120, kInk, {0, scoreY - 20}, {700, 130});
    popup.goalGroup =
        &Centered(world, "GoalGroup", root, {0, scoreY - 210}, {kRowWidth, kBadgeSize * 1.25f}).gameObject();
    auto& scoreOnly =
        Label(world, "ScoreOnlyReachedText", root, scoreOnlyText, 52, kSoftInk, {0, scoreY - 190}, {760, 90});
    popup.scoreOnlyReachedText = &scoreOnly.gameObject();
    // This line and the goal row take up the same space. It stays hidden until SetGoals is given
    // an empty list.
    popup.scoreOnlyReachedText->SetActive(false);
    // Both avatars are made here because the choice is not read until Start.
    for (const bool isBoy : {false, true}) {
        auto& avatar =
            Ui(world, isBoy ? "Boy" : "Girl", root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {125, 300}, {170, 170});
        AddImage(avatar.gameObject(), isBoy ? Names::kAvatarBoy : Names::kAvatarGirl).preserveAspect = true;
        (isBoy ? popup.boy : popup.girl) = &avatar.gameObject();
    }
    return popup;
}

}  // namespace

Engine::GameObject* BuildWinPopup(Engine::World& world) {
    auto& root = PopupRoot(world, "WinPopup", {900, 1240}, {0, -20});
    auto& popup = root.AddComponent<WinPopup>();
    popup.disabledStarSprite = Names::kStarEmpty;
    auto& transition = root.AddComponent<Core::SceneTransition>();
    transition.scene = kLevelScene;

    // Rays behind the stars turn slowly: a prize is being handed out.
    auto& rays = Centered(world, "Rays", root, {0, 330}, {760, 760});
    AddImage(rays.gameObject(), Names::kRays, Engine::Color::Rgb(0xffe27a, 0.55f)).preserveAspect = true;
    rays.gameObject().AddComponent<Spinner>().degreesPerSecond = 14;

    // The middle star is larger and 60 higher than its neighbours, which lean towards it by 12
    // degrees, so the three form an arch.
    const Engine::Vec2 positions[] = {{-230, 320}, {0, 380}, {230, 320}};
    const float sizes[] = {200, 250, 200};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        auto& star = Centered(world, "Star" + n, root, positions[i], {sizes[i], sizes[i]}).gameObject();
        star.transform.localRotation = i == 0 ? 12.0f : (i == 2 ? -12.0f : 0.0f);
        popup.stars[i] = &AddImage(star, Names::kStarFilled);
        popup.stars[i]->preserveAspect = true;
        auto& fly = star.AddComponent<StarFlyIn>();
        // The stars set off after 0.2, 0.38 and 0.56 seconds. kStarsLandedSeconds is worked out
        // from the same constants, so a change to the delay here has to be matched there.
        fly.delay = WinPopup::kFirstStarDelay + WinPopup::kStarInterval * static_cast<float>(i);
        fly.landSound = Core::SoundNames::StarProgressBar;
        popup.starParticles[i] =
            &BuildSparkBurst(world, star, "Star" + n + "Particles", Names::kStar,
                             Engine::Color::Rgb(0xffc83a), 12, 11 + static_cast<unsigned>(i));
        popup.starWhiteParticles[i] =
            &BuildSparkBurst(world, star, "Star" + n + "WhiteParticles", Names::kSpark, {1, 1, 1, 1}, 10,
                             23 + static_cast<unsigned>(i));
        fly.onLanded = {popup.starParticles[i], popup.starWhiteParticles[i]};
    }
    // Stars are drawn above the ribbon.
    BuildEndGameBody(world, root, popup, 90, "Target score reached!");
    // The stars were made before the body, so they are attached to the root again to come after
    // the ribbon.
    for (auto* star : popup.stars) star->gameObject().SetParent(&root, false);

    // The handler belongs to the base class, so Bind is given that class by name.
    Button(world, "ReplayButton", root, Names::kButtonOrange, "Replay", {-200, -470}, {360, 150},
           Bind<EndGamePopup>(popup, &EndGamePopup::OnReplayButtonPressed), 62);
    Button(world, "NextButton", root, Names::kButtonGreen, "Next", {200, -470}, {360, 150},
           Bind(popup, &WinPopup::OnNextButtonPressed), 62);
    return &root;
}

Engine::GameObject* BuildLosePopup(Engine::World& world) {
    auto& root = PopupRoot(world, "LosePopup", {900, 1100});
    auto& popup = root.AddComponent<LosePopup>();
    auto& transition = root.AddComponent<Core::SceneTransition>();
    // The close button leaves through this transition.
    transition.scene = kLevelScene;
    // The rain plays as long as the popup is up.
    root.AddComponent<Core::PlaySound>();

    // Rain from a grey cloud while the popup is up; the drops fall behind the cloud.
    auto& rainOrigin = Centered(world, "RainOrigin", root, {0, 335}, {0, 0}).gameObject();
    BuildRainFall(world, rainOrigin, 7, 220).height = 80;
    // Added after the rain so that it covers the place where the drops start.
    auto& cloud = Centered(world, "Cloud", root, {0, 345}, {300, 200});
    AddImage(cloud.gameObject(), Names::kPuff, Engine::Color::Rgb(0x9aa3c7)).preserveAspect = true;
    Label(world, "Failed", root, "Level failed", 64, Engine::Color::Rgb(0xc2384a), {0, 200}, {700, 90});
    BuildEndGameBody(world, root, popup, 30, "Target score not reached");

    Button(world, "ReplayButton", root, Names::kButtonGreen, "Try again", {0, -400}, {520, 160},
           Bind<EndGamePopup>(popup, &EndGamePopup::OnReplayButtonPressed), 66);
    auto& close = CloseButton(world, root, Bind(popup, &LosePopup::OnCloseButtonPressed));
    // Nowhere to leave for without the level map.
    if (!world.HasScene(kLevelScene.c_str())) close.gameObject().SetActive(false);
    return &root;
}

}  // namespace Korvane::Game::Popups
