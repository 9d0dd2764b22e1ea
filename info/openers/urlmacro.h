// Address macros: the security's code, set code and name, today's date in its forms and the
// cloud host address, filled into a link address in place.
#pragma once

#include <string>

struct StockInfo;

// Fills the macros of the address: "##SC##" and "xxxxxx" the code, "##SETCODE##" the market,
// "##STOCKNAME##" the name (these stay as they are without a security), "#YYYYMMDD#", "#MMDD#",
// "#YYMMDD#", "#YYYY-MM-DD#" and their "##...##" forms today's date (date yyyymmdd), and
// "##qelcloudaddress_tp##" the cloud host address. Names match in any case; the security's
// values are percent-encoded (UrlEncode: GB bytes).
void ExpandUrlMacros(std::string& url, const StockInfo* si, long date);
// The same with today's local date.
void ReplaceURLMacro(std::string& url, const StockInfo* si);
// The same with the current security of the program, when there is one.
void ReplaceURLMacroCurGP(std::string& url);
