/*
 * Runs the level editor's screen as a component in the engine's world: panels drawn with Dear
 * ImGui around a board made of sprites. An EditorSession holds the model and the state that must
 * outlast one scene; BuildEditorScene lends that to a new EditorView and OnDestroy gives it back,
 * so playing the level and returning keeps the edits. Each Update opens the interface frame, takes
 * shortcuts and pointer input, draws the panels and only then copies the model onto the sprites,
 * so a frame shows its own edits. Level changes go through EditorModel, while the view holds what
 * is selected, typed or timed. Autosave, the check of the file on disk and the bot's estimate run
 * on timers and text comparisons at the end of Update.
 */
#include "app/editor/EditorView.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "art/ArtNames.h"
#include "engine/Camera.h"
#include "engine/ImmediateUi.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/board/PieceTemplates.h"
#include "game/records/BoardGrammar.h"
#include "game/records/JsonMapping.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LevelScene.h"

namespace App::Editor {

using namespace Korvane::Game::Common;
namespace Names = Korvane::Art::Names;

namespace {

// Widths in screen pixels of the panels left and right of the board. BoardLeft and BoardRight
// derive from them, so a 1280 pixel window leaves the board 230 to 940, which is 710 pixels.
constexpr float kPaletteWidth = 230, kSettingsWidth = 340;

const char* ToolName(Tool tool) {
    switch (tool) {
    case Tool::Paint:
        return "Paint";
    case Tool::Rectangle:
        return "Rectangle";
    case Tool::Erase:
        return "Erase";
    case Tool::Pick:
        return "Pick";
    }
    return "";
}

// What a palette token means, for its button.
std::string TokenName(BrushKind kind, const std::string& token) {
    // The kind is settled first because "." is a token of both lists: no layer here, an empty cell
    // among the pieces. The last return answers for whatever is left, which in the palette is "S".
    if (kind == BrushKind::Layer) {
        if (token == ".") return "no layer";
        if (token == "h") return "honey";
        if (token == "i") return "ice";
        if (token == "s") return "syrup";
        return "double syrup";
    }
    if (token == "?") return "random";
    if (token == "*") return "colour bomb";
    if (token == "M") return "marshmallow";
    if (token == "C") return "chocolate";
    if (token == "U") return "steel crate";
    if (token == "ch") return "cherry";
    if (token == "wm") return "watermelon";
    if (token == ".") return "empty cell";
    if (token == "x") return "hole";
    // The names stand in the order of the letters below, and the position of a letter picks its
    // name: "Bv" finds B at 2, gives "blue" and becomes "blue down". Change both lists together.
    static const char* colours[] = {"red", "green", "blue", "orange", "purple", "yellow"};
    const std::string letters = "RGBOPY";
    const auto c = letters.find(token[0]);
    // A letter that is not a colour leaves the token as its own name.
    std::string name = c == std::string::npos ? token : colours[c];
    // A second letter other than h or v reads as wrapped.
    if (token.size() == 2) name += token[1] == 'h' ? " across" : token[1] == 'v' ? " down" : " wrapped";
    return name;
}

// Only the first letter counts, so a plain, striped or wrapped piece of one colour gets the same
// button. Layers and colourless pieces fall through to the grey.
ImVec4 TokenColour(const std::string& token) {
    switch (token[0]) {
    case 'R':
        return {0.85f, 0.25f, 0.3f, 1};
    case 'G':
        return {0.25f, 0.65f, 0.3f, 1};
    case 'B':
        return {0.25f, 0.45f, 0.85f, 1};
    case 'O':
        return {0.9f, 0.55f, 0.15f, 1};
    case 'P':
        return {0.6f, 0.35f, 0.8f, 1};
    case 'Y':
        return {0.8f, 0.7f, 0.1f, 1};
    }
    return {0.35f, 0.35f, 0.45f, 1};
}

// The picture of what stands on a cell; empty for nothing.
std::string PieceSprite(const LevelTile* tile) {
    // A dynamic_cast of null gives null, so a missing tile passes every test below and ends with
    // no picture. A candy type without a colour of its own gets the particle sprite instead.
    if (auto* candy = dynamic_cast<const CandyTile*>(tile))
        return ColorOf(candy->type) ? CandySpriteName(*ColorOf(candy->type)) : Names::kParticle;
    if (auto* special = dynamic_cast<const SpecialCandyTile*>(tile)) {
        // The arithmetic rests on the order of the enum: 0 to 5 are horizontal stripes, 6 to 11
        // vertical, 12 to 17 wrapped, and 18 or more the colour bomb. The rest after dividing by
        // six is the colour, so 8 is a vertical stripe in CandyColor(2). Reordering either enum
        // breaks this.
        const int v = int(special->type);
        if (v >= 18) return Names::kColorBomb;
        const auto colour = CandyColor(v % 6);
        if (v >= 12) return WrappedSpriteName(colour);
        return StripedSpriteName(v >= 6 ? StripeDirection::Vertical : StripeDirection::Horizontal, colour);
    }
    if (auto* block = dynamic_cast<const SpecialBlockTile*>(tile)) return SpecialBlockSpriteName(block->type);
    if (auto* fruit = dynamic_cast<const CollectableTile*>(tile)) return CollectableSpriteName(fruit->type);
    return {};
}

// The picture on a palette button: what painting the token puts on the board.
std::string PaletteSprite(BrushKind kind, const std::string& token) {
    if (kind == BrushKind::Layer) {
        if (token == "h") return Names::kHoney;
        if (token == "i") return Names::kIce;
        if (token == "s") return Names::kSyrup1;
        if (token == "S") return Names::kSyrup2;
        return {};
    }
    // A random piece, an empty cell and a hole keep the bare token on their button.
    if (token == "?" || token == "." || token == "x") return {};
    // The token is parsed as a board of one cell and its tile goes through PieceSprite, so the
    // button and the board share one mapping. A token that does not parse gives no picture.
    auto level = BoardGrammar::Parse({token});
    return level && !level->tiles.empty() ? PieceSprite(level->tiles[0].get()) : std::string();
}

// A null tile is not random: the cast fails and the result is false.
bool IsRandom(const LevelTile* tile) {
    auto* candy = dynamic_cast<const CandyTile*>(tile);
    return candy && candy->type == CandyType::RandomCandy;
}

// A drop-down over every value EnumInfo lists for the type. It writes the caller's copy and
// returns true when an entry is clicked, even the current one; callers pass the copy to
// EditorModel::Change, which records nothing when nothing differs.
template <class E>
bool EnumCombo(const char* label, E& value) {
    bool changed = false;
    if (ImGui::BeginCombo(label, std::string(EnumName(value)).c_str())) {
        for (const auto& entry : EnumInfo<E>::values)
            if (ImGui::Selectable(std::string(entry.name).c_str(), entry.value == value)) {
                value = entry.value;
                changed = true;
            }
        // ImGui wants EndCombo only when BeginCombo returned true, hence its place inside the
        // condition.
        ImGui::EndCombo();
    }
    return changed;
}

}  // namespace

// The view keeps plain pointers to the session and its model, so the session must outlive the
// scene. The fields are set after AddComponent returns, and the view needs model before its first
// Update.
EditorView& BuildEditorScene(Engine::World& world, EditorSession& session) {
    auto& cameraObject = world.CreateObject("MainCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.localPosition = {0, 0, -10};
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.backgroundColor = Engine::Color::Rgb(0xb9a6e8);
    auto& view = world.CreateObject("Editor").AddComponent<EditorView>();
    view.session = &session;
    view.model = &session.model;
    // The estimator has one owner at a time: it leaves the session here and OnDestroy moves it
    // back. The simpler settings below are copied both ways.
    view.estimator = std::move(session.estimator);
    view.savePath = session.savePath;
    view.brush = session.brush;
    view.tool = session.tool;
    view.status = session.status;
    return view;
}

namespace {

// Over the game while the level is played: the way back.
class PlayOverlay : public Engine::Component {
public:
    EditorSession* session = nullptr;

    void Update() override {
        auto& world = gameObject().world();
        auto& ui = world.immediateUi();
        // The question about unsaved edits is drawn by EditorView, so a request to close during
        // play first leads back to the editor. The flag stays set and the new view finds it.
        if (session && session->askingToClose) world.LoadScene(EditorSceneName);  // it asks there
        ui.BeginFrame(world, 15);
        // Bottom left, clear of the moves, the goals and the boosters.
        ImGui::SetNextWindowPos({8, float(world.screenHeight()) - 8}, 0, {0, 1});
        // The pivot {0, 1} given above pins the window by its bottom left corner, so it grows
        // upwards and to the right when it sizes itself to its content.
        ImGui::Begin("Playing", nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_AlwaysAutoResize);
        // The level and its history sit in the session's model, so the editor comes back with both
        // as they were.
        if (ui.Button("Back to editor", {0, 0})) world.LoadScene(EditorSceneName);
        ImGui::End();
    }
};

}  // namespace

// Call this before loading any of these scenes. The builders hold the session by reference, so it
// must live as long as the world can still load one. The game's own registration comes first so
// that the editor's builder for the same scene name follows it.
void RegisterEditorScenes(Engine::World& world, EditorSession& session) {
    Korvane::Game::Scenes::RegisterGameScene(world);
    world.RegisterScene(EditorSceneName, [&session](Engine::World& w) { BuildEditorScene(w, session); });
    // The level as it stands in the editor, never the shipped one of its number.
    world.RegisterScene(Korvane::Game::Scenes::GameSceneName.c_str(), [&session](Engine::World& w) {
        Korvane::Game::Scenes::BuildGameScene(w);
        // Set inside the builder, straight after the scene is built, so that the board has its
        // level before the scene goes on. A scene without a GameBoard is left alone.
        if (auto* board = w.FindObjectOfType<GameBoard>()) board->levelOverride = session.model.level();
        w.CreateObject("PlayOverlay").AddComponent<PlayOverlay>().session = &session;
    });
    // These are the places a finished or abandoned game leads to. Under the editor their names
    // build the editor, so leaving the game returns to the level being edited.
    for (Korvane::Core::SceneName away :
         {Korvane::Game::Scenes::LevelSceneName, Korvane::Game::Scenes::HomeSceneName})
        world.RegisterScene(away.c_str(), [&session](Engine::World& w) { BuildEditorScene(w, session); });
}

float EditorView::TopBarHeight() const { return 40; }
float EditorView::BoardLeft() const { return kPaletteWidth; }
float EditorView::BoardRight() const { return float(gameObject().world().screenWidth()) - kSettingsWidth; }

// Creates the two sprites that do not depend on the board's size. SyncBoard uses both without a
// test, so Start must have run before the first Update. Sorting orders run from the frame at -3
// through background -2, layer -1, piece 0 and ice 1 to the highlight at 5.
void EditorView::Start() {
    auto& world = gameObject().world();
    auto& frame = world.CreateObject("BoardFrame", &gameObject());
    frame_ = &frame.AddComponent<Engine::SpriteRenderer>();
    frame_->sprite = Names::kBoardFrame;
    frame_->sortingOrder = -3;
    auto& highlight = world.CreateObject("Highlight", &gameObject());
    highlight_ = &highlight.AddComponent<Engine::SpriteRenderer>();
    highlight_->sprite = Names::kRing;
    highlight_->color = Engine::Color::Rgb(0xff3030);
    highlight_->sortingOrder = 5;
    highlight.SetActive(false);
}

// Hands the view's state back for the next view to pick up. The model needs no copy because the
// view edited it in place. Any new field that should survive a round of play must be added both
// here and in BuildEditorScene.
void EditorView::OnDestroy() {
    if (!session) return;
    session->estimator = std::move(estimator);
    session->savePath = savePath;
    session->brush = brush;
    session->tool = tool;
    session->status = status;
}

// Refreshes every sprite from the model on each call, so undo, paste and open need not tell the
// view what they changed. Objects are rebuilt only when the board's size differs from the last one
// seen.
void EditorView::SyncBoard() {
    auto& world = gameObject().world();
    const Level& level = model->level();
    if (level.width != boardWidth_ || level.height != boardHeight_) {
        for (auto& cell : cells_) world.Destroy(cell.background->gameObject());
        // Emptied together with the objects it points to, so no cell keeps a pointer to a
        // destroyed sprite.
        cells_.clear();
        boardWidth_ = level.width;
        boardHeight_ = level.height;
        for (int i = 0; i < boardWidth_ * boardHeight_; ++i) {
            auto& object = world.CreateObject("Cell", &gameObject());
            // Each of a cell's pictures gets a child object, so moving the cell's own object moves
            // them all.
            auto add = [&](const char* name, int order) {
                auto& child = world.CreateObject(name, &object);
                auto& sprite = child.AddComponent<Engine::SpriteRenderer>();
                sprite.sortingOrder = order;
                return &sprite;
            };
            CellSprites cell;
            cell.background = &object.AddComponent<Engine::SpriteRenderer>();
            cell.background->sortingOrder = -2;
            cell.layer = add("Layer", -1);
            cell.piece = add("Piece", 0);
            cell.ice = add("Ice", 1);
            // Cells are stored row by row; the lookup x + y * boardWidth_ below depends on it.
            cells_.push_back(cell);
        }
    }
    // One world unit a cell; the camera frames the board between the panels.
    const float w = float(world.screenWidth()), h = float(world.screenHeight());
    // The floor of 64 keeps the scale positive in a window narrower than the two panels.
    const float areaWidth = std::max(64.0f, BoardRight() - BoardLeft());
    const float areaHeight = h - TopBarHeight();
    // Pixels per cell, from whichever direction is tighter, with 0.3 of a cell spare on each side.
    // A 9 x 9 board in a 1280 x 720 window has 710 x 680 pixels: 710 / 9.6 is 74.0 and 680 / 9.6
    // is 70.8, so the height decides.
    const float perUnit =
        std::max(8.0f, std::min(areaWidth / (boardWidth_ + 0.6f), areaHeight / (boardHeight_ + 0.6f)));
    if (auto* camera = Engine::Camera::main(gameObject().world())) {
        // The orthographic size is half the visible height in world units: 720 / (2 * 70.8) is
        // about 5.1.
        camera->orthographicSize = h / (2 * perUnit);
        const float centreX = (BoardLeft() + BoardRight()) / 2, centreY = TopBarHeight() + areaHeight / 2;
        // The board stays at the world's origin and the camera moves the opposite way. In the 1280
        // x 720 window the free area is centred on (585, 380) and the screen on (640, 360), so the
        // camera goes 0.78 units right and 0.28 up, which puts the board left and down on the
        // screen.
        camera->gameObject().transform.localPosition = {(w / 2 - centreX) / perUnit,
                                                        (centreY - h / 2) / perUnit, -10};
    }
    frame_->size = {boardWidth_ + 0.3f, boardHeight_ + 0.3f};
    for (int y = 0; y < boardHeight_; ++y)
        for (int x = 0; x < boardWidth_; ++x) {
            auto& cell = cells_[std::size_t(x + y * boardWidth_)];
            const LevelTile* tile = level.TileAt(x, y);
            // Centres the board on the origin with row 0 at the top, since world y grows upwards.
            // On a 9 x 9 board, cell (0, 0) lies at (-4, 4) and cell (8, 8) at (4, -4). CellAt and
            // Frame rely on the same layout.
            cell.background->gameObject().transform.localPosition = {x - (boardWidth_ - 1) / 2.0f,
                                                                     (boardHeight_ - 1) / 2.0f - y, 0};
            const bool hole = tile && tile->IsHole();
            cell.background->sprite = hole ? "" : (x + y) % 2 == 0 ? Names::kBgDark : Names::kBgLight;
            const ElementType element = tile ? tile->elementType : ElementType::None;
            const std::string layer = ElementSpriteName(element);
            // Ice lies over the piece and the other layers under it, so they have separate
            // sprites. The one not in use is cleared on every pass, or it would keep the picture
            // of an earlier layer.
            cell.layer->sprite = element == ElementType::Ice ? "" : layer;
            cell.ice->sprite = element == ElementType::Ice ? layer : "";
            cell.piece->sprite = PieceSprite(tile);
            // Random pieces are drawn faint, with a question mark from Frame on top. The plain
            // colour must be set again for the others because the sprite is reused when a cell
            // changes.
            cell.piece->color = IsRandom(tile) ? Engine::Color{1, 1, 1, 0.6f} : Engine::Color{};
        }
    if (selectedFault >= 0) {
        const auto faults = model->Faults();
        // The selection is an index into a list made afresh from the level, so it is checked
        // against the length. A fault of the level or a setting has x at -1 and gets no ring.
        const bool cell = selectedFault < int(faults.size()) && faults[std::size_t(selectedFault)].x >= 0;
        highlight_->gameObject().SetActive(cell);
        if (cell) {
            const auto& f = faults[std::size_t(selectedFault)];
            highlight_->gameObject().transform.localPosition = {f.x - (boardWidth_ - 1) / 2.0f,
                                                                (boardHeight_ - 1) / 2.0f - f.y, 0};
        }
    } else {
        highlight_->gameObject().SetActive(false);
    }
}

// Turns a screen position into a cell, using the camera and size from the last SyncBoard; before
// the first one it finds nothing. On false, x and y may have been overwritten with a position off
// the board, so callers must go by the result.
bool EditorView::CellAt(float screenX, float screenY, int& x, int& y) const {
    if (screenX < BoardLeft() || screenX >= BoardRight() || screenY < TopBarHeight()) return false;
    auto* camera = Engine::Camera::main(gameObject().world());
    if (!camera || boardWidth_ == 0) return false;
    const auto world = camera->ScreenToWorldPoint({screenX, screenY});
    // Cell 0 of a 9 wide board spans -4.5 to -3.5: a point at -4.2 gives 0.3 and so column 0.
    // Rounding down matters just outside, where -4.8 gives -0.3 and column -1; a plain conversion
    // to int would make that 0 and hit the edge column.
    x = int(std::floor(world.x + boardWidth_ / 2.0f));
    y = int(std::floor(boardHeight_ / 2.0f - world.y));
    return x >= 0 && y >= 0 && x < boardWidth_ && y < boardHeight_;
}

// A press picks the action, holding carries a stroke on, and a release finishes whatever was
// begun. The tests run in that order so that a press and release within one frame still do a
// complete edit.
void EditorView::HandlePointer() {
    const auto& pointer = gameObject().world().input().pointer();
    int x = -1, y = -1;
    const bool onBoard = CellAt(pointer.position.x, pointer.position.y, x, y);
    // "." means an empty cell among pieces and no layer among layers, so erasing is painting with
    // it in the brush's current kind.
    const Brush erase{brush.kind, "."};
    if (pointer.pressedThisFrame && onBoard) {
        switch (tool) {
        case Tool::Paint:
        case Tool::Erase:
            model->BeginStroke();
            stroking_ = true;
            break;
        case Tool::Rectangle:
            // The first corner. While rectX_ is not negative a rectangle is being dragged, and
            // Frame draws its outline.
            rectX_ = x, rectY_ = y;
            break;
        case Tool::Pick:
            // Reads the same kind as the current brush, so picking with a layer brush takes the
            // layer and ignores the piece. Painting follows at once, without a trip to the
            // palette.
            if (auto picked = model->Pick(x, y, brush.kind)) {
                brush = *picked;
                tool = Tool::Paint;
                status = "Picked " + TokenName(brush.kind, brush.token);
            }
            break;
        }
    }
    // The press itself counts too, so a short click paints its cell. Dragging off the board only
    // pauses the stroke, and it goes on in the same undo step when the pointer comes back.
    if (stroking_ && (pointer.held || pointer.pressedThisFrame) && onBoard)
        model->Paint(x, y, tool == Tool::Erase ? erase : brush);
    // Handled wherever the pointer is: a stroke let go over a panel must still be closed to become
    // an undo step. A rectangle let go off the board is dropped.
    if (pointer.releasedThisFrame) {
        if (stroking_) model->EndStroke();
        stroking_ = false;
        if (rectX_ >= 0 && onBoard) model->Fill(rectX_, rectY_, x, y, brush);
        rectX_ = rectY_ = -1;
    }
}

bool EditorView::Save() {
    if (savePath.empty()) savePath = "untitled.json";
    const auto faults = model->Faults();
    std::string error;
    if (!model->Save(savePath, error)) {
        status = "NOT saved: " + error;
        return false;
    }
    status = "Saved " + savePath +
             (faults.empty() ? "" : " (with " + std::to_string(faults.size()) + " faults to look at)");
    return true;
}

// The way in for the button and the shortcut. Warnings do not hold up a save; a single error
// raises the question, which DrawSaveQuestion shows until it is answered.
void EditorView::AskToSave() {
    const auto faults = model->Faults();
    const bool refused = std::any_of(faults.begin(), faults.end(),
                                     [](const Fault& f) { return f.severity == Fault::Severity::Error; });
    if (refused)
        askingToSave_ = true;  // the game would refuse the file: say so first
    else
        Save();
}

void EditorView::DrawSaveQuestion() {
    if (!askingToSave_) return;
    auto& world = gameObject().world();
    auto& ui = world.immediateUi();
    // The position is the middle of the screen and the pivot {0.5, 0.5} puts the window's own
    // middle there, whatever size it takes.
    ImGui::SetNextWindowPos({world.screenWidth() / 2.0f, world.screenHeight() / 2.0f}, 0, {0.5f, 0.5f});
    ImGui::Begin("Faults", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoCollapse);
    ImGui::TextUnformatted("The game will refuse this level until the faults in red are fixed.");
    if (ui.Button("Save anyway", {0, 0})) {
        Save();
        askingToSave_ = false;
    }
    ImGui::SameLine();
    if (ui.Button("Keep editing", {0, 0})) askingToSave_ = false;
    ImGui::End();
}

// Shown for as long as the session's flag is set; Cancel clears it and the other two answers can
// quit.
void EditorView::DrawCloseQuestion() {
    if (!session || !session->askingToClose) return;
    auto& world = gameObject().world();
    auto& ui = world.immediateUi();
    ImGui::SetNextWindowPos({world.screenWidth() / 2.0f, world.screenHeight() / 2.0f}, 0, {0.5f, 0.5f});
    ImGui::Begin("Unsaved edits", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoCollapse);
    ImGui::Text("%s has unsaved edits.", savePath.empty() ? "The level" : savePath.c_str());
    // Save runs only on the click, and the world quits only when it succeeds. After a failure the
    // question stays open and the status tells the reason. It calls Save rather than AskToSave, so
    // errors in the level do not raise a second question.
    if (ui.Button("Save and close", {0, 0}) && Save()) world.Quit();
    ImGui::SameLine();
    if (ui.Button("Close without saving", {0, 0})) {
        // Marks in the session that the edits were given up by choice, before the world is told to
        // quit.
        session->discarded = true;
        world.Quit();
    }
    ImGui::SameLine();
    if (ui.Button("Cancel", {0, 0})) session->askingToClose = false;
    ImGui::End();
}

// The order counts: BeginFrame must precede any window, and SyncBoard comes last of the drawing so
// that it sees edits made by shortcuts, pointer and panels alike.
void EditorView::Update() {
    auto& world = gameObject().world();
    auto& ui = world.immediateUi();
    ui.BeginFrame(world, 15);
    // Unscaled, so the timers ignore any slowing or pausing of game time. A frame reported as
    // taking no time counts as a sixtieth of a second, which keeps the timers moving.
    const float dt = world.time().unscaledDeltaTime > 0 ? world.time().unscaledDeltaTime : 1 / 60.0f;
    if (ui.TakeShortcut('z')) model->Undo();
    if (ui.TakeShortcut('y')) model->Redo();
    if (ui.TakeShortcut('s')) AskToSave();
    HandlePointer();
    Frame();
    SyncBoard();

    // Unsaved edits are never only in memory for long.
    sinceAutosave_ += dt;
    // The timer also runs while nothing is unsaved, so the first edit after a long quiet spell is
    // written at once. Waiting for the end of a stroke keeps half-finished drags out of the file.
    if (model->Dirty() && sinceAutosave_ >= autosaveEvery && !stroking_) {
        const std::string text = model->WriteText();
        if (text != lastText_) {
            std::string error;
            if (!model->WriteAutosave(error)) status = "Autosave failed: " + error;
            // Remembered whether or not the write worked, so an unchanged text is not written
            // again; the next edit brings a new attempt.
            lastText_ = text;
        }
        sinceAutosave_ = 0;
    }
    sinceDiskCheck_ += dt;
    // Done at intervals rather than every frame. The answer is kept in diskChanged_, which makes
    // the top bar offer Reload.
    if (sinceDiskCheck_ >= diskCheckEvery) {
        diskChanged_ = model->ChangedOnDisk();
        sinceDiskCheck_ = 0;
    }
    // The estimator is optional and its controls vanish without it. Where it is set, session must
    // be set too, since it is read below without a test.
    if (estimator) {
        if (estimator->Running()) {
            slowestFrame_ = std::max(slowestFrame_, double(world.time().unscaledDeltaTime));
        }
        std::string error;
        // Polled every frame. No result together with an empty error means there is nothing to
        // report yet, so both outcomes are tested.
        if (auto result = estimator->TakeResult(error)) {
            model->SetEstimate(std::move(*result));
            estimateSeconds_ =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - estimateStarted_).count();
            char text[96];
            std::snprintf(text, sizeof text, "Estimate done in %.2f s; slowest frame meanwhile %.0f ms",
                          estimateSeconds_, slowestFrame_ * 1000);
            status = text;
            Engine::Log(text);  // for the measurements of docs/editor.md
        } else if (!error.empty()) {
            status = "Estimate failed: " + error;
        }
        // Automatic estimates wait for a pause in the edits, and never repeat one.
        const std::string text = model->WriteText();
        if (text != watchedText_)
            watchedText_ = text, sinceEdit_ = 0;
        else
            sinceEdit_ += dt;
        // Figures of a level no longer on screen are of no use: an edit stops them.
        if (estimator->Running() && text != estimatedText_) {
            estimator->Stop();
            status = "Estimate stopped: the level changed";
        }
        // Asked for at start: once the first frames (the pictures drawn) are past.
        const bool startNow = session->estimateNow && ++framesSeen_ > 10;
        // A requested start ignores the pause and any earlier estimate; an automatic one needs the
        // switch on, no stroke in progress, a long enough pause, a text not yet estimated and no
        // run under way.
        if (startNow || (session->autoEstimate && !stroking_ && sinceEdit_ >= estimatePause &&
                         text != estimatedText_ && !estimator->Running()))
            StartEstimate();
        if (startNow) session->estimateNow = false;
    }
}

// Needs an estimator. The text kept here is the exact one handed to the bot, and Update compares
// the level with it to stop a run that no longer fits and to avoid repeating one.
void EditorView::StartEstimate() {
    estimatedText_ = model->WriteText();
    slowestFrame_ = estimateSeconds_ = 0;
    estimateStarted_ = std::chrono::steady_clock::now();
    // One policy after the other, on every core but the editor's own, eight at most.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    estimator->Start(estimatedText_, estimatePlays, 1, int(std::clamp(cores - 1, 1u, 8u)));
    status = "Estimating with " + std::to_string(estimatePlays) + " plays a policy";
}

void EditorView::Frame() {
    DrawTopBar();
    DrawPalette();
    DrawSettings();
    DrawCloseQuestion();
    DrawSaveQuestion();
    // Marks the pictures cannot show: random pieces and empty cells.
    auto* camera = Engine::Camera::main(gameObject().world());
    // The marks and the outline below are placed through the camera; the panels above do not need
    // it.
    if (!camera) return;
    // This list is painted over all windows, and over the sprites as well.
    auto* draw = ImGui::GetForegroundDrawList();
    const Level& level = model->level();
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            const LevelTile* tile = level.TileAt(x, y);
            // Every piece is also a LevelTile, so a cast could not single out a tile with nothing
            // on it. typeid compares the exact class: a tile that is a plain LevelTile gets the
            // dot, as does a missing one, and any other piece gets no mark.
            const char* mark = IsRandom(tile)                                  ? "?"
                               : (!tile || typeid(*tile) == typeid(LevelTile)) ? "."
                                                                               : nullptr;
            if (!mark) continue;
            const auto p =
                camera->WorldToScreenPoint({x - (level.width - 1) / 2.0f, (level.height - 1) / 2.0f - y, 0});
            // A little under half a cell, kept readable on small boards and modest on large ones:
            // cells of 70.8 pixels give about 32. The measured text size then centres the mark on
            // its cell.
            const float fontSize = std::clamp(camera->PixelsPerUnit() * 0.45f, 10.0f, 48.0f);
            const ImVec2 size = ImGui::GetFont()->CalcTextSizeA(fontSize, 1e9f, 0, mark);
            draw->AddText(ImGui::GetFont(), fontSize, ImVec2(p.x - size.x / 2, p.y - size.y / 2),
                          IM_COL32(90, 60, 130, 220), mark);
        }
    if (rectX_ >= 0) {
        const auto& pointer = gameObject().world().input().pointer();
        int x = 0, y = 0;
        // With the pointer off the board there is no outline, just as letting go there fills
        // nothing.
        if (CellAt(pointer.position.x, pointer.position.y, x, y)) {
            // Gives a cell's top left corner, half a unit away from the centre used for the
            // sprites, hence the whole width halved instead of the width less one.
            auto corner = [&](int cx, int cy) {
                return camera->WorldToScreenPoint({cx - level.width / 2.0f, level.height / 2.0f - cy, 0});
            };
            // The drag may go in any direction. From column 5 back to column 2 the outline runs
            // from the left edge of 2 to the left edge of 6, so both end columns lie inside.
            const auto a = corner(std::min(x, rectX_), std::min(y, rectY_));
            const auto b = corner(std::max(x, rectX_) + 1, std::max(y, rectY_) + 1);
            draw->AddRect({a.x, a.y}, {b.x, b.y}, IM_COL32(255, 255, 255, 255), 0, 0, 3);
        }
    }
}

void EditorView::DrawTopBar() {
    auto& ui = gameObject().world().immediateUi();
    const float w = float(gameObject().world().screenWidth());
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({w, TopBarHeight()});
    ImGui::Begin("File", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollbar);
    if (ui.Button("Save", {0, 0})) AskToSave();
    ImGui::SameLine();
    if (ui.Button("Undo", {0, 0})) model->Undo();
    ImGui::SameLine();
    if (ui.Button("Redo", {0, 0})) model->Redo();
    ImGui::SameLine();
    if (ui.Button("Play", {0, 0})) {
        // Leaving the scene destroys this view, and the release that would close the stroke would
        // never reach it. The model lives on, so the stroke is ended first.
        if (stroking_) model->EndStroke();
        stroking_ = false;
        gameObject().world().LoadScene(Korvane::Game::Scenes::GameSceneName.c_str());
    }
    ImGui::SameLine();
    if (estimator) {
        if (estimator->Running()) {
            ImGui::ProgressBar(estimator->Progress(), {140, 0}, "estimating");
            ImGui::SameLine();
            if (ui.Button("Stop", {0, 0})) estimator->Stop();
        } else if (ui.Button("Estimate", {0, 0})) {
            StartEstimate();
        }
        ImGui::SameLine();
        ImGui::Checkbox("on pause", &session->autoEstimate);
        ImGui::SameLine();
    }
    // The file: typed here, saved to with Save, read with Open.
    char path[1024];
    // ImGui edits a character buffer, so the path is copied in each frame and taken back only when
    // typed in. Typing changes where Save and Open will go, not the path the model holds.
    std::snprintf(path, sizeof path, "%s", savePath.c_str());
    ImGui::SetNextItemWidth(220);
    if (ImGui::InputTextWithHint("##path", "untitled.json", path, sizeof path)) savePath = path;
    ImGui::SameLine();
    if (ui.Button("Open", {0, 0})) {
        std::string error;
        // The unsaved edits are tested before Open, which replaces the level when it succeeds. A
        // failed Open changes nothing and leaves its reason for the status. The autosave is looked
        // for only after a successful Open.
        if (model->Dirty() && savePath != model->path())
            status = "Save or undo the edits first: opening " + savePath + " would lose them";
        else if (model->Open(savePath, error))
            status = "Opened " + savePath +
                     (model->RestoreAutosave() ? ", with unsaved edits from its autosave" : "");
        else
            status = error;
    }
    ImGui::SameLine();
    // Dirty compares texts, so undoing back to the saved state reads "saved" again.
    ImGui::TextUnformatted(model->Dirty() ? "unsaved" : "saved");
    if (diskChanged_) {
        ImGui::SameLine();
        ImGui::TextColored({1, 0.4f, 0.3f, 1}, "changed on disk!");
        ImGui::SameLine();
        if (ui.Button("Reload", {0, 0})) {
            std::string error;
            if (model->Open(savePath, error))
                status = "Reloaded " + savePath;
            else
                status = error;
            // Takes the notice away at once instead of waiting for the next timed check, which
            // raises it again if the file still differs.
            diskChanged_ = false;
        }
    }
    if (!status.empty()) {
        ImGui::SameLine();
        ImGui::TextUnformatted(("  " + status).c_str());
    }
    ImGui::End();
}

void EditorView::DrawPalette() {
    auto& ui = gameObject().world().immediateUi();
    const float h = float(gameObject().world().screenHeight());
    ImGui::SetNextWindowPos({0, TopBarHeight()});
    ImGui::SetNextWindowSize({kPaletteWidth, h - TopBarHeight()});
    ImGui::Begin("Palette", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    ImGui::TextUnformatted("Tool");
    for (Tool t : {Tool::Paint, Tool::Rectangle, Tool::Erase, Tool::Pick}) {
        if (t != Tool::Paint) ImGui::SameLine();
        // Taken before the button is drawn, because a click changes the tool halfway through.
        // Testing the tool again for the pop would then leave the colour stack unbalanced.
        const bool on = tool == t;
        if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.9f, 0.5f, 0.1f, 1));
        if (ui.Button(ToolName(t), {0, 0})) tool = t;
        if (on) ImGui::PopStyleColor();
    }
    ImGui::Separator();
    ImGui::Text("Brush: %s", TokenName(brush.kind, brush.token).c_str());
    // Draws one list of brushes as rows of five buttons. Both lists use it, and the current brush
    // is the one in black on white.
    auto tokens = [&](BrushKind kind, const char* title) {
        ImGui::TextUnformatted(title);
        int column = 0;
        for (const auto& token : kind == BrushKind::Piece ? PieceTokens() : LayerTokens()) {
            const bool on = brush == Brush{kind, token};
            ImGui::PushStyleColor(ImGuiCol_Button, on ? ImVec4(1, 1, 1, 1) : TokenColour(token));
            ImGui::PushStyleColor(ImGuiCol_Text, on ? ImVec4(0, 0, 0, 1) : ImVec4(1, 1, 1, 1));
            // ImGui makes a widget's identity from the whole label but shows only what precedes
            // "##". "." is in both lists, so without the suffix two buttons would share one
            // identity.
            const std::string label = token + "##" + (kind == BrushKind::Piece ? "piece" : "layer");
            if (column % 5) ImGui::SameLine();
            if (ui.Button(label.c_str(), {34, 34})) {
                brush = {kind, token};
                // Choosing a brush while Pick is active means to paint with it. Rectangle and
                // Erase stay, as both work with the chosen brush or its kind.
                if (tool == Tool::Pick) tool = Tool::Paint;
            }
            // The game's own picture over the token, where it has one.
            if (const std::string picture = PaletteSprite(kind, token); !picture.empty()) {
                // These calls refer to the last item, which is the button. The picture goes
                // straight into the draw list and is no item itself, so the hover test below still
                // asks about the button.
                const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
                ImGui::GetWindowDrawList()->AddImage(ui.Picture(picture), {min.x + 2, min.y + 2},
                                                     {max.x - 2, max.y - 2});
            }
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", TokenName(kind, token).c_str());
            ImGui::PopStyleColor(2);
            ++column;
        }
    };
    tokens(BrushKind::Piece, "Pieces");
    ImGui::Separator();
    tokens(BrushKind::Layer, "Layers");
    ImGui::Separator();
    ImGui::TextUnformatted("Board as text");
    // The text follows the model while this window has no focus, and is left alone while it has,
    // or typing would be overwritten every frame. After a paste it is read again regardless.
    if (boardTextStale_ || !ImGui::IsWindowFocused()) boardText_ = model->CopyBoard();
    boardText_.reserve(4096);
    char buffer[4096];
    std::snprintf(buffer, sizeof buffer, "%s", boardText_.c_str());
    // The edited buffer lives for one frame, so a change is copied back to boardText_ before it
    // goes.
    if (ImGui::InputTextMultiline("##board", buffer, sizeof buffer, {kPaletteWidth - 20, 220}))
        boardText_ = buffer;
    boardTextStale_ = false;
    if (ui.Button("Copy board", {0, 0})) {
        ui.SetClipboardText(model->CopyBoard());
        status = "Board copied as text";
    }
    ImGui::SameLine();
    if (ui.Button("Paste board", {0, 0})) {
        std::string error;
        status = model->PasteBoard(ui.ClipboardText(), error) ? "Board pasted" : "Not pasted: " + error;
        // Set after a refusal as well: the box then shows the board the model really holds, and
        // the status gives the reason.
        boardTextStale_ = true;
    }
    // Same path as a paste, with the text typed in the box as the source instead of the clipboard.
    if (ui.Button("Take this text", {0, 0})) {
        std::string error;
        status = model->PasteBoard(boardText_, error) ? "Board pasted" : "Not pasted: " + error;
        boardTextStale_ = true;
    }
    ImGui::End();
}

// The settings follow one pattern: copy the value, let the widget edit the copy, and pass it to
// EditorModel::Change when the widget reports a change. The level is never written directly, which
// would bypass the undo history. level refers to the model's own, so later widgets already see
// what earlier ones changed.
void EditorView::DrawSettings() {
    auto& ui = gameObject().world().immediateUi();
    const float w = float(gameObject().world().screenWidth()), h = float(gameObject().world().screenHeight());
    ImGui::SetNextWindowPos({w - kSettingsWidth, TopBarHeight()});
    ImGui::SetNextWindowSize({kSettingsWidth, h - TopBarHeight()});
    ImGui::Begin("Level", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    const Level& level = model->level();
    ImGui::PushItemWidth(140);

    int size[2] = {level.width, level.height};
    // Sizes outside the permitted bounds are turned down by Resize, and the boxes show the old
    // size again in the next frame.
    if (ImGui::InputInt2("Width, height", size)) model->Resize(size[0], size[1]);
    LimitType limitType = level.limitType;
    if (EnumCombo("Limit", limitType)) model->Change([&](Level& l) { l.limitType = limitType; });
    int limit = level.limit;
    if (ImGui::InputInt(level.limitType == LimitType::Time ? "Seconds" : "Moves", &limit))
        model->Change([&](Level& l) { l.limit = std::max(1, limit); });
    int stars[3] = {level.score1, level.score2, level.score3};
    if (ImGui::InputInt3("Star scores", stars))
        model->Change([&](Level& l) { l.score1 = stars[0], l.score2 = stars[1], l.score3 = stars[2]; });

    if (ImGui::CollapsingHeader("Goals", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (std::size_t i = 0; i < level.goals.size(); ++i) {
            // Goals repeat the same labels, such as "Amount"; the index keeps their widgets apart.
            ImGui::PushID(int(i));
            const Goal* goal = level.goals[i].get();
            ImGui::TextUnformatted(goal ? goal->ToString().c_str() : "(empty)");
            // Changes goal i. The goal is looked up again in the level that Change passes in,
            // because the one being drawn is const. typed serves only for its type: a const
            // ReachScoreGoal* leads to a cast to ReachScoreGoal*, and apply is skipped if the goal
            // is of another kind.
            auto edit = [&](auto* typed, auto apply) {
                model->Change([&](Level& l) {
                    if (auto* g = dynamic_cast<std::remove_const_t<std::remove_pointer_t<decltype(typed)>>*>(
                            l.goals[i].get()))
                        apply(*g);
                });
            };
            // One branch for each goal with something to set. A goal of any other kind, or an
            // empty entry, matches none and offers only its text and the remove button.
            if (auto* g = dynamic_cast<const ReachScoreGoal*>(goal)) {
                int score = g->score;
                if (ImGui::InputInt("Score", &score, 100))
                    edit(g, [&](ReachScoreGoal& t) { t.score = score; });
            } else if (auto* g = dynamic_cast<const CollectCandyGoal*>(goal)) {
                CandyColor c = g->candyType;
                int amount = g->amount;
                if (EnumCombo("Colour", c)) edit(g, [&](CollectCandyGoal& t) { t.candyType = c; });
                if (ImGui::InputInt("Amount", &amount))
                    edit(g, [&](CollectCandyGoal& t) { t.amount = amount; });
            } else if (auto* g = dynamic_cast<const CollectElementGoal*>(goal)) {
                ElementType e = g->elementType;
                int amount = g->amount;
                if (EnumCombo("Layer", e)) edit(g, [&](CollectElementGoal& t) { t.elementType = e; });
                if (ImGui::InputInt("Amount", &amount))
                    edit(g, [&](CollectElementGoal& t) { t.amount = amount; });
            } else if (auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(goal)) {
                SpecialBlockType b = g->specialBlockType;
                int amount = g->amount;
                if (EnumCombo("Blocker", b))
                    edit(g, [&](CollectSpecialBlockGoal& t) { t.specialBlockType = b; });
                if (ImGui::InputInt("Amount", &amount))
                    edit(g, [&](CollectSpecialBlockGoal& t) { t.amount = amount; });
            } else if (auto* g = dynamic_cast<const CollectCollectableGoal*>(goal)) {
                CollectableType c = g->collectableType;
                int amount = g->amount;
                if (EnumCombo("Fruit", c)) edit(g, [&](CollectCollectableGoal& t) { t.collectableType = c; });
                if (ImGui::InputInt("Amount", &amount))
                    edit(g, [&](CollectCollectableGoal& t) { t.amount = amount; });
            }
            // The loop reads the size afresh each time round, so removing inside it is possible.
            // With goals A, B and C, removing B moves C to index 1 while the loop goes on to 2 and
            // ends; C is drawn again in the next frame.
            if (ui.Button(("Remove goal " + std::to_string(i + 1)).c_str(), {0, 0}))
                model->Change([&](Level& l) { l.goals.erase(l.goals.begin() + std::ptrdiff_t(i)); });
            ImGui::PopID();
        }
        static const char* kinds[] = {"Score", "Colour", "Layer", "Blocker", "Fruit", "All chocolate"};
        // k is both the position in kinds and the case in the switch below, so the two must stay
        // in the same order; the last one falls to default. The amounts are only starting values
        // for the boxes above.
        for (int k = 0; k < 6; ++k) {
            if (k % 3) ImGui::SameLine();
            if (ui.Button((std::string("+ ") + kinds[k]).c_str(), {0, 0}))
                model->Change([&](Level& l) {
                    std::shared_ptr<Goal> goal;
                    switch (k) {
                    case 0: {
                        auto g = std::make_shared<ReachScoreGoal>();
                        g->score = 3000;
                        goal = g;
                    } break;
                    case 1: {
                        auto g = std::make_shared<CollectCandyGoal>();
                        g->amount = 20;
                        goal = g;
                    } break;
                    case 2: {
                        auto g = std::make_shared<CollectElementGoal>();
                        g->elementType = ElementType::Honey, g->amount = 10;
                        goal = g;
                    } break;
                    case 3: {
                        auto g = std::make_shared<CollectSpecialBlockGoal>();
                        g->amount = 10;
                        goal = g;
                    } break;
                    case 4: {
                        auto g = std::make_shared<CollectCollectableGoal>();
                        g->amount = 2;
                        goal = g;
                    } break;
                    default:
                        goal = std::make_shared<DestroyAllChocolateGoal>();
                    }
                    l.goals.push_back(goal);
                });
        }
    }

    // Worked out after the widgets above, so the list takes in what they changed in this frame.
    const auto faults = model->Faults();
    // The part from "###" on is the header's identity. The count before it may change without the
    // header forgetting whether it was open.
    if (ImGui::CollapsingHeader(("Faults (" + std::to_string(faults.size()) + ")###faults").c_str(),
                                ImGuiTreeNodeFlags_DefaultOpen)) {
        if (faults.empty()) ImGui::TextColored({0.3f, 0.8f, 0.4f, 1}, "None: the game can play it.");
        for (std::size_t i = 0; i < faults.size(); ++i) {
            const auto& f = faults[i];
            ImGui::PushStyleColor(ImGuiCol_Text, f.severity == Fault::Severity::Error
                                                     ? ImVec4(1, 0.45f, 0.4f, 1)
                                                     : ImVec4(1, 0.85f, 0.4f, 1));
            ImGui::PushTextWrapPos(kSettingsWidth - 20);
            // The index keeps two faults with the same text apart. A click on the selected fault
            // deselects it, and SyncBoard then hides the ring.
            if (ImGui::Selectable((f.Text() + "##" + std::to_string(i)).c_str(), selectedFault == int(i)))
                selectedFault = selectedFault == int(i) ? -1 : int(i);
            ImGui::PopTextWrapPos();
            ImGui::PopStyleColor();
        }
    }
    // An edit can shorten the list; a selection past its end is dropped.
    if (selectedFault >= int(faults.size())) selectedFault = -1;

    if (const auto& estimate = model->estimate();
        estimate && ImGui::CollapsingHeader("Estimate", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const auto& p : estimate->policies) {
            ImGui::Text("%s: %d/%d won (%.0f%%), %.2f stars", p.policy.c_str(), p.wins, p.plays,
                        p.winRate * 100, p.meanStars);
            // The figures are there only when the bot won at least once, so the size is tested
            // before they are read.
            if (p.scoreOnWins.size() == 3)
                ImGui::Text("  wins score %d / %d / %d", p.scoreOnWins[0], p.scoreOnWins[1],
                            p.scoreOnWins[2]);
            if (const std::string line = LimitLeftLine(p, level.limitType); !line.empty())
                ImGui::TextUnformatted(line.c_str());
            // The list comes with the most frequent first, so the leading two entries are the
            // goals that most often stood in the way.
            for (std::size_t g = 0; g < std::min<std::size_t>(2, p.goalsUnmet.size()); ++g)
                ImGui::Text("  unmet: %s (%d)", p.goalsUnmet[g].first.c_str(), p.goalsUnmet[g].second);
        }
        if (estimate->proposedStars) {
            const auto& s = *estimate->proposedStars;
            ImGui::Text("Proposed stars %d, %d, %d", s[0], s[1], s[2]);
            if (ui.Button("Apply stars", {0, 0})) model->ApplyProposedStars();
        }
    }
    if (ImGui::CollapsingHeader("Colours and boosters", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const auto& entry : EnumInfo<CandyColor>::values) {
            const auto& colours = level.availableColors;
            bool on = std::find(colours.begin(), colours.end(), entry.value) != colours.end();
            // Blue and Purple each begin a new row.
            if (entry.value != CandyColor::Blue && entry.value != CandyColor::Purple) ImGui::SameLine();
            // The checkbox has already flipped the value when the lambda runs, so it holds the
            // wanted state.
            if (ImGui::Checkbox(std::string(entry.name).c_str(), &on))
                model->Change([&](Level& l) {
                    auto& list = l.availableColors;
                    if (on)
                        list.push_back(entry.value);
                    else
                        list.erase(std::remove(list.begin(), list.end(), entry.value), list.end());
                    // Ticking a colour appends it. Sorting makes the list depend on the set alone:
                    // switching red off and on again gives the same level as before, not one that
                    // counts as changed because of its order.
                    std::sort(list.begin(), list.end());
                });
        }
        for (const auto& entry : EnumInfo<BoosterType>::values) {
            const auto found = level.availableBoosters.find(entry.value);
            // A booster without an entry counts as off, the same as one stored as false. Unticking
            // stores false and does not remove the entry.
            bool on = found != level.availableBoosters.end() && found->second;
            if (entry.value != BoosterType::Lollipop) ImGui::SameLine();
            if (ImGui::Checkbox((std::string(entry.name) + "##booster").c_str(), &on))
                model->Change([&](Level& l) { l.availableBoosters[entry.value] = on; });
        }
        bool award = level.awardSpecialCandies;
        // The visible words follow the limit type, moves or seconds, while the part from "###" on
        // keeps the checkbox the same widget.
        const std::string awardLabel =
            std::string("Award ") + LimitLeftName(level.limitType) + " as###awardLeft";
        if (ImGui::Checkbox(awardLabel.c_str(), &award))
            model->Change([&](Level& l) { l.awardSpecialCandies = award; });
        ImGui::SameLine();
        AwardedSpecialCandyType awarded = level.awardedSpecialCandyType;
        ImGui::SetNextItemWidth(100);
        if (EnumCombo("##award", awarded))
            model->Change([&](Level& l) { l.awardedSpecialCandyType = awarded; });
        int chance = level.collectableChance;
        if (ImGui::SliderInt("Collectable chance", &chance, 0, 99))
            model->Change([&](Level& l) { l.collectableChance = chance; });
    }

    // Ends the width pushed at the top of the panel; ImGui needs it balanced before End.
    ImGui::PopItemWidth();
    ImGui::End();
}

}  // namespace App::Editor
