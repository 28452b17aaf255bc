// Board set-up: a level file becomes a laid-out board (pieces, background cells,
// element layers, camera zoom), single pieces are made with the colour rule, and the
// small cell accessors the other concerns share.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scheduler.h"
#include "engine/Store.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/core/SoundManager.h"
#include "game/records/FileUtils.h"
#include "game/records/PersistentKeys.h"

namespace Korvane::Game::Common {

using Korvane::Core::FileUtils;
using Korvane::Core::SoundManager;

namespace {

// Draw orders of the element layers: honey and syrup behind the piece, ice over it.
constexpr int kUnderPieceOrder = -1;
constexpr int kOverPieceOrder = 1;

template <class T = Tile>
T* TakePiece(ObjectPool* pool) {
    if (!pool) return nullptr;
    Engine::GameObject* object = pool->GetObject();
    if (!object) return nullptr;
    T* piece = object->GetComponent<T>();
    if (!piece) {
        Engine::LogError("Pool \"" + pool->gameObject().name + "\" made an object without a piece");
        Korvane::Core::ReturnToPool(object);
    }
    return piece;
}

Engine::GameObject* TakeLayer(ObjectPool* pool, Engine::Vec3 position, int sortingOrder) {
    if (!pool) return nullptr;
    Engine::GameObject* layer = pool->GetObject();
    if (!layer) return nullptr;
    layer->transform.SetPosition(position);
    if (auto* sprite = layer->GetComponent<Engine::SpriteRenderer>()) sprite->sortingOrder = sortingOrder;
    return layer;
}

// Every pool below an object, in hierarchy order, active or not. A pool's own
// children are its instances, so the walk does not go below a pool: a level reset
// stays cheap however many pieces the pools hold.
void CollectPools(const Engine::GameObject& object, std::vector<ObjectPool*>& pools) {
    if (auto* pool = object.GetComponent<ObjectPool>()) {
        pools.push_back(pool);
        return;
    }
    for (const auto* child : object.children()) CollectPools(*child, pools);
}

std::vector<ObjectPool*> PoolsBelow(const Engine::Component* owner) {
    std::vector<ObjectPool*> pools;
    if (owner) CollectPools(owner->gameObject(), pools);
    return pools;
}

// The colour of a plain, striped or wrapped candy.
std::optional<CandyColor> CandyColorOf(const Tile* tile) {
    const auto* candy = TileAs<const Candy>(tile);
    if (!candy) return std::nullopt;
    return candy->color;
}

void RemoveOne(std::vector<CandyColor>& colors, CandyColor color) {
    if (const auto it = std::find(colors.begin(), colors.end(), color); it != colors.end()) colors.erase(it);
}

}  // namespace

GameBoard::GameBoard() { tutorial_.firstElement = true; }

GameBoard::~GameBoard() = default;

bool GameBoard::LoadLevel() {
    if (configOverride) {
        gameConfig = *configOverride;
        return ResetLevelData();
    }
    auto config =
        FileUtils::LoadJsonFile<GameConfiguration>(gameObject().world().resources(), "game_configuration");
    if (!config) return false;
    gameConfig = std::move(*config);
    return ResetLevelData();
}

void GameBoard::InitializeObjectPools() {
    for (auto* pool : PoolsBelow(tilePool)) pool->Initialize();
    // A world that presents nothing takes no effect out (SpawnEffect): it makes none.
    // Compliments are texts the scene keeps a log of, so their pool is filled all the same.
    const bool presents = gameObject().world().Presents();
    for (auto* pool : PoolsBelow(fxPool))
        if (presents || pool == fxPool->complimentTextPool) pool->Initialize();
}

// What play on a board of `cells` cells can have out at once, made now so that a move
// makes nothing: the most that thousands of moves on every shipped 9 x 9 level had at
// once, with room to spare (a cascade of striped pieces starts a line effect and a pop
// sound for every cell they cross, and the next pass's overlap those still going).
void GameBoard::ReserveForPlay(int cells) {
    auto& world = gameObject().world();
    // A world that presents nothing takes no effect or sound player out (World::Presents).
    const bool presents = world.Presents();
    if (fxPool && presents) {
        for (auto* pool : {fxPool->horizontalStripedCandyExplosion, fxPool->verticalStripedCandyExplosion})
            if (pool) pool->Reserve(2 * cells);
        for (auto* pool : {fxPool->spawnParticles, fxPool->wrappedCandyExplosion})
            if (pool) pool->Reserve(cells / 2);
    }
    if (tilePool)
        for (auto* pool : tilePool->wrappedCandies)
            if (pool) pool->Reserve(cells / 2);
    int sounds = 0;
    if (SoundManager::In(world) && SoundManager::In(world)->soundPool && presents) {
        sounds = 3 * cells;
        SoundManager::In(world)->soundPool->Reserve(sounds);
    }
    world.tweens().Reserve(std::size_t(4 * cells + 64));
    world.scheduler().ReserveInvocations(std::size_t(sounds + 64));  // each sound waits to go back
    world.scheduler().ReserveRoutines(std::size_t(cells + 64));
    world.ReserveHookLists(
        std::size_t(16 * cells + 256));  // every piece, layer, effect and sound out with its hooks
}

bool GameBoard::ResetLevelData() {
    // 1. The level: a fresh copy, so that element layers destroyed in the last
    //    attempt come back. Nothing below runs when it cannot be loaded.
    if (levelOverride) {
        level_ = *levelOverride;
    } else {
        const std::string path = "Levels/" + std::to_string(levelNumber);
        auto loaded = FileUtils::LoadJsonFile<Common::Level>(gameObject().world().resources(), path);
        if (!loaded) return false;
        level_ = std::move(*loaded);
    }

    // 2. No hint from the last attempt, and nothing else of it either: its gravity
    //    passes, a pending explosion of generated pieces or a regeneration would act on
    //    the new board (whose pieces are the same pooled objects), and a swap whose
    //    pieces go back to their pools below never ends its tween.
    StopHintRoutine();
    ClearSuggestedMatch();
    StopAllRoutines();
    countdownRoutine_.Reset();
    inputLocked_ = false;
    currentlySwapping = false;
    drag_ = false;
    selectedTile_ = nullptr;
    // The whole memo, its direction too: a colour bomb's swap leaves the direction as it
    // was, so a striped piece its cascade makes would take the last attempt's.
    swap_ = {};

    // 3. Per-cell lists, rebuilt below.
    const auto cells = static_cast<std::size_t>(std::max(0, level_.width * level_.height));
    for (auto* list : {&honeys_, &ices_, &syrups1_, &syrups2_}) {
        list->clear();
        list->reserve(cells);
    }
    tiles_.clear();
    tiles_.reserve(cells);
    waitingCells_.assign(cells, nullptr);  // their marks go back with the pools below
    chocolateScratch_.reserve(cells);
    comboDetector_.Reserve(cells);
    collectedScratch_.reserve(static_cast<std::size_t>(std::max(0, level_.width)));
    // Each cell swaps with its right and lower neighbours at most.
    for (auto* swaps : {&possibleSwaps_, &freshSwaps_, &hintCandidates_}) swaps->reserve(2 * cells);
    // A pass's matches: a piece list for every cell at most, none longer than a row and a column.
    matchScratch_.Reserve(cells, static_cast<std::size_t>(std::max(0, level_.width + level_.height)));
    for (auto* list : {&tShapes_, &lShapes_, &horizontalLines_, &verticalLines_, &matches_})
        list->reserve(cells);
    // A chain lists each piece at most twice; its stack holds each step's set above the last.
    explodedScratch_.reserve(2 * cells);
    explosionStack_.reserve(4 * cells);

    // 4. The collectables the goals ask for.
    eligibleCollectables_.clear();
    for (const auto& goal : level_.goals)
        if (const auto* collect = dynamic_cast<const CollectCollectableGoal*>(goal.get()))
            for (int i = 0; i < collect->amount; ++i)
                eligibleCollectables_.push_back(collect->collectableType);

    // 5. Counters.
    currentlyAwarding_ = false;
    boardLocked_ = false;
    if (awardRoutine_.Running()) StopRoutine(awardRoutine_);
    awardRoutine_.Reset();
    awardReport_.reset();
    consecutiveCascades_ = 0;
    currentLimit_ = level_.limit;
    explodedChocolate_ = false;
    gameState_.Reset();
    limitSpent_ = 0;

    // 6. Display.
    if (listener) listener->OnLevelReset(level_);
    UpdateScore(0);

    // 7. Everything of the previous board back into its pool.
    for (auto* pool : PoolsBelow(tilePool)) pool->Reset();
    for (auto* pool : PoolsBelow(fxPool)) pool->Reset();
    ReserveForPlay(int(cells));

    // 8.
    tilePositions_.clear();
    tilePositions_.reserve(cells);
    possibleSwaps_.clear();

    // 9. Pieces, row by row from the top. Every piece sprite has one size, so the
    //    last piece made gives the cell size. A board without any piece keeps the
    //    size it had, or one world unit (the piece size) on its first build.
    bool sized = false;
    for (int y = 0; y < level_.height; ++y) {
        for (int x = 0; x < level_.width; ++x) {
            Tile* piece = CreateTileFromLevel(level_.TileAt(x, y), x, y);
            if (piece) {
                if (const auto* sprite = piece->gameObject().GetComponent<Engine::SpriteRenderer>()) {
                    const auto bounds = sprite->BoundsSize();
                    tileW_ = bounds.x;
                    tileH_ = bounds.y;
                    sized = true;
                }
                if (const auto* collectable = TileAs<const Collectable>(piece)) {
                    const auto it = std::find(eligibleCollectables_.begin(), eligibleCollectables_.end(),
                                              collectable->type);
                    if (it != eligibleCollectables_.end()) eligibleCollectables_.erase(it);
                }
            }
            tiles_.push_back(piece);
        }
    }
    if (!sized && (tileW_ <= 0 || tileH_ <= 0)) tileW_ = tileH_ = 1;

    // 10. Layout: columns centred on 0, rows centred on the board centre's height.
    const float W = tileW_, H = tileH_;
    const float C = boardCenter ? boardCenter->transform.position().y : 0.0f;
    for (int y = 0; y < level_.height; ++y) {
        for (int x = 0; x < level_.width; ++x) {
            const Engine::Vec3 position{
                W * static_cast<float>(x) - W * static_cast<float>(level_.width - 1) / 2,
                C + H * static_cast<float>(level_.height - 1) / 2 - H * static_cast<float>(y), 0};
            if (Tile* piece = tiles_[static_cast<std::size_t>(x + y * level_.width)])
                piece->gameObject().transform.SetPosition(position);
            tilePositions_.push_back(position);
            if (!dynamic_cast<const HoleTile*>(level_.TileAt(x, y)) && tilePool) {
                auto* bgPool = (x + y) % 2 == 0 ? tilePool->darkBgTilePool : tilePool->lightBgTilePool;
                if (bgPool)
                    if (auto* bg = bgPool->GetObject()) bg->transform.SetPosition(position);
            }
        }
    }

    // 11. Element layers; every list keeps one entry per cell.
    for (int y = 0; y < level_.height; ++y) {
        for (int x = 0; x < level_.width; ++x) {
            const Engine::Vec3 position = tilePositions_[static_cast<std::size_t>(x + y * level_.width)];
            Engine::GameObject *honey = nullptr, *ice = nullptr, *syrup1 = nullptr, *syrup2 = nullptr;
            if (tilePool) {
                switch (ElementAt(x, y)) {
                case ElementType::Honey:
                    honey = TakeLayer(tilePool->honeyPool, position, kUnderPieceOrder);
                    break;
                case ElementType::Ice:
                    ice = TakeLayer(tilePool->icePool, position, kOverPieceOrder);
                    break;
                case ElementType::Syrup1:
                    syrup1 = TakeLayer(tilePool->syrup1Pool, position, kUnderPieceOrder);
                    break;
                case ElementType::Syrup2:
                    syrup2 = TakeLayer(tilePool->syrup2Pool, position, kUnderPieceOrder);
                    break;
                case ElementType::None:
                    break;
                }
            }
            honeys_.push_back(honey);
            ices_.push_back(ice);
            syrups1_.push_back(syrup1);
            syrups2_.push_back(syrup2);
        }
    }

    // 12. Zoom: the visible width is z times the distance between the outer column
    //     centres. A one-column board counts as one cell wide, and a zoom of 0 or
    //     less (a configuration without it) leaves the camera as it is, so the
    //     camera never collapses to nothing.
    if (auto* camera = Engine::Camera::main(world())) {
        const auto& world = gameObject().world();
        const float z = gameConfig.GetZoomLevel(world.screenWidth(), world.screenHeight());
        const float span = W * static_cast<float>(std::max(level_.width - 1, 1));
        const float aspect = world.screenWidth() > 0 ? static_cast<float>(world.screenHeight()) /
                                                           static_cast<float>(world.screenWidth())
                                                     : 1.0f;
        const float halfExtent = span * z * aspect / 2;
        if (halfExtent > 0) camera->orthographicSize = halfExtent;
    }

    // 13. Possible moves (frozen on the tutorial level while a lesson runs).
    MarkWaitingCells();
    RefreshPossibleSwaps();
    return true;
}

Tile* GameBoard::CreateTileFromLevel(const LevelTile* levelTile, int x, int y) {
    if (!levelTile || !tilePool) return nullptr;
    Tile* piece = nullptr;
    if (const auto* candy = dynamic_cast<const CandyTile*>(levelTile)) {
        if (candy->type == CandyType::RandomCandy) return CreateTile(x, y, false);
        piece = TakePiece(tilePool->GetCandyPool(static_cast<CandyColor>(candy->type)));
    } else if (const auto* special = dynamic_cast<const SpecialCandyTile*>(levelTile)) {
        const int v = static_cast<int>(special->type);
        if (v < 6)
            piece = TakePiece(
                tilePool->GetStripedCandyPool(StripeDirection::Horizontal, static_cast<CandyColor>(v)));
        else if (v < 12)
            piece = TakePiece(
                tilePool->GetStripedCandyPool(StripeDirection::Vertical, static_cast<CandyColor>(v - 6)));
        else if (v < 18)
            piece = TakePiece(tilePool->GetWrappedCandyPool(static_cast<CandyColor>(v - 12)));
        else
            piece = TakePiece(tilePool->colorBombCandyPool);
    } else if (const auto* block = dynamic_cast<const SpecialBlockTile*>(levelTile)) {
        piece = TakePiece(tilePool->GetSpecialBlockPool(block->type));
    } else if (const auto* collectable = dynamic_cast<const CollectableTile*>(levelTile)) {
        piece = TakePiece(tilePool->GetCollectablePool(collectable->type));
    }
    if (!piece) return nullptr;  // a hole, an empty cell, or no pool for the kind
    piece->board = this;
    piece->x = x;
    piece->y = y;
    return piece;
}

bool GameBoard::PlantMove() {
    if (!tilePool || level_.availableColors.size() < 2) return false;
    auto movable = [this](int x, int y) { return IsNormalCandy(GetTile(x, y)) && !IsIced(x, y); };
    auto deal = [this](int x, int y, CandyColor color) {
        Tile* old = GetTile(x, y);
        Tile* fresh = TakePiece(tilePool->GetCandyPool(color));
        if (!fresh) return;
        fresh->board = this;
        fresh->x = x;
        fresh->y = y;
        fresh->gameObject().transform.SetPosition(old->gameObject().transform.position());
        ReturnTile(old);
        SetTile(fresh, x, y);
    };
    const auto& colors = level_.availableColors;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                bool line = true;
                for (int k = 0; k < 4 && line; ++k) line = movable(x + k * dx, y + k * dy);
                if (!line) continue;
                for (const CandyColor a : colors)
                    for (const CandyColor b : colors) {
                        if (a == b) continue;
                        for (int k = 0; k < 4; ++k) deal(x + k * dx, y + k * dy, k == 2 ? b : a);
                        bool standing = false;
                        for (int k = 0; k < 4; ++k) standing |= HasMatch(x + k * dx, y + k * dy);
                        if (standing) continue;
                        RefreshPossibleSwaps();
                        if (HasPlayableMove()) return true;
                    }
            }
    RefreshPossibleSwaps();
    return false;
}

Tile* GameBoard::CreateTile(int x, int y, bool runtime) {
    if (!tilePool) return nullptr;
    auto& random = world().random();

    // No line of three with the two cells to the left or the two above.
    std::vector<CandyColor>& candidates = colorChoices_;
    candidates.assign(level_.availableColors.begin(), level_.availableColors.end());
    const auto left1 = CandyColorOf(GetTile(x - 1, y)), left2 = CandyColorOf(GetTile(x - 2, y));
    if (left1 && left2 && *left1 == *left2) RemoveOne(candidates, *left1);
    const auto up1 = CandyColorOf(GetTile(x, y - 1)), up2 = CandyColorOf(GetTile(x, y - 2));
    if (up1 && up2 && *up1 == *up2) RemoveOne(candidates, *up1);

    if (runtime && !eligibleCollectables_.empty()) {
        const int r = random.Range(0, 100);
        if (r <= level_.collectableChance) {
            const int i = random.Range(0, static_cast<int>(eligibleCollectables_.size()));
            const CollectableType type = eligibleCollectables_[static_cast<std::size_t>(i)];
            Tile* piece = TakePiece(tilePool->GetCollectablePool(type));
            eligibleCollectables_.erase(eligibleCollectables_.begin() + i);
            if (piece) {
                piece->board = this;
                piece->x = x;
                piece->y = y;
            }
            return piece;
        }
    }

    // With fewer than three colours both neighbours' colours can be excluded. Then
    // the piece is drawn from all available colours, as if nothing were excluded:
    // the line of three it may complete is cleared by the next resolution pass, as
    // any match already on a freshly built board is.
    if (candidates.empty()) candidates.assign(level_.availableColors.begin(), level_.availableColors.end());
    if (candidates.empty()) {
        Engine::LogError("GameBoard: the level has no available colours");
        return nullptr;
    }
    const CandyColor color =
        candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
    Tile* piece = TakePiece(tilePool->GetCandyPool(color));
    if (!piece) return nullptr;
    piece->board = this;
    piece->x = x;
    piece->y = y;
    return piece;
}

CandyColor GameBoard::GetRandomCandyColor() {
    if (level_.availableColors.empty()) return CandyColor::Blue;
    const int i = world().random().Range(0, static_cast<int>(level_.availableColors.size()));
    return level_.availableColors[static_cast<std::size_t>(i)];
}

bool GameBoard::IsNormalCandy(const Tile* tile) {
    return TileAs<const Candy>(tile) && !TileAs<const StripedCandy>(tile) &&
           !TileAs<const WrappedCandy>(tile);
}

bool GameBoard::IsSpecialCandy(const Tile* tile) {
    return TileAs<const StripedCandy>(tile) || TileAs<const WrappedCandy>(tile) ||
           TileAs<const ColorBomb>(tile);
}

void GameBoard::CreateSpawnParticles(Engine::Vec3 position) {
    SpawnEffect(fxPool ? fxPool->spawnParticles : nullptr, position);
}

void GameBoard::Start() {
    if (IsTutorialLevel()) {
        if (tutorialViews.background) tutorialViews.background->SetActive(true);
        if (tutorialViews.title) tutorialViews.title->SetActive(true);
    }
    if (SoundManager::In(world())) SoundManager::In(world())->AddSounds(gameSounds);
}

void GameBoard::OnDestroy() {
    if (SoundManager::In(world())) SoundManager::In(world())->RemoveSounds(gameSounds);
}

int GameBoard::IndexOf(const Tile* tile) const {
    if (!tile) return -1;
    const auto it = std::find(tiles_.begin(), tiles_.end(), tile);
    return it == tiles_.end() ? -1 : static_cast<int>(it - tiles_.begin());
}

const std::vector<Engine::GameObject*>& GameBoard::Layers(ElementType kind) const {
    static const std::vector<Engine::GameObject*> none;
    switch (kind) {
    case ElementType::Honey:
        return honeys_;
    case ElementType::Ice:
        return ices_;
    case ElementType::Syrup1:
        return syrups1_;
    case ElementType::Syrup2:
        return syrups2_;
    case ElementType::None:
        break;
    }
    return none;
}

bool GameBoard::IsIced(int x, int y) const { return ElementAt(x, y) == ElementType::Ice; }

ElementType GameBoard::ElementAt(int x, int y) const {
    const auto* levelTile = level_.TileAt(x, y);
    return levelTile ? levelTile->elementType : ElementType::None;
}

bool GameBoard::IsHole(int x, int y) const {
    const auto* levelTile = level_.TileAt(x, y);
    return levelTile && levelTile->IsHole();
}

bool GameBoard::IsTutorialLevel() const { return world().store().GetInt(PersistentKeys::CurrentLevel) == 1; }

void GameBoard::ReturnTile(Tile* tile) {
    if (tile) Korvane::Core::ReturnToPool(&tile->gameObject());
}

}  // namespace Korvane::Game::Common
