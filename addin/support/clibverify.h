// The support library's check facility: a failed CLIBVERIFY shows the file, line and condition in
// a warning box and returns to the caller, which then ends its operation with a failure.
#pragma once

void ClibVerifyReport(const char* file, int line, const char* text);

// Evaluates to the condition, reporting it when false.
#define CLIBVERIFY(cond) ((cond) ? true : (ClibVerifyReport(__FILE__, __LINE__, #cond), false))
// Reports a named check (the text the library shows) when the condition is false.
#define CLIBVERIFY_TEXT(cond, text) ((cond) ? true : (ClibVerifyReport(__FILE__, __LINE__, text), false))
