// In-app purchases: the small interface the game needs of a phone's purchase service
// (a catalogue of products by identifier, start, initialised, purchase, completed,
// failed with a reason), and a local stand-in for it.
//
// The stand-in sells what the local product list (a JSON text resource, by default
// "Store/products") prices. A purchase shows the store's own confirmation sheet over
// the game, with "BuyProductButton", "CancelPurchaseButton" and
// "DeclinePaymentButton"; headless runs tap those buttons through the driver, or set
// `autoAnswer` to answer every purchase without a sheet. Approved purchases are kept
// in the store's own ledger until the game says they are complete, and a ledger left
// with one after a crash delivers it again on the next start, as real stores do.
// Callbacks always arrive on the main thread, in a later frame than the call.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class World;
class GameObject;
class KeyValueStore;

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

// In the service's order; the game maps these to its own texts.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

enum class PurchaseProcessingResult { Complete, Pending };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct Product {
    ProductDefinition definition;
    std::string localizedTitle;
    std::string localizedPriceString;
    bool availableToPurchase = false;
    std::string transactionID;  // set on a purchase
};

// The catalogue handed to the service at start.
class ConfigurationBuilder {
public:
    ConfigurationBuilder& AddProduct(const std::string& id, ProductType type);
    const std::vector<ProductDefinition>& products() const { return products_; }

private:
    std::vector<ProductDefinition> products_;
};

class StoreController {
public:
    virtual ~StoreController() = default;
    // Null for an identifier the store does not sell.
    virtual const Product* WithID(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::string& id) = 0;
    // Finishes a purchase the listener answered Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// The service's platform extensions; the game keeps it and uses none.
class ExtensionProvider {
public:
    virtual ~ExtensionProvider() = default;
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController* controller, ExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& purchased) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class PurchaseService {
public:
    virtual ~PurchaseService() = default;
    virtual void Initialize(StoreListener* listener, const ConfigurationBuilder& catalogue) = 0;
    // The listener is going away: nothing more is told to it.
    virtual void Detach(StoreListener* listener) = 0;
};

// How the local store answers when no one taps its sheet.
enum class LocalPurchaseAnswer { Approve, Cancel, Decline };

struct LocalProductListing {
    std::string id, title, price;
};

class LocalPurchaseService final : public PurchaseService, public StoreController, public ExtensionProvider {
public:
    // `ledgerPath`: where approved purchases wait for the game (":memory:" keeps nothing).
    // `named`: the ledger sits beside a store the player named (see WorldOptions::storeNamed).
    LocalPurchaseService(World& world, const std::string& ledgerPath,
                         std::string productListPath = "Store/products", bool named = false);
    ~LocalPurchaseService() override;

    void Initialize(StoreListener* listener, const ConfigurationBuilder& catalogue) override;
    void Detach(StoreListener* listener) override;
    const Product* WithID(const std::string& id) const override;
    void InitiatePurchase(const std::string& id) override;
    void ConfirmPendingPurchase(const Product& product) override;

    // Empty: every purchase asks through the sheet.
    std::optional<LocalPurchaseAnswer> autoAnswer;
    // Start-up fails with this reason instead of initialising (a phone without a store).
    std::optional<InitializationFailureReason> failInitialization;

    // The sheet's buttons (also what tapping them does).
    void Answer(LocalPurchaseAnswer answer);
    bool SheetOpen() const;
    const std::string& PendingProduct() const { return asking_; }

    // The ledger's entries not yet completed by the game (transaction id, product id).
    std::vector<std::pair<std::string, std::string>> Unfinished() const;
    // The ledger itself: checked at start like the game's store (in use, unusable), and
    // faulted when a write to it fails.
    const KeyValueStore& Ledger() const;
    KeyValueStore& Ledger();
    // Reads a product list from JSON text: [{"id": ..., "title": ..., "price": ...}].
    // Empty with `error` set when the text is not such a list.
    static std::vector<LocalProductListing> ParseProductList(const std::string& json, std::string& error);

    static constexpr const char* kSheetName = "PurchaseSheet";

private:
    friend class LocalStoreHost;
    void Deliver();  // runs on the host's frame
    void Finish(const std::string& transactionId);
    void BuildSheet(const Product& product);
    void CloseSheet();
    struct Pending;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string asking_;  // product shown on the sheet
};

}  // namespace Engine
