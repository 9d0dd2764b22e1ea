// Lookup of the market-data services over the tables of every group, by port.
#include "quotehost/hostservices.h"

// Walks the groups in order and returns the first entry whose code matches, so a code listed in
// two groups of one port is served by the earlier one.
const HostServiceGroup kHostServiceGroups[] = {
    {kQuoteServices, kQuotePort},
    {kSeriesServices, kQuotePort},
    {kProbeServices, kQuotePort},
    {kExtServices, kExtPort},
    {kDsProbeServices, kExtPort},
    {kDsKLineServices, kExtPort},
    {kEdayServices, kQuotePort},
    {kUserServices, kQuotePort},
};
const size_t kHostServiceGroupCount = sizeof kHostServiceGroups / sizeof kHostServiceGroups[0];

const HostService* FindHostService(WORD function, HostPort port) {
  // 0 marks the end of each table, so it names no service.
  if (function == 0) return nullptr;
  for (const HostServiceGroup& g : kHostServiceGroups) {
    if (!(g.ports & port)) continue;
    for (const HostService* s = g.table; s->function != 0; ++s) {
      if (s->function == function) return s;
    }
  }
  return nullptr;
}
