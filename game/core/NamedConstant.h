// What the typed names of scenes, popups and sounds share. Each kind is its own type,
// so a popup's name cannot go where a sound's is wanted, and code names them only by
// their constants: a misspelt constant does not compile. The text is what the engine
// and stored files know them by.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Core {

template <class Kind>
class NamedConstant {
public:
    // From a string literal only (not a pointer into a string that may go away).
    template <std::size_t N>
    constexpr explicit NamedConstant(const char (&text)[N]) : text_(text) {}

    constexpr std::string_view value() const { return text_; }
    constexpr const char* c_str() const { return text_; }

    friend constexpr bool operator==(NamedConstant a, NamedConstant b) { return a.value() == b.value(); }

private:
    const char* text_;
};

// The name in `all` whose text is `text`. Otherwise nothing, and `error` says which
// `kind` was asked for and which there are.
template <class Name, std::size_t N>
std::optional<Name> FindNamed(const std::array<Name, N>& all, std::string_view kind, std::string_view text,
                              std::string& error) {
    for (const Name& name : all)
        if (name.value() == text) return name;
    error = "no " + std::string(kind) + " named \"" + std::string(text) + "\" (there are";
    for (std::size_t i = 0; i < N; ++i) error += (i ? ", " : " ") + std::string(all[i].value());
    error += ")";
    return std::nullopt;
}

}  // namespace Korvane::Core
