// Stand-ins for the platform SDKs that only report: push messaging (a registration token
// at start, messages delivered by the driver or tests), the social SDK (initialise,
// activate the app) and advert mediation (initialise with a unit). Each logs what it is
// asked; none changes the game.
#pragma once
#include <functional>
#include <string>

#include "engine/Event.h"

namespace Engine {

struct PushMessage {
    std::string from;  // the sender
    std::string title;
    std::string body;
};

class PushMessaging {
public:
    Event<const std::string&> tokenReceived;
    Event<const PushMessage&> messageReceived;

    // Starts the service: the token is handed out on the next Update.
    void Start(std::string token);
    void Update();
    void Deliver(const PushMessage& message) { messageReceived.Invoke(message); }
    bool started() const { return started_; }

    bool HasPending() const { return !pendingToken_.empty(); }  // delivered on the next frame

private:
    bool started_ = false;
    std::string pendingToken_;
};

class SocialSdk {
public:
    bool IsInitialized() const { return initialized_; }
    void Init(std::function<void()> onInitComplete);
    void ActivateApp();
    int activations() const { return activations_; }

private:
    bool initialized_ = false;
    int activations_ = 0;
};

class AdvertMediation {
public:
    void Initialize(const std::string& adUnitId);
    const std::string& adUnitId() const { return adUnitId_; }

private:
    std::string adUnitId_;
};

}  // namespace Engine
