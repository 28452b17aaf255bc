#include "game/scenes/GameSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/ArtNames.h"
#include "art/Sounds.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/board/BoardBuilder.h"
#include "game/board/GameBoard.h"
#include "game/board/PieceTemplates.h"
#include "game/board/TutorialPointer.h"
#include "game/core/AnimatedButton.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/InLevelPopups.h"
#include "game/scenes/GameScene.h"
#include "game/services/ScreenSetup.h"
#include "game/services/StartupServices.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/GameUi.h"
#include "game/ui/GameUiBuilder.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Scenes {

namespace {

namespace Names = Korvane::Art::Names;
using Engine::Color;
using Engine::Vec2;

using Popups::Template::AddImage;
using Popups::Template::AddText;
using Popups::Template::kInk;
using Popups::Template::Ui;
constexpr int kBackgroundOrder = -100;
constexpr int kFrameOrder = -3;        // under the background cells (-2)
constexpr float kFrameMargin = 0.36f;  // cells of tray around the board, both sides together
constexpr int kPointerOrder = 20;

// Keeps the board in the band between the top bar and the booster bar, whatever the
// window's shape, and stretches the background over the whole view. The zoom rule of
// the board gives the camera size; a window too wide for it (a desktop window made
// landscape) gets just enough more so that the board still fits.
class SceneFraming : public Engine::Component {
public:
    Common::GameBoard* board = nullptr;
    Engine::SpriteRenderer* background = nullptr;
    Engine::SpriteRenderer* frame = nullptr;  // the tray under the cells
    Engine::RectTransform* topBar = nullptr;  // the board stays below it
    Engine::RectTransform* lesson = nullptr;  // and above the first level's lesson, while it shows
    Engine::Canvas* canvas = nullptr;

    // The canvas's match as the configuration set it for this screen.
    void Start() override {
        if (canvas) configuredMatch_ = canvas->matchWidthOrHeight;
    }

    void LateUpdate() override {
        auto* camera = gameObject().GetComponent<Engine::Camera>();
        const auto& world = gameObject().world();
        if (!camera || world.screenWidth() <= 0 || world.screenHeight() <= 0) return;
        // A window made landscape scales the canvas by its height, or the top bar
        // would grow over the board.
        if (canvas)
            canvas->matchWidthOrHeight = world.screenWidth() > world.screenHeight() ? 1.0f : configuredMatch_;
        const float aspect =
            static_cast<float>(world.screenHeight()) / static_cast<float>(world.screenWidth());
        if (board && board->width() > 0 && board->TileW() > 0 && board->TileH() > 0) {
            const float z = board->gameConfig.GetZoomLevel(world.screenWidth(), world.screenHeight());
            const float span = board->TileW() * static_cast<float>(std::max(board->width() - 1, 1));
            // On screens wider than a phone the canvas scales the top bar up: keep clear of it.
            float topRoom = kTopRoom;
            if (topBar) {
                const auto bar = topBar->ScreenRect();
                topRoom =
                    std::max(topRoom, (bar.y + bar.h) / static_cast<float>(world.screenHeight()) + 0.015f);
            }
            float bottomRoom = kBottomRoom;
            if (lesson && lesson->gameObject().activeInHierarchy()) {
                const auto panel = lesson->ScreenRect();
                bottomRoom =
                    std::max(bottomRoom, 1 - panel.y / static_cast<float>(world.screenHeight()) + 0.01f);
            }
            const float band = std::max(0.3f, 1 - topRoom - bottomRoom);
            const float boardH = board->TileH() * static_cast<float>(board->height());
            const float boardW = board->TileW() * static_cast<float>(board->width());
            float size = z > 0 ? span * z * aspect / 2 : 0;
            size = std::max({size, boardH * 1.04f / (2 * band), boardW * 1.04f * aspect / 2});
            camera->orthographicSize = size;
            // The board's centre sits in the middle of the band.
            const float centre = board->boardCenter ? board->boardCenter->transform.position().y : 0;
            const float below = (1 - bottomRoom - band / 2 - 0.5f) * 2 * size;
            gameObject().transform.localPosition = {0, centre + below, -10};
            if (frame) {
                frame->size = {boardW + kFrameMargin * board->TileW(),
                               boardH + kFrameMargin * board->TileH()};
                frame->gameObject().transform.localPosition = {0, centre, 0};
            }
        }
        if (background) {
            const float h = 2 * camera->orthographicSize;
            background->size = {h / aspect * 1.02f, h * 1.02f};
            const auto p = gameObject().transform.position();
            background->gameObject().transform.localPosition = {p.x, p.y, 0};
        }
    }

private:
    float configuredMatch_ = 0.5f;
};

// New pieces start stacked above the board and fall in: above its top edge they are
// see-through, so they seem to come out of the board rather than out of the sky.
class EntryFade : public Engine::Component {
public:
    Common::GameBoard* board = nullptr;

    void LateUpdate() override {
        if (!board || board->TilePositions().empty() || board->TileH() <= 0) return;
        const float top = board->TilePositions().front().y + board->TileH() / 2;
        for (Common::Tile* tile : board->Tiles()) {
            if (!tile) continue;
            auto& object = tile->gameObject();
            auto* sprite = object.GetComponent<Engine::SpriteRenderer>();
            if (!sprite) continue;
            const float bottom = object.transform.position().y - board->TileH() / 2;
            const float shown = std::clamp((top - bottom) / board->TileH(), 0.0f, 1.0f);
            if (shown < 1)
                sprite->color.a = shown * shown;
            else if (sprite->color.a < 1)
                sprite->color.a = 1;
        }
    }
};

Engine::Text& FullText(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                       const std::string& text, float size, Color color) {
    auto& rect = Ui(world, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    return AddText(rect.gameObject(), text, size, color);
}

struct Tutorial {
    Engine::GameObject* background = nullptr;
    Engine::GameObject* title = nullptr;
    Engine::GameObject* text = nullptr;
    Engine::GameObject* pointer = nullptr;
};

// The first level's lesson: a panel under the board with its instruction, a title
// ribbon over the panel, and the pointing hand that glides over the board.
Tutorial BuildTutorial(Engine::World& world, Engine::GameObject& canvas) {
    Tutorial t;
    // The panel ends short of the pause button in the bottom-right corner.
    constexpr float kLeft = 45, kRight = 190, kPad = 40;
    auto& background =
        Ui(world, "TutorialBackground", canvas, {0, 0}, {1, 0}, {0, 0}, {kLeft, 44}, {-(kLeft + kRight), 236})
            .gameObject();
    AddImage(background, Names::kPanel, {1, 1, 1, 0.96f});
    background.SetActive(false);
    t.background = &background;

    // The lines stay under the title ribbon, which stands on the panel's top edge.
    auto& text = Ui(world, "TutorialText", canvas, {0, 0}, {1, 0}, {0, 0}, {kLeft + kPad, 52},
                    {-(kLeft + kRight + 2 * kPad), 176})
                     .gameObject();
    AddText(text, "", 44, kInk);
    text.SetActive(false);
    t.text = &text;

    auto& title = Ui(world, "TutorialTitle", canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                     {(kLeft - kRight) / 2, 44 + 236}, {440, 92})
                      .gameObject();
    AddImage(title, Names::kButtonOrange);
    auto& label = FullText(world, "Label", title, "Tutorial", 52, {1, 1, 1, 1});
    label.outlineColor = Color::Rgb(0x9a4a00, 0.8f);
    title.SetActive(false);
    t.title = &title;

    // The fingertip of the hand picture is near its top-left; the hand is offset so
    // that the tip, not the middle of the palm, stands on the cell.
    auto& pointer = world.CreateObject("TutorialPointer");
    pointer.AddComponent<Common::TutorialPointer>();
    auto& hand = world.CreateObject("Hand", &pointer);
    hand.transform.localPosition = {0.2f, -0.36f, 0};
    auto& sprite = hand.AddComponent<Engine::SpriteRenderer>();
    sprite.sprite = Names::kHintHand;
    sprite.size = {0.95f, 0.95f};
    sprite.sortingOrder = kPointerOrder;
    pointer.SetActive(false);
    t.pointer = &pointer;
    return t;
}

// The pause button, in a holder named "SettingsButton" that the pause menu lifts
// above itself while it is open.
void BuildPauseButton(Engine::World& world, Engine::GameObject& canvas, GameScene& scene) {
    auto& holder =
        Ui(world, "SettingsButton", canvas, {1, 0}, {1, 0}, {1, 0}, {-24, 30}, {150, 150}).gameObject();
    auto& button = Ui(world, "PauseButton", holder, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}).gameObject();
    AddImage(button, Names::kButtonRound, {}, true);
    auto& icon = Ui(world, "Icon", button, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-56, -56}).gameObject();
    AddImage(icon, Names::kIconPause).preserveAspect = true;
    button.AddComponent<Engine::ClickReceiver>();
    Core::AddPressedAnimation(button.AddComponent<Engine::Animator>());
    auto& animated = button.AddComponent<Core::AnimatedButton>();
    Engine::Handle<GameScene> handle(&scene);
    animated.onClick().AddListener([handle] {
        if (auto* s = handle.Get()) s->OnPauseButtonPressed();
    });
}

}  // namespace

const std::vector<Core::SoundName>& PermanentSounds() {
    static const std::vector<Core::SoundName> names = {
        Core::SoundNames::Button,         Core::SoundNames::CoinsPopButton, Core::SoundNames::BuyPopButton,
        Core::SoundNames::Rain,           Core::SoundNames::WinFanfare,     Core::SoundNames::LoseSting,
        Core::AnimatedButton::kPressSound};
    return names;
}

const std::vector<Core::SoundName>& BoardSounds() {
    static const std::vector<Core::SoundName> names = {
        Core::SoundNames::CandyMatch,    Core::SoundNames::CandyFalling,
        Core::SoundNames::Error,         Core::SoundNames::LineVerticalHorizontal,
        Core::SoundNames::CandyWrap,     Core::SoundNames::ColorBomb,
        Core::SoundNames::Honey,         Core::SoundNames::Ice,
        Core::SoundNames::Syrup,         Core::SoundNames::Marshmallow,
        Core::SoundNames::Chocolate,     Core::SoundNames::ChocolateExpand,
        Core::SoundNames::Collectable,   Core::SoundNames::BoosterAward,
        Core::SoundNames::ReachedGoal,   Core::SoundNames::StarProgressBar,
        Core::SoundNames::ComplimentText};
    return names;
}

void BuildGameScene(Engine::World& world) {
    // The application manager first: the canvas scaler reads its configuration.
    world.CreateObject("Loader").AddComponent<Common::Loader>();
    EnsureStartupServices(world);
    world.CreateObject("SetFps").AddComponent<Common::SetFps>();
    // They survive scene loads; a second copy would only destroy itself.
    Core::UseSoundObjects(world, PermanentSounds(), Art::kMusicLoop);

    auto& cameraObject = world.CreateObject("MainCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.localPosition = {0, 0, -10};
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.backgroundColor = Color::Rgb(0xb9a6e8);
    auto& framing = cameraObject.AddComponent<SceneFraming>();

    auto& backgroundObject = world.CreateObject("Background");
    auto& background = backgroundObject.AddComponent<Engine::SpriteRenderer>();
    background.sprite = Names::kBackgroundGradient;
    background.sortingOrder = kBackgroundOrder;
    framing.background = &background;
    auto& frameObject = world.CreateObject("BoardFrame");
    auto& frame = frameObject.AddComponent<Engine::SpriteRenderer>();
    frame.sprite = Names::kBoardFrame;
    frame.sortingOrder = kFrameOrder;
    framing.frame = &frame;

    const auto pools = Common::CreateBoardPools(world);

    auto& canvasObject = world.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvasObject.AddComponent<Common::AdjustCanvasToResolution>();
    auto& ui = UI::BuildGameUi(world, canvasObject, pools.fxPool);
    framing.topBar = ui.gameObject().GetComponent<Engine::RectTransform>();
    framing.canvas = &canvas;
    auto& sceneObject = world.CreateObject(GameSceneName.c_str());
    auto& scene = sceneObject.AddComponent<GameScene>();
    auto& boosterBar = UI::BuildBoosterBar(world, canvasObject, scene);
    scene.boosterBar = &boosterBar;
    const Tutorial tutorial = BuildTutorial(world, canvasObject);
    framing.lesson = tutorial.title->GetComponent<Engine::RectTransform>();  // the panel's top edge
    BuildPauseButton(world, canvasObject, scene);

    auto& board = Common::BuildBoard(world, pools);
    auto& boardObject = board.gameObject();
    board.listener = &scene;
    board.gameSounds = BoardSounds();
    board.tutorialViews = {tutorial.pointer, tutorial.background, tutorial.text, tutorial.title};
    framing.board = &board;
    if (world.Presents()) boardObject.AddComponent<EntryFade>().board = &board;  // only seen
    const auto overlay = UI::BuildBoosterOverlay(world, canvasObject, scene, board);
    scene.ingameBoosterPanel = overlay.panel;
    scene.ingameBoosterText = overlay.prompt;
    if (auto* shade = overlay.panel->gameObject().GetComponent<UI::BoosterOverlay>())
        shade->topBar = framing.topBar;  // the prompt keeps off it
    // The bar is drawn over the overlay, so that the armed button stands out.
    boosterBar.gameObject().SetAsLastSibling();

    scene.canvas = &canvas;
    scene.gameBoard = &board;
    scene.gameUi = &ui;
    scene.fxPool = pools.fxPool;
}

void RegisterGameScene(Engine::World& world) {
    Popups::RegisterInLevelPopupTemplates(world);
    Popups::RegisterShopPopupTemplates(world);
    Popups::RegisterBuyBoostersPopupTemplate(world);
    world.RegisterScene(GameSceneName.c_str(), BuildGameScene);
}

}  // namespace Korvane::Game::Scenes
