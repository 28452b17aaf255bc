// The start-up timeline, for developers: with MM_TIMELINE set, each mark writes the time
// since the process started (ms; the start is known to 10 ms), the thread and what
// happened to stderr. Unset, a mark costs a test of a flag.
#pragma once

namespace Engine {

bool TimelineOn();
void TimelineMark(const char* what, const char* detail = nullptr);

}  // namespace Engine
