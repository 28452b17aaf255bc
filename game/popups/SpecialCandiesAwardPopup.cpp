/*
 * Shows a short notice that needs no input: Start launches a coroutine that waits out
 * kAutoCloseSeconds and then closes the popup, while SetLimitType may reword the caption in the
 * meantime.
 */
#include "game/popups/SpecialCandiesAwardPopup.h"

#include "art/ArtNames.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
using namespace Template;

void SpecialCandiesAwardPopup::Start() {
    Popup::Start();
    StartRoutine(AutoKill());
}

Engine::Routine SpecialCandiesAwardPopup::AutoKill() {
    co_await Engine::WaitForSeconds(kAutoCloseSeconds);
    Close();
}

// Every type other than Time gets the moves wording. The builder starts the caption with that same
// text, so a popup on which this is not called reads as a moves bonus.
void SpecialCandiesAwardPopup::SetLimitType(Common::LimitType type) {
    if (captionText)
        captionText->text = type == Common::LimitType::Time ? "Seconds left become special monsters!"
                                                            : "Moves left become special monsters!";
}

Engine::GameObject* BuildSpecialCandiesAwardPopup(Engine::World& world) {
    auto& root = PopupRoot(world, "SpecialCandiesAwardPopup", {900, 560});
    TitleRibbon(world, root, "Bonus!");
    auto& popup = root.AddComponent<SpecialCandiesAwardPopup>();

    // A striped, a wrapped and a vaccine monster: what the moves left turn into.
    auto& row = Centered(world, "Specials", root, {0, 60}, {600, 190}).gameObject();
    const std::string pictures[] = {Names::StripedH(4), Names::Wrapped(0), Names::kColorBomb};
    for (int i = 0; i < 3; ++i) {
        // With i from 0 to 2, (i - 1) * 200 gives x = -200, 0 and 200, which keeps the three
        // pictures centred in the row.
        auto& piece =
            Centered(world, "Special", row, {(static_cast<float>(i) - 1) * 200, 0}, {180, 180}).gameObject();
        AddImage(piece, pictures[i]).preserveAspect = true;
    }
    popup.captionText = &Label(world, "Caption", root, "Moves left become special monsters!", 50, kSoftInk,
                               {0, -140}, {820, 140});
    return &root;
}

}  // namespace Korvane::Game::Popups
