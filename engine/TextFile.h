// Whole text files read from disk, bounded: level and configuration files come from
// designers and players, so anything that is not a plain file of sane size is refused
// before a byte is read (a folder, a FIFO that would block, /dev/zero, a huge file).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Far more than any level or configuration needs (the shipped ones are a few KB).
inline constexpr std::size_t kMaxTextFileBytes = 16u * 1024 * 1024;

struct TextFileResult {
    std::optional<std::string> text;  // the whole file, when it could be read
    std::string fault;                // why not, e.g. "is a folder, not a file"; empty on success
};

TextFileResult ReadTextFile(const std::string& path, std::size_t maxBytes = kMaxTextFileBytes);

// `text` made safe to print on a terminal: control characters, bytes that are not
// UTF-8 and the invisible direction overrides become \xNN or \u{NNNN}; everything
// else (accents, emoji) is kept. A backslash stays as it is.
std::string Printable(std::string_view text, bool keepNewlines = false);

}  // namespace Engine
