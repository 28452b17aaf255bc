// Every picture of the game, drawn with cairo at the size a backend asks for and
// registered by name (art/ArtNames.h). No image files are read.
#pragma once
#include <string>

#include "engine/Images.h"

namespace Korvane::Art {

void RegisterArt(Engine::ImageRegistry& registry);

// A grid of every registered picture with its name under it, written as a PNG; with
// `greyscale` the luma alone, to check that the board reads without colour. Returns
// false when the file could not be written.
bool WriteContactSheet(const Engine::ImageRegistry& registry, const std::string& path, int cellPixels,
                       bool greyscale);

}  // namespace Korvane::Art
