// CQQTlCalc: candidates by kind, the parity matrix's axes, and the pricing of each candidate.
#include "options/arbitrage/qqtlcalc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/util/numfmt.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/umbrel/umbrel.h"
#include "options/contracts/optionchain.h"
#include "options/contracts/optionterms.h"

namespace {

// Prices are 32-bit floats: the presence test is one of floats too.
constexpr float kPresent = 0.00009f;

const StockInfo* StockOf(int index) { return g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr; }

int UnderlyingOf(const FuturesProduct& p) {
  if (!g_pHqDataMgr) return -1;
  char code[sizeof p.MainCode + 1] = {};
  std::memcpy(code, p.MainCode, sizeof p.MainCode);
  const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code, p.nMarket);
  return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
}

bool TermsOf(int index, OptionContractTerms* t) {
  const ExtStockInfo* x = g_pHqDataMgr ? g_pHqDataMgr->GetExtInfoByIndex(index) : nullptr;
  if (!x) return false;
  GetOptionContractTerms(*x, t);
  return true;
}

int ContractUnit(int index) {
  OptionContractTerms t;
  return TermsOf(index, &t) ? t.contractUnit : 0;
}

void InsertAscending(std::vector<int>* list, int v, size_t cap) {
  auto at = std::lower_bound(list->begin(), list->end(), v);
  if (at != list->end() && *at == v) return;
  if (list->size() >= cap) return;
  list->insert(at, v);
}

std::string Key(int market, const char* code) {
  std::string k(10, '\0');
  const WORD m = static_cast<WORD>(market);
  std::memcpy(k.data(), &m, 2);
  std::memcpy(k.data() + 2, code, strnlen(code, 8));
  return k;
}

const char* KindName(int kind) {
  switch (kind) {
    case 1: return "平价套利";
    case 2: return "垂直套利";
    case 3: return "箱型套利";
    default: return "";
  }
}

std::string Gb(const CString& s) { return std::string(static_cast<const char*>(s)); }

}  // namespace

CQQTlCalc::CQQTlCalc(int kind) : panelKind(kind), matrix(static_cast<size_t>(kTlMatrixRows * kTlMatrixCols)) {}

void CQQTlCalc::BuildCandidates(int year, int month) {
  candidates.clear();
  std::fill(matrix.begin(), matrix.end(), QQTlRecord{});
  if (panelKind == kTlMinePanel) {
    candidates = MyTlList;
    return;
  }
  if (g_QQTlSett.underlyingNum == 0) return;
  const int now = year * 12 + month;
  static int calls[kChainCapacity], puts[kChainCapacity];
  for (int p = 0; p < GetFuturesProductCount(); ++p) {
    const FuturesProduct& prod = *GetFuturesProduct(p);
    const int u = UnderlyingOf(prod);
    if (u < 0 || !IsMonitoredUnderlying(u)) continue;
    if (panelKind == kTlParityPanel && u != underlying) continue;
    QQTlRecord tpl{};
    tpl.tlKind = static_cast<uint8_t>(panelKind);
    tpl.cl.index = u;
    std::snprintf(tpl.cl.name, sizeof tpl.cl.name, "%s", KindName(panelKind == 0 ? 0 : panelKind));
    const int multiple = std::max<int>(1, g_QQTlSett.monitorMultiple);
    for (QQClLeg& leg : tpl.cl.legs) leg.volume = multiple;
    char code[sizeof prod.Code + 1] = {};
    std::memcpy(code, prod.Code, sizeof prod.Code);
    const int nMonths = std::clamp<int>(static_cast<int>(prod.nCount), 0, kProductMonths);
    for (int g = 0; g < nMonths; ++g) {
      const int c = static_cast<int>(prod.lMonthKey[g]);
      if (g_QQTlSett.monthRange == 1 && g > 0) break;
      if (g_QQTlSett.monthRange == 2) {
        // The nearest three months from now; a month already past is left out as well.
        const int ahead = (c / 100 + 2000) * 12 + c % 100 - now;
        if (ahead > 3 || ahead < 0) continue;
      }
      tpl.month = c % 10000;
      const int n = BuildOptionChain(prod.nMarket, code, c, calls, puts, kChainCapacity);
      auto leg = [](QQTlRecord* r, int k, int bs, int cp, int index) {
        r->cl.legs[k].bs = static_cast<BYTE>(bs);
        r->cl.legs[k].cp = static_cast<BYTE>(cp);
        r->cl.legs[k].index = index;
      };
      if (panelKind == kTlUnderlyingPanel || panelKind == kTlParityPanel) {
        for (int j = 0; j < n; ++j) {
          if (calls[j] < 0 || puts[j] < 0) continue;
          const int unit = ContractUnit(calls[j]);
          for (int v = 0; v < 2; ++v) {
            QQTlRecord r = tpl;
            r.variant = static_cast<uint8_t>(v);
            r.cl.legNum = 3;
            leg(&r, 0, v == 0 ? 1 : 0, 0, calls[j]);
            leg(&r, 1, v == 0 ? 0 : 1, 1, puts[j]);
            leg(&r, 2, v == 0 ? 0 : 1, kLegUnderlying, u);
            r.cl.legs[2].volume = multiple * unit;
            candidates.push_back(r);
          }
        }
      } else if (panelKind == kTlVerticalPanel || panelKind == kTlBoxPanel) {
        for (int j = 0; j < n; ++j)
          for (int m = j + 1; m < n; ++m) {
            if (panelKind == kTlVerticalPanel) {
              static const int kSides[4][2] = {{1, 0}, {0, 1}, {0, 1}, {1, 0}};   // bs of Kj, Km
              for (int v : {0, 2, 1, 3}) {
                const bool call = v == 0 || v == 2;
                const int a = call ? calls[j] : puts[j], b = call ? calls[m] : puts[m];
                if (a < 0 || b < 0) continue;
                QQTlRecord r = tpl;
                r.variant = static_cast<uint8_t>(v);
                r.cl.legNum = 2;
                leg(&r, 0, kSides[v][0], call ? 0 : 1, a);
                leg(&r, 1, kSides[v][1], call ? 0 : 1, b);
                candidates.push_back(r);
              }
            } else {
              if (calls[j] < 0 || calls[m] < 0 || puts[j] < 0 || puts[m] < 0) continue;
              for (int v = 0; v < 2; ++v) {
                QQTlRecord r = tpl;
                r.variant = static_cast<uint8_t>(v);
                r.cl.legNum = 4;
                const int s = v;   // the reverse box turns every side
                leg(&r, 0, 0 ^ s, 0, calls[j]);
                leg(&r, 1, 1 ^ s, 0, calls[m]);
                leg(&r, 2, 1 ^ s, 1, puts[j]);
                leg(&r, 3, 0 ^ s, 1, puts[m]);
                candidates.push_back(r);
              }
            }
          }
      }
    }
  }
}

void CQQTlCalc::BuildParityAxes() {
  months.clear();
  strikes.clear();
  strikeDecimals = 2;
  if (!product) return;
  const int nMonths = std::clamp<int>(static_cast<int>(product->nCount), 0, kProductMonths);
  for (int g = 0; g < nMonths; ++g)
    InsertAscending(&months, 200000 + static_cast<int>(product->lMonthKey[g] % 10000), kTlMatrixCols);
  char code[sizeof product->Code + 1] = {};
  std::memcpy(code, product->Code, sizeof product->Code);
  static int list[kChainCapacity];
  bool first = true;
  for (int g = 0; g < nMonths && strikes.size() < kTlMatrixRows; ++g) {
    const int n = ListOptionsOfMonth(product->nMarket, code, static_cast<int>(product->lMonthKey[g]), list, kChainCapacity);
    for (int i = 0; i < n; ++i) {
      OptionContractTerms t;
      if (!TermsOf(list[i], &t)) continue;
      if (first) {
        strikeDecimals = GetPriceDecimals(StockOf(list[i]));
        first = false;
      }
      const bool near = std::any_of(strikes.begin(), strikes.end(),
                                    [&](float k) { return std::fabs(k - t.strike) < kStrikeTolerance; });
      if (near || strikes.size() >= kTlMatrixRows) continue;
      strikes.insert(std::lower_bound(strikes.begin(), strikes.end(), t.strike), t.strike);
    }
  }
}

BOOL CQQTlCalc::SetUnderlying(int security) {
  const StockInfo* s = StockOf(security);
  if (!s) return FALSE;
  for (int p = 0; p < GetFuturesProductCount(); ++p) {
    const FuturesProduct* prod = GetFuturesProduct(p);
    if (prod->nMarket == s->nMarket && strncasecmp(prod->MainCode, s->Code, sizeof s->Code) == 0) {
      product = prod;
      underlying = UnderlyingOf(*prod);
      BuildParityAxes();
      return TRUE;
    }
  }
  return FALSE;
}

void CQQTlCalc::QuoteOf(const wire::ArbitrageRow* table, int count, const StockInfo* s, float q[4]) {
  q[0] = q[1] = q[2] = q[3] = 0;
  if (!table || !s) return;
  if (table != keyedTable || count < keyedCount) {
    keyed.clear();
    keyedTable = table;
    keyedCount = 0;
  }
  // Merged answers replace a row's prices in place and append new rows: the positions held stay.
  for (; keyedCount < count; ++keyedCount) {
    char code[9] = {};
    std::memcpy(code, table[keyedCount].Code, 8);
    keyed.emplace(Key(table[keyedCount].nMarket, code), keyedCount);
  }
  char code[9] = {};
  std::memcpy(code, s->Code, std::min<size_t>(8, strnlen(s->Code, sizeof s->Code)));
  const auto at = keyed.find(Key(s->nMarket, code));
  if (at == keyed.end()) return;
  std::memcpy(q, table[at->second].fValue, 4 * sizeof(float));
}

void CQQTlCalc::CalcArbitrage(const wire::ArbitrageRow* table, int count, long today) {
  const QQTlSett& st = g_QQTlSett;
  if (st.underlyingNum == 0) return;
  switch (panelKind) {
    case kTlUnderlyingPanel: results.clear(); break;
    case kTlParityPanel:
      std::fill(matrix.begin(), matrix.end(), QQTlRecord{});
      if (!st.parityFwd && !st.parityRev) return;
      break;
    default:
      results.clear();
      rowCount = 0;
      if (panelKind == kTlVerticalPanel && !st.verticalOn) return;
      if (panelKind == kTlBoxPanel && !st.boxOn) return;
      break;
  }
  const double lendRate = st.lendRate, borrowRate = st.borrowRate;
  const int multiple = std::max<int>(1, st.monitorMultiple);
  for (QQTlRecord& c : candidates) {
    c.profit = 0;
    float uBid = 0, uAsk = 0;
    if (c.tlKind <= 1) {
      if (const StockInfo* u = StockOf(c.cl.index); u && g_pHqDataMgr) {
        CurrQuote q{};
        if (IsExtStockLoaded(u)) g_pHqDataMgr->GetExtQuote(u, &q, nullptr, nullptr, nullptr);
        else g_pHqDataMgr->GetCurrQuote(u, &q, nullptr, nullptr);
        auto pick = [&](float first) {
          return first > kPresent ? first : q.fNow > kPresent ? q.fNow : q.fPrevClose;
        };
        uBid = pick(q.fBuyPrice[0]);
        uAsk = pick(q.fSellPrice[0]);
      }
    }
    float P[4] = {}, K[4] = {}, T[4] = {};
    int U[4] = {};
    bool noBook = false;
    int decimals = 2;
    const int legs = std::clamp<int>(static_cast<int>(c.cl.legNum), 0, kMaxClLegs);
    for (int k = 0; k < legs; ++k) {
      const QQClLeg& leg = c.cl.legs[k];
      if (leg.cp == kLegUnderlying) continue;
      const StockInfo* s = StockOf(leg.index);
      if (!s) continue;
      float q[4];
      QuoteOf(table, count, s, q);
      const bool buy = leg.bs == 0;
      const float book = buy ? q[3] : q[2];
      P[k] = book > kPresent ? book : q[1] > kPresent ? q[1] : q[0];
      if (book < kPresent) noBook = true;
      OptionContractTerms t;
      if (TermsOf(leg.index, &t)) {
        K[k] = t.strike;
        U[k] = t.contractUnit;
        T[k] = static_cast<float>((SubLongTime(t.expiryDate, today) + 1) / 365.0);
      }
      decimals = GetPriceDecimals(s);
    }
    if (noBook && st.filterNoBook) continue;
    auto D = [&](double r) { return std::exp(-r * T[0] / 100.0); };
    double value = 0;
    const int v = c.variant;
    if (c.tlKind <= 1) {
      if (v == 0) value = P[0] + K[0] * D(borrowRate) - P[1] - uAsk;
      else if (v == 1) value = P[1] - K[0] * D(lendRate) - P[0] + uBid;
    } else if (c.tlKind == 2) {
      const double width = D(lendRate) * (K[1] - K[0]);
      if (v == 0) value = P[0] - P[1] - width;
      else if (v == 1) value = P[1] - P[0] - width;
      else if (v == 2) value = P[1] - P[0];
      else if (v == 3) value = P[0] - P[1];
    } else if (c.tlKind == 3) {
      if (v == 0) value = D(borrowRate) * (K[1] - K[0]) - P[0] + P[1] + P[2] - P[3];
      else if (v == 1) value = P[0] - P[1] - P[2] + P[3] - D(lendRate) * (K[1] - K[0]);
    }
    char name[64] = {};
    GetStockNameByIndex(name, sizeof name, c.cl.index);
    const std::string k0 = Gb(FloatToStr(K[0], decimals)), k1 = Gb(FloatToStr(K[1], decimals));
    if (c.tlKind <= 1)
      std::snprintf(c.label, sizeof c.label, "%s%ld/%s", name, static_cast<long>(c.month), k0.c_str());
    else if (c.tlKind == 2)
      std::snprintf(c.label, sizeof c.label, "%s%ld/%s-%s-%c", name, static_cast<long>(c.month), k0.c_str(),
                    k1.c_str(), v == 0 || v == 2 ? 'C' : 'P');
    else if (c.tlKind == 3)
      std::snprintf(c.label, sizeof c.label, "%s%ld/%s-%s%s", name, static_cast<long>(c.month), k0.c_str(),
                    k1.c_str(), v == 1 ? "-R" : "");
    c.profit = static_cast<float>(value * U[0] * multiple);
    const bool wanted = (v != 0 || st.parityFwd) && (v != 1 || st.parityRev);
    switch (panelKind) {
      case kTlUnderlyingPanel:
        if (wanted && c.profit > kPresent) results.push_back(c);
        break;
      case kTlParityPanel: {
        if (!wanted || !(c.profit > kPresent)) break;
        int row = -1, col = -1;
        for (size_t i = 0; i < strikes.size() && row < 0; ++i)
          if (std::fabs(strikes[i] - K[0]) < kStrikeTolerance) row = static_cast<int>(i);
        for (size_t i = 0; i < months.size() && col < 0; ++i)
          if (months[i] % 200000 == c.month) col = static_cast<int>(i);
        if (row >= 0 && col >= 0 && row < kTlMatrixRows && col < kTlMatrixCols) Cell(row, col) = c;
        break;
      }
      case kTlVerticalPanel:
      case kTlBoxPanel:
        if (c.profit > kPresent) {
          results.push_back(c);
          ++rowCount;
        }
        break;
      default:
        results.push_back(c);
        ++rowCount;
        break;
    }
  }
  if (panelKind >= kTlVerticalPanel)
    std::stable_sort(results.begin(), results.end(),
                     [](const QQTlRecord& a, const QQTlRecord& b) { return a.profit > b.profit; });
  if (panelKind == kTlParityPanel) rowCount = static_cast<int>(strikes.size());
  if (panelKind == kTlUnderlyingPanel) return;
  selected = rowCount > 0 ? std::clamp(selected, 0, rowCount - 1) : -1;
}
