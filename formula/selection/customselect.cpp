// The custom combined-condition selection: condition texts, .cus files, the figures of the custom
// selection (the shared figures of the comprehensive engine where they agree), the tests and a run.
#include "formula/selection/customselect.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"

namespace {

// Shared tolerance: equality tests accept a difference below it, and amounts, prices and earnings
// not above it count as absent.
constexpr float kTol = 0.0001f;

// The shifts fix the byte order as low byte first whatever the host, so the files read back the
// same everywhere.
void PutLe32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
int32_t GetLe32(const unsigned char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The indicator figures: formula and output line.
struct IndicatorFigure {
  int id;
  const char* name;
  int line;
};
constexpr IndicatorFigure kIndicators[] = {
    {61, "KDJ", 2}, {62, "RSI", 0}, {63, "DMI", 2}, {64, "WR", 0}, {65, "VR", 0},
};

}  // namespace

// A comparison outside 0 to 2 shows "<", matching the default branch of TestCustomCond, so text
// and test agree. snprintf cuts a long text to the field and still terminates it.
void FormatCustomCond(CustomCond* cond, const SelectDataItem& item) {
  static const char* const kSigns[] = {">", "=", "<"};
  const char* sign = kSigns[cond->nCompare >= 0 && cond->nCompare <= 2 ? cond->nCompare : 2];
  cond->wId = static_cast<uint16_t>(item.nId);
  std::snprintf(cond->szText, sizeof cond->szText, "%s %s %.2f%s", item.pszName, sign, cond->fValue,
                item.pszUnit ? item.pszUnit : "");
}

// The set is left untouched when the file cannot be opened; otherwise its old conditions are
// replaced, even by none.
bool LoadCusFile(const char* path, CustomCondSet* out) {
  FILE* f = path ? std::fopen(QelOsPath(path).c_str(), "rb") : nullptr;
  if (!f) return false;
  unsigned char head[8] = {};
  const size_t got = std::fread(head, 1, sizeof head, f);
  // Any nonzero mode becomes 1, and a file under four bytes means mode 0.
  out->mode = got >= 4 && GetLe32(head) != 0 ? 1 : 0;
  const int32_t count = got == sizeof head ? GetLe32(head + 4) : 0;
  out->conds.clear();
  for (int i = 0; i < std::min<int32_t>(count, kCustomMaxConds); ++i) {
    unsigned char rec[sizeof(CustomCond)];
    // A truncated record is dropped, while the complete ones before it stay loaded.
    if (std::fread(rec, 1, sizeof rec, f) != sizeof rec) break;
    CustomCond c;
    // The packed layout puts the id at byte 0, the comparison at 2, the value at 6 and the text at
    // 10, 60 bytes in all.
    c.wId = static_cast<uint16_t>(rec[0] | rec[1] << 8);
    c.nCompare = GetLe32(rec + 2);
    const int32_t bits = GetLe32(rec + 6);
    std::memcpy(&c.fValue, &bits, 4);
    std::memcpy(c.szText, rec + 10, sizeof c.szText);
    // The text comes from the file and may fill all 50 bytes, so the last one is forced to zero.
    c.szText[sizeof c.szText - 1] = 0;
    out->conds.push_back(c);
  }
  std::fclose(f);
  return true;
}

bool SaveCusFile(const char* path, const CustomCondSet& set, std::string* reason) {
  FILE* f = path ? std::fopen(QelOsPath(path).c_str(), "wb") : nullptr;
  if (!f) {
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  const int n = std::min<int>(static_cast<int>(set.conds.size()), kCustomMaxConds);
  // The whole image is built first and written in one call; two conditions make 8 + 2 * 60 = 128
  // bytes.
  std::vector<unsigned char> data(8 + static_cast<size_t>(n) * sizeof(CustomCond));
  PutLe32(data.data(), static_cast<uint32_t>(set.mode));
  PutLe32(data.data() + 4, static_cast<uint32_t>(n));
  unsigned char* p = data.data() + 8;
  for (int i = 0; i < n; ++i, p += sizeof(CustomCond)) {
    const CustomCond& c = set.conds[static_cast<size_t>(i)];
    p[0] = static_cast<unsigned char>(c.wId);
    p[1] = static_cast<unsigned char>(c.wId >> 8);
    PutLe32(p + 2, static_cast<uint32_t>(c.nCompare));
    uint32_t bits;
    std::memcpy(&bits, &c.fValue, 4);
    PutLe32(p + 6, bits);
    std::memcpy(p + 10, c.szText, sizeof c.szText);
  }
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose comes first in the test so that the file is closed even after a short write, and
  // because buffered data may fail only at that point.
  if (std::fclose(f) != 0 || !ok) {
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  return true;
}

// For example " My Plan " gives "my plan.cus", provided IsValidFileName accepts the trimmed,
// lower-cased name.
std::string CusFileName(const char* answer) {
  std::string s = answer ? answer : "";
  const auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t b = 0;
  while (b < s.size() && space(static_cast<unsigned char>(s[b]))) ++b;
  s.erase(0, b);
  // ASCII letters only: the second byte of a double-byte character is left alone.
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // A lead byte skips its trail byte too, which can have the value of a capital letter; lowering
    // it would turn the character into another one.
    if (c >= 0x81 && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (c >= 'A' && c <= 'Z') s[i] = static_cast<char>(c - 'A' + 'a');
  }
  if (s.empty() || !IsValidFileName(s.c_str())) return std::string();
  return s + ".cus";
}

// *value is written only on success, so callers must check the result before using it.
bool CustomFigureValue(int id, const CustomFigureInput& in, float* value) {
  const StockInfo* s = in.info;
  const CurrQuote* q = in.quote;
  if (!s || !q) return false;
  auto F = [s](int k) { return s->fFinance[k]; };
  constexpr int kZGB = 0, kZBGJJ = 14, kJLY = 26, kWFPLY = 27;
  float v = 0;
  switch (id) {
    case 25: v = F(kZGB) > 1 ? F(kZBGJJ) / F(kZGB) : 0.0f; break;
    case 26: v = F(kZGB) > 1 ? F(kWFPLY) / F(kZGB) : 0.0f; break;
    case 27: v = F(kZGB) > 1 ? F(kJLY) / F(kZGB) : 0.0f; break;
    case 46:
      v = q->fAmount * 0.0001f;
      if (v < kTol) return false;
      break;
    case 49: {
      // Without months of the report there is no earnings figure.
      if (in.isIndex || !(F(kZGB) > 1) || !(s->fReportMonths > 0)) return false;
      // Earnings are scaled to twelve months and divided by field 0: 300 over 6 months with 1000
      // there gives 300 * 12 / 6 / 1000 = 0.6, and a price of 12 then yields 20. Zero or negative
      // earnings give no figure.
      const float e = F(kJLY) * 12 / s->fReportMonths / F(kZGB);
      // While there is no current price, the previous close stands in.
      const float price = q->fNow < kTol ? q->fPrevClose : q->fNow;
      if (!(e > kTol) || !(price > kTol)) return false;
      v = price / e;
      break;
    }
    case 60:
      // A listing date of fewer than eight digits counts as unknown, so daysListed is not used.
      if (s->lListDate < 10000000) return false;
      v = static_cast<float>(in.daysListed);
      break;
    case 61: case 62: case 63: case 64: case 65: {
      const IndicatorFigure& f = kIndicators[id - 61];
      if (!in.indicator || !in.indicator(f.name, f.line, &v)) return false;
      break;
    }
    default: {
      // Ids 0 to 35 and 40 to 51 go to the shared engine, except those with a case above; any
      // other id has no figure.
      if (id < 0 || id > 51 || (id > 35 && id < 40)) return false;
      CompDataInput d;
      d.info = s;
      d.quote = q;
      d.isIndex = in.isIndex;
      d.elapsedMinutes = in.elapsedMinutes;
      v = CompDataItemValue(id, d);
    }
  }
  if (VandelIsInvalid(v) || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// A figure that cannot be had fails every comparison, "less than" included, instead of being taken
// as 0.
bool TestCustomCond(const CustomFigureInput& in, const CustomCond& cond) {
  float v = 0;
  if (!CustomFigureValue(cond.wId, in, &v)) return false;
  switch (cond.nCompare) {
    case 0: return v > cond.fValue;
    case 1: return std::fabs(v - cond.fValue) < kTol;
    default: return v < cond.fValue;
  }
}

bool TestCustomConds(const CustomFigureInput& in, const std::vector<CustomCond>& conds, int mode) {
  for (const CustomCond& c : conds) {
    const bool pass = TestCustomCond(in, c);
    if (mode != 0 && pass) return true;
    if (mode == 0 && !pass) return false;
  }
  // Reached when AND met no failure or OR met no pass; an empty condition list selects nothing in
  // either mode.
  return mode == 0 && !conds.empty();
}

bool ReadIndicatorValue(CMainCalcInterface* engine, CCalcBase* calc, const StockInfo* info, bool adjust,
                        const char* name, int line, float* value) {
  if (!engine || !calc || !info || line < 0 || line >= VANDEL_MAX_OUTPUTS) return false;
  // One byte longer than the record's field, so a code that fills it is still terminated.
  char code[sizeof info->Code + 1] = {};
  std::memcpy(code, info->Code, sizeof info->Code);
  // The bars must be loaded before Calc; their number n sizes the output buffers and locates the
  // last value at n - 1.
  const int n = calc->ReadBarsByCount(code, info->nMarket, 4, -1, adjust ? 1 : 0, 0);
  if (n < 1) return false;
  const int number = engine->GetIndexNo(VANDEL_KIND_TECH, name);
  tag_INDEXINFO* rec = number >= 0 ? engine->GetIndexInfo(VANDEL_KIND_TECH, number) : nullptr;
  if (!rec) return false;
  // The lines up to the one read; the engine skips the null buffers after them.
  float* outs[VANDEL_MAX_OUTPUTS] = {};
  bool ok = true;
  // Stops at the first failed allocation; the entries after it stay null, and the release loop
  // below skips them.
  for (int k = 0; k <= line && ok; ++k) ok = (outs[k] = calc->NewOutBuf(n)) != nullptr;
  const int r = ok ? calc->Calc(VANDEL_KIND_TECH, number, outs, static_cast<int>(rec->dwFlags & 0x10000), nullptr,
                                nullptr)
                   : -1;
  // A missing buffer leaves r at -1, and n is at least 1, so outs[line] is read only when it
  // exists and Calc returned at least n.
  const float v = r >= n ? outs[line][n - 1] : VandelInvalid();
  for (int k = 0; k <= line; ++k)
    if (outs[k]) calc->DelOutBuf(outs[k]);
  if (VandelIsInvalid(v) || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// The input callback is required, while step and progress may be empty. Selected indices keep the
// order of the range, duplicates included.
CustomRunResult RunCustomSelect(const std::vector<int>& range, const CustomCondSet& set,
                                const std::function<bool(int, CustomFigureInput*)>& input,
                                const std::function<bool(int)>& step,
                                const std::function<void(int, int)>& progress) {
  CustomRunResult r;
  for (int pos = 0; pos < static_cast<int>(range.size()); ++pos) {
    // Asked at positions 0, 5, 10 and so on, before the security is read; a stop discards what was
    // selected so far.
    if (pos % 5 == 0 && step && !step(pos)) {
      r.stopped = true;
      r.selected.clear();
      return r;
    }
    // Built anew for each security, so nothing carries over from the one before.
    CustomFigureInput in;
    if (input(range[static_cast<size_t>(pos)], &in) && TestCustomConds(in, set.conds, set.mode))
      r.selected.push_back(range[static_cast<size_t>(pos)]);
    if (progress) progress(static_cast<int>(r.selected.size()), pos);
  }
  return r;
}
