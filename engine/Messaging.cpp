/*
 * Holds a push token until the next Update announces it, and records the calls made to the social
 * and advert services.
 */
#include "engine/Messaging.h"

#include "engine/Log.h"

namespace Engine {

void PushMessaging::Start(std::string token) {
    started_ = true;
    pendingToken_ = std::move(token);
}

void PushMessaging::Update() {
    if (pendingToken_.empty()) return;
    const std::string token = std::move(pendingToken_);
    // Clearing before the call lets a listener that calls Start queue a fresh token for the next
    // Update.
    pendingToken_.clear();
    tokenReceived.Invoke(token);
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    initialized_ = true;
    LogDebug("social: initialised");
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
    ++activations_;
    LogDebug("social: app activated");
}

void AdvertMediation::Initialize(const std::string& adUnitId) {
    adUnitId_ = adUnitId;
    LogDebug("mediation: initialised for " + adUnitId);
}

}  // namespace Engine
