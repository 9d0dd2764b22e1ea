// The option dialogs' shared helpers over the store, the option library and the formula
// engine's data callback.
#include "options/dialogs/qqdlgcommon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "extlibs/siltor/siltor.h"
#include "extlibs/umbrel/umbrel.h"
#include "formula/hostcallbacks.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionchain.h"
#include "options/contracts/optionterms.h"
#include "platform/win/winuser.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/wnd.h"

// Turns raw product, contract and quote records into the labels, figures and chain row that the
// option dialogs show. Contract data takes one path: an index becomes a StockInfo, its extended
// quote is read, and the raw records are decoded into terms and quote fields. The store pointer is
// shared by the lookups, which test it for null and answer 0, false or -1 without it. A last price
// above kPricePresent counts as traded, otherwise the previous close stands in. Functions with an
// out pointer write to it after their checks have passed, so callers keep their old values on
// failure.
int QQWarn(HWND owner, const char* gbText) {
  const std::string text = ToTradStr(gbText);
  return MessageBoxA(owner, text.c_str(), ToTradStr("提示"), MB_OK | MB_ICONWARNING);
}

void SetOptionSideLabels(CWnd* dlg, int callsId, int putsId) {
  char text[64];
  std::snprintf(text, sizeof text, "%s期权", GetOptionSideName(TRUE));
  dlg->SetDlgItemText(callsId, ToTradStr(text));
  std::snprintf(text, sizeof text, "%s期权", GetOptionSideName(FALSE));
  dlg->SetDlgItemText(putsId, ToTradStr(text));
}

std::string OptionProductLabel(const FuturesProduct& p) {
  // The records are copied at full width and may fill it without a terminator; the extra zeroed
  // byte ends the string.
  char code[sizeof p.Code + 1] = {}, name[sizeof p.Name + 1] = {};
  std::memcpy(code, p.Code, sizeof p.Code);
  std::memcpy(name, p.Name, sizeof p.Name);
  char out[96];
  std::snprintf(out, sizeof out, "%-6s - %s", code, name);
  return out;
}

std::string OptionMonthLabel(int monthCode) {
  const int series = OptionMonthSeries(monthCode);
  // The last four digits are year and month: 2403 with series 0 gives "2024年03月", and series 1
  // adds "-A".
  const int yymm = monthCode % 10000;
  char suffix[8] = "";
  if (series > 0) std::snprintf(suffix, sizeof suffix, "-%c", 'A' + series - 1);
  char out[40];
  std::snprintf(out, sizeof out, "20%02d年%02d月%s", yymm / 100, yymm % 100, suffix);
  return out;
}

// The factor is about 1/365 and the extra day keeps the time above zero on the expiry day: 0 days
// gives 0.0027 years, 30 days gives 0.0849.
float DialogYears(int days) { return static_cast<float>((days + 1) * 0.002739726); }

float DialogLastOrClose(int index) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return 0;
  CurrQuote q{};
  g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
  return q.fNow > kPricePresent ? q.fNow : q.fPrevClose;
}

bool FillFromContract(int contract, int underlying, QQContractFill* out) {
  if (!g_pHqDataMgr) return false;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(contract);
  CurrQuote q{};
  ExtQuoteInfo ext{};
  ExtStockInfo info{};
  if (!s || !g_pHqDataMgr->GetExtQuote(s, &q, nullptr, &ext, &info)) return false;
  OptionContractTerms t;
  GetOptionContractTerms(info, &t);
  OptionQuoteFields f;
  GetOptionQuoteFields(ext, &f);
  // The fill is built in a local and copied out at the end, so a false return leaves *out
  // untouched.
  QQContractFill c;
  c.futures = t.underMarket == 0 || t.underMarket == 1 || t.underMarket == 47 ? 0 : 1;
  c.put = t.callPut == 'P';
  c.style = t.exerciseStyle;
  c.K = t.strike;
  c.ratio = t.ratio;
  c.unit = t.contractUnit;
  c.priceDecimals = GetPriceDecimals(s);
  c.optionPrice = q.fNow > kPricePresent ? q.fNow : q.fPrevClose;
  if (const StockInfo* u = g_pHqDataMgr->GetStockByIndex(underlying)) {
    CurrQuote uq{};
    g_pHqDataMgr->GetCurrQuote(u, &uq, nullptr, nullptr);
    c.S = uq.fNow > kPricePresent ? uq.fNow : uq.fPrevClose;
    // When the underlying has traded less than refVolume, its own price gives way to one derived
    // from this contract's quote.
    if (static_cast<double>(uq.dwVolume) < f.refVolume) c.S = q.fNow - f.priceOffset;
    c.underDecimals = GetPriceDecimals(u);
  }
  // An unknown date skips the block and keeps the defaults, an empty text and 100 days. A known
  // 20240327 splits into 2024, 03 and 27.
  if (t.expiryDate > kUnknownExpiryDate) {
    std::snprintf(c.expiry, sizeof c.expiry, "%04d-%02d-%02d", t.expiryDate / 10000,
                  t.expiryDate / 100 % 100, t.expiryDate % 100);
    const LONG d = SubLongTime(t.expiryDate, ServerDate);
    c.days = d > 0 ? static_cast<int>(d) : 0;
  }
  // Rounds the fraction to a percentage with two decimals: 0.23456 becomes 2346.103, is cut to
  // 2346 and gives 23.46.
  c.volPct = static_cast<float>(static_cast<long>(f.histVolatility * 10000 + 0.503) * 0.01);
  // A custom volatility wins over the historical one and is taken as a percentage as it stands.
  // The month is shifted for the lookup, so 2403 is asked for as 202403.
  const float custom = GetQQCustomVolatility(t.underMarket, t.underCode, 200000 + t.expiryMonth);
  if (custom != kNoCustomVolatility) c.volPct = custom;
  *out = c;
  return true;
}

bool UnderlyingHistVolPct(int underlying, int days, float* pct) {
  if (days <= 1 || !g_pHqDataMgr) return false;
  const StockInfo* u = g_pHqDataMgr->GetStockByIndex(underlying);
  if (!u) return false;
  char code[sizeof u->Code + 1] = {};
  std::memcpy(code, u->Code, sizeof u->Code);
  const tag_NTime none{};
  // This first call passes no buffer and -1 to learn the record count; the second one below fills
  // a buffer of that size.
  const int n = CalcDataCallBack(code, u->nMarket, 4, nullptr, -1, none, none, 0, 0);
  if (n <= 1) return false;
  std::vector<CalcBarRecord> bars(static_cast<size_t>(n));
  // The count parameter is a short, so it is capped at 32767 before the cast.
  const int got = CalcDataCallBack(code, u->nMarket, 4, bars.data(), static_cast<short>(std::min(n, 32767)),
                                   none, none, 0, static_cast<DWORD_PTR>(n));
  if (got <= 1) return false;
  // Takes the tail of the records: with 500 read and 60 days asked, the calculation starts at
  // record 440.
  const int keep = std::min(got, days);
  const float v = Siltor_Lsbdl(bars.data() + (got - keep), keep);
  if (v == kSiltorNoValue) return false;
  *pct = v * 100;
  return true;
}

int FindAtTheMoneyRow(const int* calls, const int* puts, int rows, double S, float* strike) {
  int best = -1;
  double kept = 0;
  for (int l = 0; l < rows; ++l) {
    const int idx = calls[l] >= 0 ? calls[l] : puts[l];
    ExtStockInfo info{};
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(idx) : nullptr;
    if (!s || !g_pHqDataMgr->GetExtQuote(s, nullptr, nullptr, nullptr, &info)) continue;
    OptionContractTerms t;
    GetOptionContractTerms(info, &t);
    // Positive while the strike is below the price. With S = 102 and strikes 95, 100, 105 the
    // distances are 7, 2 and -3, so the row of 100 is kept.
    const double d = S - t.strike;
    // A strike only nearer by the tolerance replaces the kept one: on a tie the lower stays.
    if (best < 0 || std::fabs(d) < std::fabs(kept) - kPricePresent) {
      best = l;
      kept = d;
    }
    // Strikes are expected in rising order, so once one reaches the price, later rows can only be
    // further away.
    if (d < kPricePresent) break;
  }
  // kept is S minus the strike, so the subtraction gives the strike back.
  if (best >= 0 && strike) *strike = static_cast<float>(S - kept);
  return best;
}
