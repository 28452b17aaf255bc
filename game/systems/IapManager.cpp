#include "game/systems/IapManager.h"

#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/PuzzleMatchManager.h"

namespace Korvane::Game::Common {

namespace {

const std::string kCredited(PersistentKeys::CreditedTransactions);

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

}  // namespace

IapManager::IapManager(Engine::World& world, const GameConfiguration& config)
    : world_(world), config_(config) {
    Engine::ConfigurationBuilder builder;
    for (const auto& item : config_.iapItems)
        builder.AddProduct(item.storeId, Engine::ProductType::Consumable);
    world_.purchases().Initialize(this, builder);
}

IapManager::~IapManager() { world_.purchases().Detach(this); }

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
    auto credited = Words(store.GetString(kCredited));
    const std::string& transaction = purchased.transactionID;
    for (const auto& seen : credited)
        if (!transaction.empty() && seen == transaction) {
            Engine::Log("IapManager: transaction " + transaction + " was credited before; completing it");
            return Engine::PurchaseProcessingResult::Complete;
        }

    const int balance = CoinsSystem::ReadBalance(store);
    // Coins and receipt in one commit, before the service hears "complete".
    if (!transaction.empty()) credited.push_back(transaction);
    while (static_cast<int>(credited.size()) > kRememberedTransactions) credited.erase(credited.begin());
    std::string list;
    for (const auto& word : credited) list += (list.empty() ? "" : " ") + word;
    auto* coins = PuzzleMatchManager::Coins(world_);
    store.WriteTogether([&] {
        if (!transaction.empty()) store.SetString(kCredited, list);
        if (coins)
            coins->BuyCoins(item->numCoins);
        else
            CoinsSystem::WriteBalance(store, balance + item->numCoins);
    });

    Announce(kPurchaseTitle, PurchasedText(item->numCoins));
    return Engine::PurchaseProcessingResult::Complete;
}

void IapManager::OnPurchaseFailed(const Engine::Product& product, Engine::PurchaseFailureReason reason) {
    Announce(kErrorTitle, FailureText(product.localizedTitle, reason));
}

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
    if (owner != alertOwner_) return;
    alertOwner_ = nullptr;
    alertListener_ = {};
}

void IapManager::Announce(const std::string& title, const std::string& body) const {
    if (alertListener_) alertListener_(title, body);
}

}  // namespace Korvane::Game::Common
