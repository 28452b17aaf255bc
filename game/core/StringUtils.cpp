/*
 * Turns identifiers and whole numbers into text for display, keeping no state between calls.
 */
#include "game/core/StringUtils.h"

#include <cctype>

namespace Korvane::Core::StringUtils {

std::string DisplayCamelCaseString(const std::string& camelCase) {
    std::string out;
    out.reserve(camelCase.size() + camelCase.size() / 4);
    for (std::size_t i = 0; i < camelCase.size(); ++i) {
        // std::isupper and std::tolower need a value in the unsigned char range; a negative char
        // would be undefined.
        const auto c = static_cast<unsigned char>(camelCase[i]);
        if (i > 0 && std::isupper(c)) {
            out += ' ';
            out += static_cast<char>(std::tolower(c));
        } else {
            out += camelCase[i];
        }
    }
    return out;
}

std::string FormatThousands(long long value) {
    const bool negative = value < 0;
    // Negating the lowest long long would overflow, so one is added before and given back as
    // unsigned: -5 becomes 4, then 5.
    std::string digits =
        std::to_string(negative ? -(value + 1) + 1ULL : static_cast<unsigned long long>(value));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in 3000 that is at i = 1.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace Korvane::Core::StringUtils
