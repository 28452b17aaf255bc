/*
 * Builds the in-level top bar in code and wires it into one GameUi. BuildGameUi is the way in: it
 * registers the goal template, gives the compliment pool its builder, then has the limit panel and
 * the score panel fill in the display's fields. Goal elements and compliments are not made here
 * but later, from those builders. The small Add... helpers give animators their states; GameUi
 * fires "Pop" on the limit and the score by name, so trigger names must match on both sides.
 */
#include "game/ui/GameUiBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/ArtNames.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/board/TilePool.h"
#include "game/core/ObjectPool.h"
#include "game/ui/ComplimentText.h"
#include "game/ui/GameUi.h"
#include "game/ui/GoalUiElement.h"
#include "game/ui/PopupTemplate.h"
#include "game/ui/ProgressBar.h"

namespace Korvane::Game::UI {

namespace {

namespace Names = Art::Names;
using namespace Popups::Template;
using Engine::Color;
using Engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
const Color kOutline = Color::Rgb(0xffffff, 0.9f);

// Canvas units of the bar at the 1080 x 1920 reference.
constexpr float kBarHeight = 312;
// The score panel starts at kLimitWidth + kGap, 236 + 16 = 252, so a change to either moves its
// left edge too.
constexpr float kLimitWidth = 236;
constexpr float kGap = 16;
constexpr float kScoreBlockWidth = 300;
// Shared by the score block and the goal row, which hang at the same height and so line up.
constexpr float kGoalRowHeight = 196;
// GameUi::LayoutGoalRow shrinks an item once its slot is narrower than this width: a slot of 96
// gives a scale of 96 / 128 = 0.75.
constexpr float kGoalWidth = 128, kGoalHeight = 186;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Back-out ease: past 1 and back.
float BackOut(float t) {
    // Starts at 0, peaks at about 1.10 near t = 0.58 and settles at 1. A larger c overshoots
    // further.
    const float c = 1.7f, u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}

void SetScale(Engine::GameObject& object, float s) { object.transform.localScale = {s, s, 1}; }

// A bump of the object's own scale, kept relative to the scale it rests at.
void AddBump(Engine::Animator& animator, const std::string& trigger, float amount, float seconds) {
    // Idle has no pose of its own, so nothing restores the scale after a bump; the bump itself has
    // to end at 1.
    animator.AddState({"Idle", 0, "", nullptr});
    animator.AddState(
        {trigger, seconds, "Idle", [amount, seconds](Engine::GameObject& object, float elapsed) {
             const float t = Clamp01(elapsed / seconds);
             // The sine rises and falls once, and the last factor weakens the later half. With
             // amount 0.22 the middle of the bump is 1 + 0.22 * 0.85, about 1.19. The scale is
             // written outright around 1, so use this on objects that rest at 1, not on ones the
             // layout scales.
             const float s = 1 + amount * std::sin(kPi * t) * (1 - 0.3f * t);
             SetScale(object, t >= 1 ? 1 : s);
         }});
    animator.SetDefaultState("Idle");
    // The state carries the trigger's name, so firing the trigger plays the bump, which then
    // returns to Idle.
    animator.AddTransition(trigger, trigger);
}

// The tick grows in from nothing with a little overshoot and a turn.
void AddTickPop(Engine::Animator& animator) {
    auto pop = [](Engine::GameObject& object, float elapsed) {
        const float t = Clamp01(elapsed / 0.35f);
        // BackOut(0) is 0 only up to rounding; the floor keeps a tiny negative scale from
        // mirroring the picture.
        SetScale(object, std::max(0.0f, BackOut(t)));
        object.transform.localRotation = (1 - t) * -25;
    };
    animator.AddState({"GoalAchieved", 0.35f, "Idle", pop});
    animator.AddState({"Idle", 0, "", [](Engine::GameObject& object, float) {
                           SetScale(object, 1);
                           object.transform.localRotation = 0;
                       }});
    // The pop is the default state, unlike in the other helpers with an Idle, so the mark grows in
    // when its animator starts, without a trigger. The trigger can still replay it.
    animator.SetDefaultState("GoalAchieved");
    animator.AddTransition("GoalAchieved", "GoalAchieved");
}

// A lit star jumps and spins once.
void AddStarPop(Engine::Animator& animator) {
    animator.AddState({"Idle", 0, "", [](Engine::GameObject& object, float) {
                           SetScale(object, 1);
                           object.transform.localRotation = 0;
                       }});
    animator.AddState({"Pop", 0.5f, "Idle", [](Engine::GameObject& object, float elapsed) {
                           const float t = Clamp01(elapsed / 0.5f);
                           // Halfway through, the star stands at 1 + 0.7 * 0.8 = 1.56 times its
                           // size.
                           SetScale(object, 1 + 0.7f * std::sin(kPi * t) * (1 - t * 0.4f));
                           // The turn is fast at first and slows down: 270 degrees are done at
                           // half time. It ends on a full 360, so Idle's reset to 0 does not show
                           // as a jump.
                           object.transform.localRotation = 360 * (1 - (1 - t) * (1 - t));
                       }});
    animator.SetDefaultState("Idle");
    animator.AddTransition("Pop", "Pop");
}

// The avatar hops and squashes when a star is reached.
void AddHappy(Engine::Animator& animator) {
    animator.AddState({"Idle", 0, "", [](Engine::GameObject& object, float) {
                           object.transform.localScale = {1, 1, 1};
                           object.transform.localPosition = {};
                       }});
    // The position is an offset from rest and the scale is absolute; Idle puts both back, so a hop
    // cut short leaves no trace once Idle runs.
    animator.AddState({"Happy", 0.7f, "Idle", [](Engine::GameObject& object, float elapsed) {
                           const float t = Clamp01(elapsed / 0.7f);
                           // Two hops, the second smaller; squashed as it lands.
                           const float hop =
                               t < 0.5f ? std::sin(kPi * t * 2) : 0.45f * std::sin(kPi * (t - 0.5f) * 2);
                           // Two cosine waves, one for each hop, that die out towards the end:
                           // height 0.88 at the start, 1.09 at the top of the first hop, 0.94 at
                           // the landing between the hops, 1 at the end. The width is 2 minus the
                           // height, so the face widens as it flattens.
                           const float squash = 1 - 0.12f * std::cos(kPi * t * 4) * (1 - t);
                           object.transform.localPosition = {0, 38 * hop, 0};
                           object.transform.localScale = {2 - squash, squash, 1};
                       }});
    animator.SetDefaultState("Idle");
    animator.AddTransition("Happy", "Happy");
}

// Pops in over the board, holds, floats up and fades away.
void AddComplimentShow(Engine::Animator& animator) {
    // The pop takes the first 0.3 s, the picture holds until 1.0 s, then rises 70 units and fades
    // over 0.4 s. No state follows, so it ends transparent. The alpha is full a third of the way
    // into the pop, at 0.1 s, so the overshoot is seen in full.
    animator.AddState({"Show", 1.4f, "", [](Engine::GameObject& object, float elapsed) {
                           const float pop = Clamp01(elapsed / 0.3f);
                           const float leave = Clamp01((elapsed - 1.0f) / 0.4f);
                           SetScale(object, (0.3f + 0.7f * BackOut(pop)) * (1 + 0.1f * leave));
                           object.transform.localRotation = (1 - pop) * -12;
                           object.transform.localPosition = {0, 70 * leave * leave, 0};
                           if (auto* group = object.GetComponent<Engine::CanvasGroup>())
                               group->alpha = std::min(1.0f, pop * 3) * (1 - leave);
                       }});
    animator.SetDefaultState("Show");
}

// In the sizes passed here and below, an axis whose anchors meet takes the number as its length;
// where the anchors are apart, it is added to the span between them, so a negative number is an
// inset.
Engine::GameObject& Panel(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                          Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto& object = Ui(world, name, parent, anchorMin, anchorMax, pivot, position, size).gameObject();
    AddImage(object, Names::kPanel);
    return object;
}

// Moves or seconds left.
void BuildLimit(Engine::World& world, Engine::GameObject& bar, GameUi& ui) {
    auto& panel = Panel(world, "LimitPanel", bar, {0, 0}, {0, 1}, {0, 0.5f}, {}, {kLimitWidth, 0});
    auto& title = Ui(world, "LimitTitle", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-24, 60}).gameObject();
    ui.limitTitleText = &AddText(title, "Moves", 46, kSoftInk);
    // Stretched over the panel, 80 lower than it and shifted down 30, which leaves 70 free at the
    // top for the title and 10 at the bottom.
    auto& limit =
        Ui(world, "LimitText", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -30}, {-20, -80}).gameObject();
    // GameUi::SetLimitType remembers the size found here, 118, on its first call and returns to it
    // for levels counted in moves.
    ui.limitText = &AddText(limit, "0", 118, kInk, Engine::TextAlign::Center, kOutline);
    ui.timeFontSize = 64;  // "01:29" within the panel
    // The animator sits on the number alone, so the panel and its title stay still when the limit
    // pops.
    ui.limitAnimator = &limit.AddComponent<Engine::Animator>();
    AddBump(*ui.limitAnimator, "Pop", 0.22f, 0.25f);
}

// The score and, beside it, the goals; under both the star bar with the avatar.
void BuildScoreAndGoals(Engine::World& world, Engine::GameObject& bar, GameUi& ui) {
    constexpr float left = kLimitWidth + kGap;
    // Narrowed by the whole of left and shifted by half of it, so the left edge moves in by 252
    // while the right edge stays on the bar's.
    auto& panel = Panel(world, "ScorePanel", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {left / 2, 0}, {-left, 0});

    auto& block =
        Ui(world, "ScoreBlock", panel, {0, 1}, {0, 1}, {0, 1}, {24, -16}, {kScoreBlockWidth, kGoalRowHeight})
            .gameObject();
    auto& title = Ui(world, "ScoreTitle", block, {0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {0, 60}).gameObject();
    AddText(title, "Score", 46, kSoftInk);
    auto& score =
        Ui(world, "ScoreText", block, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -30}, {0, -76}).gameObject();
    ui.scoreText = &AddText(score, "0", 96, kInk, Engine::TextAlign::Center, kOutline);
    ui.scoreAnimator = &score.AddComponent<Engine::Animator>();
    AddBump(*ui.scoreAnimator, "Pop", 0.18f, 0.25f);

    // The goal row: a sunken well right of the score.
    constexpr float rowLeft = 24 + kScoreBlockWidth + 12, rowRight = 20;
    // The same inset with two unequal sides: 336 free on the left for the score block, 20 on the
    // right, hence a shift of 158 and a width 356 less than the panel's. On a canvas 1080 wide the
    // bar is 1020, the panel 768 and the row 412.
    auto& row = Ui(world, "GoalRow", panel, {0, 1}, {1, 1}, {0.5f, 1}, {(rowLeft - rowRight) / 2, -16},
                   {-(rowLeft + rowRight), kGoalRowHeight})
                    .gameObject();
    AddImage(row, Names::kPanelInset);
    // Fills the row exactly. LayoutGoalRow places the score item, a child of the row, and the
    // goals, children of this group, with the same offsets from the middle, so an inset here would
    // set the two apart.
    auto& group = Ui(world, "Goals", row, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}).gameObject();
    ui.goalGroup = &group;

    // The score as one goal among others: a star with the points to reach.
    auto& item = Ui(world, "ScoreGoalItem", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                    {kGoalWidth, kGoalHeight})
                     .gameObject();
    auto& itemIcon =
        Ui(world, "Icon", item, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 100}).gameObject();
    AddImage(itemIcon, Names::kStarFilled).preserveAspect = true;
    // 40 wider than the item, so a long number may reach 20 past it on either side.
    auto& itemText =
        Ui(world, "ScoreGoalItemText", item, {0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {40, 60}).gameObject();
    ui.scoreGoalItemText = &AddText(itemText, "", 44, kInk, Engine::TextAlign::Center, kOutline);
    ui.scoreGoalItem = &item;
    // Both score items start hidden; GameUi::SetGoals shows this one when other goals stand beside
    // the score, and the one below when the score is the only goal.
    item.SetActive(false);

    // The score as the only goal: a star, and the points to reach beside it.
    auto& only = Ui(world, "ScoreGoalOnlyItem", row, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}).gameObject();
    auto& onlyIcon =
        Ui(world, "Icon", only, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {26, 0}, {124, 124}).gameObject();
    AddImage(onlyIcon, Names::kStarFilled).preserveAspect = true;
    // The star ends at 26 + 124 = 150. A width 184 short, shifted by 82, runs from 174 to 10
    // before the right edge, clear of the star; the number below uses the same figures.
    auto& caption =
        Ui(world, "ScoreGoalCaption", only, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {82, -6}, {-184, -16})
            .gameObject();
    AddText(caption, "Target", 42, kSoftInk);
    auto& onlyText =
        Ui(world, "ScoreGoalOnlyItemText", only, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {82, 18}, {-184, 0})
            .gameObject();
    ui.scoreGoalOnlyItemText = &AddText(onlyText, "", 66, kInk, Engine::TextAlign::Center, kOutline);
    ui.scoreGoalOnlyItem = &only;
    only.SetActive(false);

    // The star bar along the bottom, the avatar at its start.
    auto& strip = Ui(world, "StarStrip", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {-40, 88}).gameObject();
    auto& progress = strip.AddComponent<ProgressBar>();
    auto& avatar = Ui(world, "Avatar", strip, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {92, 92}).gameObject();
    // Both faces are built in the same place and handed to the progress bar; no choice between
    // them is made here. Their pivot is on the bottom edge, so the squash in AddHappy presses them
    // down onto it.
    for (const bool girl : {true, false}) {
        auto& face = Ui(world, girl ? "GirlAvatar" : "BoyAvatar", avatar, {0, 0}, {1, 1}, {0.5f, 0}, {}, {})
                         .gameObject();
        AddImage(face, girl ? Names::kAvatarGirl : Names::kAvatarBoy).preserveAspect = true;
        auto& animator = face.AddComponent<Engine::Animator>();
        AddHappy(animator);
        (girl ? progress.girlAvatar : progress.boyAvatar) = &face;
        (girl ? progress.girlAnimator : progress.boyAnimator) = &animator;
    }
    // Free space of 118 on the left, for the 92-wide avatar and a gap, and 46 on the right, where
    // the last star, centred on the track's end, sticks out by half its 78.
    auto& track = Ui(world, "ProgressTrack", strip, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f},
                     {(118 - 46) / 2.0f, 0}, {-(118 + 46), 40})
                      .gameObject();
    AddImage(track, Names::kProgressBarBg);
    auto& fill = Ui(world, "ProgressFill", track, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}).gameObject();
    progress.progressBarImage = &AddImage(fill, Names::kProgressBarFill);
    progress.progressBarImage->fillMethod = Engine::Image::FillMethod::Horizontal;
    progress.progressBarImage->fillAmount = 0;
    ProgressStar** markers[] = {&progress.star1Image, &progress.star2Image, &progress.star3Image};
    for (int i = 0; i < 3; ++i) {
        // The stars stand at 1/3, 2/3 and the full length of the track, whatever scores they are
        // worth.
        const float at = static_cast<float>(i + 1) / 3;
        auto& marker = Ui(world, "Star" + std::to_string(i + 1), track, {at, 0.5f}, {at, 0.5f}, {0.5f, 0.5f},
                          {}, {78, 78})
                           .gameObject();
        marker.SetActive(false);  // wakes once its fields are set
        auto& image = AddImage(marker, Names::kStarEmpty);
        image.preserveAspect = true;
        AddStarPop(marker.AddComponent<Engine::Animator>());
        auto& star = marker.AddComponent<ProgressStar>();
        star.image = &image;
        star.onSprite = Names::kStarFilled;
        star.offSprite = Names::kStarEmpty;
        marker.SetActive(true);
        *markers[i] = &star;
    }
    ui.progressBar = &progress;
}

Engine::GameObject* BuildCompliment(Engine::World& world) {
    auto& root = world.CreateObject("ComplimentText");
    root.SetActive(false);
    auto& rect = root.AddComponent<Engine::RectTransform>();
    // Where the compliment rests. The animation moves localPosition instead, which
    // ComplimentText::OnEnable clears when the object is used again.
    rect.anchoredPosition = {0, 260};  // over the upper half of the board
    rect.sizeDelta = {660, 220};
    auto& image = AddImage(root, Names::kComplimentGood);
    image.preserveAspect = true;
    // The Show animation fades through this group and skips the fade without it. With raycasts
    // off, presses pass through the picture to the board.
    root.AddComponent<Engine::CanvasGroup>().blocksRaycasts = false;
    AddComplimentShow(root.AddComponent<Engine::Animator>());
    auto& compliment = root.AddComponent<ComplimentText>();
    compliment.complimentImage = &image;
    compliment.goodSprite = Names::kComplimentGood;
    compliment.superSprite = Names::kComplimentSuper;
    compliment.yummySprite = Names::kComplimentYummy;
    compliment.naturalHeight = 220;
    // Must outlast the 1.4 s of the Show animation, or the compliment is taken away before it has
    // faded.
    root.AddComponent<Core::AutoKillPooled>().time = 1.45f;
    root.SetActive(true);
    return &root;
}

}  // namespace

// Builder behind GoalTemplatePath: GameUi::SetGoals instantiates one for each goal other than the
// score, parents it to the goal group and fills it.
Engine::GameObject* BuildGoalUiElement(Engine::World& world) {
    auto& root = world.CreateObject("GoalUiElement");
    root.SetActive(false);  // wakes with its fields set
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.sizeDelta = {kGoalWidth, kGoalHeight};
    auto& element = root.AddComponent<GoalUiElement>();

    auto& icon =
        Ui(world, "GoalImage", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -8}, {112, 112}).gameObject();
    element.image = &AddImage(icon, Names::kStar);
    element.image->preserveAspect = true;
    // The bumps sit on the icon and the amount, not on the root, whose scale belongs to GameUi's
    // layout; a bump there would overwrite a shrunken element's scale.
    AddBump(icon.AddComponent<Engine::Animator>(), "GoalAchieved", 0.3f, 0.35f);

    auto& amount = Ui(world, "GoalAmount", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {40, 66}).gameObject();
    element.amountText = &AddText(amount, "", 56, kInk, Engine::TextAlign::Center, kOutline);
    AddBump(amount.AddComponent<Engine::Animator>(), "GoalAchieved", 0.3f, 0.3f);

    // Tick and cross share one spot, centred 40 above the bottom, over the middle of the amount (8
    // + 66 / 2 = 41), so they take its place rather than stand beside it.
    auto& tick =
        Ui(world, "GoalTick", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 40}, {74, 74}).gameObject();
    element.tickImage = &AddImage(tick, Names::kGoalTick);
    element.tickImage->preserveAspect = true;
    AddTickPop(tick.AddComponent<Engine::Animator>());
    auto& cross =
        Ui(world, "GoalCross", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 40}, {74, 74}).gameObject();
    element.crossImage = &AddImage(cross, Names::kGoalCross);
    element.crossImage->preserveAspect = true;
    AddTickPop(cross.AddComponent<Engine::Animator>());
    root.SetActive(true);
    return &root;
}

void RegisterGameUiTemplates(Engine::World& world) {
    // A template already registered under this path is kept, so repeated calls do no harm.
    if (!world.HasTemplate(GoalTemplatePath)) world.RegisterTemplate(GoalTemplatePath, BuildGoalUiElement);
}

// The template has to be registered before the first SetGoals, which otherwise makes bare elements
// without picture or text. The caller may pass no pool, or one without compliments; the bar is
// built all the same.
GameUi& BuildGameUi(Engine::World& world, Engine::GameObject& canvas, Common::FxPool* fxPool) {
    RegisterGameUiTemplates(world);
    if (fxPool && fxPool->complimentTextPool) fxPool->complimentTextPool->templateBuilder = BuildCompliment;

    // Hangs 28 below the canvas top with 30 free at each side, and widens with the window;
    // GameUi::LateUpdate then lays the goals out again.
    auto& bar =
        Ui(world, "TopBar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -28}, {-60, kBarHeight}).gameObject();
    auto& ui = bar.AddComponent<GameUi>();
    BuildLimit(world, bar, ui);
    BuildScoreAndGoals(world, bar, ui);
    return ui;
}

}  // namespace Korvane::Game::UI
