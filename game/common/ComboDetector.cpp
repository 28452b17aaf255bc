// No pair of pieces is a combo until the combos themselves exist.
#include "game/common/ComboDetector.h"

namespace Korvane::Game::Common {

std::unique_ptr<Combo> ComboDetector::GetCombo(Tile* /*tileA*/, Tile* /*tileB*/) const { return nullptr; }

}  // namespace Korvane::Game::Common
