// Lookup of the market-data services over the tables of every group.
#include "quotehost/hostservices.h"

const HostService* FindHostService(WORD function) {
  static const HostService* const kTables[] = {
      kQuoteServices, kSeriesServices, kExtServices, kProbeServices,
      kDsKLineServices,
      kEdayServices,
      kUserServices,
  };
  if (function == 0) return nullptr;
  for (const HostService* t : kTables) {
    for (const HostService* s = t; s->function != 0; ++s) {
      if (s->function == function) return s;
    }
  }
  return nullptr;
}
