// A text written as UTF-8 escapes, in a character DejaVu Sans lacks.
#pragma once
inline constexpr const char* kWord = "\xE5\xAD\x97";
