// The board: the current level, the grid of pieces, element layers, cell positions
// and every piece of move state. One class; its operations are split over
// GameBoard*.cpp files by concern (setup, input, matching, resolution, explosions,
// obstacles, gravity, hints, scoring).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/board/BoardListener.h"
#include "game/board/ComboDetector.h"
#include "game/board/Match.h"
#include "game/board/Tile.h"
#include "game/board/TilePool.h"
#include "game/core/SoundNames.h"
#include "game/records/Enums.h"
#include "game/records/GameConfiguration.h"
#include "game/records/GameState.h"
#include "game/records/Level.h"

namespace Korvane::Game::Common {

// What one resolution pass did, for tools and tests (cells as they were when matched).
struct PassReport {
    struct MatchCells {
        MatchType type;
        std::vector<std::pair<int, int>> cells;
    };
    struct Created {
        std::string_view
            kind;  // "HorizontalStriped", "VerticalStriped", "Wrapped", "ColorBomb" (static text)
        std::optional<CandyColor> color;
        int x = 0, y = 0;
    };
    bool player = false;
    std::vector<MatchCells> matches;
    std::optional<Created> created;
    int score = 0;  // running score after the pass
};

// What one combo or booster did when it went off, for tools and tests: the cells whose
// piece it removed, in order, and the pieces it made.
struct EffectReport {
    std::string type;  // the combo's class name, or the booster's name
    std::vector<std::pair<int, int>> cleared;
    std::vector<PassReport::Created> created;
};

// What the end-of-level award did, for tools and tests: the pieces the creation step
// made, in order, the cells of the special pieces the explosion step took, in order,
// and the score when the win popup opened.
struct AwardReport {
    std::vector<PassReport::Created> created;
    std::vector<std::pair<int, int>> exploded;
    int startScore = 0;  // the score at the win, before any of the award's points
    int bonus = 0;       // points added so that each move or second left was worth an average one
    int score = 0;
};

class GameBoard : public Engine::Component {
public:
    enum class SwapDirection { Horizontal = 0, Vertical = 1 };
    struct Swap {
        Tile* tileA = nullptr;
        Tile* tileB = nullptr;
    };

    GameBoard();
    ~GameBoard() override;

    // --- Wiring: what the builder hands over ---
    // Told what happened on the board; none: nobody is told.
    BoardListener* listener = nullptr;
    TilePool* tilePool = nullptr;
    FxPool* fxPool = nullptr;
    Engine::GameObject* boardCenter = nullptr;
    std::vector<Korvane::Core::SoundName> gameSounds;
    // The first level's lesson on screen: the hand, the backdrop, the instruction, its title.
    struct TutorialViews {
        Engine::GameObject* pointer = nullptr;
        Engine::GameObject* background = nullptr;
        Engine::GameObject* text = nullptr;
        Engine::GameObject* title = nullptr;
    } tutorialViews;

    // --- First-level tutorial: where its lessons stand (read-only outside the board) ---
    struct TutorialState {
        int swapX = 0, SwapY = 0, newX = 0, newY = 0;  // the hand's path
        bool firstElement = true;
        int matchCount = 0;         // the lesson the next hint shows; -1 when none is left
        bool isDeductSwap = false;  // the lesson list is frozen: moves outside it are refused
        Tile* specialTile = nullptr;
        bool isMatchCountComplete = false;
        Tile* vaccine = nullptr;
        bool showTutorailComplete = false, isSwaptutorailComplete = false, isVaccineInitialized = false,
             isColorbombExist = false, isAllTutorialComplete = false;
        Tile* endPointPosition = nullptr;
        bool levelEnded = false;  // set by EndGame, cleared by StartGame and Continue: no lesson shows
    };
    const TutorialState& Tutorial() const { return tutorial_; }
    // The lesson line, shown only while the level runs.
    void ShowLesson(const std::string& text);
    void HideLesson();

    // --- The last swap: its two pieces and where they went, for the special piece its
    // match may make (read-only outside the board) ---
    struct SwapMemo {
        Tile* lastSelectedTile = nullptr;
        int lastSelectedTileX = 0, lastSelectedTileY = 0;
        CandyColor lastSelectedCandyColor = CandyColor::Blue;
        Tile* lastOtherSelectedTile = nullptr;
        int lastOtherSelectedTileX = 0, lastOtherSelectedTileY = 0;
        CandyColor lastOtherSelectedCandyColor = CandyColor::Blue;
        SwapDirection swapDirection = SwapDirection::Horizontal;
    };
    const SwapMemo& LastSwap() const { return swap_; }
    // The pieces at (ax, ay) and (bx, by) trade cells at once and are remembered as the
    // player's last swap: the board as an accepted swap leaves it when its pieces arrive,
    // with nothing resolved yet (tools and benchmarks that skip the swap's input and tween).
    void ExchangePieces(int ax, int ay, int bx, int by);

    // --- Level and grid ---
    // The current level, a fresh copy each reset; its cells' elements follow the layers destroyed.
    const Common::Level& Level() const { return level_; }
    // The level's counters: score and what the goals count.
    const Common::GameState& GameState() const { return gameState_; }
    // Moves or seconds left.
    int CurrentLimit() const { return currentLimit_; }
    // Moves charged, or seconds the clock took, this attempt, continues included.
    int LimitSpent() const { return limitSpent_; }
    // The grid: the piece on each cell, or null; cell (x, y) is entry x + y * width.
    const std::vector<Tile*>& Tiles() const { return tiles_; }
    // The layer objects of one kind, a cell's entry null where it has none (read-only).
    const std::vector<Engine::GameObject*>& Layers(ElementType kind) const;
    // The mark over each playable cell left empty when the board refilled (nothing can
    // fall into it past a blocker above), null elsewhere (read-only).
    const std::vector<Engine::GameObject*>& WaitingCells() const { return waitingCells_; }
    // The centre of each cell in world space, entry x + y * width.
    const std::vector<Engine::Vec3>& TilePositions() const { return tilePositions_; }
    // A touch is down on a piece.
    bool Drag() const { return drag_; }
    // The piece the last press took (it stays after the release); null when none.
    Tile* SelectedTile() const { return selectedTile_; }
    // The moves that would make a match, as the last refresh found them.
    const std::vector<Swap>& PossibleSwaps() const { return possibleSwaps_; }
    // A piece's size in world units (every piece sprite has one size).
    float TileW() const { return tileW_; }
    float TileH() const { return tileH_; }
    GameConfiguration gameConfig;
    const Common::ComboDetector& ComboDetector() const { return comboDetector_; }
    // The pieces the hint shows now; empty when none is shown.
    const std::vector<Tile*>& SuggestedMatch() const { return suggestedMatch_; }
    // The hint routine runs (it waits for the board to rest, then shows a move).
    bool HintRunning() const { return suggestedMatchRoutine_.Running(); }
    // The pieces are falling or matching: the player's touch waits.
    bool InputLocked() const { return inputLocked_; }
    // The collectables the goals still ask for, one entry each.
    const std::vector<CollectableType>& EligibleCollectables() const { return eligibleCollectables_; }
    // A chocolate went this move, so none spreads when the board settles.
    bool ExplodedChocolate() const { return explodedChocolate_; }
    // Two pieces are trading places (a swap's tween runs).
    bool currentlySwapping = false;
    // Passes since the player's last move that found matches (the compliments count them).
    int ConsecutiveCascades() const { return consecutiveCascades_; }

    // Told after every resolution pass that found matches (tools, tests).
    Engine::Event<const PassReport&> onResolutionPass;
    // Told when a combo or a booster has gone off (before anything falls).
    Engine::Event<const EffectReport&> onEffect;
    // Between these two, the cells explosions clear and the pieces the Create...
    // operations make are written down; End tells onEffect.
    void BeginEffectReport(std::string_view type);
    void EndEffectReport();

    // --- Setup (GameBoardSetup.cpp) ---
    // When set, ResetLevelData builds from a copy of this level instead of the file
    // "Levels/<levelNumber>" (tools and tests).
    std::optional<Common::Level> levelOverride;
    // Otherwise it builds from "Levels/<levelNumber>": the scene sets the level the player chose.
    int levelNumber = 0;
    // When set, LoadLevel uses a copy of this configuration instead of reading
    // "game_configuration" (tools that take a configuration file).
    std::optional<GameConfiguration> configOverride;
    // Both return false, with the fault logged, when a file cannot be loaded.
    bool LoadLevel();
    void InitializeObjectPools();
    bool ResetLevelData();
    Tile* CreateTile(int x, int y, bool runtime);
    // Deals four plain pieces in a row or column as X X Y X, a line one swap completes,
    // with no line standing; the last resort of a board that re-dealing left without a
    // move (a row of pieces over a board shut by chocolate). False where no four such
    // pieces lie in a line.
    bool PlantMove();
    // Inline: the match and move searches read cells millions of times a second.
    Tile* GetTile(int x, int y) const {
        if (!InBoard(x, y)) return nullptr;
        const auto i = static_cast<std::size_t>(x + y * level_.width);
        return i < tiles_.size() ? tiles_[i] : nullptr;
    }
    void SetTile(Tile* tile, int x, int y) {
        if (!InBoard(x, y)) return;
        const auto i = static_cast<std::size_t>(x + y * level_.width);
        if (i < tiles_.size()) tiles_[i] = tile;
    }
    static bool IsNormalCandy(const Tile* tile);
    static bool IsSpecialCandy(const Tile* tile);
    void CreateSpawnParticles(Engine::Vec3 position);
    bool CurrentlyAwarding() const { return currentlyAwarding_; }
    void Start() override;
    void OnDestroy() override;

    // Small helpers shared by the concerns.
    int width() const { return level_.width; }
    int height() const { return level_.height; }
    bool InBoard(int x, int y) const { return x >= 0 && y >= 0 && x < level_.width && y < level_.height; }
    int IndexOf(const Tile* tile) const;        // -1 when not on the board
    bool IsIced(int x, int y) const;            // the cell's element is Ice
    ElementType ElementAt(int x, int y) const;  // None for missing cells
    bool IsHole(int x, int y) const;
    bool IsTutorialLevel() const;  // persistent "CurrentLevel" is 1
    void ReturnTile(Tile* tile);   // back to its pool

    // --- Level flow (GameBoardFlow.cpp) ---
    // Play begins: the countdown of a timed level and the hint routine.
    void StartGame();
    // A timed level's clock: a tick at once, then one every second; at 0 the end check.
    Engine::Routine StartCountdown();
    // The level has ended: the clock stops (the hint routine keeps running).
    void EndGame();
    // A timed level's clock still runs (its last second shows 00:00).
    bool ClockRunning() const { return countdownRoutine_.Running(); }
    // Extra moves or seconds bought: the limit is set to them and a timed level's clock restarts.
    void Continue();
    // The limit as moves, or as "mm:ss" on a timed level.
    void UpdateLimitText();
    static std::string FormatTimeLimit(int seconds);
    static constexpr float kCountdownTickSeconds = 1.0f;

    // --- Input and moves (GameBoardInput.cpp) ---
    void HandleInput();
    void PerformMove();
    Tile* TileUnderPointer() const;

    // --- Matching (GameBoardMatching.cpp) ---
    bool HasMatch(int x, int y) const;
    bool HasHorizontalMatch(int x, int y) const;
    bool HasVerticalMatch(int x, int y) const;
    // This pass's match set; valid until the next call.
    const std::vector<Match>& FindMatches();

    // --- Resolution (GameBoardResolution.cpp) ---
    bool HandleMatches(bool isPlayerMatch);
    Tile* CreateHorizontalStripedTile(int x, int y, CandyColor color);
    Tile* CreateVerticalStripedTile(int x, int y, CandyColor color);
    Tile* CreateWrappedTile(int x, int y, CandyColor color);
    Tile* CreateColorBomb(int x, int y);

    // --- Gravity (GameBoardGravity.cpp) ---
    void ApplyGravity();
    void ApplyGravityInternal();
    int RunningGravityRoutines() const { return runningGravity_; }
    // No gravity routine running and input open.
    bool Settled() const;

    // --- Explosions (GameBoardExplosions.cpp) ---
    void ExplodeTile(Tile* tile, bool didAnySpecialCandyExplode);
    void ExplodeTileNonRecursive(Tile* tile);
    void ExplodeGeneratedTiles(std::vector<Tile*> genTiles);

    // --- Boosters (GameBoardBoosters.cpp) ---
    void OnBoosterModeEnabled();
    void OnBoosterModeDisabled() {}
    // Per frame in booster mode: the lollipop, bomb and colour bomb act on the piece a
    // touch starts on; the switch swaps the piece pressed with the neighbour dragged onto.
    void HandleBoosterInput(BoosterType type);
    void HandleSwitchBoosterInput(BoosterType type);
    // ExplodeTile for the bomb booster: the pieces themselves count toward no goal.
    void ExplodeTileViaBooster(Tile* tile);

    // --- End-of-level award (GameBoardAward.cpp) ---
    // Turns the moves left, or the seconds left in pieces of `awardSecondsPerCandy`,
    // into special candies, explodes every special candy on the board one by one, then
    // opens the win popup. Started by the scene's end check.
    void AwardSpecialCandies();
    // Set when an award starts, cleared with the level data (which also stops the award).
    const std::optional<Common::AwardReport>& AwardReport() const { return awardReport_; }
    static constexpr float kAwardStartSeconds = 1.0f;
    static constexpr float kAwardPopupSeconds = 1.5f;

    // --- Obstacles (GameBoardObstacles.cpp) ---
    void DestroyElements(Tile* tile);
    void DestroySpecialBlocksInternal(Tile* tile);
    void ExpandChocolate();
    bool CheckCollectables();

    // --- Scoring (GameBoardScoring.cpp) ---
    void UpdateScore(int score);

    // --- Hints, regeneration, tutorial (GameBoardHints.cpp) ---
    std::vector<Swap> DetectPossibleSwaps();
    void DetectPossibleSwaps(std::vector<Swap>& out);  // into `out`, keeping its room
    void RefreshPossibleSwaps();                       // the refresh rule, with its level-1 exception
    void HighlightRandomMatch();
    std::vector<Tile*> GetTilesToHighlight(Tile* tile, int x, int y) const;
    void ClearSuggestedMatch();
    // A move a finger can make: a possible swap, or two neighbours that make a combo,
    // with neither piece iced nor a blocker.
    bool HasPlayableMove();
    // Set when no move was left and regeneration could not make one in
    // kRegenerationTries: the board has locked, and the scene ends the attempt.
    bool BoardLocked() const { return boardLocked_; }
    static constexpr int kRegenerationTries = 10;
    void TutorialGravityTail();
    void StartHintRoutine();  // starts HighlightRandomMatchAsync as the hint routine
    void StopHintRoutine();

    void OnInvoke(const std::string& name) override;

private:
    Common::Level level_;
    Common::GameState gameState_;
    int currentLimit_ = 0;
    int limitSpent_ = 0;
    std::vector<Tile*> tiles_;
    bool drag_ = false;
    std::vector<Swap> possibleSwaps_;
    Common::ComboDetector comboDetector_;
    std::optional<Common::AwardReport> awardReport_;
    std::vector<Engine::Vec3> tilePositions_;
    Tile* selectedTile_ = nullptr;
    float tileW_ = 0, tileH_ = 0;
    bool boardLocked_ = false;

    // Steps of the operations above, for the board's own files.
    void ReserveForPlay(int cells);
    Tile* CreateTileFromLevel(const LevelTile* levelTile, int x, int y);
    CandyColor GetRandomCandyColor();
    Engine::Routine ApplyGravityAsync(float delay);
    void ExplodeTileRecursive(Tile* tile, std::vector<Tile*>& explodedTiles);
    Engine::Routine ExplodeGeneratedTilesAsync(std::vector<Tile*> genTiles);
    void ConsumeBooster(BoosterType type);
    Engine::Routine AwardSpecialCandiesAsync();
    void DestroySpecialBlocks(Tile* tile, bool didAnySpecialCandyExplode);
    Tile* CreateChocolate(int x, int y);
    bool AnyChocolateLeft() const;
    // The cell where new pieces come into column x: its topmost cell that is not a hole.
    bool IsColumnEntry(int x, int y) const;
    Engine::Routine HighlightRandomMatchAsync();
    Engine::Routine RegenerateLevel();
    void waitTORemoveBlackOutline();
    void waitToActive();
    void resetMatchCount() { tutorial_.matchCount = 7; }
    // Marks every empty playable cell as waiting, and clears the marks of filled ones.
    void MarkWaitingCells();
    std::vector<Engine::GameObject*> honeys_, ices_, syrups1_, syrups2_;
    std::vector<Engine::GameObject*> waitingCells_;
    std::vector<Tile*> suggestedMatch_;
    bool currentlyAwarding_ = false;
    bool inputLocked_ = false;
    bool explodedChocolate_ = false;
    int consecutiveCascades_ = 0;
    std::vector<CollectableType> eligibleCollectables_;
    Engine::RoutineHandle countdownRoutine_;
    Engine::RoutineHandle awardRoutine_;
    TutorialState tutorial_;
    SwapMemo swap_;
    Engine::RoutineHandle suggestedMatchRoutine_;
    HorizontalMatchDetector horizontalMatchDetector_;
    VerticalMatchDetector verticalMatchDetector_;
    TshapedMatchDetector tShapedMatchDetector_;
    LshapedMatchDetector lShapedMatchDetector_;

    void RecordSwap(Tile& selected, int selectedX, int selectedY, Tile& other, int otherX, int otherY);
    void NoteCleared(int index);
    void NoteCreated(const char* kind, const Tile* piece, std::optional<CandyColor> color);

    int runningGravity_ = 0;
    std::optional<EffectReport> effectReport_;
    // Scratch kept between moves so that a move allocates nothing once the level runs.
    std::vector<Swap> freshSwaps_;
    std::vector<int> swapGrid_;      // the possible-move search's colours
    std::vector<char> holeScratch_;  // gravity's holes
    std::vector<CandyColor> colorChoices_;
    std::vector<Tile*> explosionStack_;           // chained explosions: each call's pieces on top
    std::vector<Tile*> explodedScratch_;          // ExplodeTile's chain
    std::vector<Tile*> chocolateScratch_;         // ExpandChocolate's candidates
    std::vector<Collectable*> collectedScratch_;  // CheckCollectables' finds
    std::vector<Swap> hintCandidates_;
    MatchScratch matchScratch_;
    std::vector<Match> tShapes_, lShapes_, horizontalLines_, verticalLines_, matches_;
};

}  // namespace Korvane::Game::Common
