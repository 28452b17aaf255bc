// Progress that cannot be kept stops the game. The guard watches the game's store and
// the purchase ledger: the moment a write to either is not kept, game time stops and a
// message over everything tells the player, whose only way on is to quit; a headless
// run quits at once. Whatever was kept before stays in the file.
#pragma once
#include <string>

namespace Engine {
class World;
class KeyValueStore;
}  // namespace Engine

namespace Korvane::Game::Services {

inline constexpr const char* StoreFailureName = "StoreFailure";
inline constexpr const char* kStoreFailureTitle = "Progress cannot be saved";
inline constexpr const char* kStoreFailureBody =
    "The game could not save your progress, so it has stopped to keep everything saved before. "
    "Make sure the disk has free space and no other program is using the game's files, then start "
    "the game again.";

// Why the store or the ledger cannot keep progress (an open problem or a failed write);
// empty when both can.
std::string StoreFault(Engine::World& world);

// Watches both for a failed write. Call once the game is set up.
void GuardStore(Engine::World& world);

// Shows the message over everything (in a window) and stops game time.
void ShowStoreFailure(Engine::World& world, const std::string& fault);

}  // namespace Korvane::Game::Services
