// Canvas-layer effects of the end popups: sparks thrown out of a star when it lights,
// and a star that flies in from large and lands with a bump.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Ambient.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/SoundNames.h"

namespace Korvane::Game::Popups {

// Its pieces are child images made by the builder, so playing allocates nothing.
class SparkBurst : public Engine::Component {
public:
    float speed = 620;  // canvas units per second
    float gravity = -900;
    float lifetime = 0.85f;
    float size = 56;

    void Play();
    bool isPlaying() const { return age_ >= 0; }
    void Update() override;

    // Set by the builder: where each child flies.
    struct Piece {
        Engine::Vec2 velocity;
        float spin;
    };
    std::vector<Piece> pieces_;

private:
    float age_ = -1;
};

// A burst of `count` pieces under `parent`, centred on it.
SparkBurst& BuildSparkBurst(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                            const std::string& sprite, Engine::Color color, int count, unsigned seed);

// Flies its object in: hidden for `delay` seconds, then from 2.4x scale and a turn down
// to its size with a little bump, then plays `onLanded` bursts.
class StarFlyIn : public Engine::Component {
public:
    float delay = 0;
    static constexpr float kFlightSeconds = 0.38f;
    std::vector<SparkBurst*> onLanded;
    std::optional<Core::SoundName> landSound;  // played when it lands, when set

    void Start() override;
    void Update() override;
    bool landed() const { return landed_; }

private:
    float age_ = 0;
    bool landed_ = false;
};

// Drops falling from a cloud, over and over, for as long as the object is shown and the
// player is about; on a screen left alone the rain fades out and the cloud stays.
class RainFall : public Engine::AmbientMotion {
public:
    float height = 260;    // how far a drop falls, canvas units
    float seconds = 0.7f;  // for one fall

protected:
    void Animate(float dt, float amount) override;

private:
    float age_ = 0;
};

// `count` drops under `parent`, spread over `width` canvas units.
RainFall& BuildRainFall(Engine::World& world, Engine::GameObject& parent, int count, float width);

}  // namespace Korvane::Game::Popups
