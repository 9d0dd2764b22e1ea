// The quote host's option lists, which the broker's contract table is filled from.
#pragma once

#include <string>
#include <vector>

#include "extlibs/jelk/sim/brokerstore.h"

// The option lists the host may have: the file, the extended market the host quotes its
// contracts in, the exchange they trade on.
struct OptionListFile {
  const char* name;
  int quoteMarket;
  int exchangeMarket;
};
extern const OptionListFile kOptionLists[2];   // ggqqcode.txt (Shanghai), szqqcode.txt (Shenzhen)

// The contracts of a list's GB text: a header line, then one contract a line, comma-separated:
// code (8 digits), trading code, name, underlying, its name, month, -, unit, strike, listing
// day, expiry (yyyymmdd), -, -, flags (the second letter C for a call, P for a put). Lines that
// do not hold a whole contract are passed over.
std::vector<ListedContract> ParseOptionList(const std::string& text, int exchangeMarket);
