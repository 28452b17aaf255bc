// Small animations of the shop screens, drawn with canvas images so that they sit in
// a popup's own layer: a burst of pictures (hearts, coins, sparkles) thrown out of a
// point, coins that fly on an arc into the balance, a number that jumps when its text
// changes, and a heart that fills from the bottom when it turns full.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace Engine {
class Animator;
}

namespace Korvane::Game::UI {

// A little jump ("Pop"), for a number or a picture that changes.
void AddPopAnimation(Engine::Animator& animator);

// On a full-size rectangle: Play() throws `count` pictures out of its middle.
class UiBurst : public Engine::Component {
public:
    std::vector<std::string> sprites;   // drawn in turn
    std::vector<Engine::Color> colors;  // tints in turn (empty: white)
    int count = 16;
    float size = 70;
    float speed = 900;  // canvas units per second
    float gravity = -1600;
    float lifetime = 0.9f;

    void Play();
    bool isPlaying() const { return !pieces_.empty(); }
    void Update() override;

private:
    struct Piece {
        Engine::Handle<Engine::GameObject> object;
        Engine::Vec2 position, velocity;
        float age = 0, spin = 0;
    };
    std::vector<Piece> pieces_;
    unsigned seed_ = 12345u;
    float Next();  // 0..1
};

// On a full-size rectangle over a popup: Fly() sends coins from a point to a target
// rectangle along arcs; each arrival makes the target jump.
class CoinFlight : public Engine::Component {
public:
    std::string sprite;
    float size = 80;
    float duration = 0.7f;  // seconds for each coin
    float stagger = 0.06f;

    // `from` is a point in canvas units relative to this object's middle.
    void Fly(Engine::Vec2 from, Engine::RectTransform* target, int count);
    // Where an object's middle is, relative to this object's middle.
    Engine::Vec2 LocalPointOf(const Engine::RectTransform& rect) const;
    bool isFlying() const { return !coins_.empty(); }
    void Update() override;

private:
    struct Coin {
        Engine::Handle<Engine::GameObject> object;
        Engine::Vec2 from, to, bend;
        float delay = 0, age = 0;
    };
    std::vector<Coin> coins_;
    Engine::Handle<Engine::RectTransform> target_;
};

// Makes its object jump (the animator's "Pop") whenever the text on it changes while the
// player is about.
class PopOnChange : public Engine::Component {
public:
    Engine::Text* text = nullptr;
    void Start() override;
    void LateUpdate() override;

private:
    std::string last_;
};

// On a life image: when its picture turns to `fullSprite` the heart fills from the
// bottom (after `delay`), then jumps.
class HeartFill : public Engine::Component {
public:
    Engine::Image* image = nullptr;
    std::string fullSprite;
    float delay = 0;
    static constexpr float kFillSeconds = 0.45f;
    void Start() override;
    void LateUpdate() override;

private:
    std::string last_;
    float age_ = -1;  // <0: not filling
};

}  // namespace Korvane::Game::UI
