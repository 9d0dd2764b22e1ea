// The options of the extended demo: the 300 index (market 47) and its index options IO
// (market 7), the stock options on 510050 (market 8) with two months of five strikes after the
// demo's date, and their option lists (ggqqcode.txt, code2name_qq.ini): beside the extended
// host's tables and in the quote host's information package.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/win/wintypes.h"

constexpr BYTE kExtMarketIndexOptions = 7;

struct DemoOptionSecurity {
  BYTE market;
  BYTE type;
  std::string code;
  std::string name;   // GB
  float anchor;       // the price its days are built around
  float volatility;   // options: the historical volatility its prices follow (a fraction)
};

// The option securities of the demo on the date today (yyyymmdd) and the underlying index they
// need, in table order: the months are the ones after today's month.
std::vector<DemoOptionSecurity> DemoOptionSecurities(long today);
// The option lists: (file name, GB text) of ggqqcode.txt and code2name_qq.ini.
std::vector<std::pair<std::string, std::string>> DemoOptionLists(long today);
// Writes the option lists into the folder; false with *error when a file cannot be written.
bool WriteDemoOptionFiles(const std::string& folder, long today, std::string* error);
