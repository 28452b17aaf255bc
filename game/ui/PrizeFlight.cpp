/*
 * Sends a won prize's picture to the matching bar, or bursts it into sparkles on the spot.
 * FlyPrizeToBar gets the shared layer, converts the starting rectangle to that layer's
 * coordinates, and looks up the target by object name. Both outcomes use the same start point, so
 * the burst also appears where the prize was shown.
 */
#include "game/ui/PrizeFlight.h"

#include "art/ArtNames.h"
#include "game/core/BaseScene.h"
#include "game/systems/DailyRewards.h"
#include "game/ui/UiEffects.h"

namespace Korvane::Game::UI {

namespace {

namespace Names = Korvane::Art::Names;

// One layer per scene, made on the first prize and gone with the scene.
Engine::GameObject& Layer(Engine::World& world) {
    if (auto* layer = world.Find(PrizeFlightLayerName)) return *layer;
    auto& layer = world.CreateObject(PrizeFlightLayerName);
    layer.AddComponent<Engine::RectTransform>().SetFullScreen();
    auto& canvas = layer.AddComponent<Engine::Canvas>();
    canvas.sortingOrder = 500;
    // Copies the scene canvas's match setting so that both canvases scale alike; without a scene
    // canvas the default stays.
    if (auto* scene = world.FindObjectOfType<Core::BaseScene>(); scene && scene->canvas)
        canvas.matchWidthOrHeight = scene->canvas->matchWidthOrHeight;
    layer.AddComponent<CoinFlight>();
    return layer;
}

// Returns null if the bar, the picture below it or its rectangle is missing; the caller then falls
// back to the burst.
Engine::RectTransform* BarPicture(Engine::World& world, const char* bar, const char* picture) {
    auto* object = world.Find(bar);
    auto* target = object ? object->FindDescendant(picture) : nullptr;
    return target ? target->GetComponent<Engine::RectTransform>() : nullptr;
}

}  // namespace

void FlyPrizeToBar(Engine::World& world, Common::DailyBonusType type, const Engine::RectTransform& from) {
    auto& layer = Layer(world);
    // Not checked for null, because Layer adds a CoinFlight whenever it makes the layer.
    auto* flight = layer.GetComponent<CoinFlight>();
    const Engine::Vec2 start = flight->LocalPointOf(from);
    if (Common::IsCoinPrize(type)) {
        // A coin prize in a scene without the coin bar skips this block and reaches the burst, as
        // does a life without its bar.
        if (auto* coin = BarPicture(world, "BuyCoinsBar", "Coin")) {
            flight->sprite = Names::kIconCoin;
            flight->size = 90;
            flight->Fly(start, coin, 10);
            return;
        }
    } else if (type == Common::DailyBonusType::Lives) {
        if (auto* heart = BarPicture(world, "BuyLivesBar", "Life")) {
            flight->sprite = Names::kIconHeart;
            flight->size = 110;
            flight->Fly(start, heart, 5);
            return;
        }
    }
    // No bar for it: sparkles where it was.
    auto& spot = world.CreateObject("PrizeBurst", &layer);
    auto& rect = spot.AddComponent<Engine::RectTransform>();
    rect.sizeDelta = {10, 10};
    rect.anchoredPosition = start;
    auto& burst = spot.AddComponent<UiBurst>();
    burst.sprites = {Names::kSpark, Names::kStar};
    burst.colors = {Engine::Color::Rgb(0xFFF3A0), Engine::Color::Rgb(0xFFD54A)};
    burst.count = 18;
    burst.size = 60;
    burst.Play();
}

}  // namespace Korvane::Game::UI
