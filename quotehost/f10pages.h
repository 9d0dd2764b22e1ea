// The F10 pages of the market's securities as plain HTML (company profile, share capital and
// holders, finance) from the base data, and the check of a page path.
#pragma once

#include <string>

class CMarketFolder;

enum class F10Page { Index, Holders, Finance };

// "/f10/<setcode>/<code>/<page>.html" with set code 0 or 1, a code of six digits or letters and
// page index, holders or finance; a query or fragment after the path is ignored. False for any
// other path.
bool ParseF10Path(const std::string& path, int* setcode, std::string* code, F10Page* page);

// The page (GB18030, declared in a meta tag) of a security of the market; false when the market
// has no such security.
bool BuildF10Page(const CMarketFolder& market, int setcode, const std::string& code, F10Page page,
                  std::string* html);
