// The video driver the window tests draw with. The offscreen driver brings up EGL, whose
// lazily made allocations the leak checker of sanitizer builds reports as ours; there
// the framebuffer-only dummy driver stands in.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr const char* kTestVideoDriver = "dummy";
inline constexpr bool kLeakChecked = true;
#else
inline constexpr const char* kTestVideoDriver = "offscreen";
inline constexpr bool kLeakChecked = false;
#endif
