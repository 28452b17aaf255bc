// The application manager: one per world, from the first scene to the end of the
// world. It loads the configuration once, seeds the keys that must exist from the
// first start, owns the lives and coin components, and carries the two values that
// pass between the level map and the game scene. Every scene carries a Loader that
// creates it when none exists, so the game can start in any scene.
#pragma once
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/World.h"
#include "game/records/GameConfiguration.h"

namespace Korvane::Game::Common {

class LivesSystem;
class CoinsSystem;
class IapManager;

class PuzzleMatchManager : public Engine::Component {
public:
    GameConfiguration gameConfig;
    LivesSystem* livesSystem = nullptr;
    CoinsSystem* coinsSystem = nullptr;
    int lastSelectedLevel = 0;
    bool unlockedNextLevel = false;
    // The purchase glue, made once the configuration is loaded.
    IapManager* iapManager = nullptr;
    // False when "game_configuration" could not be read: nothing was seeded.
    bool configurationLoaded = false;
    // Why it could not be read: the file, the member and the fault.
    std::string configurationFault;

    PuzzleMatchManager();
    ~PuzzleMatchManager() override;
    void Awake() override;
    void OnDestroy() override;

    // The world's manager, its lives, coins and lives cap, or null (0) when there is
    // none, as in a scene built alone for a test.
    static PuzzleMatchManager* In(const Engine::World& world) { return world.Service<PuzzleMatchManager>(); }
    static LivesSystem* Lives(const Engine::World& world) {
        auto* manager = In(world);
        return manager ? manager->livesSystem : nullptr;
    }
    static CoinsSystem* Coins(const Engine::World& world) {
        auto* manager = In(world);
        return manager ? manager->coinsSystem : nullptr;
    }
    static int MaxLives(const Engine::World& world) {
        auto* manager = In(world);
        return manager ? manager->gameConfig.maxLives : 0;
    }

    // Seeds each start-up key that is absent; existing values, even 0, are kept.
    static void SeedPersistentKeys(Engine::KeyValueStore& store, const GameConfiguration& config);

private:
    std::unique_ptr<IapManager> ownedIapManager_;
};

// The template path of the manager object and a builder for it (manager, lives and
// coins on one root object) for scenes whose world registers no such template.
inline constexpr const char* GameManagerTemplatePath = "GameManager";
Engine::GameObject* BuildGameManager(Engine::World& world);

// On every scene: creates the manager from `gameManager` when none is registered.
class Loader : public Engine::Component {
public:
    std::string gameManager = GameManagerTemplatePath;
    void Awake() override;
};

}  // namespace Korvane::Game::Common
