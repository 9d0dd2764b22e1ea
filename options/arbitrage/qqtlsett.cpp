// The arbitrage settings block and the user's combinations: defaults, files, lookups and the
// list's keyed add and delete.
#include "options/arbitrage/qqtlsett.h"

#include <algorithm>
#include <cstring>

#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/qqdatafiles.h"

QQTlSett g_QQTlSett = [] {
  QQTlSett s;
  ResetQQTlSett(&s);
  return s;
}();
std::vector<QQTlRecord> MyTlList;

namespace {

constexpr const char* kSettFile = "QQTlSett.dat";
constexpr const char* kWdtlFile = "QQWdtl.dat";
bool g_settLoaded = false, g_wdtlLoaded = false;

int Lookup(short market, const char* code) {
  if (!g_pHqDataMgr || !code || !code[0]) return -1;
  const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code, market);
  return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
}

const StockInfo* StockOf(int index) { return g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr; }

template <size_t N>
void CutText(char (&text)[N]) {
  text[N - 1] = 0;
}

template <size_t N>
void TakeCode(const StockInfo& s, char (&code)[N]) {
  std::memset(code, 0, N);
  std::memcpy(code, s.Code, std::min(N - 1, strnlen(s.Code, sizeof s.Code)));
}

int Count(const QQTlRecord& r) { return std::clamp<int>(static_cast<int>(r.cl.legNum), 0, kMaxClLegs); }

// Parity combinations of the underlying panel and of the parity matrix are one kind.
int KeyKind(int kind) { return kind == 0 ? 1 : kind; }

}  // namespace

void ResetQQTlSett(QQTlSett* s) {
  std::memset(s, 0, sizeof *s);
  s->stockOptOn = 1;
  s->futuresOptOn = 1;
  s->underlyingNum = -1;
  s->parityFwd = 1;
  s->verticalOn = 1;
  s->boxOn = 1;
  s->lendRate = 0.35f;
  s->monitorMultiple = 1;
  s->filterNoBook = 1;
}

void LoadQQTlSett() {
  if (g_settLoaded) return;
  g_settLoaded = true;
  ResetQQTlSett(&g_QQTlSett);
  std::string bytes;
  if (ReadQQDataFile(kSettFile, &bytes))
    std::memcpy(&g_QQTlSett, bytes.data(), std::min(bytes.size(), sizeof g_QQTlSett));
  if (g_QQTlSett.underlyingNum > kTlMaxUnderlyings) g_QQTlSett.underlyingNum = kTlMaxUnderlyings;
  if (g_QQTlSett.underlyingNum < -1) g_QQTlSett.underlyingNum = 0;
  for (int i = 0; i < g_QQTlSett.underlyingNum; ++i) {
    QQTlUnderlying& u = g_QQTlSett.underlyings[i];
    CutText(u.code);
    g_QQTlSett.underlyingIndex[i] = Lookup(u.market, u.code);
  }
}

BOOL SaveQQTlSett() {
  for (int i = 0; i < std::min(g_QQTlSett.underlyingNum, kTlMaxUnderlyings); ++i) {
    const StockInfo* s = StockOf(g_QQTlSett.underlyingIndex[i]);
    if (!s) continue;
    QQTlUnderlying& u = g_QQTlSett.underlyings[i];
    u.market = static_cast<int16_t>(static_cast<signed char>(s->nMarket));
    TakeCode(*s, u.code);
  }
  EnsureQQDataFolder();
  return WriteQQDataFile(kSettFile, &g_QQTlSett, sizeof g_QQTlSett) ? TRUE : FALSE;
}

void LoadQQWdtl() {
  if (g_wdtlLoaded) return;
  g_wdtlLoaded = true;
  MyTlList.clear();
  std::string bytes;
  if (!ReadQQDataFile(kWdtlFile, &bytes)) return;
  const size_t n = bytes.size() / sizeof(QQTlRecord);
  for (size_t i = 0; i < n; ++i) {
    QQTlRecord r;
    std::memcpy(&r, bytes.data() + i * sizeof r, sizeof r);
    if (r.cl.legNum < 1 || r.cl.legNum > kMaxClLegs) continue;
    CutText(r.label);
    CutText(r.cl.code);
    CutText(r.cl.name);
    r.cl.index = Lookup(r.cl.setcode, r.cl.code);
    if (r.cl.index < 0) continue;
    bool found = true;
    for (int k = 0; k < r.cl.legNum && found; ++k) {
      QQClLeg& leg = r.cl.legs[k];
      CutText(leg.code);
      leg.index = Lookup(leg.setcode, leg.code);
      found = leg.index >= 0;
    }
    if (found) MyTlList.push_back(r);
  }
}

BOOL SaveQQWdtl() {
  EnsureQQDataFolder();
  return WriteQQDataFile(kWdtlFile, MyTlList.data(), MyTlList.size() * sizeof(QQTlRecord)) ? TRUE : FALSE;
}

void ForgetQQTlFiles() {
  g_settLoaded = g_wdtlLoaded = false;
  ResetQQTlSett(&g_QQTlSett);
  MyTlList.clear();
}

bool IsMonitoredUnderlying(int index) {
  if (g_QQTlSett.underlyingNum == -1) return true;
  const int n = std::clamp(static_cast<int>(g_QQTlSett.underlyingNum), 0, kTlMaxUnderlyings);
  for (int i = 0; i < n; ++i)
    if (g_QQTlSett.underlyingIndex[i] == index && index >= 0) return true;
  return false;
}

int FindMyTl(const QQTlRecord& r) {
  for (size_t i = 0; i < MyTlList.size(); ++i) {
    const QQTlRecord& m = MyTlList[i];
    if (KeyKind(m.tlKind) != KeyKind(r.tlKind) || m.variant != r.variant || m.cl.index != r.cl.index ||
        Count(m) != Count(r))
      continue;
    bool same = true;
    for (int k = 0; k < Count(r) && same; ++k) {
      const QQClLeg &a = m.cl.legs[k], &b = r.cl.legs[k];
      same = a.bs == b.bs && a.cp == b.cp && a.index == b.index;
    }
    if (same) return static_cast<int>(i);
  }
  return -1;
}

BOOL AddMyTl(const QQTlRecord& r) {
  if (FindMyTl(r) >= 0) return FALSE;
  QQTlRecord c = r;
  if (const StockInfo* s = StockOf(c.cl.index)) {
    c.cl.setcode = s->nMarket;
    TakeCode(*s, c.cl.code);
  }
  for (int k = 0; k < Count(c); ++k)
    if (const StockInfo* s = StockOf(c.cl.legs[k].index)) {
      c.cl.legs[k].setcode = s->nMarket;
      TakeCode(*s, c.cl.legs[k].code);
    }
  MyTlList.push_back(c);
  return TRUE;
}

BOOL DeleteMyTl(const QQTlRecord& r) {
  const int at = FindMyTl(r);
  if (at < 0) return FALSE;
  MyTlList.erase(MyTlList.begin() + at);
  return TRUE;
}

bool TlSettOffersProduct(const FuturesProduct& p, int stockOptOn, int futuresOptOn) {
  const bool stock = p.nMarket == 0 || p.nMarket == 1;
  return stock ? stockOptOn != 0 : futuresOptOn != 0;
}

bool TlSettChoosesProduct(const FuturesProduct& p) {
  if (g_QQTlSett.underlyingNum == -1) return true;
  char code[sizeof p.MainCode + 1] = {};
  std::memcpy(code, p.MainCode, sizeof p.MainCode);
  const int n = std::clamp(static_cast<int>(g_QQTlSett.underlyingNum), 0, kTlMaxUnderlyings);
  for (int i = 0; i < n; ++i) {
    const QQTlUnderlying& u = g_QQTlSett.underlyings[i];
    if (u.market == p.nMarket && std::strncmp(u.code, code, sizeof u.code) == 0) return true;
  }
  return false;
}

void SetTlSettChoice(const std::vector<int>& products) {
  std::memset(g_QQTlSett.underlyings, 0, sizeof g_QQTlSett.underlyings);
  for (int32_t& i : g_QQTlSett.underlyingIndex) i = -1;
  g_QQTlSett.underlyingNum = 0;
  for (int pos : products) {
    const FuturesProduct* p = GetFuturesProduct(pos);
    if (!p || g_QQTlSett.underlyingNum >= kTlMaxUnderlyings) continue;
    QQTlUnderlying& u = g_QQTlSett.underlyings[g_QQTlSett.underlyingNum];
    u.market = p->nMarket;
    std::memcpy(u.code, p->MainCode, std::min(sizeof u.code - 1, sizeof p->MainCode));
    CutText(u.code);
    g_QQTlSett.underlyingIndex[g_QQTlSett.underlyingNum] = Lookup(u.market, u.code);
    ++g_QQTlSett.underlyingNum;
  }
}
