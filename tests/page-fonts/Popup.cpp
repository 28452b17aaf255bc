// A text written as it shows, in a character DejaVu Sans lacks.
const char* Title() { return "漢"; }
