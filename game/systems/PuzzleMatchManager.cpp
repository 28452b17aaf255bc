/*
 * Brings the application manager to life and takes it down again. A scene's Loader creates the
 * object if the world has no manager yet; waking then finds the sibling components, loads the
 * configuration, seeds the store and creates the purchase glue, in that order. A failed load
 * leaves the object in place with the later steps undone.
 */
#include "game/systems/PuzzleMatchManager.h"

#include "engine/Log.h"
#include "engine/Store.h"
#include "game/core/SingleInstance.h"
#include "game/records/FileUtils.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/IapManager.h"
#include "game/systems/LivesSystem.h"

namespace Korvane::Game::Common {

// Constructor and destructor are defined here, where IapManager is a complete type; the header
// only declares it, and unique_ptr needs the full type to delete it.
PuzzleMatchManager::PuzzleMatchManager() = default;
PuzzleMatchManager::~PuzzleMatchManager() = default;

void PuzzleMatchManager::Awake() {
    // Only the registered manager is ever used; a later copy removes its own object.
    if (!KeepSingleInstance(*this)) return;

    auto& world = gameObject().world();
    livesSystem = gameObject().GetComponent<LivesSystem>();
    coinsSystem = gameObject().GetComponent<CoinsSystem>();

    auto config = Core::FileUtils::LoadJsonFile<GameConfiguration>(world.resources(), "game_configuration");
    // The lives and coin pointers are already set at this point, but `iapManager` stays null, so
    // users of it must allow for that.
    if (!config) {
        // The loader has logged the file and the fault; start-up stops here.
        configurationFault = config.ErrorText();
        Engine::LogError("PuzzleMatchManager: no configuration; keys not seeded");
        return;
    }
    gameConfig = std::move(*config);
    configurationLoaded = true;

    SeedPersistentKeys(world.store(), gameConfig);
    ownedIapManager_ = std::make_unique<IapManager>(world, gameConfig);
    iapManager = ownedIapManager_.get();
}

void PuzzleMatchManager::OnDestroy() {
    // The plain pointer is cleared before its target is destroyed, so it does not dangle during
    // the teardown.
    iapManager = nullptr;
    ownedIapManager_.reset();
    ReleaseSingleInstance(*this);
}

void PuzzleMatchManager::SeedPersistentKeys(Engine::KeyValueStore& store, const GameConfiguration& config) {
    auto seed = [&store](std::string_view key, int value) {
        const std::string name(key);
        // Tests for the key and not for a zero value, because 0 is a real state here: no lives
        // left, or sound switched off.
        if (!store.HasKey(name)) store.SetInt(name, value);
    };
    seed(PersistentKeys::NumLives, config.maxLives);
    seed(PersistentKeys::NumCoins, config.initialCoins);
    seed(PersistentKeys::SoundEnabled, 1);
    seed(PersistentKeys::MusicEnabled, 1);
}

Engine::GameObject* BuildGameManager(Engine::World& world) {
    auto& object = world.CreateObject("GameManager");
    // Components first, then wake: the manager finds lives and coins on waking.
    object.SetActive(false);
    object.AddComponent<LivesSystem>();
    object.AddComponent<CoinsSystem>();
    object.AddComponent<PuzzleMatchManager>();
    object.SetActive(true);
    return &object;
}

void Loader::Awake() {
    auto& world = gameObject().world();
    // A manager made by an earlier scene's Loader is found here, and this one then does nothing.
    if (PuzzleMatchManager::In(world)) return;
    if (world.HasTemplate(gameManager))
        world.Instantiate(gameManager);
    else
        BuildGameManager(world);
}

}  // namespace Korvane::Game::Common
