// Quote arithmetic on the snapshot's packed flag word: the volume with its fraction.
#pragma once

#include "datastore/stockrecs.h"
#include "platform/win/wintypes.h"

// The volume fraction (bits 6..12, hundredths of a lot) and the mode (bits 13..14) of the packed
// flag word.
inline int GetVolumeFraction(const CurrQuote& q) { return (q.wFlags >> 6) & 0x7F; }
inline int GetVolumeMode(const CurrQuote& q) { return (q.wFlags >> 13) & 3; }

// Extended with mode 01: volume x 100 + fraction; domestic with a fraction of 1 to 99: volume +
// fraction x 0.01; otherwise the volume.
double GetPackedVolume(BOOL extended, const CurrQuote* quote);
// GetPackedVolume with extended = market above 1; without a record the plain volume.
double GetVolumeEx(const StockInfo* info, const CurrQuote* quote);
