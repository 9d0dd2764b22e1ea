// The interval page of an index ("/site/ab_gxd.html"): its figures between two moments of the
// market's history, as a plain HTML page.
#pragma once

#include <map>
#include <string>

class CMarketFolder;

constexpr char kIntervalPagePath[] = "/site/ab_gxd.html";

// The query of the page: code (six digits or letters), market (0 or 1), begindate and enddate
// (yyyymmdd), begintime and endtime (hhmmss). The page (GB18030) of the security's open, high,
// low, close, volume and amount over the interval: the 1-minute bars inside it where the market
// has them, else the day bars of the dates. False for a malformed query or an unknown security.
bool BuildIntervalPage(const CMarketFolder& market,
                       const std::multimap<std::string, std::string>& query, std::string* html);
