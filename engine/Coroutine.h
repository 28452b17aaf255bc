// C++20 coroutines where the standard library has them, its experimental ones where it
// does not yet (libc++ 13, the browser build's). And the step from one routine to the
// next: returned from await_suspend (symmetric transfer, a tail call), except on wasm
// without the tail-call feature, where clang refuses it and the next one is resumed with
// a plain call (a frame of stack per nested start; the nests are shallow).
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace Engine {

// MM_PLAIN_RESUME picks the plain call natively, to test that path.
#if (defined(__wasm__) && !defined(__wasm_tail_call__)) || defined(MM_PLAIN_RESUME)
using CoroutineTransfer = void;
inline void TransferTo(std::coroutine_handle<> next) noexcept { next.resume(); }
#else
using CoroutineTransfer = std::coroutine_handle<>;
inline std::coroutine_handle<> TransferTo(std::coroutine_handle<> next) noexcept { return next; }
#endif

}  // namespace Engine
