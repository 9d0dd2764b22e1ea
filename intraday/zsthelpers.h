// Free helpers of the intraday chart on dates and day bars.
#pragma once

#include "records/barrecord.h"

// The date of the day bar before the one of the date (bars oldest first, searched from the
// last); the working day before the date when it is the first bar's, not found, or there are no
// bars.
LONG PrevTradeDate(const BarRecord* bars, int count, LONG date);
