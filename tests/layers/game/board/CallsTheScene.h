// Runs up the layers: the layer check must refuse it.
#pragma once
#include "game/scenes/GameScene.h"
