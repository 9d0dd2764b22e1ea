// The day and minute history of the demo market: written into the folder's vipdoc from its code
// tables and ex-rights events, the same bytes for the same seed and day.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

class CMarketFolder;

// Writes vipdoc/{sz,sh}/lday for every security (from January of three years before `today` to
// the last weekday before it, ending on the code table's previous close) and 1- and 5-minute
// files of the last five of those days for a few securities.
bool WriteDemoHistory(const CMarketFolder& folder, unsigned long long seed, LONG today,
                      std::string* error);
