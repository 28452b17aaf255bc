// Possible moves, the idle hint, regeneration when no move is left, and the scripted
// first-level tutorial that rides on the hint. Possible moves are found by trying
// each swap on a grid of the pieces' colours; pieces and their positions stay where they are.
#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/board/TutorialPointer.h"
#include "game/records/GameplayConstants.h"

namespace Korvane::Game::Common {

namespace {

constexpr float kRegenerateDelaySeconds = 2.0f;
constexpr float kOutlineRemovalSeconds = 3.0f;

bool IsBlocker(const Tile* tile) { return TileAs<const SpecialBlock>(tile) != nullptr; }

bool IsActive(const Tile* tile) { return tile && tile->gameObject().activeInHierarchy(); }

Engine::Animator* AnimatorOf(const Tile* tile) {
    return tile ? tile->gameObject().GetComponent<Engine::Animator>() : nullptr;
}

// Active and animated: the only pieces a trigger is set on.
void SetTriggerIfAnimated(const Tile* tile, const char* trigger) {
    if (!IsActive(tile)) return;
    if (auto* animator = AnimatorOf(tile)) animator->SetTrigger(trigger);
}

// The dark outline of a first-level piece.
Engine::GameObject* FirstChild(const Tile* tile) {
    if (!tile) return nullptr;
    const auto& children = tile->gameObject().children();
    return children.empty() ? nullptr : children.front();
}

void SetDimmed(const Tile* tile, bool dimmed) {
    if (auto* outline = FirstChild(tile)) outline->SetActive(dimmed);
}

void SetText(Engine::GameObject* object, const std::string& text) {
    if (!object) return;
    if (auto* label = object->GetComponentInChildren<Engine::Text>(true)) label->text = text;
}

std::string DirectionWord(int newX, int newY, int swapX, int swapY) {
    if (newX == swapX) return swapY < newY ? "up" : "down";
    return swapX < newX ? "left" : "right";
}

constexpr const char* kVaccineLesson =
    "Swap the vaccine with a monster to clear every monster of that colour";
constexpr const char* kLessonsDone = "Well done! Now meet the goals to win the level";

// What the player does and what it makes happen: `moved` is the piece the lesson moves,
// `highlighted` how many pieces its line takes.
std::string LessonText(const std::string& direction, const Tile* moved, std::size_t highlighted) {
    const std::string swap = "Swap " + direction;
    if (const auto* striped = TileAs<const StripedCandy>(moved)) {
        const bool row = striped->direction == StripeDirection::Horizontal;
        return swap + ": the striped monster clears its whole " + (row ? "row" : "column");
    }
    if (TileAs<const WrappedCandy>(moved))
        return swap + ": the wrapped monster clears the monsters around it";
    if (highlighted > 3) return swap + ": four or more in a line make a special monster";
    return swap + " to line up three monsters and clear them";
}

}  // namespace

void GameBoard::ShowLesson(const std::string& text) {
    Engine::GameObject* view = tutorialViews.text;
    if (!view) return;
    // No lesson over a level that has ended (the win, the award, out of moves).
    if (tutorial_.levelEnded) {
        view->SetActive(false);
        return;
    }
    SetText(view, text);
    view->SetActive(true);
}

void GameBoard::HideLesson() {
    if (tutorialViews.text) tutorialViews.text->SetActive(false);
}

std::vector<GameBoard::Swap> GameBoard::DetectPossibleSwaps() {
    std::vector<Swap> swaps;
    DetectPossibleSwaps(swaps);
    return swaps;
}

void GameBoard::DetectPossibleSwaps(std::vector<Swap>& swaps) {
    swaps.clear();
    const int w = width(), h = height();
    // The cells' colours inside a border of empty cells, so that the run tests read no
    // pieces and need no bounds checks. An empty cell takes no swap; a piece that matches
    // nothing (a blocker, a colour bomb) still swaps, and may bring a match in.
    constexpr int kEmpty = -2, kUnmatched = -1;
    const int stride = w + 2;
    auto& grid = swapGrid_;
    grid.assign(static_cast<std::size_t>(std::max(0, stride * (h + 2))), kEmpty);
    const auto at = [stride](int x, int y) { return static_cast<std::size_t>((y + 1) * stride + x + 1); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (const Tile* tile = GetTile(x, y)) {
                const auto* candy = TileAs<const Candy>(tile);
                grid[at(x, y)] = candy ? static_cast<int>(candy->color) : kUnmatched;
            }
    // A line of three through cell i, along one axis. A neighbour of the same colour is
    // a cell of the board, so the one past it is at worst the border.
    const auto lineThrough = [&grid](std::size_t i, std::size_t step) {
        const int c = grid[i];
        const bool before = grid[i - step] == c, after = grid[i + step] == c;
        return (before && (after || grid[i - 2 * step] == c)) || (after && grid[i + 2 * step] == c);
    };
    const auto matchAt = [&](std::size_t i) {
        return grid[i] >= 0 && (lineThrough(i, 1) || lineThrough(i, static_cast<std::size_t>(stride)));
    };
    const auto trySwap = [&](int x, int y, int nx, int ny) {
        const std::size_t i = at(x, y), j = at(nx, ny);
        if (grid[j] == kEmpty) return;
        std::swap(grid[i], grid[j]);
        const bool match = matchAt(i) || matchAt(j);
        std::swap(grid[i], grid[j]);
        if (match) swaps.push_back({GetTile(x, y), GetTile(nx, ny)});
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (grid[at(x, y)] == kEmpty) continue;
            if (x < w - 1) trySwap(x, y, x + 1, y);
            if (y < h - 1) trySwap(x, y, x, y + 1);
        }
    }
}

void GameBoard::RefreshPossibleSwaps() {
    if (!IsTutorialLevel()) {
        DetectPossibleSwaps(possibleSwaps_);
        return;
    }
    // The tutorial keeps its lesson list until the lessons are over, but only while one
    // of its swaps can still be made: once every lesson's pieces are gone or apart (the
    // player went their own way, or the level was restarted), the frozen list would
    // refuse every move for the rest of the attempt, and nothing would ever settle again
    // to move the lessons on.
    std::vector<Swap>& fresh = freshSwaps_;
    DetectPossibleSwaps(fresh);
    if (tutorial_.isDeductSwap) {
        const auto stillPossible = [&fresh](const Swap& kept) {
            return std::any_of(fresh.begin(), fresh.end(), [&kept](const Swap& s) {
                return (s.tileA == kept.tileA && s.tileB == kept.tileB) ||
                       (s.tileA == kept.tileB && s.tileB == kept.tileA);
            });
        };
        if (std::any_of(possibleSwaps_.begin(), possibleSwaps_.end(), stillPossible)) return;
    }
    possibleSwaps_.swap(fresh);
    if (tutorial_.matchCount != -1) tutorial_.isDeductSwap = true;
}

void GameBoard::StartHintRoutine() { suggestedMatchRoutine_ = StartRoutine(HighlightRandomMatchAsync()); }

void GameBoard::StopHintRoutine() {
    if (suggestedMatchRoutine_.Running()) StopRoutine(suggestedMatchRoutine_);
    suggestedMatchRoutine_.Reset();
}

Engine::Routine GameBoard::HighlightRandomMatchAsync() {
    const float wait = IsTutorialLevel() ? GameplayConstants::tutoraoilTime
                                         : GameplayConstants::TimeBetweenRandomMatchSuggestions;
    co_await Engine::WaitForSeconds(wait);
    HighlightRandomMatch();
}

void GameBoard::HighlightRandomMatch() {
    const bool tutorial = IsTutorialLevel();
    const int w = width(), h = height();
    auto dimBoard = [&] {
        for (const Tile* tile : tiles_) SetDimmed(tile, true);
    };

    // After the swap lessons: dim, look for the vaccine, and undim 3 s later.
    if (tutorial_.isSwaptutorailComplete && tutorial_.matchCount == 0) {
        if (tutorial) {
            for (int x = 0; x < w; ++x) {
                for (int y = h - 1; y >= 0; --y) {
                    Tile* tile = GetTile(x, y);
                    if (!FirstChild(tile)) continue;
                    if (TileAs<ColorBomb>(tile)) {
                        tutorial_.vaccine = tile;
                        if (auto* animator = AnimatorOf(tile)) animator->SetTrigger("SuggestedMatch");
                        ShowLesson(kVaccineLesson);
                        tutorial_.isSwaptutorailComplete = false;
                        tutorial_.isColorbombExist = true;
                        tutorial_.isDeductSwap = false;
                        tutorial_.matchCount = -1;
                    } else {
                        SetDimmed(tile, true);
                    }
                }
            }
        }
        // The last swap lesson has been played: its line is no longer true.
        if (tutorial && !tutorial_.isColorbombExist) HideLesson();
        Invoke("waitTORemoveBlackOutline", kOutlineRemovalSeconds);
    }
    if (tutorial_.isSwaptutorailComplete || tutorial_.isColorbombExist) return;
    if (tutorial && !tutorial_.isVaccineInitialized) dimBoard();
    if (currentlyAwarding_) return;

    ClearSuggestedMatch();

    auto& candidates = hintCandidates_;
    candidates.clear();
    for (const auto& swap : possibleSwaps_) {
        if (!swap.tileA || !swap.tileB) continue;
        if (IsIced(swap.tileA->x, swap.tileA->y) || IsIced(swap.tileB->x, swap.tileB->y)) continue;
        if (IsBlocker(swap.tileA) || IsBlocker(swap.tileB)) continue;
        candidates.push_back(swap);
    }

    if (candidates.empty()) {
        // A colour bomb beside a candy is always a move.
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                Tile* bomb = GetTile(x, y);
                if (!TileAs<ColorBomb>(bomb) || ElementAt(x, y) != ElementType::None) continue;
                const std::pair<int, int> sides[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& [sx, sy] : sides) {
                    Tile* candy = GetTile(sx, sy);
                    if (!TileAs<Candy>(candy)) continue;
                    suggestedMatch_ = {bomb, candy};
                    SetTriggerIfAnimated(bomb, "SuggestedMatch");
                    SetTriggerIfAnimated(candy, "SuggestedMatch");
                    return;
                }
            }
        }
        if (listener) listener->OnBoardRegenerating();
        StartRoutine(RegenerateLevel());
        return;
    }

    const int count = static_cast<int>(candidates.size());
    int index = 0;
    if (!tutorial) {
        index = gameObject().world().random().Range(0, count);
    } else {
        if (tutorial_.isMatchCountComplete) {
            index = 0;
        } else {
            index = tutorial_.matchCount;
            tutorial_.matchCount =
                tutorial_.matchCount == 2 ? 4 : tutorial_.matchCount + 1;  // lesson 3 is skipped
        }
        if (tutorial_.matchCount >= count) {
            tutorial_.isMatchCountComplete = true;
            tutorial_.isSwaptutorailComplete = true;
            tutorial_.isVaccineInitialized = true;
            tutorial_.matchCount = 0;
        }
    }
    if (index < 0 || index >= count) return;

    Tile* tileA = candidates[static_cast<std::size_t>(index)].tileA;
    Tile* tileB = candidates[static_cast<std::size_t>(index)].tileB;
    // Pieces that have left the board since the list was made show nothing.
    if (!IsActive(tileA) || !IsActive(tileB) || IndexOf(tileA) < 0 || IndexOf(tileB) < 0) return;
    const int ax = tileA->x, ay = tileA->y, bx = tileB->x, by = tileB->y;
    if (!InBoard(ax, ay) || !InBoard(bx, by)) return;

    SetTile(tileB, ax, ay);
    SetTile(tileA, bx, by);

    // Each lesson names the piece it moves: a special piece taught before says nothing
    // about a plain line now.
    if (tutorial) tutorial_.specialTile = nullptr;
    if (HasMatch(bx, by)) {
        for (Tile* t : GetTilesToHighlight(tileA, bx, by)) suggestedMatch_.push_back(t);
        if (tutorial) {
            SetDimmed(tileA, false);
            if (TileAs<StripedCandy>(tileA) || TileAs<WrappedCandy>(tileA)) tutorial_.specialTile = tileA;
            tutorial_.endPointPosition = tileA;
            tutorial_.swapX = bx;
            tutorial_.SwapY = by;
        }
    } else if (HasMatch(ax, ay)) {
        for (Tile* t : GetTilesToHighlight(tileB, ax, ay)) suggestedMatch_.push_back(t);
        if (tutorial) {
            SetDimmed(tileB, false);
            tutorial_.endPointPosition = tileB;
            if (TileAs<StripedCandy>(tileB)) tutorial_.specialTile = tileB;
            tutorial_.swapX = ax;
            tutorial_.SwapY = ay;
        }
    }

    for (Tile* piece : suggestedMatch_) {
        if (!IsActive(piece) || !AnimatorOf(piece)) continue;
        if (tutorial) {
            if (tutorial_.firstElement) {
                // The moved piece comes first: the hand starts on it and points at its partner.
                tutorial_.newX = piece->x;
                tutorial_.newY = piece->y;
                if (tutorialViews.pointer) {
                    tutorialViews.pointer->SetActive(true);
                    auto* path = tutorialViews.pointer->GetComponent<TutorialPointer>();
                    if (!path) path = &tutorialViews.pointer->AddComponent<TutorialPointer>();
                    const Engine::Vec3 start = piece->gameObject().transform.localPosition;
                    const Tile* partner = GetTile(tutorial_.newX, tutorial_.newY);
                    const Engine::Vec3 end = partner ? partner->gameObject().transform.localPosition : start;
                    path->SetPath(start, end);
                }
                tutorial_.firstElement = false;
            }
            SetDimmed(piece, false);
        }
        AnimatorOf(piece)->SetTrigger("SuggestedMatch");
    }

    if (tutorial) {
        tutorial_.firstElement = true;
        SetDimmed(GetTile(tutorial_.newX, tutorial_.newY), false);
        ShowLesson(LessonText(DirectionWord(tutorial_.newX, tutorial_.newY, tutorial_.swapX, tutorial_.SwapY),
                              tutorial_.specialTile, suggestedMatch_.size()));
    }

    SetTile(tileA, ax, ay);
    SetTile(tileB, bx, by);
}

std::vector<Tile*> GameBoard::GetTilesToHighlight(Tile* tile, int x, int y) const {
    std::vector<Tile*> result{tile};
    const auto* candy = TileAs<const Candy>(tile);
    if (!candy) return result;
    const CandyColor color = candy->color;
    auto run = [&](int dx, int dy) {
        for (int cx = x + dx, cy = y + dy;; cx += dx, cy += dy) {
            auto* other = TileAs<Candy>(GetTile(cx, cy));
            if (!other || other->color != color) return;
            result.push_back(other);
        }
    };
    if (HasHorizontalMatch(x, y)) {
        run(-1, 0);
        run(1, 0);
    } else if (HasVerticalMatch(x, y)) {
        run(0, -1);
        run(0, 1);
    }
    return result;
}

void GameBoard::ClearSuggestedMatch() {
    for (const Tile* tile : suggestedMatch_) SetTriggerIfAnimated(tile, "Reset");
    suggestedMatch_.clear();
}

bool GameBoard::HasPlayableMove() {
    auto movable = [this](const Tile* tile) { return tile && !IsBlocker(tile) && !IsIced(tile->x, tile->y); };
    for (const auto& swap : possibleSwaps_)
        if (movable(swap.tileA) && movable(swap.tileB)) return true;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            Tile* a = GetTile(x, y);
            if (!movable(a)) continue;
            for (Tile* b : {GetTile(x + 1, y), GetTile(x, y + 1)})
                if (movable(b) && comboDetector_.GetCombo(b, a)) return true;
        }
    return false;
}

Engine::Routine GameBoard::RegenerateLevel() {
    co_await Engine::WaitForSeconds(kRegenerateDelaySeconds);

    // A new board is not tested for moves by the hint; here it is, so that a board that
    // cannot make one (too few plain pieces, a refill stopped by blockers) ends the
    // attempt instead of regenerating for ever.
    const int w = width(), h = height();
    for (int attempt = 0; attempt < kRegenerationTries; ++attempt) {
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                Tile* old = GetTile(x, y);
                if (!IsNormalCandy(old)) continue;
                const Engine::Vec3 position = old->gameObject().transform.position();
                Tile* fresh = CreateTile(x, y, false);
                if (!fresh) continue;
                fresh->gameObject().transform.SetPosition(position);
                ReturnTile(old);
                SetTile(fresh, x, y);
            }
        }
        RefreshPossibleSwaps();
        if (HasPlayableMove()) break;
    }
    if (!HasPlayableMove()) PlantMove();
    if (!HasPlayableMove()) {
        boardLocked_ = true;
        if (listener) listener->OnBoardLocked();
        co_return;
    }
    StartHintRoutine();
}

void GameBoard::waitTORemoveBlackOutline() {
    tutorial_.isAllTutorialComplete = true;
    for (const Tile* tile : tiles_) SetDimmed(tile, false);
}

void GameBoard::waitToActive() { SetDimmed(GetTile(tutorial_.newX, tutorial_.newY), true); }

void GameBoard::TutorialGravityTail() {
    if (IsTutorialLevel())
        for (const Tile* tile : tiles_) SetDimmed(tile, false);
    if (tutorial_.isMatchCountComplete && tutorial_.isAllTutorialComplete) {
        tutorial_.isDeductSwap = false;
        // The vaccine lesson stands until the vaccine has been used.
        const Tile* vaccine = tutorial_.vaccine;
        const bool vaccineWaits =
            tutorial_.isColorbombExist && IndexOf(vaccine) >= 0 && TileAs<const ColorBomb>(vaccine);
        if (!vaccineWaits) ShowLesson(kLessonsDone);
    }
}

void GameBoard::OnInvoke(const std::string& name) {
    if (name == "waitTORemoveBlackOutline")
        waitTORemoveBlackOutline();
    else if (name == "waitToActive")
        waitToActive();
    else if (name == "resetMatchCount")
        resetMatchCount();
    else
        Engine::LogError("GameBoard: no delayed call named " + name);
}

}  // namespace Korvane::Game::Common
