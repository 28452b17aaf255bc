// The level editor in a real window, driven by pointer events as a designer's mouse
// sends them: paint a cell, fill a rectangle, play the level and come back, save.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/PngImage.h"
#include "app/RunProgram.h"
#include "app/WindowFixture.h"
#include "app/editor/EditorView.h"
#include "engine/Camera.h"
#include "engine/ImmediateUi.h"
#include "engine/TextFile.h"
#include "game/board/GameBoard.h"
#include "game/records/JsonMapping.h"
#include "game/scenes/GameSceneBuilder.h"

using namespace App::Editor;

namespace {

// The framework builds a new fixture object for each test, so window, world and session are not
// shared between tests. The scenes work on session_ itself, so a test can click buttons and read
// the outcome from session_.model, or change the model directly and see what the buttons make of
// it.
class EditorWindow : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280, kHeight = 800;

    static void SetUpTestSuite() { TestWindow::UseTestDrivers(); }

    void SetUp() override {
        try {
            backend_ = std::make_unique<Engine::SdlBackend>(kWidth, kHeight, "editor");
        } catch (const std::exception& e) {
            // A skip in SetUp leaves out the test body but still runs TearDown, where both
            // pointers are then null and the resets do nothing.
            GTEST_SKIP() << "no SDL renderer here: " << e.what();
        }
        world_ = TestWindow::GameWorld(*backend_, kWidth, kHeight, 7);
        RegisterEditorScenes(*world_, session_);
        world_->LoadSceneNow(EditorSceneName);
        // Buttons can be looked up only once a frame has drawn them, so the scene runs before a
        // test asks for one.
        Frames(2);
    }

    void TearDown() override {
        // The world was made on top of the backend, so it has to go first.
        world_.reset();
        backend_.reset();
    }

    // Polling comes before the step, so an event pushed beforehand reaches the world in the same
    // frame. A failed assertion returns from this helper only: the caller runs on, with the test
    // already marked as failed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(backend_->PollEvents(*world_));
            world_->Step(1.f / 60);
        }
    }

    void Mouse(Uint32 type, float x, float y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = int(x), event.motion.y = int(y);
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = int(x), event.button.y = int(y);
        }
        // SDL returns 1 for a queued event and 0 for one a filter dropped. The loop below runs a
        // frame before it first asks HasQueued, because until PollEvents has run, the event sits
        // in SDL's queue and not in the world's.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        // The world takes one pointer event a frame.
        do Frames(1);
        while (world_->input().HasQueued());
    }

    // The pointer arrives before the button goes down, as with a real mouse. The extra frame at
    // the end lets the interface show what the release changed before the next lookup by label.
    void Click(float x, float y) {
        Mouse(SDL_MOUSEMOTION, x, y);
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        Mouse(SDL_MOUSEBUTTONUP, x, y);
        Frames(1);
    }

    void ClickButton(const std::string& label) {
        const auto centre = world_->immediateUi().ButtonCentre(label);
        ASSERT_TRUE(centre) << label << " is not on screen";
        Click(centre->first, centre->second);
    }

    // The screen point of a cell's centre.
    std::pair<float, float> CellCentre(int x, int y) const {
        // Cells lie one world unit apart, the board is centred on the origin and row 0 is at the
        // top, hence the flipped y. On a 9 x 9 board cell (0, 0) is at (-4, 4) and cell (2, 2) at
        // (-2, 2); an even width or height gives half units.
        const auto& level = session_.model.level();
        const auto p = Engine::Camera::main(*world_)->WorldToScreenPoint(
            {x - (level.width - 1) / 2.0f, (level.height - 1) / 2.0f - y, 0});
        return {p.x, p.y};
    }

    EditorSession session_;
    std::unique_ptr<Engine::SdlBackend> backend_;
    std::unique_ptr<Engine::World> world_;
};

TEST_F(EditorWindow, PaintsPlaysAndSaves) {
    const auto dir = TestWindow::ScreenshotDir("editor");
    const std::string file = (dir / "painted.json").string();
    // A file left by an earlier run would let the read at the end succeed without a save.
    std::filesystem::remove(file);
    world_->FindObjectOfType<EditorView>()->savePath = file;

    // A red piece on the top-left cell, then ice over a rectangle dragged corner to corner.
    ClickButton("R##piece");
    auto [x0, y0] = CellCentre(0, 0);
    Click(x0, y0);
    ClickButton("Rectangle");
    ClickButton("i##layer");
    auto [x1, y1] = CellCentre(1, 1);
    auto [x2, y2] = CellCentre(2, 2);
    // Each event gets at least one frame of its own, so the press on (1, 1), the move and the
    // release on (2, 2) arrive as a drag.
    Mouse(SDL_MOUSEMOTION, x1, y1);
    Mouse(SDL_MOUSEBUTTONDOWN, x1, y1);
    Mouse(SDL_MOUSEMOTION, x2, y2);
    Mouse(SDL_MOUSEBUTTONUP, x2, y2);
    Frames(1);
    const std::string painted = session_.model.CopyBoard();
    EXPECT_EQ(session_.model.Pick(0, 0, BrushKind::Piece)->token, "R") << painted;
    // Both corners belong to the rectangle, so four cells turn to ice; (3, 3), one step past the
    // far corner, must stay without a layer.
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x)
            EXPECT_EQ(session_.model.Pick(x, y, BrushKind::Layer)->token, "i") << painted;
    EXPECT_EQ(session_.model.Pick(3, 3, BrushKind::Layer)->token, ".");
    const auto editorShot = (dir / "editor.png").string();
    ASSERT_TRUE(backend_->SaveScreenshot(*world_, editorShot));

    // Play the level in the game's own scene, and come back to the same level and history.
    const std::string before = session_.model.WriteText();
    ASSERT_TRUE(session_.model.CanUndo());
    ClickButton("Play");
    Frames(3);
    ASSERT_EQ(world_->ActiveScene(), Korvane::Game::Scenes::GameSceneName.c_str());
    auto* board = world_->FindObjectOfType<Korvane::Game::Common::GameBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Level().TileAt(1, 1)->elementType, Korvane::Game::Common::ElementType::Ice);
    // At 1/60 s a frame this is 2.5 s of play.
    Frames(150);  // the goals popup comes and goes
    ASSERT_TRUE(backend_->SaveScreenshot(*world_, (dir / "playing.png").string()));
    ClickButton("Back to editor");
    Frames(2);

    ASSERT_EQ(world_->ActiveScene(), EditorSceneName);
    EXPECT_EQ(session_.model.WriteText(), before);
    ASSERT_TRUE(session_.model.CanUndo());

    // The board goes out as text and comes back in over an edit.
    ClickButton("Copy board");
    EXPECT_EQ(world_->immediateUi().ClipboardText(), session_.model.CopyBoard());
    // Painting over the red piece makes the board differ from the copied one, so the paste has
    // something to put back. The check compares the whole level text, so the paste must also leave
    // everything outside the board as it was.
    session_.model.PaintCell(0, 0, {BrushKind::Piece, "x"});
    ClickButton("Paste board");
    EXPECT_EQ(session_.model.WriteText(), before);

    ClickButton("Save");
    const auto saved = Engine::ReadTextFile(file).text;
    ASSERT_TRUE(saved) << "nothing saved: " << world_->FindObjectOfType<EditorView>()->status;
    EXPECT_EQ(*saved, before);
    EXPECT_TRUE(Korvane::Game::Common::ReadLevel(*saved, file));
    EXPECT_FALSE(session_.model.Dirty());
    // Undoing after a save moves the model away from what is on disk, so it counts as unsaved
    // again.
    session_.model.Undo();
    EXPECT_TRUE(session_.model.Dirty());
}

TEST_F(EditorWindow, AsksBeforeLosingEditsOrSavingALevelTheGameRefuses) {
    const std::string file = (TestWindow::ScreenshotDir("editor") / "refused.json").string();
    std::filesystem::remove(file);
    world_->FindObjectOfType<EditorView>()->savePath = file;
    // A limit of 0 is a level the game refuses to read. The first Save therefore writes nothing
    // and offers "Save anyway", which does write the file.
    session_.model.Change([](auto& level) { level.limit = 0; });
    Frames(1);
    ClickButton("Save");
    EXPECT_FALSE(std::filesystem::exists(file));
    ClickButton("Save anyway");
    EXPECT_TRUE(std::filesystem::exists(file));

    // The forced save left nothing unsaved, so the guard needs a new edit before it has a reason
    // to ask.
    session_.model.PaintCell(0, 0, {BrushKind::Piece, "x"});
    world_->SetCloseGuard([this] { return session_.MayClose(); });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    world_->Run(3);
    EXPECT_TRUE(session_.askingToClose);
    Frames(1);
    ASSERT_TRUE(world_->immediateUi().ButtonCentre("Cancel"));
    ClickButton("Cancel");
    EXPECT_FALSE(session_.askingToClose);
    EXPECT_TRUE(session_.model.Dirty());
}

}  // namespace

// The command as a designer types it: the common options work as for the game, and a
// file the game cannot read stops it with the file and the fault named.
TEST(EditCommand, WritesItsFrameAtTheSizeAskedAndRefusesABrokenFile) {
    const auto dir = TestWindow::ScreenshotDir("editor");
    const auto shot = (dir / "command.png").string();
    std::filesystem::remove(shot);
    // The editor runs as a separate process here, so it gets its SDL drivers through the
    // environment.
    const std::vector<std::string> env = {std::string("SDL_VIDEODRIVER=") + kTestVideoDriver,
                                          "SDL_AUDIODRIVER=dummy"};
    const auto run = TestSupport::RunProgram({"edit", MM_SOURCE_DIR "/assets/Levels/7.json", "--screenshot",
                                              shot, "--frames", "3", "--size", "1000x700"},
                                             dir, env);
    // Only a missing window skips the test; any other non-zero status fails at the assertion
    // below.
    if (run.status != 0 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no window here: " << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    const TestPng::Png png(shot);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 1000);
    EXPECT_EQ(png.height(), 700);

    const auto broken = (dir / "broken.json").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // editor starts.
    std::ofstream(broken) << R"({"width": 9, "height": 9, "limitType": "moves"})";
    const auto refused = TestSupport::RunProgram({"edit", broken, "--frames", "1"}, dir, env);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(broken), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("limitType"), std::string::npos) << refused.err;
}
