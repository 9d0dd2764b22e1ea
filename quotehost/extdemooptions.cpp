// The options of the extended demo: their contracts (prices built around a Black-Scholes value of
// the demo's underlying level) and the two option lists the client reads their terms from.
#include "quotehost/extdemooptions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

struct Month {
  int yymm;
  std::string text;   // the month in a 510050 contract's name
  long expiry;        // yyyymmdd
  double years;       // to expiry, for the anchor price
};

// 510050 at about 2.615, the 300 index at about 3500.
constexpr double kEtfLevel = 2.615, kIndexLevel = 3500;
// The historical volatilities the demo's option prices are drawn with.
constexpr double kEtfVolatility = 0.25, kIndexVolatility = 0.20;
const double kEtfStrikes[] = {2.5, 2.6, 2.7, 2.8, 2.9};
const int kIndexStrikes[] = {3300, 3400, 3500, 3600, 3700};

using std::chrono::Friday;
using std::chrono::Wednesday;

// The nth weekday wd of the month `ahead` months after today's month, with its distance.
Month MonthAhead(long today, int ahead, std::chrono::weekday wd, unsigned nth) {
  using namespace std::chrono;
  const year_month_day t{year{(int)(today / 10000)}, month{(unsigned)(today / 100 % 100)},
                         day{(unsigned)(today % 100)}};
  const year_month ym = year_month{t.year(), t.month()} + months{ahead};
  const year_month_day e{sys_days{year_month_weekday{ym.year(), ym.month(), wd[nth]}}};
  Month m;
  m.yymm = ((int)ym.year() % 100) * 100 + (int)(unsigned)ym.month();
  m.text = std::to_string((unsigned)ym.month()) + "月";
  m.expiry = (int)e.year() * 10000L + (unsigned)e.month() * 100L + (unsigned)e.day();
  m.years = std::max(1.0, (double)(sys_days{e} - sys_days{t}).count()) / 365.0;
  return m;
}

// The stock options' months: the next two, expiring on their fourth Wednesday. The index
// options': the next month and the one two after it, expiring on their third Friday.
std::vector<Month> EtfMonths(long today) {
  return {MonthAhead(today, 1, Wednesday, 4), MonthAhead(today, 2, Wednesday, 4)};
}
std::vector<Month> IndexMonths(long today) {
  return {MonthAhead(today, 1, Friday, 3), MonthAhead(today, 3, Friday, 3)};
}

double Cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// The demo's price of an option: Black-Scholes at 2% and the volatility given, rounded to the
// tick, never below one tick.
float Anchor(bool put, double S, double K, double T, double vol, double tick) {
  const double r = 0.02, sd = vol * std::sqrt(T);
  double d1 = (std::log(S / K) + (r + 0.5 * vol * vol) * T) / sd, d2 = d1 - sd;
  double call = S * Cdf(d1) - K * std::exp(-r * T) * Cdf(d2);
  double v = put ? call - S + K * std::exp(-r * T) : call;
  double ticks = std::max(1.0, std::round(v / tick));
  return (float)(ticks * tick);
}

struct EtfOption {
  std::string code;
  Month month;
  double strike;
  bool put;
};

// The 510050 contracts: 10009001 and 10009002 are the first month's 2.8 call and put, the others
// follow.
std::vector<EtfOption> EtfOptions(long today) {
  std::vector<EtfOption> v;
  int next = 3;
  char code[16];
  const std::vector<Month> months = EtfMonths(today);
  for (size_t i = 0; i < months.size(); ++i)
    for (double k : kEtfStrikes)
      for (bool put : {false, true}) {
        int n = (i == 0 && k == 2.8) ? (put ? 2 : 1) : next++;
        std::snprintf(code, sizeof code, "1000%04d", 9000 + n);
        v.push_back({code, months[i], k, put});
      }
  return v;
}

std::string IndexOptionName(const Month& m, int strike, bool put) {
  char name[32];
  std::snprintf(name, sizeof name, "IO%d-%c-%d", m.yymm, put ? 'P' : 'C', strike);
  return name;
}

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

}  // namespace

std::vector<DemoOptionSecurity> DemoOptionSecurities(long today) {
  std::vector<DemoOptionSecurity> v;
  v.push_back({47, 0, "IF300", "沪深300", (float)kIndexLevel, 0});
  // The index options first, the 510050 ones last: the client builds its product table from the
  // last security down, so 510050 is its first product, the one the T-quote board opens on.
  int n = 1;
  char code[16];
  for (const Month& m : IndexMonths(today))
    for (int k : kIndexStrikes)
      for (bool put : {false, true}) {
        std::snprintf(code, sizeof code, "9000%04d", n++);
        v.push_back({kExtMarketIndexOptions, 12, code, IndexOptionName(m, k, put),
                     Anchor(put, kIndexLevel, k, m.years, kIndexVolatility, 0.2),
                     (float)kIndexVolatility});
      }
  char name[32];
  for (const EtfOption& o : EtfOptions(today)) {
    std::snprintf(name, sizeof name, "50ETF%s%s%04d", o.put ? "沽" : "购", o.month.text.c_str(),
                  (int)std::lround(o.strike * 1000));
    v.push_back({8, 12, o.code, name,
                 Anchor(o.put, kEtfLevel, o.strike, o.month.years, kEtfVolatility, 0.0001),
                 (float)kEtfVolatility});
  }
  return v;
}

std::vector<std::pair<std::string, std::string>> DemoOptionLists(long today) {
  std::string gg = "code,contract,name,under,undername,month,,unit,strike,listed,expiry,,,flags\n";
  char line[256];
  const long listed = today / 100 * 100 + 1;   // the first of the date's month
  for (const EtfOption& o : EtfOptions(today)) {
    // The contract's ninth character is its series letter; the flags: European, the side, no
    // opening restriction, not near expiry, no adjustment, in existence.
    std::snprintf(line, sizeof line,
                  "%s,50ETF%c%02dM%05d,50ETF%s%s%04d,510050,50ETF,%d,,10000,%.3f,%ld,%ld,0,0,"
                  "E%cXY0X00E\n",
                  o.code.c_str(), o.put ? 'P' : 'C', o.month.yymm % 100,
                  (int)std::lround(o.strike * 1000), o.put ? "沽" : "购", o.month.text.c_str(),
                  (int)std::lround(o.strike * 1000), o.month.yymm, o.strike, listed,
                  o.month.expiry, o.put ? 'P' : 'C');
    gg += line;
  }
  // The index options' product: the reference contract of the first month expiring on its date,
  // later ones on the third Friday of their month; 100 a point.
  const Month first = IndexMonths(today).front();
  std::snprintf(line, sizeof line, "IO,沪深300,OJ,1,%d,%ld,100,,,,,,点,100,3\n", first.yymm,
                first.expiry);
  const std::string qq = line;
  return {{"ggqqcode.txt", gg}, {"code2name_qq.ini", qq}};
}

bool WriteDemoOptionFiles(const std::string& folder, long today, std::string* error) {
  for (const auto& [name, text] : DemoOptionLists(today))
    if (!WriteText(folder + "/" + name, text, error)) return false;
  return true;
}
