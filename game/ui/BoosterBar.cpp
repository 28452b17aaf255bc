/*
 * Runs the in-game booster bar, the dimming around the board while a booster is armed, and the
 * cursor that marks the target tiles. SetData fills the bar from the level and the stored stock; a
 * press then asks the host either to arm the booster or to open the purchase popup. The overlay
 * and cursor work from the board's tile positions and are placed again in LateUpdate, so they
 * follow the board and the screen size. The two Build functions at the end create the objects and
 * wire these parts together.
 */
#include "game/ui/BoosterBar.h"

#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/records/PersistentKeys.h"
#include "game/ui/BuyBoosterButton.h"

namespace Korvane::Game::UI {

using Common::BoosterType;

namespace {
constexpr float kFadedAlpha = 0.4f;  // the bar's other buttons while one is armed
}

// May return null, either for a value outside the enum or for a slot that was not filled, so
// callers check the result.
BuyBoosterButton* BoosterBar::ButtonFor(BoosterType type) const {
    switch (type) {
    case BoosterType::Lollipop:
        return button1;
    case BoosterType::Bomb:
        return button2;
    case BoosterType::Switch:
        return button3;
    case BoosterType::ColorBomb:
        return button4;
    }
    return nullptr;
}

void BoosterBar::SetData(const Common::Level& level) {
    auto& store = gameObject().world().store();
    for (const auto type :
         {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch, BoosterType::ColorBomb}) {
        auto* button = ButtonFor(type);
        if (!button) continue;
        const auto it = level.availableBoosters.find(type);
        // A booster that the level does not list is treated like one listed as false: its slot is
        // hidden.
        const bool available = it != level.availableBoosters.end() && it->second;
        // The component sits on the slot object, so this hides the button, its highlight and its
        // badge together.
        button->gameObject().SetActive(available);
        if (available) button->UpdateAmount(store.GetInt(Common::PersistentKeys::BoosterKey(type)));
    }
}

// Passing null undoes the effect: the bar takes touches again and the buttons return to full
// opacity. While a button is armed the whole bar lets touches through, the armed button included.
// The armed highlight is separate and belongs to SetArmed.
void BoosterBar::ShowArmed(const BuyBoosterButton* armed) {
    if (auto* group = gameObject().GetComponent<Engine::CanvasGroup>())
        group->blocksRaycasts = armed == nullptr;
    for (auto* button : {button1, button2, button3, button4}) {
        if (!button) continue;
        if (auto* group = button->gameObject().GetComponent<Engine::CanvasGroup>())
            group->alpha = armed && button != armed ? kFadedAlpha : 1.0f;
    }
}

// Shows either the count or the plus sign. At 0 the old number stays in the text, which does not
// matter because its group is hidden.
void BuyBoosterButton::UpdateAmount(int amount) {
    if (amountGroup) amountGroup->SetActive(amount != 0);
    if (moreGroup) moreGroup->SetActive(amount == 0);
    if (amount != 0 && amountText) amountText->text = std::to_string(amount);
}

void BuyBoosterButton::SetArmed(bool armed) {
    if (armedHighlight) armedHighlight->SetActive(armed);
}

void BuyBoosterButton::OnButtonPressed() {
    if (!gameScene) {
        Engine::LogError("BuyBoosterButton: no game scene");
        return;
    }
    if (gameScene->AwardRunning()) return;
    // The stock is read from the store at each press, so the choice between arming and buying does
    // not depend on the number last drawn.
    const int stock = gameObject().world().store().GetInt(Common::PersistentKeys::BoosterKey(boosterType));
    if (stock != 0)
        gameScene->EnableBoosterMode(this);
    else
        gameScene->OpenBuyBoostersPopup(this);
}

}  // namespace Korvane::Game::UI

// ---- Layout ----

#include <algorithm>
#include <cmath>

#include "art/ArtNames.h"
#include "engine/Camera.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::UI {

namespace {
namespace Names = Korvane::Art::Names;
using namespace Popups::Template;
using Engine::Color;
using Engine::Vec2;

// The return after the switch covers values outside the enum, so the caller still gets a usable
// sprite name.
const char* BoosterSprite(BoosterType type) {
    switch (type) {
    case BoosterType::Lollipop:
        return Names::kBoosterLollipop;
    case BoosterType::Bomb:
        return Names::kBoosterBomb;
    case BoosterType::Switch:
        return Names::kBoosterSwitch;
    case BoosterType::ColorBomb:
        return Names::kBoosterColorBomb;
    }
    return Names::kBoosterLollipop;
}

const char* ButtonName(BoosterType type) {
    switch (type) {
    case BoosterType::Lollipop:
        return "LollipopButton";
    case BoosterType::Bomb:
        return "BombButton";
    case BoosterType::Switch:
        return "SwitchButton";
    case BoosterType::ColorBomb:
        return "ColorBombButton";
    }
    return "BoosterButton";
}

constexpr float kButtonSize = 170;
constexpr int kCursorOrder = 8;  // over the pieces and their effects
// Distance between button centres: with buttons 170 wide, 205 leaves a gap of 35.
constexpr float kButtonSpacing = 205;
constexpr float kBarShift = 95;
constexpr float kPromptHeight = 150;
constexpr float kPromptMargin = 40;
constexpr float kPromptMinWidth = 420;  // two lines of the longest prompt, with its margins
}  // namespace

// Fits four dimmed strips around the board and finds room for the prompt. Tile positions are in
// world units, go through the camera to screen pixels, and are divided by the canvas scale to
// become canvas units: 300 pixels at a scale of 0.5 are 600 units. Until the board has tiles, the
// sizes set at building stay.
void BoosterOverlay::LateUpdate() {
    const auto* camera = Engine::Camera::main(world());
    if (!board || !camera || board->TilePositions().empty() || board->TileH() <= 0) return;
    auto* canvas = top ? top->canvas() : nullptr;
    if (!canvas) return;
    const auto& world = gameObject().world();
    const float scale = canvas->ScaleFactor();
    if (scale <= 0) return;
    // Positions are tile centres, so 0.5 of a tile reaches the outer edge and the other 0.1 leaves
    // a small margin. This relies on the first position being the top-left tile and the last one
    // lying in the bottom row.
    const float topEdge = board->TilePositions().front().y + board->TileH() * 0.6f;
    const float bottomEdge = board->TilePositions().back().y - board->TileH() * 0.6f;
    const float leftEdge = board->TilePositions().front().x - board->TileW() * 0.6f;
    const float topPx = camera->WorldToScreenPoint({0, topEdge, 0}).y;
    const float bottomPx = camera->WorldToScreenPoint({0, bottomEdge, 0}).y;
    // A board wider than the screen would give a negative value; 0 makes the side strips vanish
    // instead.
    const float leftPx = std::max(0.0f, camera->WorldToScreenPoint({leftEdge, 0, 0}).x);
    const float screenH = static_cast<float>(world.screenHeight());
    // Screen y grows downwards, so the top edge's pixel value is the top strip's height, while the
    // bottom strip takes what remains of the screen height.
    top->sizeDelta = {0, std::max(0.0f, topPx / scale)};
    if (bottom) bottom->sizeDelta = {0, std::max(0.0f, (screenH - bottomPx) / scale)};
    const float band = std::max(0.0f, bottomPx - topPx) / scale;
    // Both sides get the width measured on the left, which fits a board centred on the screen.
    // They hang from the top corners, hence the negative y.
    for (auto* side : {left, right}) {
        if (!side) continue;
        side->anchoredPosition.y = -topPx / scale;
        side->sizeDelta = {leftPx / scale, band};
    }
    if (!prompt) return;
    // The room between the top bar and the board, and beside the board, in canvas units.
    const float barBottom = topBar ? (topBar->ScreenRect().y + topBar->ScreenRect().h) / scale : 0;
    // Free height between the top bar and the board. With the board edge at 800 units and the bar
    // ending at 200, that is 600; without a top bar the full 800 counts.
    const float above = topPx / scale - barBottom;
    const float beside = leftPx / scale;
    // The prompt moves beside the board only when the space above is too low and the side is wide
    // enough. With 100 units above and 500 beside, it becomes 420 wide and is centred at x = 250,
    // level with the middle of the board.
    if (above < kPromptHeight && beside >= kPromptMinWidth) {
        prompt->anchorMin = prompt->anchorMax = {0, 1};
        prompt->pivot = {0.5f, 0.5f};
        prompt->sizeDelta = {beside - 2 * kPromptMargin, std::min(band, kPromptHeight * 3)};
        prompt->anchoredPosition = {beside / 2, -(topPx / scale + band / 2)};
        return;
    }
    // Anchors and pivot are all set again because the side layout may have changed them in an
    // earlier frame. The pivot is at the bottom, so with the board edge at 800 the prompt stands
    // at 780, 20 units above it.
    prompt->anchorMin = {0, 1};
    prompt->anchorMax = {1, 1};
    prompt->pivot = {0.5f, 0};
    prompt->sizeDelta = {-2 * kPromptMargin, kPromptHeight};
    prompt->anchoredPosition = {0, -std::max(0.0f, topPx / scale - 20)};
}

void BoosterCursor::LateUpdate() {
    // Only while the board takes the touch: not under a popup.
    const auto* button = board && host ? host->ArmedBooster() : nullptr;
    const Common::Tile* target = nullptr;
    if (button) {
        // During a switch drag the mark stays on the tile picked first, since the pointer has
        // already moved towards its partner.
        const bool switching =
            button->boosterType == BoosterType::Switch && board->Drag() && board->SelectedTile();
        target = switching ? board->SelectedTile() : board->TileUnderPointer();
    }
    const int index = target ? board->IndexOf(target) : -1;
    auto& object = gameObject();
    // Hides the children and not this object itself, which has to stay active for LateUpdate to
    // bring them back.
    for (auto* child : object.children()) child->SetActive(index >= 0);
    if (index < 0) return;

    // `button` cannot be null here, because a valid index comes from a target and a target is
    // looked up only with an armed booster. The bomb's frame spans 3 by 3 tiles, the others one.
    const int cells = button->boosterType == BoosterType::Bomb ? 3 : 1;
    const float w = board->TileW(), h = board->TileH();
    // Swings the frame between 0.96 and 1.04 of its size, about once every 0.9 seconds.
    const float pulse = 1.0f + 0.04f * std::sin(static_cast<float>(object.world().time().time) * 7.0f);
    object.transform.SetPosition(board->TilePositions()[static_cast<std::size_t>(index)]);
    if (frame) frame->size = {w * static_cast<float>(cells) * pulse, h * static_cast<float>(cells) * pulse};
    if (icon) {
        icon->sprite = BoosterSprite(button->boosterType);
        icon->size = {w * 0.6f, h * 0.6f};
        // Puts the icon near the frame's upper right corner, measured from the centre tile. For
        // tiles 1 wide, x is 0.5 - 0.12 = 0.38 with a single-tile frame and 1.5 - 0.12 = 1.38 with
        // the bomb's. The icon does not pulse.
        icon->gameObject().transform.localPosition = {w * 0.5f * static_cast<float>(cells) - w * 0.12f,
                                                      h * 0.5f * static_cast<float>(cells) - h * 0.12f, 0};
    }
}

// Builds one slot per booster, holding the highlight and the pressable button side by side, with
// the BuyBoosterButton component on the slot. The buttons keep a plain pointer to `host`, so it
// must outlive them.
BoosterBar& BuildBoosterBar(Engine::World& world, Engine::GameObject& canvas, BoosterHost& host) {
    auto& barObject = Ui(world, "BoosterBar", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 190}).gameObject();
    auto& bar = barObject.AddComponent<BoosterBar>();
    barObject.AddComponent<Engine::CanvasGroup>();
    const BoosterType types[] = {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch,
                                 BoosterType::ColorBomb};
    // Runs parallel to `types`, and both must keep the pairing that ButtonFor uses, or a booster
    // would show another one's stock and availability.
    BuyBoosterButton** slots[] = {&bar.button1, &bar.button2, &bar.button3, &bar.button4};
    for (int i = 0; i < 4; ++i) {
        const BoosterType type = types[i];
        // Left of centre, clear of the pause button in the bottom-right corner.
        const float x = (static_cast<float>(i) - 1.5f) * kButtonSpacing - kBarShift;
        auto& holder = Centered(world, std::string(ButtonName(type)) + "Slot", barObject, {x, 20},
                                {kButtonSize, kButtonSize})
                           .gameObject();
        // ShowArmed fades a slot through this group; without it the button would stay at full
        // opacity.
        holder.AddComponent<Engine::CanvasGroup>();
        auto& highlight =
            Centered(world, "Armed", holder, {0, 0}, {kButtonSize * 1.35f, kButtonSize * 1.35f}).gameObject();
        AddImage(highlight, Names::kRing, Color::Rgb(0xfff27a, 0.95f));
        highlight.SetActive(false);

        auto* buttonRef = static_cast<BuyBoosterButton*>(nullptr);
        auto& animated = Button(world, ButtonName(type), holder, Names::kButtonRound, "", {0, 0},
                                {kButtonSize, kButtonSize});
        auto& object = animated.gameObject();
        auto& icon =
            Centered(world, "Icon", object, {0, 4}, {kButtonSize * 0.72f, kButtonSize * 0.72f}).gameObject();
        AddImage(icon, BoosterSprite(type));

        auto& amount = Centered(world, "Amount", object, {58, -58}, {78, 78}).gameObject();
        AddImage(amount, Names::kButtonRed);
        // The "0" is a placeholder until SetData calls UpdateAmount with the stored stock.
        auto& amountText = Label(world, "AmountText", amount, "0", 46, kWhite, {0, 2}, {78, 78});
        amountText.outlineColor = OutlineFor(Names::kButtonRed);
        auto& more = Centered(world, "More", object, {58, -58}, {78, 78}).gameObject();
        AddImage(more, Names::kIconPlus);
        more.SetActive(false);

        auto& button = holder.AddComponent<BuyBoosterButton>();
        button.boosterType = type;
        button.gameScene = &host;
        button.amountGroup = &amount;
        button.moreGroup = &more;
        button.amountText = &amountText;
        button.armedHighlight = &highlight;
        buttonRef = &button;
        // The listener holds a handle and not a reference, so a click arriving after the component
        // is gone does nothing.
        Engine::Handle<BuyBoosterButton> handle(buttonRef);
        animated.onClick().AddListener([handle] {
            if (auto* b = handle.Get()) b->OnButtonPressed();
        });
        *slots[i] = &button;
    }
    return bar;
}

// Creates the strips, the prompt and the cursor, all invisible at first, and returns the panel
// image and the prompt text for the caller to drive. `board` and `host` are kept by pointer and
// must outlive these objects.
BoosterOverlayParts BuildBoosterOverlay(Engine::World& world, Engine::GameObject& canvas,
                                        const BoosterHost& host, Common::GameBoard& board) {
    auto& panelRect = Ui(world, "IngameBoosterPanel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto& panelObject = panelRect.gameObject();
    auto& panel = AddImage(panelObject, "", Color{0, 0, 0, 0});
    auto& group = panelObject.AddComponent<Engine::CanvasGroup>();
    group.alpha = 0;
    // The panel covers the whole canvas, so it must let touches through to the board; its image is
    // taken out of raycasts below as well.
    group.blocksRaycasts = false;
    const Color dim{0.08f, 0.03f, 0.16f, 0.72f};
    auto& top = Ui(world, "Top", panelObject, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 400});
    AddImage(top.gameObject(), "", dim);
    auto& bottom = Ui(world, "Bottom", panelObject, {0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 300});
    AddImage(bottom.gameObject(), "", dim);
    auto& left = Ui(world, "Left", panelObject, {0, 1}, {0, 1}, {0, 1}, {}, {0, 0});
    AddImage(left.gameObject(), "", dim);
    auto& right = Ui(world, "Right", panelObject, {1, 1}, {1, 1}, {1, 1}, {}, {0, 0});
    AddImage(right.gameObject(), "", dim);

    // The prompt is a child of the canvas, not of the panel, and has its own group, so its opacity
    // can change independently of the strips.
    auto& promptRect = Ui(world, "IngameBoosterText", canvas, {0, 1}, {1, 1}, {0.5f, 0}, {0, -400},
                          {-2 * kPromptMargin, kPromptHeight});
    auto& promptObject = promptRect.gameObject();
    auto& promptGroup = promptObject.AddComponent<Engine::CanvasGroup>();
    promptGroup.alpha = 0;
    promptGroup.blocksRaycasts = false;
    auto& text = AddText(promptObject, "", 50, kWhite, Engine::TextAlign::Center, Color::Rgb(0x2a0f45, 0.9f));

    auto& overlay = panelObject.AddComponent<BoosterOverlay>();
    overlay.board = &board;
    overlay.top = &top;
    overlay.bottom = &bottom;
    overlay.left = &left;
    overlay.right = &right;
    overlay.prompt = &promptRect;

    panel.raycastTarget = false;

    // The cursor lives in the world and not on the canvas, so its positions and sizes are in the
    // board's tile units.
    auto& cursorObject = world.CreateObject("BoosterCursor");
    auto& cursor = cursorObject.AddComponent<BoosterCursor>();
    cursor.board = &board;
    cursor.host = &host;
    auto& frame = world.CreateObject("Frame", &cursorObject);
    cursor.frame = &frame.AddComponent<Engine::SpriteRenderer>();
    cursor.frame->sprite = Names::kRing;
    cursor.frame->color = Color::Rgb(0xfff27a);
    cursor.frame->sortingOrder = kCursorOrder;
    auto& icon = world.CreateObject("Icon", &cursorObject);
    cursor.icon = &icon.AddComponent<Engine::SpriteRenderer>();
    cursor.icon->sortingOrder = kCursorOrder + 1;
    // Starts hidden, which matches what BoosterCursor does whenever there is no target tile.
    frame.SetActive(false);
    icon.SetActive(false);
    // The bar is drawn over the overlay, so that the armed button stands out.
    return {&panel, &text};
}

}  // namespace Korvane::Game::UI
