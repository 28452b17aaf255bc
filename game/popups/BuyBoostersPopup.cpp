/*
 * Sells one bundle of a booster for coins and shows the offer for it. The registered builder makes
 * the popup with blank texts; SetBooster then fills it from a bar button and the level's
 * configuration, and keeps that button for the purchase. OnBuyButtonPressed reads the
 * configuration again through parentScene, so the amount, the price and the purchase need a level
 * as parent. After a purchase the coins system, the effects and the bar button are brought up to
 * date; too small a balance opens the coin shop instead.
 */
#include "game/popups/BuyBoostersPopup.h"

#include "art/ArtNames.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "game/board/GameBoard.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"
#include "game/popups/PlayingLevel.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/DailyRewards.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/systems/Transactions.h"
#include "game/ui/BuyBoosterButton.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace {

namespace Keys = Common::PersistentKeys;
namespace Names = Korvane::Art::Names;
using Common::BoosterType;
using Engine::Vec2;

// A booster missing from the configuration reads as 0; find, unlike operator[], works on a const
// map and adds no entry.
int Lookup(const std::map<BoosterType, int>& map, BoosterType type) {
    const auto it = map.find(type);
    return it == map.end() ? 0 : it->second;
}

}  // namespace

const char* BuyBoostersPopup::BoosterName(BoosterType type) {
    switch (type) {
    case BoosterType::Lollipop:
        return "First Aid";
    case BoosterType::Bomb:
        return "Bomb";
    case BoosterType::Switch:
        return "Switch";
    case BoosterType::ColorBomb:
        return "Vaccine";
    }
    // Reached only by a value outside the four cases; the empty text still gives the caller a
    // valid pointer.
    return "";
}

const char* BuyBoostersPopup::BoosterDescription(BoosterType type) {
    switch (type) {
    case BoosterType::Lollipop:
        return "Clears one monster of your choice.";
    case BoosterType::Bomb:
        return "Clears a monster of your choice and its neighbours.";
    case BoosterType::Switch:
        return "Swaps two neighbouring monsters, even without a match, and costs no move.";
    case BoosterType::ColorBomb:
        return "Turns a monster into a vaccine: swap it to clear every monster of a colour.";
    }
    return "";
}

void BuyBoostersPopup::Start() {
    Popup::Start();
    // The balance is read once here and not followed afterwards, as a press on the buy button
    // closes the popup anyway.
    if (numCoinsText)
        numCoinsText->text = std::to_string(Common::CoinsSystem::ReadBalance(gameObject().world().store()));
}

// The button is remembered even when null, which makes a later press on the buy button do nothing.
// Picture, name and description depend on the type alone; amount and price are filled only when
// the parent scene gives a level with a configuration, and otherwise keep the text they had.
void BuyBoostersPopup::SetBooster(UI::BuyBoosterButton* button) {
    buyButton = button;
    if (!button) return;
    const BoosterType type = button->boosterType;
    if (boosterImage) {
        switch (type) {
        case BoosterType::Lollipop:
            boosterImage->sprite = lollipopSprite;
            break;
        case BoosterType::Bomb:
            boosterImage->sprite = bombSprite;
            break;
        case BoosterType::Switch:
            boosterImage->sprite = switchSprite;
            break;
        case BoosterType::ColorBomb:
            boosterImage->sprite = colorBombSprite;
            break;
        }
        boosterImage->preserveAspect = true;  // the picture's own proportions
    }
    if (boosterNameText) boosterNameText->text = BoosterName(type);
    if (boosterDescriptionText) boosterDescriptionText->text = BoosterDescription(type);
    if (const auto* level = LevelOf(parentScene.Get());
        const auto* config = level ? level->Configuration() : nullptr) {
        if (boosterAmountText)
            boosterAmountText->text = std::to_string(Lookup(config->ingameBoosterAmount, type));
        if (boosterCostText) boosterCostText->text = std::to_string(Lookup(config->ingameBoosterCost, type));
    }
}

// Closes the popup first, then either buys, offers coins or does nothing when there is no
// configuration to take a price from. A balance equal to the price is enough: at a price of 100,
// 100 coins buy the bundle and 99 open the coin shop.
void BuyBoostersPopup::OnBuyButtonPressed() {
    if (!buyButton) return;
    auto& store = gameObject().world().store();
    const BoosterType type = buyButton->boosterType;
    const std::string stockKey = Keys::BoosterKey(type);
    const int stock = store.GetInt(stockKey);
    // The lines below still read parentScene, buyButton and coinParticles, so they count on this
    // object outliving the call to Close.
    Close();

    auto* scene = parentScene.Get();
    auto* level = LevelOf(scene);
    const auto* config = level ? level->Configuration() : nullptr;
    if (!config) return;
    const int cost = Lookup(config->ingameBoosterCost, type);
    if (cost > Common::CoinsSystem::ReadBalance(store)) {
        Core::SoundManager::Play(world(), Core::SoundNames::Button);
        // Back to the same offer once the coin shop closes.
        Engine::Handle<Korvane::Core::BaseScene> sceneHandle(scene);
        // The button may be gone by the time the coin shop closes; a handle can be tested for
        // that, a raw pointer cannot. The callbacks don't capture this either, since this popup is
        // already closed.
        Engine::Handle<UI::BuyBoosterButton> button(buyButton);
        scene->OpenPopup<Core::Popup>(Core::PopupNames::BuyCoins,
                                      [sceneHandle, button](Core::Popup* coinShop) {
                                          if (!coinShop) return;
                                          coinShop->onClose.AddListener([sceneHandle, button] {
                                              if (auto* reopen = LevelOf(sceneHandle.Get()); reopen && button)
                                                  reopen->OpenBuyBoostersPopup(button.Get());
                                          });
                                      });
        return;
    }
    // The price and the stock in one batch; not kept, nothing is shown as bought.
    (void)stock;
    if (!Common::BuyBooster(store, type, cost, Lookup(config->ingameBoosterAmount, type))) return;
    // BuyBooster was handed the store and not the coins system, so the system has to be told that
    // the balance moved.
    if (auto* coins = Common::PuzzleMatchManager::Coins(world())) coins->Refresh();
    if (coinParticles) coinParticles->Play();
    Core::SoundManager::Play(world(), Core::SoundNames::CoinsPopButton);
    // Reads the stock back from the store, so the bar button shows what the store now holds and
    // not a sum worked out here.
    buyButton->UpdateAmount(store.GetInt(stockKey));
}

namespace {

Engine::GameObject* BuildBuyBoostersPopup(Engine::World& world) {
    using namespace Template;
    auto& root = PopupRoot(world, "BuyBoostersPopup", {900, 1100});
    auto& popup = root.AddComponent<BuyBoostersPopup>();
    popup.lollipopSprite = Names::kBoosterLollipop;
    popup.bombSprite = Names::kBoosterBomb;
    popup.switchSprite = Names::kBoosterSwitch;
    popup.colorBombSprite = Names::kBoosterColorBomb;

    // The ribbon doubles as the booster's name, so it stays blank until SetBooster runs.
    popup.boosterNameText = &TitleRibbon(world, root, "");
    auto& well = Centered(world, "BoosterWell", root, {0, 220}, {380, 380}).gameObject();
    AddImage(well, Names::kPanelInset);
    auto& image = Centered(world, "BoosterImage", well, {0, 0}, {300, 300}).gameObject();
    // The lollipop picture is only a start value; SetBooster puts in the sprite that fits the
    // type.
    popup.boosterImage = &AddImage(image, Names::kBoosterLollipop);
    popup.boosterAmountText =
        &Label(world, "BoosterAmountText", well, "", 72, kWhite, {120, -130}, {160, 100});
    popup.boosterAmountText->outlineColor = Engine::Color::Rgb(0x5a2d82, 0.9f);
    // Stands to the left of the amount, so that the two labels read as "x 3" for a bundle of
    // three.
    auto& times = Label(world, "Times", well, "x", 56, kWhite, {50, -130}, {60, 100});
    times.outlineColor = Engine::Color::Rgb(0x5a2d82, 0.9f);
    popup.boosterDescriptionText =
        &Label(world, "BoosterDescriptionText", root, "", 50, kSoftInk, {0, -60}, {780, 200});

    // The caption is empty because the coin and the price, added as children, take its place and
    // move with the button.
    auto& buy = Button(world, "BuyButton", root, Names::kButtonGreen, "", {0, -300}, {520, 150},
                       Bind(popup, &BuyBoostersPopup::OnBuyButtonPressed));
    auto& coin = Centered(world, "CoinIcon", buy.gameObject(), {-110, 0}, {100, 100}).gameObject();
    AddImage(coin, Names::kIconCoin);
    popup.boosterCostText =
        &Label(world, "BoosterCostText", buy.gameObject(), "", 72, kWhite, {50, 0}, {260, 120});
    popup.boosterCostText->outlineColor = OutlineFor(Names::kButtonGreen);

    // The balance stands clear of the frame below it.
    auto& balance = Centered(world, "Balance", root, {0, -445}, {420, 90}).gameObject();
    auto& balanceCoin = Centered(world, "Coin", balance, {-150, 0}, {80, 80}).gameObject();
    AddImage(balanceCoin, Names::kIconCoin);
    popup.numCoinsText = &Label(world, "NumCoinsText", balance, "0", 60, kInk, {40, 0}, {300, 90});

    // Has the same offset as the buy button, so the coins burst from where the player pressed.
    auto& particles = Centered(world, "CoinParticles", root, {0, -300}, {10, 10}).gameObject();
    auto& system = particles.AddComponent<Engine::ParticleSystem>();
    system.sprite = Names::kIconCoin;
    system.burstCount = 14;
    popup.coinParticles = &system;

    CloseButton(world, root, Bind(popup, &BuyBoostersPopup::OnCloseButtonPressed));
    return &root;
}

}  // namespace

// Has to run before the popup is first opened, as the path is what ties an open request to this
// builder.
void RegisterBuyBoostersPopupTemplate(Engine::World& world) {
    world.RegisterTemplate(BuyBoostersPopup::kPath.c_str(), BuildBuyBoostersPopup);
}

}  // namespace Korvane::Game::Popups
