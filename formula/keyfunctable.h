// The keyboard wizard's function table: 327 rows of typed key, kind and function id with their
// descriptions (rewritten at run time by InitDefIndexList), closed by a row with an empty key.
#pragma once

#include "formula/formulaglue.h"

constexpr int kKeyFuncRows = 328;       // the rows with the closing one
constexpr int kKeyFuncUsedRows = 327;   // rows 0 .. 326

extern KeyGuyShortcut g_KeyFuncTable[kKeyFuncRows];

// The row of the key (exact), -1 when none.
int FindKeyFuncRow(const char* key);
// The stored defaults back into the table (the run-time texts are lost).
void ResetKeyFuncTable();
