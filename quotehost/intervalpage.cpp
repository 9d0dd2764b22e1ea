/*
 * Turns one page query into a finished HTML page, keeping no state between calls. The query is
 * checked field by field and the security looked up before *html is touched, so a refusal leaves
 * the caller's string as it was. The bars come straight from the market folder's files through
 * livefiles, first the 1-minute file and then, if that gives nothing inside the interval, the day
 * file. They are then reduced to a single table of figures, and an interval without bars still
 * gives a valid page that says so.
 */
#include "quotehost/intervalpage.h"

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sys/htmltext.h"
#include "quotehost/livefiles.h"
#include "quotehost/livesim.h"
#include "quotehost/marketfolder.h"

namespace {

// The one value of a key, all of it digits or letters, of the given length.
bool Field(const std::multimap<std::string, std::string>& q, const char* key, size_t length,
           bool digitsOnly, std::string* out) {
  // A key given twice is refused like a missing one, so there is no question which value counts.
  if (q.count(key) != 1) return false;
  const std::string& v = q.find(key)->second;
  if (v.size() != length) return false;
  // The fixed length together with the digit test is what lets the caller use std::stol without
  // handling exceptions: at most eight digits always fit a long.
  for (char c : v) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (digitsOnly ? !std::isdigit(u) : !std::isalnum(u)) return false;
  }
  *out = v;
  return true;
}

// The day is checked against 31 for all months. The dates serve as bounds of a comparison, so
// 20240231 just lies after the last day of February.
bool ValidDate(long d) { return d / 10000 >= 1990 && d / 100 % 100 >= 1 && d / 100 % 100 <= 12 && d % 100 >= 1 && d % 100 <= 31; }
bool ValidTime(long t) { return t / 10000 <= 23 && t / 100 % 100 <= 59 && t % 100 <= 59; }

// The packed date holds the years since 2004 times 2048 plus month and day: 41075 is 20 * 2048 +
// 115, which gives 20240115.
long MinuteDate(const BarRecord& b) {
  return (long)(b.t.wDate / 2048 + 2004) * 10000 + b.t.wDate % 2048;
}

// Label and value are both escaped here, so callers pass plain text.
void Row(std::string* h, const char* label, const std::string& value) {
  *h += "<tr><th>" + HtmlEscape(label) + "</th><td>" + HtmlEscape(value) + "</td></tr>\n";
}

std::string Num(int decimals, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace

bool BuildIntervalPage(const CMarketFolder& market,
                       const std::multimap<std::string, std::string>& query, std::string* html) {
  std::string code, setText, bd, bt, ed, et;
  if (!Field(query, "code", 6, false, &code) || !Field(query, "market", 1, true, &setText) ||
      !Field(query, "begindate", 8, true, &bd) || !Field(query, "begintime", 6, true, &bt) ||
      !Field(query, "enddate", 8, true, &ed) || !Field(query, "endtime", 6, true, &et))
    return false;
  const int set = setText[0] - '0';
  // The field is one digit, so the number cannot be negative and the upper bound is enough.
  if (set > 1) return false;
  const long beginDate = std::stol(bd), endDate = std::stol(ed);
  const long beginTime = std::stol(bt), endTime = std::stol(et);
  if (!ValidDate(beginDate) || !ValidDate(endDate) || !ValidTime(beginTime) || !ValidTime(endTime))
    return false;
  const MarketSecurity* s = market.Find(set, code.c_str());
  if (!s) return false;

  const LiveClass cls = livesim::ClassOf(set, code);
  const int decimals = s->rec.decimals;
  // Moments are compared as yyyymmddhhmm, with the seconds dropped: 20240115 and 093059 give
  // 202401150930, so the bar stamped 09:30 is still inside.
  const long long from = (long long)beginDate * 10000 + beginTime / 100;
  const long long to = (long long)endDate * 10000 + endTime / 100;
  std::vector<BarRecord> bars;
  std::string error;
  std::vector<BarRecord> recs;
  // Both end minutes belong to the interval.
  if (livefiles::ReadBarFile(livefiles::BarFilePath(market.Folder(), set, code, 1), false, &recs,
                             &error)) {
    for (const BarRecord& r : recs) {
      // Minutes of the day become hhmm before they are added: 571 is 9 * 100 + 31, or 931.
      const long long at = (long long)MinuteDate(r) * 10000 + r.t.wMinutes / 60 * 100 + r.t.wMinutes % 60;
      if (at >= from && at <= to)
        bars.push_back(livefiles::FromFileRecord(r, false, decimals, cls, s->rec.volUnit));
    }
  }
  const bool minutes = !bars.empty();
  // Day bars have no time, so the begin and end times play no part here and both end dates count
  // whole.
  if (!minutes) {
    recs.clear();
    if (livefiles::ReadBarFile(livefiles::BarFilePath(market.Folder(), set, code, 0), true, &recs,
                               &error))
      for (const BarRecord& r : recs)
        if (r.lDate >= beginDate && r.lDate <= endDate)
          bars.push_back(livefiles::FromFileRecord(r, true, decimals, cls, s->rec.volUnit));
  }

  // The name field may be filled to its last byte without a terminator, hence the bounded length.
  const std::string name(s->rec.name, strnlen(s->rec.name, sizeof s->rec.name));
  std::string& h = *html;
  h = "<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" "
      "content=\"text/html; charset=gb18030\">\n<title>" +
      HtmlEscape(name + " " + code) + "</title></head>\n<body>\n";
  h += "<h1>" + HtmlEscape(name) + " (" + HtmlEscape(code) + ")</h1>\n";
  h += "<p>" + HtmlEscape(bd + " " + bt.substr(0, 2) + ":" + bt.substr(2, 2) + " - " + ed + " " +
                          et.substr(0, 2) + ":" + et.substr(2, 2)) +
       "</p>\n";
  if (bars.empty()) {
    h += "<p>" + HtmlEscape("暂无数据") + "</p>\n</body></html>\n";
    return true;
  }
  // Sums are kept in double because the volume of many bars can exceed the 32 bits of a single
  // bar's field.
  double high = bars[0].fHigh, low = bars[0].fLow, volume = 0, amount = 0;
  for (const BarRecord& b : bars) {
    high = std::max<double>(high, b.fHigh);
    low = std::min<double>(low, b.fLow);
    volume += b.dwVolume;
    amount += b.fAmount;
  }
  const int pf = decimals >= 3 ? 3 : 2;
  h += "<table border=\"1\">\n";
  Row(&h, "数据", minutes ? "1分钟线" : "日线");
  Row(&h, "开盘", Num(pf, bars.front().fOpen));
  Row(&h, "最高", Num(pf, high));
  Row(&h, "最低", Num(pf, low));
  Row(&h, "收盘", Num(pf, bars.back().fClose));
  // The change runs from the first bar's open to the last bar's close: 10.00 to 10.50 gives 5.00%.
  // Without a positive open the row is left out, which avoids a division by zero.
  if (bars.front().fOpen > 0)
    Row(&h, "涨幅", Num(2, (bars.back().fClose - bars.front().fOpen) * 100.0 / bars.front().fOpen) + "%");
  Row(&h, "成交量", Num(0, volume));
  Row(&h, "成交额", Num(0, amount));
  h += "</table>\n</body></html>\n";
  return true;
}
