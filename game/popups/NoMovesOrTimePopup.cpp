/*
 * Offers a player whose attempt has stalled a paid way to go on, and carries out the choice. Start
 * shows the balance and the avatar; SetGameScene, called once the popup is open, reads the level
 * and picks the locked, timed or moves version. The handlers reach the level through the scene
 * stored there, so without that call the buttons cannot act on it. Paying continues the level,
 * giving up opens the lose popup, and too few coins leads to the shop and then back to a new popup
 * of this kind.
 */
#include "game/popups/NoMovesOrTimePopup.h"

#include "art/ArtNames.h"
#include "engine/Store.h"
#include "game/core/PopupNames.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"
#include "game/core/StringUtils.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/PlayingLevel.h"
#include "game/popups/PopupEffects.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/systems/Transactions.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
namespace Keys = Common::PersistentKeys;
using namespace Template;

void NoMovesOrTimePopup::Start() {
    Popup::Start();
    auto& store = gameObject().world().store();
    // Read once, when the popup starts. After a visit to the shop a new popup opens, so it shows
    // the new balance.
    if (numCoinsText)
        numCoinsText->text = Core::StringUtils::FormatThousands(store.GetInt(std::string(Keys::NumCoins)));
    // The template holds both avatars and one is hidden here: 0 keeps the girl, any other value
    // keeps the boy.
    const bool boyChosen = store.GetInt(std::string(Keys::AvatarSelected)) != 0;
    if (boyChosen && girl) girl->SetActive(false);
    if (!boyChosen && boy) boy->SetActive(false);
}

namespace {
// "Add +{0} extra {1} to continue."
std::string Offer(int amount, const char* what) {
    // Offer(5, "moves") gives "Add +5 extra moves to continue."
    std::string text = "Add +";
    text += std::to_string(amount);
    text += " extra ";
    text += what;
    text += " to continue.";
    return text;
}

std::string Plus(int amount) {
    std::string text = "+";
    text += std::to_string(amount);
    return text;
}
}  // namespace

void NoMovesOrTimePopup::SetGameScene(Korvane::Core::BaseScene* scene) {
    // Stored before the checks below, so it is kept even when the level has no configuration and
    // the template's texts stay as they are.
    gameScene = scene;
    const auto* level = LevelOf(scene);
    if (!level || !level->Configuration()) return;
    const auto& config = *level->Configuration();
    // Tested before the limit, because more moves or seconds cannot help a board without a
    // possible swap. Offer, price and balance all go, which leaves the X as the way out.
    if (level->Locked()) {
        if (movesGroup) movesGroup->SetActive(false);
        if (timeGroup) timeGroup->SetActive(false);
        if (playButton) playButton->SetActive(false);
        if (coinsGroup) coinsGroup->SetActive(false);
        // The counter may still show moves: the board, not the limit, has run out.
        if (title1Text) title1Text->text = "No moves!";
        if (title2Text) title2Text->text = "No swap on the board can make a line.";
        if (giveUpText) giveUpText->text = "Tap X to end this attempt";
        // Stops here so that neither branch below writes an offer over these texts.
        return;
    }
    if (level->Limit() == Common::LimitType::Time) {
        if (movesGroup) movesGroup->SetActive(false);
        if (title1Text) title1Text->text = "Out of time!";
        if (title2Text) title2Text->text = Offer(config.numExtraTime, "seconds");
        if (costText) costText->text = std::to_string(config.extraTimeCost);
        if (numExtraTimeText) numExtraTimeText->text = Plus(config.numExtraTime);
    } else {
        // Every limit other than time is shown as moves. With numExtraMoves 5 and extraMovesCost
        // 10, the popup shows "+5" and a price of 10.
        if (timeGroup) timeGroup->SetActive(false);
        if (title1Text) title1Text->text = "Out of moves!";
        if (title2Text) title2Text->text = Offer(config.numExtraMoves, "moves");
        if (costText) costText->text = std::to_string(config.extraMovesCost);
        if (numExtraMovesText) numExtraMovesText->text = Plus(config.numExtraMoves);
    }
}

void NoMovesOrTimePopup::OnPlayButtonPressed() {
    auto* level = LevelOf(gameScene.Get());
    // The button is hidden on a locked board, but the rule is kept here too, so no coins are taken
    // for an attempt that cannot go on.
    if (!level || !level->Configuration() || level->Locked()) return;
    const auto& config = *level->Configuration();
    int price = 0;
    switch (level->Limit()) {
    case Common::LimitType::Moves:
        price = config.extraMovesCost;
        break;
    case Common::LimitType::Time:
        price = config.extraTimeCost;
        break;
    default:
        return;
    }
    auto& store = gameObject().world().store();
    // A balance equal to the price is enough: 10 coins at a price of 10 go on to the payment, 9
    // lead to the shop.
    if (store.GetInt(std::string(Keys::NumCoins)) < price) {
        Core::SoundManager::Play(world(), Core::SoundNames::Button);
        OpenCoinsPopup();
        return;
    }
    // Not kept: the session stops, and the extra moves are not given.
    if (!Common::PayCoins(store, price)) return;
    // The payment went straight to the store, so the coins system is told to refresh afterwards.
    if (auto* coins = Common::PuzzleMatchManager::Coins(world())) coins->Refresh();
    if (coinParticles) coinParticles->Play();
    Core::SoundManager::Play(world(), Core::SoundNames::CoinsPopButton);
    // The level pointer was fetched at the top, so continuing does not need this popup's members
    // after the close.
    Close();
    level->Continue();
}

void NoMovesOrTimePopup::OnExitButtonPressed() {
    // Fetched before the close for the same reason. The offer closes first, so the lose popup does
    // not open on top of it.
    auto* level = LevelOf(gameScene.Get());
    Close();
    if (level) level->OpenLosePopup();
}

void NoMovesOrTimePopup::OpenCoinsPopup() {
    auto* scene = parentScene.Get();
    if (!LevelOf(scene)) return;
    scene->CloseCurrentPopup();
    // The shop may stay open for a while. A handle gives null if the scene has gone by then, where
    // a plain pointer would dangle.
    const Engine::Handle<Korvane::Core::BaseScene> handle(scene);
    // Runs when the shop or the alert closes, whether or not coins were bought, so the player
    // returns to the same choice. The new popup knows no level yet, which is why SetGameScene is
    // called again.
    auto reopen = [handle] {
        if (auto* s = handle.Get())
            s->OpenPopup<NoMovesOrTimePopup>(Core::PopupNames::NoMovesOrTime,
                                             [handle](NoMovesOrTimePopup* popup) {
                                                 if (popup) popup->SetGameScene(handle.Get());
                                             });
    };
    auto& world = gameObject().world();
    if (world.HasTemplate(Core::PopupNames::BuyCoins.c_str())) {
        // The listener is added inside the callback because the shop popup does not exist before
        // it.
        scene->OpenPopup<Core::Popup>(Core::PopupNames::BuyCoins, [reopen](Core::Popup* shop) {
            if (shop) shop->onClose.AddListener(reopen);
        });
        return;
    }
    // A build without the coin shop still tells the player why nothing happened.
    scene->OpenPopup<AlertPopup>(Core::PopupNames::Alert, [reopen](AlertPopup* alert) {
        if (!alert) return;
        alert->SetTitle("Not enough coins");
        alert->SetText("You need more coins to continue.");
        // Closing the message also brings the offer back, so the player can still give up from
        // there.
        alert->onClose.AddListener(reopen);
    });
}

Engine::GameObject* BuildNoMovesOrTimePopup(Engine::World& world) {
    auto& root = PopupRoot(world, "NoMovesOrTimePopup", {900, 1120});
    auto& popup = root.AddComponent<NoMovesOrTimePopup>();
    popup.title1Text = &TitleRibbon(world, root, "Out of moves!");

    // The balance, in a pill under the ribbon.
    auto& coins = Centered(world, "Coins", root, {0, 380}, {360, 100}).gameObject();
    popup.coinsGroup = &coins;
    AddImage(coins, Names::kPanelInset);
    auto& coinIcon = Ui(world, "CoinIcon", coins, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {50, 0}, {90, 90});
    AddImage(coinIcon.gameObject(), Names::kIconCoin).preserveAspect = true;
    // As wide as the pill less 100, so 360 - 100 = 260, and moved 40 to the right to make room for
    // the coin.
    auto& coinText = Ui(world, "NumCoinsText", coins, {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-100, 0});
    popup.numCoinsText = &AddText(coinText.gameObject(), "0", 60, kInk);

    // What is offered: moves or seconds, large.
    for (const bool timed : {false, true}) {
        // Both groups take the same place, so one has to be hidden before the popup makes sense;
        // SetGameScene does that.
        auto& group =
            Centered(world, timed ? "TimeGroup" : "MovesGroup", root, {0, 110}, {560, 300}).gameObject();
        auto& icon = Centered(world, "Icon", group, {-120, 0}, {250, 250});
        AddImage(icon.gameObject(), timed ? Names::kIconClock : Names::kIconMoves).preserveAspect = true;
        auto& amount =
            Centered(world, timed ? "NumExtraTimeText" : "NumExtraMovesText", group, {130, 0}, {300, 200});
        // The "+5" stands only until SetGameScene writes the configured amount.
        auto& text = AddText(amount.gameObject(), "+5", 150, kInk, Engine::TextAlign::Center,
                             Engine::Color::Rgb(0xffffff, 0.9f));
        (timed ? popup.numExtraTimeText : popup.numExtraMovesText) = &text;
        (timed ? popup.timeGroup : popup.movesGroup) = &group;
    }

    popup.title2Text = &Label(world, "Title2Text", root, "", 50, kSoftInk, {0, -110}, {800, 90});

    // The label is empty because the button carries its own coin and price: the coin left of the
    // middle, the price in the right half.
    auto& play = Button(world, "PlayButton", root, Names::kButtonGreen, "", {0, -290}, {560, 170},
                        Bind(popup, &NoMovesOrTimePopup::OnPlayButtonPressed));
    auto& playObject = play.gameObject();
    popup.playButton = &playObject;
    auto& playIcon =
        Ui(world, "CoinIcon", playObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-110, 4}, {110, 110});
    AddImage(playIcon.gameObject(), Names::kIconCoin).preserveAspect = true;
    auto& cost = Ui(world, "CostText", playObject, {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {-50, 4}, {0, 0});
    popup.costText = &AddText(cost.gameObject(), "0", 84, kWhite, Engine::TextAlign::Center,
                              OutlineFor(Names::kButtonGreen));
    popup.coinParticles =
        &BuildSparkBurst(world, playObject, "CoinParticles", Names::kIconCoin, {1, 1, 1, 1}, 14, 7);

    // Kept in a field because a locked board replaces this hint with another.
    popup.giveUpText =
        &Label(world, "GiveUpHint", root, "or tap X to give up", 40, kSoftInk, {0, -440}, {700, 60});
    // Bound to the give-up handler and not to a plain close, so leaving by the X leads on to the
    // lose popup.
    CloseButton(world, root, Bind(popup, &NoMovesOrTimePopup::OnExitButtonPressed), "ExitButton");

    // Wholly inside the bottom-left corner, clear of the button and the hint.
    for (const bool isBoy : {false, true}) {
        // Both avatars are built on the same spot, 40 to 190 across and 47 to 197 up from the
        // corner, and Start hides the one not chosen.
        auto& avatar =
            Ui(world, isBoy ? "Boy" : "Girl", root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {115, 122}, {150, 150});
        AddImage(avatar.gameObject(), isBoy ? Names::kAvatarBoy : Names::kAvatarGirl).preserveAspect = true;
        (isBoy ? popup.boy : popup.girl) = &avatar.gameObject();
    }
    return &root;
}

}  // namespace Korvane::Game::Popups
