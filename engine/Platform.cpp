#include "engine/Platform.h"

#include <utility>

#include "engine/Adverts.h"
#include "engine/Analytics.h"
#include "engine/Messaging.h"
#include "engine/Purchasing.h"

namespace Engine {

struct Platform::Impl {
    Impl(World& w, const WallClock& clock, std::string path, bool named)
        : world(w), analytics(clock), adverts(w), storePath(std::move(path)), storeNamed(named) {}
    World& world;
    Analytics analytics;
    Adverts adverts;
    PushMessaging push;
    SocialSdk social;
    AdvertMediation mediation;
    std::string storePath;
    bool storeNamed;
    std::unique_ptr<PurchaseService> purchases;
};

Platform::Platform(World& world, const WallClock& clock, std::string storePath, bool storeNamed)
    : impl_(std::make_unique<Impl>(world, clock, std::move(storePath), storeNamed)) {}

// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
Platform::~Platform() = default;

Analytics& Platform::analytics() { return impl_->analytics; }
Adverts& Platform::adverts() { return impl_->adverts; }
PushMessaging& Platform::push() { return impl_->push; }
SocialSdk& Platform::social() { return impl_->social; }
AdvertMediation& Platform::mediation() { return impl_->mediation; }

PurchaseService& Platform::purchases() {
    if (!impl_->purchases) {
        // The store's ledger sits beside the game's store, so that it lives as long.
        const std::string& path = impl_->storePath;
        // A path "save" gives "save-purchases". ":memory:" is passed on unchanged, since with a
        // suffix it would no longer be that special name.
        const std::string ledger = path == ":memory:" ? path : path + "-purchases";
        impl_->purchases =
            std::make_unique<LocalPurchaseService>(impl_->world, ledger, "Store/products", impl_->storeNamed);
    }
    return *impl_->purchases;
}

void Platform::SetPurchaseService(std::unique_ptr<PurchaseService> service) {
    // The former service is destroyed here, so references taken from purchases() before this call
    // dangle. Passing null makes the next purchases() call build the local service.
    impl_->purchases = std::move(service);
}

// Goes through purchases(), so asking can itself create the local service. The result is null when
// a service of another type was set.
LocalPurchaseService* Platform::localPurchases() { return dynamic_cast<LocalPurchaseService*>(&purchases()); }

void Platform::Update(float dt) {
    impl_->push.Update();
    impl_->adverts.Update(dt);
}

bool Platform::HasPendingPush() const { return impl_->push.HasPending(); }

double Platform::SecondsUntilAdvertDue() const { return impl_->adverts.SecondsUntilDue(); }

}  // namespace Engine
