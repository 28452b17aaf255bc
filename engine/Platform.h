// The platform's SDK stand-ins a world owns: analytics, adverts, in-app purchases, push
// messaging, social and advert mediation. The world names them only through this object,
// and this header names each only by declaration: code that uses one includes that
// one's header too, so a change to one stand-in rebuilds only its users.
#pragma once
#include <memory>
#include <string>

namespace Engine {

class World;
class WallClock;
class Analytics;
class Adverts;
class PushMessaging;
class SocialSdk;
class AdvertMediation;
class PurchaseService;
class LocalPurchaseService;

class Platform {
public:
    // Purchases keep their ledger beside the store at `storePath` (`storeNamed`: a path
    // the player gave, see WorldOptions).
    Platform(World& world, const WallClock& clock, std::string storePath, bool storeNamed);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Analytics& analytics();
    Adverts& adverts();
    PushMessaging& push();
    SocialSdk& social();
    AdvertMediation& mediation();
    // The platform's purchase service: the local stand-in unless one was set.
    PurchaseService& purchases();
    void SetPurchaseService(std::unique_ptr<PurchaseService> service);
    // The stand-in, when it is the service in use (scripts answer its sheet).
    LocalPurchaseService* localPurchases();

    // Once a frame, before the frame's hooks: messages and adverts due arrive.
    void Update(float dt);
    bool HasPendingPush() const;
    // Real seconds until an advert on screen next changes (its countdown), or infinity.
    double SecondsUntilAdvertDue() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
