// The information callback's computations and tables: the volatility series through the data
// callback, the bound trading accounts with their one masked password, and the annotation table.
#include "formula/calcinfo.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <json/json.h>

#include "app/applogs.h"
#include "datastore/hqdatamgr.h"
#include "datastore/classify/names.h"
#include "comm/sync/timedrefresh.h"
#include "extlibs/siltor/siltor.h"
#include "formula/calcoption.h"
#include "formula/calcstock.h"
#include "formula/hostcallbacks.h"
#include "platform/docview/view.h"
#include "trade/optmodules.h"
#include "units/viewmanager.h"

namespace {

template <class T>
T Get(const void* p, size_t off) {
  T v;
  std::memcpy(&v, static_cast<const BYTE*>(p) + off, sizeof v);
  return v;
}

}  // namespace

// ---- Volatility -----------------------------------------------------------------------------------

double HistoricalVolatility(const float* closes, int n) {
  if (!closes || n < 2) return 0;
  std::vector<double> r;
  for (int i = 1; i < n; ++i)
    r.push_back(closes[i] > 0.0001f && closes[i - 1] > 0.0001f
                    ? std::log(static_cast<double>(closes[i]) / closes[i - 1])
                    : 0.0);
  double mean = 0;
  for (double x : r) mean += x;
  mean /= n - 1;
  double var = 0;
  for (double x : r) var += (x - mean) * (x - mean);
  var /= n - 1;
  return std::sqrt(var) * std::sqrt(250.0);
}

int OptionFigures(const void* in, int inLen, void* out, int& outLen) {
  if (!IsStoreLoaded() || !in || !out || inLen < 37 || outLen < 28) return 0;
  RefreshExtQuotesIfDue(300);
  char code[32] = {};
  std::memcpy(code, static_cast<const BYTE*>(in) + 2, 31);
  CalcOptionInputs x;
  if (!GetCalcOptionInputs(FindCalcStock(code, Get<int16_t>(in, 0)), &x)) return 0;
  const float years = Get<float>(in, 33);
  if (years != kComputeYears) x.years = years;
  float r[7] = {};
  CalcOptionFigures(x, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6]);
  std::memcpy(out, r, sizeof r);
  outLen = sizeof r;
  return 1;
}

int VolatilitySeries(const void* in, int inLen, void* out, int& outLen) {
  if (!IsStoreLoaded() || !in || !out || inLen < 46) return 0;
  if (Get<int32_t>(in, 33) != 4) return 0;
  int n = Get<int32_t>(in, 37);
  int dates = Get<int32_t>(in, 42);
  if (n < 2 || n > 32767 || dates < 0 || 46 + 23LL * dates > inLen) return 0;
  char code[32] = {};
  std::memcpy(code, static_cast<const BYTE*>(in) + 2, 31);
  CalcOptionInputs x;
  if (!GetCalcOptionInputs(FindCalcStock(code, Get<int16_t>(in, 0)), &x)) return 0;
  char underCode[sizeof x.terms.underCode + 1] = {};
  std::memcpy(underCode, x.terms.underCode, sizeof x.terms.underCode);
  if (!FindCalcStock(underCode, x.terms.underMarket)) return 0;
  const bool implied = static_cast<const BYTE*>(in)[41] == 1;
  EnsureLocalDayData(x.terms.underMarket, underCode, g_lCodeTableDate);
  int room = outLen / 4;
  std::vector<CalcBarRecord> bars(n);
  std::vector<float> closes(n);
  int written = 0;
  for (int k = 0; k < dates && k < room; ++k) {
    const BYTE* entry = static_cast<const BYTE*>(in) + 46 + 23 * k;
    tag_NTime to;
    std::memcpy(&to, entry, sizeof to);
    int got = CalcDataCallBack(underCode, x.terms.underMarket, 4, bars.data(), static_cast<short>(n),
                               tag_NTime{}, to, 1, 0);
    got = std::max(0, std::min(got, n));
    for (int i = 0; i < got; ++i) closes[i] = bars[i].fClose;
    float v = static_cast<float>(HistoricalVolatility(closes.data(), got));
    if (implied) {
      // The last bar's close as the underlying price, the years from the entry's date.
      const LONG date = to.year * 10000 + to.month * 100 + to.day;
      const float iv = got > 0 ? Siltor_Yhbdl(x.futures, x.terms.exerciseStyle != 'E',
                                              x.terms.callPut != 'C', x.terms.ratio,
                                              closes[got - 1], x.terms.strike,
                                              CalcOptionYears(date, x.terms.expiryDate), v, x.rate,
                                              Get<float>(entry, 19))
                               : kSiltorNoValue;
      v = iv == kSiltorNoValue ? 0 : iv;
    }
    std::memcpy(static_cast<BYTE*>(out) + 4 * k, &v, 4);
    ++written;
  }
  outLen = 4 * written;
  return 1;
}

int GetEditionNumber() {
  // The broker-edition number: no start-up step sets it, it is 0 in this edition.
  return 0;
}

// ---- Bound accounts -------------------------------------------------------------------------------

namespace {

constexpr int kMaxBound = 100;

std::vector<BoundAccount> g_Bound;

// The password is kept once, masked with a key of this run, and wiped when replaced.
struct MaskedSecret {
  std::vector<unsigned char> key, data;
  void Set(const std::string& s) {
    Wipe();
    if (key.empty()) {
      std::random_device rd;
      key.resize(64);
      for (auto& b : key) b = static_cast<unsigned char>(rd());
    }
    data.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) data[i] = static_cast<unsigned char>(s[i]) ^ key[i % 64];
  }
  std::string Get() const {
    std::string s(data.size(), '\0');
    for (size_t i = 0; i < data.size(); ++i) s[i] = static_cast<char>(data[i] ^ key[i % 64]);
    return s;
  }
  void Wipe() {
    volatile unsigned char* p = data.data();
    for (size_t i = 0; i < data.size(); ++i) p[i] = 0;
    data.clear();
  }
};
MaskedSecret g_Password;

std::string Member(const Json::Value& o, const char* name, size_t max) {
  const Json::Value& v = o[name];
  std::string s = v.isString() ? v.asString() : "";
  return s.size() > max ? s.substr(0, max) : s;
}

int IntMember(const Json::Value& o, const char* name) {
  const Json::Value& v = o[name];
  if (v.isInt()) return v.asInt();
  if (v.isString()) return std::atoi(v.asCString());
  return 0;
}

void Copy(char* dst, size_t cap, const std::string& s) {
  std::memset(dst, 0, cap);
  std::memcpy(dst, s.data(), std::min(s.size(), cap - 1));
}

void TellAccountChanged(const char* what) {
  // Waits for the embedded broker terminal module: its login's user id (none here).
  char text[256];
  std::snprintf(text, sizeof text,
                "[URLMSG]\r\nmsgtype=ChangeAccount\r\nnewaccount=%s\r\nloginmode=%d\r\n", "", 4);
  g_DebugLog.WriteLog("%s:%s", what, text);
  // The messaging module hears of it when it is loaded.
  if (auto exec = reinterpret_cast<int (*)(const char*, int)>(OptModuleEntry(kOptIm, "URuvek_ExecURL")))
    exec(text, 0);
}

}  // namespace

BOOL BindTradingAccount(int kind, const std::string& json) {
  Json::Value root;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errs;
  bool parsed = r->parse(json.data(), json.data() + json.size(), &root, &errs) && root.isObject();
  // The log gets the text without its password; a text that does not parse is not logged.
  if (parsed) {
    Json::Value shown = root;
    shown.removeMember("Password");
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    g_DebugLog.WriteLog("%s", Json::writeString(w, shown).c_str());
  }
  if (!parsed) return FALSE;
  if (kind == 2) {
    g_Password.Set(Member(root, "Password", 63));
    return TRUE;
  }
  if (kind != 0 && kind != 1) return FALSE;
  BoundAccount a{};
  a.nHostType = IntMember(root, "nYYB_HostType");
  a.nScType = IntMember(root, "nSCType");
  Copy(a.acBranch, sizeof a.acBranch, a.nHostType == 1 ? "1001" : Member(root, "szYYBID", 5));
  Copy(a.acAccount, sizeof a.acAccount, Member(root, "szZhInfo", 30));
  if (kind == 0) {
    if (static_cast<int>(g_Bound.size()) >= kMaxBound) return FALSE;
    g_Bound.push_back(a);
    TellAccountChanged("绑定");
    return TRUE;
  }
  for (size_t i = 0; i < g_Bound.size(); ++i) {
    const BoundAccount& e = g_Bound[i];
    if (e.nHostType == a.nHostType && e.nScType == a.nScType &&
        std::strcmp(e.acAccount, a.acAccount) == 0) {
      g_Bound.erase(g_Bound.begin() + static_cast<long>(i));
      TellAccountChanged("解绑");
      return TRUE;
    }
  }
  return FALSE;
}

int GetBoundAccountCount() { return static_cast<int>(g_Bound.size()); }

BOOL GetBoundAccount(int i, BoundAccount* out) {
  if (!out || i < 0 || i >= static_cast<int>(g_Bound.size())) return FALSE;
  *out = g_Bound[static_cast<size_t>(i)];
  return TRUE;
}

BOOL GetBoundAccountPassword(char* out, int size) {
  if (!out || size < 1) return FALSE;
  std::string s = g_Password.Get();
  Copy(out, static_cast<size_t>(size), s);
  std::fill(s.begin(), s.end(), '\0');
  return TRUE;
}

void ClearBoundAccounts() {
  g_Bound.clear();
  g_Password.Wipe();
}

// ---- Annotations ----------------------------------------------------------------------------------

namespace {

constexpr int kMaxAnnotatedStocks = 100;
constexpr int kMaxAnnotations = 50;

struct AnnotatedStock {
  short market;
  char code[33];
  std::vector<std::vector<BYTE>> items;
};
std::vector<AnnotatedStock> g_Annotated;

AnnotatedStock* FindAnnotated(int market, const char* code) {
  for (auto& a : g_Annotated)
    if (a.market == market && std::strcmp(a.code, code) == 0) return &a;
  return nullptr;
}

}  // namespace

BOOL ApplyAnnotation(const BYTE* item) {
  if (!item) return FALSE;
  if (item[34] != 1 || item[76] != 1 || item[75] == 1 || item[75] == 3 || Get<int32_t>(item, 85) <= 0)
    return FALSE;
  char code[33] = {};
  std::memcpy(code, item, 32);
  int market = item[33];
  if (!FindCalcStock(code, static_cast<short>(market))) return FALSE;
  const int key = Get<int32_t>(item, 35);
  const int op = item[39];
  AnnotatedStock* a = FindAnnotated(market, code);
  auto keyOf = [](const std::vector<BYTE>& v) { return Get<int32_t>(v.data(), 35); };
  if (op == 0) {
    if (!a) {
      if (static_cast<int>(g_Annotated.size()) >= kMaxAnnotatedStocks) return FALSE;
      AnnotatedStock fresh{};
      fresh.market = static_cast<short>(market);
      std::memcpy(fresh.code, code, sizeof fresh.code);
      g_Annotated.push_back(fresh);
      a = &g_Annotated.back();
    }
    if (static_cast<int>(a->items.size()) >= kMaxAnnotations) return FALSE;
    a->items.emplace_back(item, item + kAnnotationItemSize);
  } else if (op == 1 || op == 2 || op == 3) {
    if (!a) return FALSE;
    bool found = false;
    for (size_t i = 0; i < a->items.size() && !found; ++i)
      if (keyOf(a->items[i]) == key) {
        found = true;
        if (op == 1) a->items[i].assign(item, item + kAnnotationItemSize);
        else a->items.erase(a->items.begin() + static_cast<long>(i));
      }
    if (!found) return FALSE;
  } else {
    return FALSE;
  }
  if (CView* view = g_ViewManager.m_pActiveView) view->Invalidate();
  return TRUE;
}

int GetAnnotationCount(int market, const char* code) {
  const AnnotatedStock* a = code ? FindAnnotated(market, code) : nullptr;
  return a ? static_cast<int>(a->items.size()) : 0;
}

void ClearAnnotations() { g_Annotated.clear(); }
