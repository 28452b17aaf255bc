// The components that start the platform services when the game launches: the social
// SDK (activated again on every return from the background), push messages (logged
// only), advert mediation, and the session singleton that carries them all from scene
// to scene. None of them changes the game.
#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/World.h"

namespace Engine {
class World;
struct PushMessage;
}  // namespace Engine

class SocialSdkManager : public Engine::Component {
public:
    void Awake() override { Activate(); }
    void OnApplicationPause(bool paused) override;

private:
    void Activate();
};

class PushNotificationController : public Engine::Component {
public:
    void Start() override;

private:
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Engine::PushMessage& message);
};

class MediationInit : public Engine::Component {
public:
    std::string mediationAdUnitId;
    void Start() override;
};

class SessionManager : public Engine::Component {
public:
    static SessionManager* In(const Engine::World& world) { return world.Service<SessionManager>(); }
    void Awake() override;
    void OnDestroy() override;
};

// The object of the first scene that carries the start-up services and the advert
// manager; made once per run (a scene opened later finds the one that survived).
Engine::GameObject* EnsureStartupServices(Engine::World& world);
