/*
 * Builds the help page: a fixed header over a scrolling column of cards. Sections supplies the
 * title, pictures, text and height of each card as plain data. BuildHelpPopup goes through that
 * list twice, first to add up the height of the scrolled content and then to place the cards from
 * the top down. The header is added last so that cards scrolling upwards pass beneath it.
 */
#include "game/popups/HelpPopup.h"

#include <string>
#include <vector>

#include "art/ArtNames.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace {

namespace Names = Korvane::Art::Names;
using namespace Template;
using Engine::Vec2;

// Used for the header and for the space the scroll view leaves free above it, so the two always
// meet.
constexpr float kHeaderHeight = 230;
constexpr float kPicture = 150;
// Pictures 150 wide are centred at 230 / 2 + 10 = 125 and end at 200, which leaves 30 before the
// text.
constexpr float kTextLeft = 230;  // from the section's left edge
constexpr float kMargin = 50;

// The height is set by hand and not measured from the text, so a longer text or another picture
// may need a larger one.
struct Section {
    std::string title;
    std::vector<std::string> pictures;  // drawn in a column beside the text
    std::string text;
    float height = 400;
};

// The order here is the order on the page. Entries that give no height get the default of 400.
std::vector<Section> Sections() {
    using Common::BoosterType;
    // Returns a std::string so that the descriptions can be joined to the literals with +.
    const auto booster = [](BoosterType type) {
        return std::string(BuyBoostersPopup::BoosterDescription(type));
    };
    return {
        {"Swap",
         {Names::Candy(0), Names::Candy(4)},
         "Drag a monster onto a neighbour to swap them. Three or more of a colour in a line clear and the "
         "monsters above fall; a swap that makes no line bounces back.",
         440},
        {"Four in a line",
         {Names::StripedH(2), Names::StripedV(3)},
         "Four in a row make a striped monster. When it goes it clears its whole row, or its whole column: "
         "the stripes show which."},
        {"L and T shapes",
         {Names::Wrapped(1)},
         "Two lines that meet in an L or a T make a wrapped monster. When it goes it clears the monsters "
         "around it."},
        {"Five in a line",
         {Names::kColorBomb},
         "Five in a row make a vaccine. Swap it with a monster to clear every monster of that colour."},
        {"Combos",
         {Names::StripedH(5), Names::Wrapped(0)},
         "Swap two special monsters with each other for a bigger blast: two striped clear a row and a "
         "column, striped and wrapped clear three of each, a vaccine turns a colour into its partner's kind, "
         "and two vaccines clear the whole board.",
         500},
        {"Honey, ice and syrup",
         {Names::kHoney, Names::kIce, Names::kSyrup2},
         "Layers on a cell: honey and syrup under the monster, ice over it. Each line cleared on the cell "
         "takes one layer away; double syrup needs two.",
         560},
        {"Marshmallow",
         {Names::kMarshmallow},
         "It holds its cell and does not fall. A line cleared beside it breaks it."},
        {"Chocolate",
         {Names::kChocolate},
         "Breaks like marshmallow, but after every move that breaks none it spreads onto a neighbouring "
         "monster."},
        {"Steel crate", {Names::kUnbreakable}, "Nothing breaks it: play around it."},
        {"Fruit",
         {Names::kCherry, Names::kWatermelon},
         "Clear the monsters under them to bring them down. They are collected when they reach the bottom "
         "of their column.",
         440},
        {"Boosters",
         {Names::kBoosterLollipop, Names::kBoosterBomb, Names::kBoosterSwitch, Names::kBoosterColorBomb},
         "Tap one in the bar under the board, then the board.\nFirst Aid: " + booster(BoosterType::Lollipop) +
             "\nBomb: " + booster(BoosterType::Bomb) + "\nSwitch: " + booster(BoosterType::Switch) +
             "\nVaccine: " + booster(BoosterType::ColorBomb),
         860},
        {"Lives",
         {Names::kIconHeart},
         "Losing a level, or leaving one, costs a life. Lives come back one at a time while you wait, and "
         "coins refill them at once.",
         400},
        {"Coins",
         {Names::kIconCoin},
         "Coins buy boosters, lives and extra moves or seconds when a level runs out. The daily bonus, the "
         "prize wheel and adverts give coins too.",
         400},
    };
}

}  // namespace

Engine::GameObject* BuildHelpPopup(Engine::World& world) {
    // The whole screen: a page, not a panel, so the scrolling sections have no edge to
    // show past.
    auto& root = PopupRoot(world, "HelpPopup", {0, 0});
    // Opposite anchors with a size of zero stretch the root over its whole parent. The
    // RectTransform and the Image are used unchecked, so PopupRoot has to have added both.
    auto& rootRect = *root.GetComponent<Engine::RectTransform>();
    rootRect.anchorMin = {0, 0};
    rootRect.anchorMax = {1, 1};
    root.GetComponent<Engine::Image>()->sprite = Names::kBackgroundGradient;
    auto& popup = root.AddComponent<HelpPopup>();

    // The view is 230 shorter than the page and its centre is 115 lower, so it starts right under
    // the header and ends at the bottom edge.
    auto& view = Ui(world, "HelpScroll", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -kHeaderHeight / 2},
                    {0, -kHeaderHeight})
                     .gameObject();
    AddImage(view, Names::kPanel, {1, 1, 1, 0}, true);  // takes the drags
    auto& scroll = view.AddComponent<Engine::ScrollView>();
    popup.scroll = &scroll;

    const auto sections = Sections();
    // One margin above the first card and one after each: the thirteen cards come to 6000 and the
    // fourteen margins to 700, so the content is 6700 high.
    float height = kMargin;
    for (const auto& s : sections) height += s.height + kMargin;
    auto& content =
        Ui(world, "HelpContent", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height}).gameObject();
    scroll.content = &content;

    // Moves down by the same steps that were summed above, so the last card ends one margin before
    // the end of the content. The first card starts at 50 and the second at 50 + 440 + 50 = 540.
    float top = kMargin;
    for (const auto& s : sections) {
        auto& card =
            Ui(world, "Section", content, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * kMargin, s.height})
                .gameObject();
        AddImage(card, Names::kPanel);
        // The width is cut by the left offset and 40 more, which keeps the text 40 away from the
        // card's right edge.
        auto& title =
            Ui(world, "Title", card, {0, 1}, {1, 1}, {0, 1}, {kTextLeft, -24}, {-kTextLeft - 40, 80});
        AddText(title.gameObject(), s.title, 58, kInk, Engine::TextAlign::Left);
        // Starts 110 below the card's top and is 130 shorter than the card, so 20 stay free at the
        // bottom. A card of 400 has 270 for its text.
        auto& body =
            Ui(world, "Text", card, {0, 0}, {1, 1}, {0, 1}, {kTextLeft, -110}, {-kTextLeft - 40, -130});
        AddText(body.gameObject(), s.text, 38, kSoftInk, Engine::TextAlign::Left);
        // Pictures are stacked in steps of 160, starting 30 from the top. The four boosters reach
        // down to 660 in their card of 860; the three layers reach 500 of 560.
        for (std::size_t i = 0; i < s.pictures.size(); ++i) {
            auto& picture =
                Ui(world, "Picture", card, {0, 1}, {0, 1}, {0.5f, 1},
                   {kTextLeft / 2 + 10, -30 - static_cast<float>(i) * (kPicture + 10)}, {kPicture, kPicture});
            AddImage(picture.gameObject(), s.pictures[i]).preserveAspect = true;
        }
        top += s.height + kMargin;
    }

    // The header stays put over the scrolling page.
    auto& header =
        Ui(world, "HelpHeader", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kHeaderHeight}).gameObject();
    // The last argument makes the header take touches, as it does for the scroll view, so they do
    // not reach a card that has scrolled beneath it.
    AddImage(header, Names::kPanel, {}, true);
    // Narrowed by 180 on each side, which keeps the title centred and clear of the close button on
    // the right.
    auto& title = Ui(world, "HelpTitle", header, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-360, 0});
    AddText(title.gameObject(), "How to play", 80, kInk);
    // CloseButton's own placement is replaced: the button is anchored halfway up the header's
    // right edge and moved 110 inwards.
    Anchored(CloseButton(world, header, Bind(popup, &HelpPopup::OnCloseButtonPressed)), {1, 0.5f}, {-110, 0});
    return &root;
}

}  // namespace Korvane::Game::Popups
