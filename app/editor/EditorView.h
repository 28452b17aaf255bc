// The level editor's window: the board in the middle, drawn with the game's own
// pictures (pieces, layers, blockers, collectables, holes); the palette and tools on
// the left; the level's settings, its faults and the bot's estimate on the right; the
// file's actions in a bar along the top. Panels are Dear ImGui over the game's
// renderer, as the developer console is. Every change goes through the EditorModel.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "app/editor/EditorEstimate.h"
#include "app/editor/EditorModel.h"
#include "engine/Object.h"

namespace Engine {
class World;
class SpriteRenderer;
}  // namespace Engine

namespace App::Editor {

enum class Tool { Paint, Rectangle, Erase, Pick };

// What outlives the editor's scene while the level is played: the model with its
// history, the estimate running, and the view's own choices.
struct EditorSession {
    EditorModel model;
    std::unique_ptr<EstimateRunner> estimator;  // null: no estimate button
    std::string savePath;                       // where Save writes
    Brush brush;
    Tool tool = Tool::Paint;
    std::string status;
    bool autoEstimate = false;   // estimate again once edits pause
    bool estimateNow = false;    // start one on the next frame (edit --estimate)
    bool askingToClose = false;  // the window was closed with unsaved edits
    bool discarded = false;      // and the designer chose to lose them
    // For the world's close guard: true when the window may close now.
    bool MayClose() {
        if (!model.Dirty() || discarded) return true;
        askingToClose = true;
        return false;
    }
};

class EditorView : public Engine::Component {
public:
    EditorSession* session = nullptr;
    EditorModel* model = nullptr;               // the session's
    std::unique_ptr<EstimateRunner> estimator;  // the session's, while the scene lasts
    std::string savePath;
    Brush brush;
    Tool tool = Tool::Paint;
    int selectedFault = -1;
    std::string status;  // the last thing that happened, shown in the top bar
    // Real seconds between autosaves of unsaved edits, and between looks at the file.
    float autosaveEvery = 2.0f, diskCheckEvery = 1.0f;
    int estimatePlays = 200;
    float estimatePause = 1.5f;  // real seconds without an edit before an automatic estimate

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The cell under a screen point, or false off the board.
    bool CellAt(float screenX, float screenY, int& x, int& y) const;
    // The screen rectangle of the board area between the panels.
    float BoardLeft() const;
    float BoardRight() const;
    float TopBarHeight() const;

private:
    void Frame();
    void SyncBoard();
    void HandlePointer();
    void DrawTopBar();
    void DrawPalette();
    void DrawSettings();
    bool Save();
    void AskToSave();
    void DrawSaveQuestion();
    bool askingToSave_ = false;
    void DrawCloseQuestion();

    struct CellSprites {
        Engine::SpriteRenderer* background = nullptr;
        Engine::SpriteRenderer* layer = nullptr;
        Engine::SpriteRenderer* piece = nullptr;
        Engine::SpriteRenderer* ice = nullptr;
    };
    std::vector<CellSprites> cells_;
    Engine::SpriteRenderer* highlight_ = nullptr;
    Engine::SpriteRenderer* frame_ = nullptr;
    int boardWidth_ = 0, boardHeight_ = 0;
    bool stroking_ = false;
    int rectX_ = -1, rectY_ = -1;
    double sinceAutosave_ = 0, sinceDiskCheck_ = 0, sinceEdit_ = 0;
    std::string estimatedText_, watchedText_;
    // The slowest frame while the bot plays, to show that the editor stays responsive.
    double slowestFrame_ = 0, estimateSeconds_ = 0;
    std::chrono::steady_clock::time_point estimateStarted_;
    int framesSeen_ = 0;
    void StartEstimate();
    bool diskChanged_ = false;
    std::string boardText_;
    bool boardTextStale_ = true;
    std::string lastText_;
};

inline constexpr const char* EditorSceneName = "Editor";

// An editor scene in `world`: the camera and the view over the session's model.
EditorView& BuildEditorScene(Engine::World& world, EditorSession& session);
// Registers the editor scene and the game's scene to play the level in. The game's
// ways out of a level (to the map or the title) lead back to the editor, as does the
// "Back to editor" button over the game. The session outlives the world's scenes.
void RegisterEditorScenes(Engine::World& world, EditorSession& session);

}  // namespace App::Editor
