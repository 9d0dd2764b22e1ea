// Quote arithmetic on the snapshot's packed flag word.
#include "datastore/classify/quotemath.h"

double GetPackedVolume(BOOL extended, const CurrQuote* quote) {
  if (!quote) return 0.0;
  int fraction = GetVolumeFraction(*quote);
  if (extended) {
    if (GetVolumeMode(*quote) == 1) return quote->dwVolume * 100.0 + fraction;
  } else if (fraction >= 1 && fraction <= 99) {
    return quote->dwVolume + fraction * 0.01;
  }
  return quote->dwVolume;
}

double GetVolumeEx(const StockInfo* info, const CurrQuote* quote) {
  if (!quote) return 0.0;
  if (!info) return quote->dwVolume;
  return GetPackedVolume(info->nMarket > 1, quote);
}
