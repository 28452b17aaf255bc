#include "game/core/StringUtils.h"

#include <cctype>

namespace Korvane::Core::StringUtils {

std::string DisplayCamelCaseString(const std::string& camelCase) {
    std::string out;
    out.reserve(camelCase.size() + camelCase.size() / 4);
    for (std::size_t i = 0; i < camelCase.size(); ++i) {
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

}  // namespace Korvane::Core::StringUtils
