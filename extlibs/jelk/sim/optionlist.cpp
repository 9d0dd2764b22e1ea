// Reading the option lists.
#include "extlibs/jelk/sim/optionlist.h"

const OptionListFile kOptionLists[2] = {{"ggqqcode.txt", 8, 37}, {"szqqcode.txt", 9, 42}};

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == ',') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

bool Digits(const std::string& s, size_t n) {
  return s.size() == n && s.find_first_not_of("0123456789") == std::string::npos;
}

bool Text(const std::string& s, size_t max) { return !s.empty() && s.size() <= max; }

}  // namespace

std::vector<ListedContract> ParseOptionList(const std::string& text, int exchangeMarket) {
  std::vector<ListedContract> out;
  size_t at = text.find('\n');   // the header
  while (at != std::string::npos && at < text.size()) {
    size_t end = text.find('\n', at + 1);
    std::string line = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    at = end;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> col = Split(line);
    if (col.size() < 14) continue;
    ListedContract c;
    c.code = col[0];
    c.tradingCode = col[1];
    c.name = col[2];
    c.underlying = col[3];
    c.underlyingName = col[4];
    c.expiry = col[10];
    c.market = exchangeMarket;
    long long unit = 0, strike = 0;
    const std::string& flags = col[13];
    if (!Digits(c.code, 8) || !Text(c.tradingCode, 32) || !Text(c.name, 64) ||
        !Text(c.underlying, 16) || !Text(c.underlyingName, 64) || !Digits(c.expiry, 8) ||
        !ParseWhole(col[7], 1, 10000000, &unit) || !ParseUnits(col[8], 4, 1000000000, &strike) ||
        strike <= 0 || flags.size() < 2 || (flags[1] != 'C' && flags[1] != 'P'))
      continue;
    c.unit = unit;
    c.strike = strike;
    c.type = flags[1] == 'P' ? 1 : 0;
    out.push_back(std::move(c));
  }
  return out;
}
