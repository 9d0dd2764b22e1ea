// Comprehensive selection: the data-item table and values, the operators and the combination of
// condition rows, the engine's run over securities and its ranking picks, and the .czs archive.
#include "formula/selection/compselect.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unordered_set>

#include "app/globalstate.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"

namespace {

constexpr float kTol = 0.0001f;
constexpr int kOutputs = VANDEL_MAX_OUTPUTS;

// The finance figures of the security record by their place.
enum Fin {
  kZGB = 0, kFQRFRG = 2, kFRG = 3, kBG = 4, kHG = 5, kZZC = 7, kLDZC = 8, kWXZC = 10, kLDFZ = 12,
  kCQFZ = 13, kZBGJJ = 14, kJZC = 15, kZYSY = 16, kQTLY = 18, kYYLY = 19, kTZSY = 20, kBTSY = 21,
  kYYWSZ = 22, kSNSYTZ = 23, kLYZE = 24, kSHLY = 25, kJLY = 26, kWFPLY = 27, kTZMGJZ = 28,
};

const SelectDataItem kDataItems[] = {
    {0, "总股本", 0, "万股"},         {1, "流通股本", 0, "万股"},
    {4, "B股/A股", 0, "万股"},        {5, "H股", 0, "万股"},
    {7, "AB股总市值", 0, "万元"},     {8, "流通市值", 0, "万元"},
    {9, "总资产", 0, "万元"},         {10, "流动资产", 0, "万元"},
    {11, "无形资产", 0, "万元"},      {13, "流动负债", 0, "万元"},
    {15, "应收帐款", 0, "万元"},      {16, "营业利润", 0, "万元"},
    {17, "投资收益", 0, "万元"},      {18, "经营现金流量", 0, "万元"},
    {19, "总现金流量", 0, "万元"},    {20, "存货", 0, "万元"},
    {21, "净利润", 0, "万元"},        {22, "未分配利润", 0, "万元"},
    {14, "少数股权", 0, "万元"},      {23, "净资产(股东权益)", 0, "万元"},
    {24, "每股净资产", 0, "元"},      {25, "每股公积金", 0, "元"},
    {26, "每股未分配", 0, "元"},      {27, "每股收益", 0, "元"},
    {28, "股东权益比", 0, "%"},       {29, "资本公积金", 0, "万元"},
    {30, "营业收入", 0, "万元"},      {31, "利润总额", 0, "万元"},
    {32, "税后利润", 0, "万元"},      {33, "净资产收益率", 0, "%"},
    {34, "收入同比", 0, "%"},         {35, "利润同比", 0, "%"},
    {40, "现价", 1, "元"},            {41, "最高", 1, "元"},
    {42, "最低", 1, "元"},            {43, "今开", 1, "元"},
    {44, "昨收", 1, "元"},            {45, "总量", 1, ""},
    {46, "总金额", 1, "万元"},        {47, "涨幅", 1, "%"},
    {48, "振幅", 1, "%"},             {49, "市盈(沪深)", 1, ""},
    {50, "换手率", 1, "%"},           {51, "量比(沪深)", 1, "倍"},
    {60, "上市天数", 2, "天"},        {61, "KDJ中的J值", 2, ""},
    {62, "RSI指标值", 2, ""},         {63, "DMI中的ADX值", 2, ""},
    {64, "WR指标", 2, ""},            {65, "VR指标值", 2, ""},
};

bool Valid(float v) { return !VandelIsInvalid(v) && std::isfinite(v); }

// A float cut toward zero, kept inside the integers (out of range or not a number: fallback).
int CutToInt(float v, int fallback) {
  if (!Valid(v) || v >= 2.0e9f || v <= -2.0e9f) return fallback;
  return static_cast<int>(v);
}

void PutU16(std::vector<BYTE>* b, uint16_t v) {
  b->push_back(static_cast<BYTE>(v));
  b->push_back(static_cast<BYTE>(v >> 8));
}
void PutU32(std::vector<BYTE>* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<BYTE>(v >> (8 * i)));
}
void PutOperand(std::vector<BYTE>* b, const CompSelectOperand& o) {
  PutU16(b, static_cast<uint16_t>(o.source));
  PutU16(b, static_cast<uint16_t>(o.item));
  PutU32(b, o.value);
}

// Reads the archive's little-endian fields; any read past the end marks it failed.
struct Reader {
  const BYTE* p;
  size_t left;
  bool ok = true;
  bool Take(void* out, size_t n) {
    if (!ok || left < n) return ok = false;
    std::memcpy(out, p, n);
    p += n;
    left -= n;
    return true;
  }
  uint16_t U16() {
    BYTE b[2] = {};
    Take(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
  }
  uint32_t U32() {
    BYTE b[4] = {};
    Take(b, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  }
  CompSelectOperand Operand() {
    CompSelectOperand o;
    o.source = static_cast<int16_t>(U16());
    o.item = static_cast<int16_t>(U16());
    o.value = U32();
    return o;
  }
  std::string String() {
    BYTE b = 0;
    Take(&b, 1);
    uint32_t len = b;
    if (b == 0xFF) {
      len = U16();
      if (len == 0xFFFE) ok = false;   // a wide string: never written here
      else if (len == 0xFFFF) len = U32();
    }
    if (!ok || len > left) {
      ok = false;
      return std::string();
    }
    std::string s(reinterpret_cast<const char*>(p), len);
    p += len;
    left -= len;
    return s;
  }
};

class CStoreSelectHost : public CompSelectHost {
 public:
  const StockInfo* Stock(int index) override {
    return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  }
  BOOL Quote(const StockInfo* info, CurrQuote* out) override {
    return g_pHqDataMgr ? g_pHqDataMgr->GetCurrQuote(info, out, nullptr, nullptr) : FALSE;
  }
  BOOL IsIndex(const StockInfo* info) override { return IsIndexStock(info); }
  int ElapsedMinutes(const StockInfo* info) override { return GetStockCurMinute(info, nullptr, FALSE); }
  LONG Today() override { return g_lCurrDate > 0 ? g_lCurrDate : GetTodayDate(); }
};

}  // namespace

const SelectDataItem* GetSelectDataItems() { return kDataItems; }
int SelectDataItemCount() { return static_cast<int>(std::size(kDataItems)); }
const SelectDataItem* FindSelectDataItem(int id) {
  for (const SelectDataItem& d : kDataItems)
    if (d.nId == id) return &d;
  return nullptr;
}

const char* const g_CompOperatorText[kCompOperatorNum] = {
    "等于", "大于", "小于", "排名为", "排名前", "排名后", "上穿", "下破", "上涨", "下跌", "上拐", "下拐"};

CompSelectOperand CompSelectOperand::Const(float v) {
  CompSelectOperand o;
  o.source = kCompSrcConst;
  std::memcpy(&o.value, &v, 4);
  return o;
}
float CompSelectOperand::ConstValue() const {
  float v;
  std::memcpy(&v, &value, 4);
  return v;
}

CompSelectHost* GetStoreSelectHost() {
  static CStoreSelectHost host;
  return &host;
}

float CompDataItemValue(int id, const CompDataInput& in) {
  const float bad = VandelInvalid();
  const StockInfo* s = in.info;
  const CurrQuote* q = in.quote;
  if (!s || !q) return bad;
  auto F = [s](int k) { return s->fFinance[k]; };
  const bool hk = s->nType == 2;
  const float price = q->fNow < kTol ? q->fPrevClose : q->fNow;
  const int p = in.n - 1 - in.d;   // the date's bar
  const bool haveBar = in.bars && p >= 0 && p < in.n;
  const CalcBarRecord* bar = haveBar ? in.bars + p : nullptr;
  const CalcBarRecord* prev = haveBar && p >= 1 ? in.bars + p - 1 : nullptr;
  const bool dated = in.dated;
  auto Positive = [bad](float v) { return v < kTol ? bad : v; };
  switch (id) {
    case 0: return hk ? F(kHG) : F(kZGB);
    case 1: return hk ? F(kHG) : s->fLTAG;
    case 4: return F(kBG);
    case 5: return F(kHG);
    case 7: return (F(kZGB) - F(kHG)) * price;
    case 8: return (hk ? F(kHG) : s->fLTAG) * price;
    case 9: return F(kZZC);
    case 10: return F(kLDZC);
    case 11: return F(kWXZC);
    case 13: return F(kLDFZ);
    case 15: return F(kQTLY);
    case 16: return F(kYYLY);
    case 17: return F(kTZSY);
    case 18: return F(kBTSY);
    case 19: return F(kYYWSZ);
    case 20: return F(kSNSYTZ);
    case 21: return F(kJLY);
    case 22: return F(kWFPLY);
    case 14: return F(kCQFZ);
    case 23: return F(kJZC);
    case 24:
      if (F(kZGB) > 1 && std::fabs(F(kTZMGJZ)) < kTol) return F(kJZC) / F(kZGB);
      return F(kTZMGJZ);
    case 25: return F(kZGB) > 1 ? F(kZBGJJ) / F(kZGB) : bad;
    case 26: return F(kZGB) > 1 ? F(kWFPLY) / F(kZGB) : bad;
    case 27: return F(kZGB) > 1 ? F(kJLY) / F(kZGB) : bad;
    case 28: return (in.isIndex || !(F(kZZC) > 1)) ? bad : F(kJZC) * 100 / F(kZZC);
    case 29: return F(kZBGJJ);
    case 30: return F(kZYSY);
    case 31: return F(kLYZE);
    case 32: return F(kSHLY);
    case 33: return (in.isIndex || !(F(kJZC) > 1)) ? bad : F(kJLY) / F(kJZC) * 100;
    case 34: return F(kFRG);
    case 35: return F(kFQRFRG);
    case 40: return dated ? (bar ? Positive(bar->fClose) : bad) : Positive(q->fNow);
    case 41: return dated ? (bar ? Positive(bar->fHigh) : bad) : Positive(q->fHigh);
    case 42: return dated ? (bar ? Positive(bar->fLow) : bad) : Positive(q->fLow);
    case 43: return dated ? (bar ? Positive(bar->fOpen) : bad) : Positive(q->fOpen);
    case 44: return dated ? (prev ? Positive(prev->fClose) : bad) : Positive(q->fPrevClose);
    case 45: return dated ? (bar ? Positive(bar->fVolume) : bad) : Positive(static_cast<float>(q->dwVolume));
    case 46: return dated ? (bar ? Positive(bar->fAmount) : bad) : Positive(q->fAmount);
    case 47: {
      // The change divides by the prior close, dated or live.
      if (dated && !bar) return bad;
      const float base = dated ? (prev ? prev->fClose : 0.0f) : q->fPrevClose;
      const float close = dated ? bar->fClose : q->fNow;
      if (!(base > kTol)) return bad;
      if (close < kTol) return 0.0f;
      return (close - base) / base * 100;
    }
    case 48: {
      if (dated && !bar) return bad;
      const float hi = dated ? bar->fHigh : q->fHigh, lo = dated ? bar->fLow : q->fLow;
      const float base = dated ? bar->fClose : q->fPrevClose;
      if (!(base > kTol)) return bad;
      if (!(hi > kTol) || !(lo > kTol)) return 0.0f;
      return (hi - lo) / base * 100;
    }
    case 49: {
      if (in.isIndex || !(F(kZGB) > 1) || s->fReportMonths == 0) return bad;
      const float e = F(kJLY) * 12 / s->fReportMonths / F(kZGB);
      if (!bar || !(e > kTol) || !(price > kTol) || !(bar->fClose > kTol)) return bad;
      return (dated ? bar->fClose : price) / e;
    }
    case 50: {
      if (dated && !bar) return bad;
      const float vol = dated ? bar->fVolume : static_cast<float>(q->dwVolume);
      if (hk) {
        if (!(F(kHG) > 0.01f)) return bad;
        float v = vol / (F(kHG) * 100);
        if (dated && s->fVolUnit > 0) v /= s->fVolUnit;
        return v;
      }
      if (in.isIndex || !(s->fLTAG > 1)) return bad;
      return vol * s->fVolUnit / (s->fLTAG * 100);
    }
    case 51: {
      if (dated && in.n > 5 && bar) {
        double sum = 0;
        for (int k = std::max(0, p - 4); k <= p; ++k) sum = std::trunc(sum + in.bars[k].fVolume);
        if (sum == 0) return bad;
        return static_cast<float>(5.0 * bar->fVolume / sum);
      }
      if (s->nMarket > 1) return bad;
      const int m = in.elapsedMinutes;
      const LONG a = s->lVolBase;
      if (m < 1 || a < 1) return bad;
      return static_cast<float>(q->dwVolume) / static_cast<float>(m) / static_cast<float>(a);
    }
    default: return bad;
  }
}

bool CompOperatorHolds(int op, const float* L, const float* R, int t) {
  switch (op) {
    case 0: return Valid(L[t]) && Valid(R[t]) && std::fabs(L[t] - R[t]) < kTol;
    case 1: return Valid(L[t]) && Valid(R[t]) && L[t] > R[t] + kTol;
    case 2: return Valid(L[t]) && Valid(R[t]) && L[t] + kTol < R[t];
    case 6:
    case 7:
      if (t < 1 || !Valid(L[t - 1]) || !Valid(R[t - 1]) || !Valid(L[t]) || !Valid(R[t])) return false;
      return op == 6 ? (L[t - 1] + kTol < R[t - 1] && L[t] > R[t] + kTol)
                     : (L[t - 1] > R[t - 1] + kTol && L[t] + kTol < R[t]);
    case 8:
    case 9:
      if (t < 1 || !Valid(L[t - 1]) || !Valid(R[t])) return false;
      return op == 8 ? R[t] > L[t - 1] + kTol : R[t] + kTol < L[t - 1];
    case 10:
    case 11:
      // The turn reads the left line three times: those are the values checked.
      if (t < 2 || !Valid(L[t - 2]) || !Valid(L[t - 1]) || !Valid(L[t])) return false;
      return op == 10 ? (L[t - 2] > L[t - 1] + kTol && L[t] > L[t - 1] + kTol)
                      : (L[t - 1] > L[t - 2] + kTol && L[t - 1] > L[t] + kTol);
    default: return false;
  }
}

int CompCombine(int c, int x, bool orMode) {
  auto known = [](int v) { return v == 1 || v == 0 || v == -1 || v == kCompPending; };
  if (!known(c) || !known(x)) return c;
  if (c == kCompPending) return x;
  if (x == kCompPending) return c;
  if (c == 0) {
    if (x == 1) return orMode ? 1 : 0;
    if (x == -1) return orMode ? -1 : 0;
    return 0;
  }
  if (c == 1) {
    if (x == 0) return orMode ? 1 : 0;
    return x == 1 ? 1 : 0;
  }
  // c == -1
  if (x == 0) return orMode ? -1 : 0;
  return x == -1 ? -1 : 0;
}

// ---------------------------------------------------------------------------------------------
CCompSelectEngine::CCompSelectEngine(CMainCalcInterface* engine, CCalcBase* calc, CompSelectHost* host)
    : m_engine(engine), m_calc(calc), m_host(host ? host : GetStoreSelectHost()) {}

CCompSelectEngine::~CCompSelectEngine() { FreeRunBuffers(); }

void CCompSelectEngine::DeleteCondition(int pos) {
  if (pos < 0 || pos >= ConditionCount()) return;
  m_conds.erase(m_conds.begin() + pos);
  if (!m_rankPos.empty()) RemoveRankCondition(pos);
}

void CCompSelectEngine::AddRankCondition(int pos) {
  m_rankPos.push_back(pos);
  m_rankSets.emplace_back();
  m_hasRanking = TRUE;
}

void CCompSelectEngine::RemoveRankCondition(int pos) {
  for (size_t k = 0; k < m_rankPos.size(); ++k) {
    if (m_rankPos[k] != pos) continue;
    m_rankPos.erase(m_rankPos.begin() + static_cast<long>(k));
    m_rankSets.erase(m_rankSets.begin() + static_cast<long>(k));
    break;
  }
  for (int& p : m_rankPos)
    if (p > pos) --p;
  m_curRank = nullptr;
  m_hasRanking = m_rankPos.empty() ? FALSE : TRUE;
}

BOOL CCompSelectEngine::RegisterRankConditions() {
  for (int i = 0; i < ConditionCount(); ++i)
    if (IsCompRankOperator(m_conds[static_cast<size_t>(i)].op) &&
        std::find(m_rankPos.begin(), m_rankPos.end(), i) == m_rankPos.end())
      AddRankCondition(i);
  return m_hasRanking;
}

int CCompSelectEngine::CountPlainConditions() const {
  return ConditionCount() - static_cast<int>(m_rankPos.size());
}

BOOL CCompSelectEngine::HasConditionText(const std::string& text) const {
  for (const CompSelectCond& c : m_conds)
    if (c.text == text) return TRUE;
  return FALSE;
}

int CCompSelectEngine::CollectTexts(std::vector<std::string>* list) const {
  for (const CompSelectCond& c : m_conds) list->push_back(c.text);
  return ConditionCount();
}

void CCompSelectEngine::FixTextDate(std::string* text, LONG date) {
  const size_t blank = text->find(' ');
  if (blank == std::string::npos) return;
  const std::string old = text->substr(0, blank + 1);
  char repl[32];
  std::snprintf(repl, sizeof repl, "%02d-%02d-%02d ", static_cast<int>(date / 10000 % 100),
                static_cast<int>(date / 100 % 100), static_cast<int>(date % 100));
  std::string out;
  size_t from = 0;
  for (size_t at; (at = text->find(old, from)) != std::string::npos; from = at + old.size())
    out.append(*text, from, at - from).append(repl);
  out.append(*text, from, std::string::npos);
  *text = out;
}

// ---- The archive.
void CCompSelectEngine::StorePlan(std::vector<BYTE>* out, BOOL resetDates) const {
  auto putString = [out](const std::string& s) {
    const size_t n = s.size();
    if (n < 255) {
      out->push_back(static_cast<BYTE>(n));
    } else if (n < 0xFFFE) {
      out->push_back(0xFF);
      PutU16(out, static_cast<uint16_t>(n));
    } else {
      out->push_back(0xFF);
      PutU16(out, 0xFFFF);
      PutU32(out, static_cast<uint32_t>(n));
    }
    out->insert(out->end(), s.begin(), s.end());
  };
  PutU32(out, static_cast<uint32_t>(m_conds.size()));
  for (const CompSelectCond& c : m_conds) {
    PutU32(out, static_cast<uint32_t>(c.kind));
    PutU32(out, static_cast<uint32_t>(c.number));
    PutU16(out, static_cast<uint16_t>(c.op));
    PutOperand(out, c.left);
    PutU32(out, static_cast<uint32_t>(c.right.size()));
    PutU32(out, static_cast<uint32_t>(resetDates ? -1 : c.date));
    for (const CompSelectOperand& o : c.right) PutOperand(out, o);
    putString(c.text);
  }
  putString(m_note);
}

BOOL CCompSelectEngine::LoadPlan(const BYTE* data, size_t size) {
  Reader r{data, size};
  const uint32_t count = r.U32();
  std::vector<CompSelectCond> conds;
  // A condition takes 27 bytes at least: a count beyond that is damage.
  if (!r.ok || count > r.left / 27) return FALSE;
  for (uint32_t i = 0; i < count; ++i) {
    CompSelectCond c;
    c.kind = static_cast<int32_t>(r.U32());
    c.number = static_cast<int32_t>(r.U32());
    c.op = static_cast<int16_t>(r.U16());
    c.left = r.Operand();
    const uint32_t nRight = r.U32();
    c.date = static_cast<int32_t>(r.U32());
    if (!r.ok || c.kind < 0 || c.kind > 3 || nRight > r.left / 8) return FALSE;
    for (uint32_t k = 0; k < nRight; ++k) c.right.push_back(r.Operand());
    c.text = r.String();
    if (!r.ok) return FALSE;
    conds.push_back(std::move(c));
  }
  std::string note = r.String();
  if (!r.ok || r.left != 0) return FALSE;
  for (CompSelectCond& c : conds) {
    if (c.date < 0) c.date = static_cast<int32_t>(m_host->Today());
    FixTextDate(&c.text, c.date);
    m_conds.push_back(std::move(c));
  }
  m_note = note;
  return TRUE;
}

BOOL CCompSelectEngine::SavePlanFile(const char* path, BOOL resetDates, std::string* reason) const {
  std::vector<BYTE> bytes;
  StorePlan(&bytes, resetDates);
  FILE* f = std::fopen(path, "wb");
  if (!f) {
    if (reason) *reason = std::strerror(errno);
    return FALSE;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int err = errno;
  if (std::fclose(f) != 0 || !ok) {
    if (reason) *reason = std::strerror(ok ? errno : err);
    return FALSE;
  }
  return TRUE;
}

int CCompSelectEngine::LoadPlanFile(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return -1;
  std::vector<BYTE> bytes;
  BYTE buf[4096];
  for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + got);
  std::fclose(f);
  return LoadPlan(bytes.data(), bytes.size()) ? 1 : 0;
}

// ---- A run.
tag_NTime CCompSelectEngine::GetLatestDate() const {
  LONG best = -1;
  for (const CompSelectCond& c : m_conds)
    if (c.date >= 0 && c.date > best) best = c.date;
  tag_NTime t = {};
  if (best >= 0) {
    t.year = static_cast<WORD>(best / 10000);
    t.month = static_cast<BYTE>(best / 100 % 100);
    t.day = static_cast<BYTE>(best % 100);
    return t;
  }
  const LONG today = m_host->Today();
  const LONG hms = GetNowHHMMSS();
  t.year = static_cast<WORD>(today / 10000);
  t.month = static_cast<BYTE>(today / 100 % 100);
  t.day = static_cast<BYTE>(today % 100);
  t.hour = static_cast<BYTE>(hms / 10000);
  t.minute = static_cast<BYTE>(hms / 100 % 100);
  t.second = static_cast<BYTE>(hms % 100);
  return t;
}

void CCompSelectEngine::SetRunRange(LONG start, LONG end, int period) {
  auto toTime = [](LONG d) {
    tag_NTime t = {};
    t.year = static_cast<WORD>(d / 10000);
    t.month = static_cast<BYTE>(d / 100 % 100);
    t.day = static_cast<BYTE>(d % 100);
    return t;
  };
  m_start = toTime(start);
  m_end = toTime(end);
  m_period = period;
}

namespace {
LONG BarDate(const CalcBarRecord& b) { return b.time.year * 10000L + b.time.month * 100L + b.time.day; }
}  // namespace

void CCompSelectEngine::ReadRefOffset() {
  if (!m_calc) return;
  char code[] = "999999";
  const int got = m_calc->ReadBarsByCount(code, 1, static_cast<short>(m_period), -1,
                                          static_cast<BYTE>(m_adjust), 0);
  const CalcBarRecord* bars = m_calc->GetBars();
  if (got <= 0 || !bars) return;
  const LONG end = m_end.year * 10000L + m_end.month * 100L + m_end.day;
  int after = 0;
  for (int k = got - 1; k >= 0; --k) {
    if (BarDate(bars[k]) <= end) {
      m_refOffset = after;
      return;
    }
    ++after;
  }
  m_refOffset = 0;
}

void CCompSelectEngine::PrepareRun() {
  int got = 0;
  if (m_calc) {
    char code[] = "999999";
    got = std::max(0, m_calc->ReadBarsByDate(code, 1, static_cast<short>(m_period), m_start, m_end,
                                             static_cast<BYTE>(m_adjust), 0));
  }
  m_cap = std::max(8000, got + 500);
  m_series.assign(static_cast<size_t>(2 * m_cap), VandelInvalid());
  m_runConds = ConditionCount();
  m_rows.assign(static_cast<size_t>(m_runConds), std::vector<int>(static_cast<size_t>(m_cap), 0));
  m_work.assign(static_cast<size_t>(m_cap), 0);
  m_combined.assign(static_cast<size_t>(m_cap), 0);
}

void CCompSelectEngine::MarkKinds() {
  for (bool& k : m_kinds) k = false;
  for (const CompSelectCond& c : m_conds)
    if (c.kind >= 0 && c.kind < 4) m_kinds[c.kind] = true;
}

int CCompSelectEngine::LoadStockData() {
  m_info = m_host->Stock(m_stock);
  if (!m_info || m_series.empty()) return 0;
  std::fill(m_series.begin(), m_series.end(), VandelInvalid());
  for (std::vector<int>& row : m_rows) std::fill(row.begin(), row.end(), 0);
  std::fill(m_work.begin(), m_work.end(), 0);
  std::fill(m_combined.begin(), m_combined.end(), 0);
  m_n = 0;
  m_bars = nullptr;
  m_barOffset = 0;
  const bool any = m_kinds[0] || m_kinds[1] || m_kinds[2] || m_kinds[3];
  if (any) {
    if (!m_calc) return 0;
    char code[sizeof m_info->Code + 1] = {};
    std::memcpy(code, m_info->Code, sizeof m_info->Code);
    const int got = m_calc->ReadBarsByDate(code, static_cast<short>(m_info->nMarket),
                                           static_cast<short>(m_period), m_start, m_end,
                                           static_cast<BYTE>(m_adjust), 0);
    const CalcBarRecord* bars = m_calc->GetBars();
    if (got <= 0 || !bars) return 0;
    m_n = std::min(got, m_cap);
    m_barOffset = got - m_n;
    m_bars = bars + m_barOffset;
    const bool onlyData = m_kinds[2] && !m_kinds[0] && !m_kinds[1] && !m_kinds[3];
    if (m_n < (onlyData ? m_d : m_d + 4)) return 0;
  }
  if (m_kinds[2]) {
    if (!m_quote) m_quote = new CurrQuote;
    std::memset(m_quote, 0, sizeof *m_quote);
    m_host->Quote(m_info, m_quote);
  }
  return 1;
}

void CCompSelectEngine::UpdateDateOffset(LONG date) {
  int after = 0;
  for (int k = m_n - 1; k >= 0; --k) {
    if (BarDate(m_bars[k]) <= date) {
      m_d = after;
      return;
    }
    ++after;
  }
}

void CCompSelectEngine::FillSeries(float* series, const CompSelectOperand& o, float dataValue) {
  const int lo = std::max(0, m_n - m_d - 4);
  for (int t = lo; t < m_n; ++t) {
    float v = VandelInvalid();
    switch (o.source) {
      case kCompSrcPrice: {
        const CalcBarRecord& b = m_bars[t];
        const float prices[4] = {b.fHigh, b.fOpen, b.fLow, b.fClose};
        if (o.item >= 0 && o.item < 4 && prices[o.item] >= kTol) v = prices[o.item];
        break;
      }
      case kCompSrcLine:
        if (m_outsValid && o.item >= 0 && o.item < kOutputs) v = m_outs[static_cast<size_t>(o.item)][t + m_barOffset];
        break;
      case kCompSrcData:
        v = dataValue;
        break;
      case kCompSrcConst:
        v = o.ConstValue();
        break;
      default:
        break;
    }
    series[t] = v;
  }
}

void CCompSelectEngine::ComputeOperands(const CompSelectCond& c) {
  const int lo = std::max(0, m_n - m_d - 4);
  std::fill(Left() + lo, Left() + m_n, VandelInvalid());
  std::fill(Right() + lo, Right() + m_n, VandelInvalid());
  m_outsValid = false;
  float dataValue = VandelInvalid();
  if (c.kind == kCompKindTech || c.kind == kCompKindCondition || c.kind == kCompKindColorK) {
    tag_INDEXINFO* info = m_engine ? m_engine->GetIndexInfo(static_cast<BYTE>(c.kind), c.number) : nullptr;
    if (!info || !m_calc) return;
    const int held = m_n + m_barOffset;
    m_outs.assign(kOutputs, nullptr);
    for (float*& b : m_outs) b = m_calc->AllocBuf(held);
    const int r = m_calc->Calc(static_cast<BYTE>(c.kind), c.number, m_outs.data(),
                               static_cast<int>(info->dwFlags & 0x10000), nullptr, nullptr);
    m_outsValid = r >= held;
    if (!m_outsValid) {
      for (float* b : m_outs) m_calc->FreeBuf(b);
      m_outs.clear();
      return;
    }
  } else if (c.kind == kCompKindData && m_info && m_quote) {
    CompDataInput in;
    in.info = m_info;
    in.quote = m_quote;
    in.bars = m_bars;
    in.n = m_n;
    in.d = m_d;
    in.dated = m_d > 0 || m_refOffset > 0;
    in.isIndex = m_host->IsIndex(m_info) != FALSE;
    in.elapsedMinutes = m_host->ElapsedMinutes(m_info);
    dataValue = CompDataItemValue(c.number, in);
  }
  FillSeries(Left(), c.left, dataValue);
  for (const CompSelectOperand& o : c.right) FillSeries(Right(), o, dataValue);
  if (m_outsValid) {
    for (float* b : m_outs) m_calc->FreeBuf(b);
    m_outs.clear();
    m_outsValid = false;
  }
}

void CCompSelectEngine::EvalCondition(const CompSelectCond& c) {
  const int lo = std::max(0, m_n - m_d - 4);
  const float* L = Left();
  const float* R = Right();
  for (int t = lo; t < m_n; ++t) {
    int v = 0;
    if (c.kind == kCompKindTech || c.kind == kCompKindData) {
      v = IsCompRankOperator(c.op) ? kCompPending : (CompOperatorHolds(c.op, L, R, t) ? 1 : 0);
    } else if (c.kind == kCompKindCondition || c.kind == kCompKindColorK) {
      v = CutToInt(L[t], kCompOther);
      if (v == kCompPending) v = kCompOther;
    }
    m_work[static_cast<size_t>(t)] = v;
  }
  if ((c.kind == kCompKindTech || c.kind == kCompKindData) && IsCompRankOperator(c.op) && m_curRank) {
    const int p = m_n - 1 - m_d;
    if (p >= 0 && Valid(L[p])) {
      const float value = L[p];
      auto at = std::lower_bound(m_curRank->begin(), m_curRank->end(), value,
                                 [](const RankEntry& e, float v) { return e.value > v; });
      m_curRank->insert(at, RankEntry{value, m_stock});
    }
  }
}

void CCompSelectEngine::CombineResults() {
  if (m_rows.empty()) return;
  m_combined = m_rows[0];
  const bool orMode = m_orMode == 1;
  for (const std::vector<int>& row : m_rows)
    for (int t = std::max(0, m_n - 4); t < m_n; ++t)
      m_combined[static_cast<size_t>(t)] = CompCombine(m_combined[static_cast<size_t>(t)], row[static_cast<size_t>(t)], orMode);
}

int CCompSelectEngine::EvaluateStock() {
  if (m_series.empty() || m_n <= 0) return 0;
  const int conds = std::min(m_runConds, ConditionCount());
  for (int i = 0; i < conds; ++i) {
    const CompSelectCond& c = m_conds[static_cast<size_t>(i)];
    UpdateDateOffset(c.date);
    std::vector<int>& row = m_rows[static_cast<size_t>(i)];
    m_work = row;
    m_curRank = nullptr;
    if (m_hasRanking)
      for (size_t k = 0; k < m_rankPos.size(); ++k)
        if (m_rankPos[k] == i) m_curRank = &m_rankSets[k];
    ComputeOperands(c);
    EvalCondition(c);
    for (int k = 0; k + m_d < m_n; ++k) row[static_cast<size_t>(k + m_d)] = m_work[static_cast<size_t>(k)];
  }
  m_curRank = nullptr;
  CombineResults();
  return CombinedLast() == 1 ? 1 : 0;
}

int CCompSelectEngine::CombinedLast() const {
  if (m_n <= 0 || m_combined.empty()) return 0;
  return m_combined[static_cast<size_t>(m_n - 1)];
}

int CCompSelectEngine::ApplyRankings(BOOL andMode, int capacity, int count, int* list) {
  if (capacity <= 0 || !list) return 0;
  count = std::clamp(count, 0, capacity);
  std::vector<int> D(list, list + count);
  for (size_t k = 0; k < m_rankPos.size(); ++k) {
    const int pos = m_rankPos[k];
    if (pos < 0 || pos >= ConditionCount()) continue;
    const CompSelectCond& c = m_conds[static_cast<size_t>(pos)];
    const RankSet& set = m_rankSets[k];
    const int N = c.right.empty() ? 0 : CutToInt(c.right[0].ConstValue(), 0);
    const int size = static_cast<int>(set.size());
    std::vector<int> picks;
    if (c.op == 3) {
      if (N >= 1 && N <= size) picks.push_back(set[static_cast<size_t>(N - 1)].index);
    } else if (c.op == 4) {
      for (int i = 0; i < std::min(N, size); ++i) picks.push_back(set[static_cast<size_t>(i)].index);
    } else if (c.op == 5) {
      for (int i = 0; i < std::min(N, size); ++i) picks.push_back(set[static_cast<size_t>(size - 1 - i)].index);
    }
    std::unordered_set<int> inD;
    for (int v : D)
      if (v != -1) inD.insert(v);
    std::vector<int> res;
    if (andMode) {
      for (int p : picks)
        if (inD.count(p)) res.push_back(p);
    } else {
      const std::unordered_set<int> inPicks(picks.begin(), picks.end());
      res = picks;
      for (int v : D)
        if (v != -1 && !inPicks.count(v)) res.push_back(v);
    }
    if (static_cast<int>(res.size()) > capacity) res.resize(static_cast<size_t>(capacity));
    D = std::move(res);
  }
  int out = 0;
  for (int v : D)
    if (v != -1 && out < capacity) list[out++] = v;
  for (int i = out; i < capacity; ++i) list[i] = -1;
  return out;
}

void CCompSelectEngine::FreeRunBuffers() {
  delete m_quote;
  m_quote = nullptr;
  m_series.clear();
  m_series.shrink_to_fit();
  m_rows.clear();
  m_work.clear();
  m_combined.clear();
  for (RankSet& s : m_rankSets) s.clear();
  m_curRank = nullptr;
  m_n = 0;
  m_bars = nullptr;
}
