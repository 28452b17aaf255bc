/*
 * Connects the world to the platform's social, push and mediation services, and builds the one
 * object that carries them together with the advert manager. EnsureStartupServices is the way in:
 * it returns the existing session's object or assembles a new one. Each component then starts its
 * own service.
 */
#include "game/services/StartupServices.h"

#include <random>

#include "engine/Adverts.h"
#include "engine/Log.h"
#include "engine/Messaging.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "game/core/SingleInstance.h"
#include "game/services/AdsManager.h"
#include "game/systems/PuzzleMatchManager.h"

void SocialSdkManager::OnApplicationPause(bool paused) {
    if (!paused) Activate();  // back from the background: the app counts as started again
}

void SocialSdkManager::Activate() {
    auto& social = gameObject().world().platform().social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // Activation has to wait for initialization, so it runs as the completion callback, which
    // holds the social service by reference.
    social.Init([&social] { social.ActivateApp(); });
}

void PushNotificationController::Start() {
    auto& push = gameObject().world().platform().push();
    // The listeners stay with the push service, so they hold a handle and do nothing once the
    // controller no longer resolves.
    Engine::Handle<PushNotificationController> self(this);
    push.tokenReceived.AddListener([self](const std::string& token) {
        if (auto* controller = self.Get()) controller->OnTokenReceived(token);
    });
    push.messageReceived.AddListener([self](const Engine::PushMessage& message) {
        if (auto* controller = self.Get()) controller->OnMessageReceived(message);
    });
    // Both listeners are in place before Start, so its token can reach them. A service already
    // running keeps its token.
    if (!push.started()) {
        // A registration token as a messaging service would hand out: random, never logged.
        static constexpr char kDigits[] = "0123456789abcdef";
        std::random_device device;
        std::string token;
        for (int i = 0; i < 32; ++i) token += kDigits[device() % 16];
        push.Start(token);
    }
}

void PushNotificationController::OnTokenReceived(const std::string& /*token*/) {
    Engine::LogDebug("Received a registration token");
}

void PushNotificationController::OnMessageReceived(const Engine::PushMessage& message) {
    Engine::Log("Received a new message from : " + message.from);
}

void MediationInit::Start() {
    using Korvane::Game::Common::PuzzleMatchManager;
    auto& world = gameObject().world();
    // An identifier set beforehand wins over the configuration; with neither, it is passed on
    // empty.
    if (auto* manager = PuzzleMatchManager::In(world); mediationAdUnitId.empty() && manager)
        mediationAdUnitId = manager->gameConfig.adverts.mediationAdUnitId;
    world.platform().adverts().Initialize("", [] {});
    world.platform().mediation().Initialize(mediationAdUnitId);
}

void SessionManager::Awake() { KeepSingleInstance(*this); }

void SessionManager::OnDestroy() { ReleaseSingleInstance(*this); }

Engine::GameObject* EnsureStartupServices(Engine::World& world) {
    // Finding a session makes repeated calls harmless: they add no second set of components.
    if (auto* session = SessionManager::In(world)) return &session->gameObject();
    auto& object = world.CreateObject("Services");
    object.SetActive(false);  // every component in place before any wakes
    object.AddComponent<SessionManager>();
    object.AddComponent<SocialSdkManager>();
    object.AddComponent<PushNotificationController>();
    object.AddComponent<MediationInit>();
    object.AddComponent<AdsManager>();
    // Activation comes last, when the components can find one another on the object.
    object.SetActive(true);
    return &object;
}
