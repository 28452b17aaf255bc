// Text resources under the assets root. Paths come from game data (level numbers,
// popup names), so anything that could step outside the root is refused.
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>

#include "engine/Log.h"
#include "engine/TextFile.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

// Checks the text of the path only, without touching the disk. A ".." counts only as a whole
// component, so "a..b" passes while "Levels/../Levels/7" is refused even though it would end
// inside the root.
bool SafeResourcePath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    const fs::path p(path);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string Resources::FileFor(const std::string& path) const {
    fs::path file = fs::path(root_) / path;
    // Appends to the file name without a separator: "Levels/7" becomes "Levels/7.json". A dot
    // inside the name counts as an extension, so "v1.2" is left as it is.
    if (!fs::path(path).has_extension()) file += ".json";
    return file.string();
}

bool Resources::Exists(const std::string& path) const {
    if (!SafeResourcePath(path)) return false;
    std::error_code ec;
    return fs::is_regular_file(FileFor(path), ec);
}

std::vector<std::string> Resources::Names(const std::string& folder) const {
    std::vector<std::string> names;
    if (!SafeResourcePath(folder)) return names;
    std::error_code ec;
    // With the error_code overloads a missing folder ends the loop instead of throwing, and a
    // failure part way keeps the names read so far.
    for (fs::directory_iterator it(fs::path(root_) / folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        std::error_code kind;
        if (file.extension() == ".json" && it->is_regular_file(kind)) names.push_back(file.stem().string());
    }
    // Directory order is unspecified. The order here is by text, so "10" comes before "2".
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> Resources::LoadText(const std::string& path, std::string* fault) const {
    if (!SafeResourcePath(path)) {
        LogError("Refused resource path outside the assets folder: \"" + path + "\"");
        if (fault) *fault = "the path leaves the assets folder";
        return std::nullopt;
    }
    auto file = ReadTextFile(FileFor(path));
    if (fault) *fault = std::move(file.fault);
    return std::move(file.text);
}

}  // namespace Engine
