// Runs monster-match's command line in this process, as `main` would, and keeps what
// it printed and the status it returned.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace TestSupport {

struct Run {
    int status;
    std::string out, err;
};

inline Run Main(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"monster-match"};
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = App::Main(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

}  // namespace TestSupport
