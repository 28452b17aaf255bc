// `edit [FILE]`: the level editor in the game's window (app/editor/). A file that does
// not exist yet is created on the first save; with none, a new level is saved as
// untitled.json. With --screenshot PATH it writes its frame after --frames and exits.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <ostream>

#include "app/Commands.h"
#include "app/RunGame.h"
#include "app/editor/EditorModel.h"
#include "app/editor/EditorView.h"
#include "art/Art.h"
#include "art/Sounds.h"
#include "engine/World.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "game/systems/PuzzleMatchManager.h"

namespace App {

namespace {

// Runs one editing session from parsed options to exit status. An EditorSession on the stack holds
// the level model and the settings, and the world, its editor scenes and the close guard work on
// that one object. The order matters: the level is opened, the world is built with art, sounds and
// the game manager, the session is filled in, the scenes are registered and loaded, and then the
// window opens and frames run. After the loop, unsaved edits are settled before any screenshot is
// written.
class EditCommand : public Command {
public:
    std::string Name() const override { return "edit"; }
    std::string Summary() const override { return "The level editor, in the game's window"; }

    // CLI11 keeps references to these members and writes them while parsing, so this object has to
    // outlive the parse. The file is not required to exist, because a new name is valid.
    void AddOptions(CLI::App& command) override {
        command.add_option("file", file_, "Level file to edit (created on the first save)")
            ->type_name("FILE");
        command.add_flag("--estimate", estimate_, "Start the bot's estimate as the editor opens");
        command.add_flag("--estimate-on-pause", estimateOnPause_, "Estimate again whenever edits pause");
    }

    int Run(const CommandContext& context) override {
        const Options& options = context.options;
        // Checked before anything is built. The default of 30 frames for a screenshot further down
        // therefore serves windowed runs only; a headless one must give its own count.
        if (options.headless && !options.frames) {
            context.err
                << "monster-match edit: the editor needs a window; --headless runs only with --frames\n";
            return kUsageError;
        }
        // Declared before the window and the world, so it is destroyed after both. The close guard
        // holds a reference to it.
        Editor::EditorSession session;
        Editor::EditorModel& model = session.model;
        std::string error;
        bool restored = false;
        if (!file_.empty() && std::filesystem::exists(file_)) {
            if (!model.Open(file_, error)) {
                context.err << "monster-match edit: " << error << "\n";
                return 1;
            }
            restored = model.RestoreAutosave();
        }

        Engine::WorldOptions worldOptions = context.WorldOptions();
        // The comma joins both assignments under the one `if`: without a given size the editor
        // gets 1280 by 800.
        if (!options.sizeGiven) worldOptions.screenWidth = 1280, worldOptions.screenHeight = 800;
        std::unique_ptr<Engine::SdlBackend> window;
        if (!options.headless)
            window = std::make_unique<Engine::SdlBackend>(worldOptions.screenWidth, worldOptions.screenHeight,
                                                          "Monster Match level editor",
                                                          Engine::SdlBackend::OpenLater{});
        // The world gets a bare pointer, null when headless; `window` keeps ownership and, being
        // declared earlier, outlives the world.
        Engine::World world(worldOptions, window.get());
        Korvane::Art::RegisterArt(world.images());
        if (window)
            Korvane::Art::RegisterSounds(world.audioClips());
        else
            Korvane::Art::RegisterSilentSounds(world.audioClips());
        // Playing the level needs the game's manager; its progress stays in the memory store.
        Korvane::Game::Common::BuildGameManager(world);
        session.savePath = file_;
        session.estimator = std::make_unique<Editor::EstimateRunner>(options.assetsRoot);
        if (restored)
            session.status = "Restored unsaved edits from " + model.AutosavePath();
        else if (!file_.empty() && !std::filesystem::exists(file_))
            session.status = "New file " + file_;
        session.estimateNow = estimate_;
        session.autoEstimate = estimateOnPause_;
        Editor::RegisterEditorScenes(world, session);
        world.LoadSceneNow(Editor::EditorSceneName);

        const bool screenshot = !options.screenshotPath.empty();
        // An explicit --frames wins. Otherwise --screenshot alone gives 30, which becomes 29 once
        // the window has opened, and neither option gives -1, which the decrement below leaves
        // alone.
        int frames = options.frames.value_or(screenshot ? 30 : -1);
        if (window) {
            try {
                OpenWindow(*window, world);
            } catch (const std::exception& e) {
                context.err << "monster-match edit: cannot open a window: " << e.what() << "\n";
                return 1;
            }
            if (frames > 0) --frames;
        }
        world.SetCloseGuard([&session] { return session.MayClose(); });
        world.Run(frames);
        std::error_code ignored;
        // Discarding is tested first, so edits the user gave up are not written back even if the
        // model is still dirty. The error code overload keeps a failed removal from throwing.
        if (session.discarded) std::filesystem::remove(model.AutosavePath(), ignored);
        // Stopped with unsaved edits (--frames, a signal): they stay in the autosave, found on the next open.
        else if (model.Dirty() && !model.WriteAutosave(error))
            context.err << "monster-match edit: unsaved edits could not be kept: " << error << "\n";
        else if (model.Dirty())
            context.err << "monster-match edit: unsaved edits kept in " << model.AutosavePath() << "\n";
        // Comes after the autosave, so a failed screenshot changes the exit status to 1 without
        // costing any edits.
        if (screenshot && !world.backend()->SaveScreenshot(world, options.screenshotPath)) {
            context.err << "monster-match edit: could not write the screenshot '" << options.screenshotPath
                        << "'\n";
            return 1;
        }
        return 0;
    }

private:
    // Stays empty when no file is named, and each use above tests for that or passes it on as the
    // save path.
    std::string file_;
    bool estimate_ = false, estimateOnPause_ = false;
};

}  // namespace

// The class is local to this file, so callers can get one only here, as a Command.
std::unique_ptr<Command> MakeEditCommand() { return std::make_unique<EditCommand>(); }

}  // namespace App
