// The demo's Hong Kong warrants, broker seats and fund base data, and the files that carry them.
#include "quotehost/extdemohk.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sys/blowfish.h"

const char kDemoHkUsDataKey[] = "BRAVOQ41726388_WZNHF";
const char kDemoFundHoldKey[] = "MIRTEL63948215_JQPVA";

namespace {

struct Underlying {
  const char* code;
  const char* prefix;   // the first two characters of its warrants' names
  double level;         // about the demo's anchor of the share
  double ratio;         // warrants to one share
  int firstWarrant;     // the codes of its warrants and of its contracts
  int firstContract;
};
const Underlying kUnderlyings[] = {{"00700", "腾讯", 380.0, 10, 13001, 61001},
                                   {"00005", "汇丰", 62.5, 2, 14001, 62001}};
// Characters 3 and 4 of a warrant's name: its issuer.
const char* const kIssuers[] = {"摩通", "法兴", "瑞银", "中银"};

// One product of an issuer on an underlying: its kind letter, strike (and call level of a
// contract) as fractions of the underlying's level, its months to expiry and its street share.
struct Product {
  char kind;        // 'C', 'P' warrants; '1' bull, '2' bear contracts
  const char* side; // the name's side character
  double strike;
  double callLevel;
  int months;
};
const Product kProducts[] = {{'C', "购", 1.05, 0, 3},   {'C', "购", 1.15, 0, 9},
                             {'P', "沽", 0.90, 0, 6},   {'1', "牛", 0.88, 0.90, 12},
                             {'2', "熊", 1.12, 1.10, 18}};
// The street shares (%) the products take in turn: on both sides of the filter's 30 and 70.
const double kStreetPct[] = {12, 30, 45, 70, 85, 5, 55, 70.5, 25, 64};
constexpr double kVolatility = 0.30;

struct Date {
  long ymd;
  double years;   // from today
};
Date MonthsAfter(long today, int months) {
  using namespace std::chrono;
  const year_month_day t{year{(int)(today / 10000)}, month{(unsigned)(today / 100 % 100)},
                         day{(unsigned)(today % 100)}};
  year_month_day e = year_month_day{t.year(), t.month(), day{1}} + std::chrono::months{months};
  e = year_month_day{e.year(), e.month(), day{std::min<unsigned>(28, (unsigned)t.day())}};
  return {(int)e.year() * 10000L + (unsigned)e.month() * 100L + (unsigned)e.day(),
          (double)(sys_days{e} - sys_days{t}).count() / 365.0};
}
long DaysBefore(long ymd, int days) {
  using namespace std::chrono;
  const year_month_day t{year{(int)(ymd / 10000)}, month{(unsigned)(ymd / 100 % 100)},
                         day{(unsigned)(ymd % 100)}};
  const year_month_day e{sys_days{t} - std::chrono::days{days}};
  return (int)e.year() * 10000L + (unsigned)e.month() * 100L + (unsigned)e.day();
}

double Cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// A warrant at Black-Scholes (2 %, the demo's volatility) per unit; a contract at its intrinsic
// value with a small financing charge. Rounded to 0.001, never below 0.01.
float WarrantAnchor(const Underlying& u, const Product& p, double years) {
  const double S = u.level, K = u.level * p.strike;
  double v;
  if (p.kind == 'C' || p.kind == 'P') {
    const double r = 0.02, sd = kVolatility * std::sqrt(years);
    const double d1 = (std::log(S / K) + (r + 0.5 * kVolatility * kVolatility) * years) / sd;
    const double d2 = d1 - sd;
    const double call = S * Cdf(d1) - K * std::exp(-r * years) * Cdf(d2);
    v = p.kind == 'C' ? call : call - S + K * std::exp(-r * years);
  } else {
    v = (p.kind == '1' ? S - K : K - S) + S * 0.02 * years;
  }
  v /= u.ratio;
  return (float)std::max(0.01, std::round(v * 1000.0) / 1000.0);
}

struct Warrant {
  const Underlying* u;
  const Product* p;
  std::string code;
  std::string name;
  Date expiry;
  double streetPct;
};

std::vector<Warrant> Warrants(long today) {
  std::vector<Warrant> v;
  for (const Underlying& u : kUnderlyings) {
    int nextWarrant = u.firstWarrant, nextContract = u.firstContract, turn = 0;
    for (const char* issuer : kIssuers) {
      char letter[2] = {'A', 'A'};   // warrants, contracts
      for (const Product& p : kProducts) {
        const bool contract = p.kind == '1' || p.kind == '2';
        Warrant w;
        w.u = &u;
        w.p = &p;
        w.code = std::to_string(contract ? nextContract++ : nextWarrant++);
        w.name = std::string(u.prefix) + issuer + p.side + letter[contract ? 1 : 0]++;
        w.expiry = MonthsAfter(today, p.months + turn % 3);
        w.streetPct = kStreetPct[turn % (sizeof kStreetPct / sizeof kStreetPct[0])];
        ++turn;
        v.push_back(w);
      }
    }
  }
  return v;
}

std::string Num(double v, int decimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

const std::vector<DemoBrokerSeat> kSeats = {
    {1001, 1, 1, "高盛亚洲", "高盛(亚洲)证券有限公司"},
    {1002, 2, 1, "摩根士丹利", "摩根士丹利亚洲有限公司"},
    {1003, 3, 2, "瑞银", "瑞银证券香港有限公司"},
    {1004, 4, 0, "汇丰证券", "汇丰金融证券(香港)有限公司"},
    {1005, 5, 3, "中银国际", "中银国际证券有限公司"},
    {1006, 6, 3, "招商证券", "招商证券(香港)有限公司"},
    {1007, 7, 1, "花旗环球", "花旗环球金融亚洲有限公司"},
    {1008, 8, 1, "美林远东", "美林远东有限公司"},
};

// ---- funds

template <class T>
void PutAt(std::string& rec, size_t offset, T value) {
  std::memcpy(&rec[offset], &value, sizeof value);
}
void PutText(std::string& rec, size_t offset, size_t width, const char* text) {
  std::memcpy(&rec[offset], text, std::min(std::strlen(text), width - 1));
}

struct DemoFund {
  const char* code;
  const char* name;
  char type;            // '0' open-end, '1' closed-end, '2' money-market
  const char* company;
  const char* investType;
  const char* style;
  float nav, prevNav, accNav;   // money funds: income per 10 000 units, previous, yield
  float unitsYi;                // total units, in 100 million
  float stockRatio;
};
const DemoFund kFunds[] = {
    {"110011", "演示成长混合", '0', "演示基金管理有限公司", "混合型", "成长型", 2.3512f, 2.2987f, 3.1012f, 42.5f, 86.2f},
    {"110022", "演示蓝筹精选", '0', "演示基金管理有限公司", "股票型", "价值型", 1.8745f, 1.9012f, 2.4530f, 31.8f, 91.5f},
    {"160105", "南岭价值优选", '0', "南岭基金管理有限公司", "股票型", "价值型", 1.2036f, 1.1874f, 1.5036f, 18.2f, 88.0f},
    {"160106", "南岭科技先锋", '0', "南岭基金管理有限公司", "股票型", "成长型", 0.9821f, 1.0103f, 0.9821f, 12.6f, 92.4f},
    {"217001", "江海稳健回报", '0', "江海基金管理有限公司", "混合型", "稳健型", 1.5530f, 1.5412f, 2.0130f, 25.1f, 62.7f},
    {"217002", "江海消费主题", '0', "江海基金管理有限公司", "股票型", "成长型", 2.7402f, 2.6815f, 3.3402f, 9.7f, 89.9f},
    {"519001", "东方红利精选", '0', "东方基金管理有限公司", "混合型", "收益型", 1.1208f, 1.1150f, 1.8808f, 36.4f, 71.3f},
    {"519002", "东方均衡配置", '0', "东方基金管理有限公司", "混合型", "平衡型", 1.4467f, 1.4301f, 1.9467f, 22.9f, 58.6f},
    {"159901", "深证ETF", '1', "演示基金管理有限公司", "股票型", "指数型", 3.4125f, 3.3904f, 3.9125f, 55.0f, 99.1f},
    {"510050", "上证ETF", '1', "东方基金管理有限公司", "股票型", "指数型", 2.6153f, 2.5988f, 3.2153f, 210.0f, 99.4f},
    {"510300", "300ETF", '1', "南岭基金管理有限公司", "股票型", "指数型", 3.8562f, 3.8120f, 4.1562f, 160.0f, 99.3f},
    {"510500", "500ETF", '1', "江海基金管理有限公司", "股票型", "指数型", 5.7124f, 5.6530f, 6.0124f, 48.0f, 98.8f},
    {"000009", "演示货币A", '2', "演示基金管理有限公司", "货币型", "收益型", 0.6321f, 0.6287f, 2.3150f, 380.0f, 0},
    {"000010", "江海现金宝", '2', "江海基金管理有限公司", "货币型", "收益型", 0.5894f, 0.6012f, 2.1870f, 145.0f, 0},
};
// The shares the funds hold, with the demo's prices.
struct Held {
  const char* code;
  float price;
};
const Held kHeld[] = {{"600000", 7.35f},  {"000001", 11.32f}, {"600004", 13.60f},
                      {"000002", 8.45f},  {"600009", 45.20f}, {"300001", 30.10f},
                      {"601006", 6.71f},  {"000011", 23.40f}, {"688001", 38.66f},
                      {"002001", 18.92f}, {"600016", 3.78f},  {"300003", 45.60f},
                      {"600015", 10.47f}, {"002004", 14.27f}};

std::string FundBase(const DemoFund& f, float netAssets) {
  std::string r(138, '\0');
  PutText(r, 0, 7, f.code);
  PutText(r, 7, 21, f.name);
  r[28] = f.type;
  PutText(r, 29, 31, f.company);
  PutText(r, 60, 21, f.investType);
  PutText(r, 81, 21, f.style);
  PutAt<int32_t>(r, 102, 20240930);
  PutAt<float>(r, 106, f.nav);
  PutAt<float>(r, 110, f.prevNav);
  PutAt<float>(r, 114, f.accNav);
  const float units = f.unitsYi * 1e8f;
  PutAt<float>(r, 118, units);
  PutAt<float>(r, 122, netAssets);
  PutAt<float>(r, 126, netAssets * (f.nav > f.prevNav ? 0.93f : 1.06f));
  PutAt<float>(r, 134, f.stockRatio);
  return r;
}

void EncipherBlocks(std::string& bytes, const char* key) {
  CBlowfish fish(reinterpret_cast<const BYTE*>(key), static_cast<WORD>(std::strlen(key)));
  const size_t whole = bytes.size() - bytes.size() % 8;
  if (whole) fish.Encrypt(&bytes[0], static_cast<DWORD>(whole));
}

}  // namespace

std::vector<DemoOptionSecurity> DemoHkWarrants(long today) {
  std::vector<DemoOptionSecurity> v;
  for (const Warrant& w : Warrants(today))
    v.push_back({kExtMarketHkWarrants, 2, w.code, w.name,
                 WarrantAnchor(*w.u, *w.p, w.expiry.years), (float)kVolatility});
  return v;
}

const std::vector<DemoBrokerSeat>& DemoBrokerSeats() { return kSeats; }

std::string EncipherHkUsText(std::string text, const char* key) {
  if (text.size() % 8 == 0) text += "\n";
  EncipherBlocks(text, key);
  return text;
}

std::vector<std::pair<std::string, std::string>> DemoHkBaseFiles(long today) {
  // code|issued (10 000 units)|listing date|last trading day|expiry (yymmdd)|strike|ratio|kind|
  // exercise style|call level|street units|update date
  std::string qz;
  const long listed = DaysBefore(today, 120);
  for (const Warrant& w : Warrants(today)) {
    const bool contract = w.p->kind == '1' || w.p->kind == '2';
    const double issuedWan = contract ? 8000 : 20000;
    const long expiry = w.expiry.ymd, lastTrade = DaysBefore(expiry, 4);
    qz += w.code + "|" + Num(issuedWan, 0) + "|" + std::to_string(listed) + "|" +
          std::to_string(lastTrade % 1000000) + "|" + std::to_string(expiry % 1000000) + "|" +
          Num(w.u->level * w.p->strike, 3) + "|" + Num(w.u->ratio, 0) + "|" + w.p->kind + "|" +
          "E|" + Num(w.u->level * w.p->callLevel, 3) + "|" +
          Num(issuedWan * 10000 * w.streetPct / 100, 0) + "|" + std::to_string(today) + "\n";
  }
  // code|HG|update date|ZYSY|WFPLY|ZGG|ZZC|JZC|JLY|TZMGJZ|currency
  const std::string cw =
      "00700|9520000|20240630|3206000|5850|1200|15690000|8250000|1152000|86.70|HKD\n"
      "00005|18900000|20240630|4480000|3120|850|303800000|18600000|1520000|9.85|USD\n"
      "09988|20300000|20240630|9410000|2750|600|17640000|9810000|799000|48.30|CNY\n";
  return {{"hkcwdata.dat", EncipherHkUsText(cw, kDemoHkUsDataKey)},
          {"hkqzinfo.dat", EncipherHkUsText(qz, kDemoHkUsDataKey)}};
}

std::vector<std::pair<std::string, std::string>> DemoHkCacheFiles() {
  std::string link;
  for (const Underlying& u : kUnderlyings) {
    link += std::to_string(std::atol(u.code)) + ":";
    bool first = true;
    // The codes do not depend on the date.
    for (const Warrant& w : Warrants(20240102)) {
      if (w.u != &u) continue;
      link += (first ? "" : ",") + w.code;
      first = false;
    }
    link += "\r\n";
  }
  std::string comp, seat;
  for (const DemoBrokerSeat& s : kSeats) {
    comp += std::to_string(s.company) + "," + s.name + "," + s.fullName + "\r\n";
    seat += std::to_string(s.company) + "," + std::to_string(s.origin) + "," +
            std::to_string(s.seat) + "\r\n";
  }
  return {{"linktable.txt", link}, {"brkcomp.dat", comp}, {"brkseat.dat", seat}};
}

std::vector<std::pair<std::string, std::string>> DemoFundFiles() {
  std::string base, hold;
  constexpr size_t kHeldCount = sizeof kHeld / sizeof kHeld[0];
  int n = 0;
  for (const DemoFund& f : kFunds) {
    std::string h(199, '\0');
    double values = 0;
    short count = 0;
    if (f.type != '2') {
      // 600000 first in every stock fund's list (so that more than nine funds hold it), then
      // nine more of the demo's shares in turn.
      count = 10;
      for (int k = 0; k < count; ++k) {
        const Held& s = kHeld[k == 0 ? 0 : 1 + (n + k * 3) % (kHeldCount - 1)];
        const float shares = (float)((10 - k) * 850000 + n * 120000);
        const float value = shares * s.price;
        const float prev = shares * (k % 3 == 0 ? 0.82f : k % 3 == 1 ? 1.07f : 1.0f);
        const size_t at = 9 + 19 * (size_t)k;
        PutText(h, at, 7, s.code);
        PutAt<float>(h, at + 7, shares);
        PutAt<float>(h, at + 11, value);
        PutAt<float>(h, at + 15, prev);
        values += value;
      }
      PutText(h, 0, 7, f.code);
      PutAt<short>(h, 7, count);
      hold += h;
    }
    // The top ten are about 55 % of a stock fund's net assets; money funds hold none.
    const float netAssets =
        count ? (float)(values / 0.55) : f.unitsYi * 1e8f;
    base += FundBase(f, netAssets);
    ++n;
  }
  EncipherBlocks(base, kDemoFundHoldKey);
  EncipherBlocks(hold, kDemoFundHoldKey);
  return {{"jjbase.dat", base}, {"jjhold.dat", hold}};
}
