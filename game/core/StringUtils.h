// Small text helpers.
#pragma once
#include <string>

namespace Korvane::Core::StringUtils {

// "ReachScoreGoal" -> "Reach score goal": every upper-case letter after the first
// character becomes a space and the letter in lower case.
std::string DisplayCamelCaseString(const std::string& camelCase);

}  // namespace Korvane::Core::StringUtils
