// Work the engine hands to workers (drawing pictures, making sounds): on a thread of its
// own, or on the thread that waits for it where there are no threads (the browser built
// without them) or when MM_NO_WORKERS is set, so that path is tried natively too.
#pragma once
#include <cstdlib>
#include <future>
#include <utility>

namespace Engine {

inline bool WorkersAvailable() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    const char* off = std::getenv("MM_NO_WORKERS");
    return !(off && *off && *off != '0');
#endif
}

// A future of `work`'s result; without workers it runs when the result is asked for.
template <class Work>
auto OnWorker(Work&& work) {
    return std::async(WorkersAvailable() ? std::launch::async : std::launch::deferred,
                      std::forward<Work>(work));
}

}  // namespace Engine
