// Reaches into the game: the layer check must refuse it.
#pragma once
#include "game/core/Popup.h"
