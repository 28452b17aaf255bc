// Text resources by path under the assets folder: "Levels/7" is assets/Levels/7.json.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Resources {
public:
    explicit Resources(std::string root = "assets") : root_(std::move(root)) {}
    void SetRoot(std::string root) { root_ = std::move(root); }
    const std::string& root() const { return root_; }
    // The file for a resource path: root/path.json (or root/path itself when it has an extension).
    std::string FileFor(const std::string& path) const;
    bool Exists(const std::string& path) const;
    // The resource names (file names without ".json") of the JSON files in `folder`,
    // sorted; empty when the folder is missing or unreadable.
    std::vector<std::string> Names(const std::string& folder) const;
    // Nothing when the file is missing, is not a plain file or is too large
    // (Engine::ReadTextFile); `fault`, when given, receives the reason.
    std::optional<std::string> LoadText(const std::string& path, std::string* fault = nullptr) const;

private:
    std::string root_;
};

}  // namespace Engine
