// The options of the extended demo: their contracts (prices built around a Black-Scholes value of
// the demo's underlying level) and the two option lists the client reads their terms from.
#include "quotehost/extdemooptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Month {
  int yymm;
  const char* text;   // the month in a 510050 contract's name
  long expiry;        // yyyymmdd
  double years;       // to expiry, for the anchor price
};

// 510050 at about 2.615, the 300 index at about 3500.
constexpr double kEtfLevel = 2.615, kIndexLevel = 3500;
const Month kEtfMonths[] = {{2601, "1月", 20260128, 0.10}, {2602, "2月", 20260225, 0.18}};
const double kEtfStrikes[] = {2.5, 2.6, 2.7, 2.8, 2.9};
const Month kIndexMonths[] = {{2601, "", 20260116, 0.08}, {2603, "", 20260320, 0.25}};
const int kIndexStrikes[] = {3300, 3400, 3500, 3600, 3700};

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
  const Month* month;
  double strike;
  bool put;
};

// The 510050 contracts: 10009001 and 10009002 are January's 2.8 call and put, the others follow.
std::vector<EtfOption> EtfOptions() {
  std::vector<EtfOption> v;
  int next = 3;
  char code[16];
  for (const Month& m : kEtfMonths)
    for (double k : kEtfStrikes)
      for (bool put : {false, true}) {
        int n = (m.yymm == 2601 && k == 2.8) ? (put ? 2 : 1) : next++;
        std::snprintf(code, sizeof code, "1000%04d", 9000 + n);
        v.push_back({code, &m, k, put});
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

const std::vector<DemoOptionSecurity>& DemoOptionSecurities() {
  static const std::vector<DemoOptionSecurity> k = [] {
    std::vector<DemoOptionSecurity> v;
    v.push_back({47, 0, "IF300", "沪深300", (float)kIndexLevel});
    char name[32];
    for (const EtfOption& o : EtfOptions()) {
      std::snprintf(name, sizeof name, "50ETF%s%s%04d", o.put ? "沽" : "购", o.month->text,
                    (int)std::lround(o.strike * 1000));
      v.push_back({8, 12, o.code, name,
                   Anchor(o.put, kEtfLevel, o.strike, o.month->years, 0.25, 0.0001)});
    }
    int n = 1;
    char code[16];
    for (const Month& m : kIndexMonths)
      for (int k : kIndexStrikes)
        for (bool put : {false, true}) {
          std::snprintf(code, sizeof code, "9000%04d", n++);
          v.push_back({kExtMarketIndexOptions, 12, code, IndexOptionName(m, k, put),
                       Anchor(put, kIndexLevel, k, m.years, 0.2, 0.2)});
        }
    return v;
  }();
  return k;
}

std::vector<std::pair<std::string, std::string>> DemoOptionLists() {
  std::string gg = "code,contract,name,under,undername,month,,unit,strike,listed,expiry,,,flags\n";
  char line[256];
  for (const EtfOption& o : EtfOptions()) {
    // The contract's ninth character is its series letter; the flags: European, the side, no
    // opening restriction, not near expiry, no adjustment, in existence.
    std::snprintf(line, sizeof line,
                  "%s,50ETF%c%02dM%05d,50ETF%s%s%04d,510050,50ETF,%d,,10000,%.3f,20250526,%ld,0,0,"
                  "E%cXY0X00E\n",
                  o.code.c_str(), o.put ? 'P' : 'C', o.month->yymm % 100,
                  (int)std::lround(o.strike * 1000), o.put ? "沽" : "购", o.month->text,
                  (int)std::lround(o.strike * 1000), o.month->yymm, o.strike, o.month->expiry,
                  o.put ? 'P' : 'C');
    gg += line;
  }
  // The index options' product: reference contract 2601 expiring on its date, later ones on the
  // third Friday of their month; 100 a point.
  const std::string qq = "IO,沪深300,OJ,1,2601,20260116,100,,,,,,点,100,3\n";
  return {{"ggqqcode.txt", gg}, {"code2name_qq.ini", qq}};
}

bool WriteDemoOptionFiles(const std::string& folder, std::string* error) {
  for (const auto& [name, text] : DemoOptionLists())
    if (!WriteText(folder + "/" + name, text, error)) return false;
  return true;
}
