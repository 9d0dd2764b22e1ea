// Display text conversion: GB (936) simplified text to Big5 (950) traditional text and back,
// through one shared buffer, and a profile reader whose result is converted for display.
#pragma once

#include "platform/win/wintypes.h"

// Size of the shared conversion buffer and of its UTF-16 work buffer; texts of 1 to
// kTradMaxInput bytes are converted, any other gives an empty result.
constexpr int kTradBufSize = 33792;
constexpr int kTradMaxInput = 33782;

// Each returns the shared conversion buffer, overwritten by the next conversion: a caller that
// needs two results at once copies the first away. Not re-entrant; UI thread only.
char* ToTradStr(const char* gb);
// Converts through the shared buffer and copies the result back over the argument.
char* ToTradStrInPlace(char* gb);
char* ToSimpStr(const char* big5);

// The core converters: `out` must hold kTradBufSize bytes, `work` kTradBufSize code units.
// Return the bytes written, 0 for no result (out is then empty; GbToBig5 leaves it as it was when
// the character mapping gave nothing). The characters are mapped where both forms exist: in GB.
int GbToBig5(char* out, const char* gb, WCHAR* work);
int Big5ToGb(char* out, const char* big5, WCHAR* work);

// GetPrivateProfileString whose non-empty result is converted in place for display; returns the
// profile reader's count.
DWORD GetTradProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size,
                           LPCSTR path);
