// The glue between the coin packs of the configuration and the platform's purchase
// service: builds the catalogue (one consumable per pack, in list order), starts the
// service, credits a completed purchase and announces the alert to tell the player;
// the open coin shop listens and shows it. Created once by the application manager
// after the configuration loads.
//
// A purchase's coins are committed to the store, together with its transaction, before
// the service is told that it is complete: a crash in between loses nothing, and the
// service delivering the same transaction again after the crash credits nothing twice.
#pragma once
#include <functional>
#include <string>

#include "engine/Purchasing.h"
#include "game/records/GameConfiguration.h"

namespace Engine {
class World;
}

namespace Korvane::Game::Common {

class IapManager : public Engine::StoreListener {
public:
    IapManager(Engine::World& world, const GameConfiguration& config);
    ~IapManager() override;
    IapManager(const IapManager&) = delete;
    IapManager& operator=(const IapManager&) = delete;

    Engine::StoreController* controller = nullptr;
    Engine::ExtensionProvider* extensions = nullptr;

    void OnInitialized(Engine::StoreController* storeController,
                       Engine::ExtensionProvider* extensionProvider) override;
    void OnInitializeFailed(Engine::InitializationFailureReason reason) override;
    Engine::PurchaseProcessingResult ProcessPurchase(const Engine::Product& purchased) override;
    void OnPurchaseFailed(const Engine::Product& product, Engine::PurchaseFailureReason reason) override;

    static std::string GetPurchaseFailureReasonString(int reason);
    static std::string GetPurchaseFailureReasonString(Engine::PurchaseFailureReason reason) {
        return GetPurchaseFailureReasonString(static_cast<int>(reason));
    }

    // The alert texts of a purchase and of a failure.
    static constexpr const char* kPurchaseTitle = "Purchase";
    static constexpr const char* kErrorTitle = "Error";
    static std::string PurchasedText(int numCoins);
    static std::string FailureText(const std::string& productTitle, Engine::PurchaseFailureReason reason);

    // The screen that shows the alerts listens here, known by its owner: a later
    // listener takes the place of an earlier one, and with none the alert is not shown.
    using AlertListener = std::function<void(const std::string& title, const std::string& body)>;
    void ListenForAlerts(const void* owner, AlertListener listener);
    void StopListening(const void* owner);

private:
    void Announce(const std::string& title, const std::string& body) const;
    const void* alertOwner_ = nullptr;
    AlertListener alertListener_;
    Engine::World& world_;
    const GameConfiguration& config_;
};

}  // namespace Korvane::Game::Common
