#pragma once
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
inline double TmpProcMs() {
    // since process start via /proc/self/stat starttime is coarse; use a static at load
    static const auto t0 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
inline void TmpMark(const char* what) {
    if (getenv("MM_TL")) std::fprintf(stderr, "TL %8.1f ms  %s\n", TmpProcMs(), what);
}
namespace { [[maybe_unused]] const double tmpInit = TmpProcMs(); }
