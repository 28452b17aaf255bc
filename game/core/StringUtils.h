// Small text helpers.
#pragma once
#include <string>

namespace Korvane::Core::StringUtils {

// "ReachScoreGoal" -> "Reach score goal": every upper-case letter after the first
// character becomes a space and the letter in lower case.
std::string DisplayCamelCaseString(const std::string& camelCase);

// A whole number with its thousands grouped by commas: 3000 -> "3,000".
std::string FormatThousands(long long value);

}  // namespace Korvane::Core::StringUtils
