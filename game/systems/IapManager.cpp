/*
 * Registers the configured coin packs with the purchase service and answers its callbacks. A
 * delivered purchase is matched to its pack by store id, checked against the transactions already
 * credited, committed to the store, and only then shown to the player. The value ProcessPurchase
 * returns tells the service whether the purchase is finished or must stay pending. A failed
 * purchase changes no coins and only raises an alert.
 */
#include "game/systems/IapManager.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Purchasing.h"
#include "engine/World.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/systems/Transactions.h"

namespace Korvane::Game::Common {

// The configuration is held by reference and read again at each purchase, so it must outlive this
// object. The controller and extensions stay null until the service calls OnInitialized.
IapManager::IapManager(Engine::World& world, const GameConfiguration& config)
    : world_(world), config_(config) {
    Engine::ConfigurationBuilder builder;
    for (const auto& item : config_.iapItems)
        builder.AddProduct(item.storeId, Engine::ProductType::Consumable);
    world_.platform().purchases().Initialize(this, builder);
}

// Detaches before the object goes, as the service was given a plain pointer to it.
IapManager::~IapManager() { world_.platform().purchases().Detach(this); }

void IapManager::OnInitialized(Engine::StoreController* storeController,
                               Engine::ExtensionProvider* extensionProvider) {
    controller = storeController;
    extensions = extensionProvider;
}

// Purchases stay unavailable until the next start.
void IapManager::OnInitializeFailed(Engine::InitializationFailureReason /*reason*/) {}

Engine::PurchaseProcessingResult IapManager::ProcessPurchase(const Engine::Product& purchased) {
    const std::string& id = purchased.definition.id;
    const IapItem* item = nullptr;
    for (const auto& candidate : config_.iapItems)
        if (candidate.storeId == id) {
            item = &candidate;
            break;
        }
    if (!item) return Engine::PurchaseProcessingResult::Complete;  // not ours to credit

    auto& store = world_.store();
    const std::string& transaction = purchased.transactionID;
    // Must come before the credit. A repeated delivery is answered with Complete, without coins or
    // an alert, so that the service can close it.
    if (CreditedBefore(store, transaction)) {
        Engine::Log("IapManager: transaction " + transaction + " was credited before; completing it");
        return Engine::PurchaseProcessingResult::Complete;
    }
    // Coins and receipt in one batch, before the service hears "complete". Not kept: the
    // purchase stays pending and is delivered again at the next start.
    if (!CreditPurchase(store, transaction, item->numCoins)) {
        Engine::LogError("IapManager: the coins of transaction " + transaction +
                         " could not be stored; the purchase stays pending");
        return Engine::PurchaseProcessingResult::Pending;
    }
    // CreditPurchase writes to the store directly, so the coin listeners have not heard of the
    // change yet. With no coin system there is nobody to tell, and the coins are stored all the
    // same.
    if (auto* coins = PuzzleMatchManager::Coins(world_)) coins->Refresh();

    Announce(kPurchaseTitle, PurchasedText(item->numCoins));
    return Engine::PurchaseProcessingResult::Complete;
}

void IapManager::OnPurchaseFailed(const Engine::Product& product, Engine::PurchaseFailureReason reason) {
    Announce(kErrorTitle, FailureText(product.localizedTitle, reason));
}

// The numbers follow the order of PurchaseFailureReason, which the overload in the header casts to
// int; reordering that enum would attach the wrong texts. A value outside 0 to 6 reads as an
// unknown error.
std::string IapManager::GetPurchaseFailureReasonString(int reason) {
    switch (reason) {
    case 0:
        return "Purchasing is not available.";
    case 1:
        return "Existing purchase pending.";
    case 2:
        return "Product is not available.";
    case 3:
        return "Invalid signature.";
    case 4:
        return "User cancelled.";
    case 5:
        return "Payment was declined.";
    case 6:
        return "Duplicate transaction.";
    default:
        return "Unknown error.";
    }
}

std::string IapManager::PurchasedText(int numCoins) {
    return "You purchased " + std::to_string(numCoins) + " coins!";
}

std::string IapManager::FailureText(const std::string& productTitle, Engine::PurchaseFailureReason reason) {
    return "There was an error when purchasing " + productTitle + ": " +
           GetPurchaseFailureReasonString(reason);
}

void IapManager::ListenForAlerts(const void* owner, AlertListener listener) {
    alertOwner_ = owner;
    alertListener_ = std::move(listener);
}

void IapManager::StopListening(const void* owner) {
    // A screen that closes after another has taken over the alerts must not remove the newer
    // listener, so a call from a former owner does nothing.
    if (owner != alertOwner_) return;
    alertOwner_ = nullptr;
    alertListener_ = {};
}

void IapManager::Announce(const std::string& title, const std::string& body) const {
    if (alertListener_) alertListener_(title, body);
}

}  // namespace Korvane::Game::Common
