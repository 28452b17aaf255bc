/*
 * Sells products from a local list and reports to one listener, without a real payment. Initialize
 * has to come first: it fills the product list and creates the host component whose Update drains
 * the callback queue. InitiatePurchase then asks one question at a time, through the sheet or an
 * automatic answer, and Answer turns the reply into a queued result. An approved purchase is
 * written to the ledger before the listener hears of it and stays there until it is finished, so
 * the ledger, not the queue, is what survives a restart.
 */
#include "engine/Purchasing.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace Engine {

// Returns the builder for chained calls. Repeated identifiers are kept here and skipped by
// Initialize.
ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type) {
    products_.push_back({id, type});
    return *this;
}

// Gives the service a frame of its own: callbacks are delivered from here.
class LocalStoreHost : public Component {
public:
    // Not owned. The service's destructor sets it to null, because the host object is not
    // destroyed along with the service.
    LocalPurchaseService* service = nullptr;
    void Update() override {
        if (service) service->Deliver();
    }
    // Defined below Impl, since it needs the complete type.
    void OnDestroy() override;
};

namespace {

// A product the store does not sell, named by its identifier alone.
Product Unlisted(const std::string& id) {
    Product product;
    product.definition.id = id;
    // The identifier doubles as the title so that a failure report has something to show. The
    // price stays empty and availableToPurchase stays false.
    product.localizedTitle = id;
    return product;
}

// A pending purchase is stored under this prefix plus its transaction id, with the product id as
// the value.
constexpr const char* kPendingPrefix = "pending:";
constexpr const char* kNextTransaction = "next_transaction";

}  // namespace

struct LocalPurchaseService::Impl {
    World& world;
    KeyValueStore ledger;
    std::string productListPath;
    // Not owned, and null after Detach. Queued callbacks read it when they run, not when they are
    // queued, so each tests it first.
    StoreListener* listener = nullptr;
    std::vector<Product> products;
    Handle<GameObject> host;
    Handle<GameObject> sheet;
    // Callbacks queued with the frame they were queued in; run in a later frame.
    std::deque<std::pair<long, std::function<void()>>> queue;

    Impl(World& w, const std::string& ledgerPath, std::string list, bool named)
        : world(w), ledger(ledgerPath, KeyValueStore::Options{KeyValueStore::kDefaultBusyTimeoutMs, !named}),
          productListPath(std::move(list)) {}

    // The pointer leads into `products` and is good only until the next Initialize clears that
    // list. Callbacks that run later therefore hold a copy of the Product.
    Product* Find(const std::string& id) {
        for (auto& p : products)
            if (p.definition.id == id) return &p;
        return nullptr;
    }
};

void LocalStoreHost::OnDestroy() {
    // With the handle cleared, the next Initialize creates a new host.
    if (service) service->impl_->host.Reset();
}

LocalPurchaseService::LocalPurchaseService(World& world, const std::string& ledgerPath,
                                           std::string productListPath, bool named)
    : impl_(std::make_unique<Impl>(world, ledgerPath, std::move(productListPath), named)) {}

LocalPurchaseService::~LocalPurchaseService() {
    // The host may go on updating after the service is gone, so its pointer back is cleared.
    // Callbacks still queued are dropped with Impl.
    if (auto* host = impl_->host.Get())
        if (auto* c = host->GetComponent<LocalStoreHost>()) c->service = nullptr;
}

// All or nothing: one bad entry empties the whole result. `error` is left untouched on success, so
// the caller must pass it in empty. An empty JSON list is valid and gives no error.
std::vector<LocalProductListing> LocalPurchaseService::ParseProductList(const std::string& json,
                                                                        std::string& error) {
    std::vector<LocalProductListing> out;
    // The last argument turns exceptions off; malformed text yields a discarded value, which the
    // next test catches.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = "not a JSON list of products";
        return {};
    }
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& entry = doc[i];
        // Gives a pointer into `doc` rather than a copy, or null if the entry is no object or the
        // field is missing or not a text.
        auto text = [&](const char* field) -> const std::string* {
            if (!entry.is_object() || !entry.contains(field) || !entry[field].is_string()) return nullptr;
            return entry[field].get_ptr<const std::string*>();
        };
        const std::string *id = text("id"), *title = text("title"), *price = text("price");
        // Only the id must be non-empty; an empty title or price passes. Positions in the message
        // count from 0, so a fault in the second entry names "product 1".
        if (!id || !title || !price || id->empty()) {
            error = "product " + std::to_string(i) + " needs the texts id, title and price";
            return {};
        }
        out.push_back({*id, *title, *price});
    }
    return out;
}

void LocalPurchaseService::Initialize(StoreListener* listener, const ConfigurationBuilder& catalogue) {
    impl_->listener = listener;
    impl_->products.clear();
    std::vector<LocalProductListing> listings;
    const auto text = impl_->world.resources().LoadText(impl_->productListPath);
    // A missing or bad list is logged but is no start-up failure: the listener still gets
    // OnInitialized, with nothing for sale.
    if (!text) {
        LogError("Purchases: no product list at " + impl_->world.resources().FileFor(impl_->productListPath) +
                 "; nothing is for sale");
    } else {
        std::string error;
        listings = ParseProductList(*text, error);
        if (!error.empty())
            LogError("Purchases: " + impl_->world.resources().FileFor(impl_->productListPath) + ": " + error +
                     "; nothing is for sale");
    }
    for (const auto& definition : catalogue.products()) {
        if (impl_->Find(definition.id)) continue;  // the catalogue may name a product twice
        Product product = Unlisted(definition.id);
        product.definition.type = definition.type;
        // The loop does not stop at a match, so if the list names an id twice the last entry wins.
        // For a product on sale that the catalogue names twice, the first type wins.
        for (const auto& listing : listings)
            if (listing.id == definition.id) {
                product.localizedTitle = listing.title;
                product.localizedPriceString = listing.price;
                product.availableToPurchase = true;
            }
        // Only what the store sells is in the controller's collection.
        if (product.availableToPurchase) impl_->products.push_back(product);
    }

    const long frame = impl_->world.time().frameCount;
    if (failInitialization) {
        // Copied now, so changing failInitialization before the callback runs does not alter this
        // result.
        const auto reason = *failInitialization;
        impl_->queue.emplace_back(frame, [this, reason] {
            if (impl_->listener) impl_->listener->OnInitializeFailed(reason);
        });
    } else {
        impl_->queue.emplace_back(frame, [this] {
            if (!impl_->listener) return;
            // The listener gets its controller before any leftover purchase, so it can already use
            // it inside ProcessPurchase.
            impl_->listener->OnInitialized(this, this);
            // Purchases approved before a crash, never completed: delivered again.
            for (const auto& [transaction, productId] : Unfinished()) {
                // Unfinished() returned a copy, so Finish may delete ledger entries while this
                // loop runs. A product no longer sold is still delivered, under its bare
                // identifier. The listener is tested again for each purchase because it may detach
                // in between.
                Product product = impl_->Find(productId) ? *impl_->Find(productId) : Unlisted(productId);
                product.transactionID = transaction;
                if (impl_->listener &&
                    impl_->listener->ProcessPurchase(product) == PurchaseProcessingResult::Complete)
                    Finish(transaction);
            }
        });
    }
    // Created once and kept across scene loads; without it nothing would drain the queue. A second
    // Initialize reuses it.
    if (!impl_->host) {
        auto& object = impl_->world.CreateObject("PurchaseService");
        impl_->world.DontDestroyOnLoad(object);
        object.AddComponent<LocalStoreHost>().service = this;
        impl_->host = &object;
    }
}

void LocalPurchaseService::Detach(StoreListener* listener) {
    // Only the current listener can detach itself, so a late call from an earlier one does not cut
    // off its successor. An approved purchase whose callback then finds no listener stays in the
    // ledger for the next Initialize.
    if (impl_->listener == listener) impl_->listener = nullptr;
}

const Product* LocalPurchaseService::WithID(const std::string& id) const { return impl_->Find(id); }

void LocalPurchaseService::InitiatePurchase(const std::string& id) {
    const long frame = impl_->world.time().frameCount;
    // Takes the product by value, since the closure runs in a later frame, when a pointer into the
    // product list might no longer hold.
    auto fail = [this, frame](Product product, PurchaseFailureReason reason) {
        impl_->queue.emplace_back(frame, [this, product, reason] {
            if (impl_->listener) impl_->listener->OnPurchaseFailed(product, reason);
        });
    };
    const Product* product = impl_->Find(id);
    // Tested before the pending check, so an unknown identifier is reported as unavailable even
    // while another purchase is open.
    if (!product) {
        fail(Unlisted(id), PurchaseFailureReason::ProductUnavailable);
        return;
    }
    if (!asking_.empty()) {
        fail(*product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    // Marks the purchase as open until Answer clears it; further requests fail meanwhile.
    asking_ = id;
    if (autoAnswer) {
        const auto answer = *autoAnswer;
        // Two waits follow: for a request in frame 10, Answer runs in frame 11 at the earliest and
        // queues its result there, so the listener hears in frame 12 at the earliest.
        impl_->queue.emplace_back(frame, [this, answer] { Answer(answer); });
    } else {
        BuildSheet(*product);
    }
}

void LocalPurchaseService::Answer(LocalPurchaseAnswer answer) {
    // With no purchase open there is nothing to answer, so a second tap or a late automatic answer
    // has no effect.
    if (asking_.empty()) return;
    // Cleared before the result is queued, so the listener may start another purchase from its
    // callback.
    const std::string id = std::exchange(asking_, {});
    CloseSheet();
    // Initialize may have replaced the product list while the sheet was up, hence the fallback to
    // the bare identifier.
    Product product = impl_->Find(id) ? *impl_->Find(id) : Unlisted(id);
    const long frame = impl_->world.time().frameCount;
    if (answer != LocalPurchaseAnswer::Approve) {
        const auto reason = answer == LocalPurchaseAnswer::Cancel ? PurchaseFailureReason::UserCancelled
                                                                  : PurchaseFailureReason::PaymentDeclined;
        impl_->queue.emplace_back(frame, [this, product, reason] {
            if (impl_->listener) impl_->listener->OnPurchaseFailed(product, reason);
        });
        return;
    }
    // The payment is taken only once the ledger keeps the purchase until the game
    // completes it. The id carries the time it was made, so that a ledger lost and
    // started again never hands out an id the game has credited before.
    const int number = impl_->ledger.GetInt(kNextTransaction) + 1;
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // With 3 stored, the number is 4 and the id ends in "-4". The counter keeps apart two
    // purchases made in the same millisecond.
    product.transactionID = "local-" + std::to_string(millis) + "-" + std::to_string(number);
    const bool kept = impl_->ledger.WriteTogether([&] {
        impl_->ledger.SetInt(kNextTransaction, number);
        impl_->ledger.SetString(kPendingPrefix + product.transactionID, id);
    });
    // A purchase the ledger could not keep is failed rather than delivered, since a crash before
    // completion would lose it.
    if (!kept) {
        impl_->queue.emplace_back(frame, [this, product] {
            if (impl_->listener)
                impl_->listener->OnPurchaseFailed(product, PurchaseFailureReason::PurchasingUnavailable);
        });
        return;
    }
    // If the listener answers Pending or is gone, the ledger entry stays. It ends with
    // ConfirmPendingPurchase, or is delivered again by the next Initialize.
    impl_->queue.emplace_back(frame, [this, product] {
        if (impl_->listener &&
            impl_->listener->ProcessPurchase(product) == PurchaseProcessingResult::Complete)
            Finish(product.transactionID);
    });
}

// Only the transaction id counts, so the listener must pass on the product it was given in
// ProcessPurchase. One from WithID carries no id and finishes nothing.
void LocalPurchaseService::ConfirmPendingPurchase(const Product& product) { Finish(product.transactionID); }

void LocalPurchaseService::Finish(const std::string& transactionId) {
    if (!transactionId.empty()) impl_->ledger.DeleteKey(kPendingPrefix + transactionId);
}

std::vector<std::pair<std::string, std::string>> LocalPurchaseService::Unfinished() const {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string prefix = kPendingPrefix;
    // Only keys that begin with the prefix and hold a text are taken, which leaves out the
    // transaction counter. The key "pending:local-5-1" gives the transaction id "local-5-1".
    for (const auto& [key, value] : impl_->ledger.Entries())
        if (key.rfind(prefix, 0) == 0)
            if (const auto* product = std::get_if<std::string>(&value))
                out.emplace_back(key.substr(prefix.size()), *product);
    return out;
}

const KeyValueStore& LocalPurchaseService::Ledger() const { return impl_->ledger; }
KeyValueStore& LocalPurchaseService::Ledger() { return impl_->ledger; }

void LocalPurchaseService::Deliver() {
    const long frame = impl_->world.time().frameCount;
    // Entries are queued in frame order, so testing the front is enough. The strict comparison
    // holds back whatever a callback queues during this frame, which also keeps the loop from
    // running on without end.
    while (!impl_->queue.empty() && impl_->queue.front().first < frame) {
        // Taken off the queue before it runs, because the callback may itself add to the queue.
        auto call = std::move(impl_->queue.front().second);
        impl_->queue.pop_front();
        call();
    }
}

bool LocalPurchaseService::SheetOpen() const { return static_cast<bool>(impl_->sheet); }

void LocalPurchaseService::CloseSheet() {
    if (auto* sheet = impl_->sheet.Get()) impl_->world.Destroy(*sheet);
    // Reset at once, so SheetOpen() turns false without waiting for the object to go. Calling this
    // with no sheet up does nothing.
    impl_->sheet.Reset();
}

namespace {

RectTransform& Box(World& world, const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax,
                   Vec2 position, Vec2 size, Color color) {
    auto& rect = CreateUiObject(world, name, parent, anchorMin, anchorMax, {0.5f, 0.5f}, position, size);
    // A fully transparent box gets no Image and so is no raycast target. Labels rely on this: a
    // tap on a caption falls through to the button beneath.
    if (color.a > 0) rect.gameObject().AddComponent<Image>().color = color;
    return rect;
}

Text& Label(World& world, const std::string& name, GameObject& parent, Vec2 position, Vec2 size,
            const std::string& text, float fontSize, Color color, bool bold) {
    // Anchored to the top centre of the parent, so a negative y moves the label down.
    auto& rect = Box(world, name, parent, {0.5f, 1}, {0.5f, 1}, position, size, Color{0, 0, 0, 0});
    auto& label = rect.gameObject().AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return label;
}

// The sheet slides up from below the screen.
class SheetSlide : public Component {
public:
    // `target` is the resting y. BuildSheet must set it, because Update overwrites the position
    // every frame.
    float target = 0, age = 0;
    void Update() override {
        // Uses unscaled time, so the slide does not depend on the game's time scale.
        age += gameObject().world().time().unscaledDeltaTime;
        const float t = std::min(1.0f, age / 0.25f);
        // Fast at first, then slowing. With target 380 and height 760, y starts at -380; after
        // 0.125 s t is 0.5 and e is 0.75, which gives 380 - 0.25 * 760 = 190. From 0.25 s on it
        // stays at 380.
        const float e = 1 - (1 - t) * (1 - t);
        if (auto* rect = gameObject().GetComponent<RectTransform>())
            rect->anchoredPosition.y = target - (1 - e) * rect->sizeDelta.y;
    }
};

}  // namespace

// Drawn by the store, not the game: a plain system sheet sliding up from the bottom.
void LocalPurchaseService::BuildSheet(const Product& product) {
    // Removes any sheet still up, so that there is at most one and the handle always refers to the
    // latest.
    CloseSheet();
    World& world = impl_->world;
    auto& root = world.CreateObject(kSheetName);
    // Lets the sheet outlast a scene change; otherwise asking_ could stay set with no button left
    // to clear it.
    world.DontDestroyOnLoad(root);
    auto& rootRect = root.AddComponent<RectTransform>();
    rootRect.SetFullScreen();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 10000;  // over everything the game draws
    canvas.matchWidthOrHeight = 0;

    // The dim blocks every tap on the game below it.
    auto& dim = Box(world, "Dim", root, {0, 0}, {1, 1}, {}, {}, Color{0, 0, 0, 0.45f});
    dim.gameObject().GetComponent<Image>()->raycastTarget = true;

    auto& sheet = Box(world, "Sheet", root, {0, 0}, {1, 0}, {0, 380}, {-40, 760}, Color::Rgb(0xF4F4F7));
    auto& s = sheet.gameObject();
    // Reads the resting position before the first slide step changes it.
    s.AddComponent<SheetSlide>().target = sheet.anchoredPosition.y;
    Box(world, "Grabber", s, {0.5f, 1}, {0.5f, 1}, {0, -28}, {120, 10}, Color::Rgb(0xC8C8CE));
    Label(world, "StoreName", s, {0, -80}, {900, 60}, "Local Store", 40, Color::Rgb(0x6E6E76), false);
    Label(world, "ProductTitle", s, {0, -170}, {960, 90}, product.localizedTitle, 64, Color::Rgb(0x1C1C1E),
          true);
    Label(world, "ProductPrice", s, {0, -260}, {960, 80}, product.localizedPriceString, 56,
          Color::Rgb(0x1C1C1E), false);
    Label(world, "Account", s, {0, -330}, {960, 50}, "Test account - no money is taken", 34,
          Color::Rgb(0x8E8E93), false);

    // All three buttons differ only in the answer they pass on. Each y is measured from the top of
    // the sheet, so the buttons move with it as it slides.
    auto button = [&](const char* name, float y, const std::string& caption, Color fill, Color ink,
                      LocalPurchaseAnswer answer) {
        auto& rect = Box(world, name, s, {0.5f, 1}, {0.5f, 1}, {0, y}, {880, 110}, fill);
        auto& click = rect.gameObject().AddComponent<ClickReceiver>();
        click.onClick.AddListener([this, answer] { Answer(answer); });
        // The -55 is half the button's height of 110, as Label measures from the top of its
        // parent.
        auto& label = Label(world, "Label", rect.gameObject(), {0, -55}, {880, 110}, caption, 48, ink, true);
        (void)label;
    };
    button("BuyProductButton", -450, "Buy", Color::Rgb(0x0A84FF), Color::Rgb(0xFFFFFF),
           LocalPurchaseAnswer::Approve);
    button("CancelPurchaseButton", -580, "Cancel", Color::Rgb(0xE5E5EA), Color::Rgb(0x0A84FF),
           LocalPurchaseAnswer::Cancel);
    // Nearly clear: a link rather than a button, that still takes taps.
    button("DeclinePaymentButton", -700, "Simulate a declined payment", Color{1, 1, 1, 0.01f},
           Color::Rgb(0xFF3B30), LocalPurchaseAnswer::Decline);
    // The handle refers to the root, so closing the sheet takes the dim and the buttons with it.
    impl_->sheet = &root;
}

}  // namespace Engine
