// The two music loops (Music.cpp), whole or a part at a time. Internal to art/.
#pragma once
#include <vector>

#include "art/Synth.h"

namespace Korvane::Art {

std::vector<float> MusicLoop();
std::vector<float> MenuMusicLoop();
// The same loops, a bar or a part of the mix at each Next.
Synth::Parts MusicParts();
Synth::Parts MenuMusicParts();

}  // namespace Korvane::Art
