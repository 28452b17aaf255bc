// The outcome of reading a level or configuration file: the record, or the faults
// that stopped it. A failed read never hands out a partly filled record.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/TextFile.h"

namespace Korvane::Game::Common {

struct LoadFault {
    std::string file;     // the file as the reader was told it, e.g. "assets/Levels/7.json"
    std::string member;   // path of the member at fault, e.g. "tiles[12].type"; empty: the whole file
    std::string message;  // what is wrong

    // "assets/Levels/7.json: tiles[12].type: unknown CandyType name "Blu"", escaped
    // for a terminal: names and messages may quote bytes of the file.
    std::string ToString() const {
        std::string line = file;
        if (!member.empty()) line += ": " + member;
        return Engine::Printable(line + ": " + message);
    }
};

template <class T>
struct LoadResult {
    std::optional<T> value;         // set only when faults is empty
    std::vector<LoadFault> faults;  // the first fault, or all of them when asked for

    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }

    // One fault a line.
    std::string ErrorText() const {
        std::string text;
        for (const auto& fault : faults) {
            if (!text.empty()) text += '\n';
            text += fault.ToString();
        }
        return text;
    }
};

}  // namespace Korvane::Game::Common
