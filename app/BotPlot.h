// The difficulty curve of `bot --all-levels` as a PNG: win rate and mean stars per
// level for each policy, drawn with cairo for a design review.
#pragma once
#include <string>
#include <vector>

namespace App {

struct PlotSeries {
    std::string policy;
    std::vector<double> winRate;    // 0..1, one per level
    std::vector<double> meanStars;  // 0..3, one per level; a lost play counts 0
};

// Levels are numbered 1..n in the order of the series' values. False, with the reason
// in `error`, when the file cannot be written.
bool DrawDifficultyPlot(const std::string& path, const std::vector<PlotSeries>& series, int playsPerLevel,
                        std::string& error);

}  // namespace App
