// The rows and slices of the fund holdings dialog.
#include "grid/fund/fundholdcalc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <unordered_map>

namespace {

// Ten colours for two uses: a security's pie takes the first nine, a fund's top ten can reach the
// tenth. The rest slice has its own colour below.
const COLORREF kSliceColors[10] = {
    RGB(230, 20, 20),  RGB(232, 175, 20), RGB(43, 61, 6),   RGB(54, 205, 39),  RGB(39, 205, 164),
    RGB(39, 148, 205), RGB(27, 69, 228),  RGB(136, 27, 228), RGB(202, 27, 228), RGB(128, 128, 128)};
constexpr COLORREF kOtherColor = RGB(0, 0, 255);

// Record texts fill fixed widths and may lack a terminating zero, so the length is bounded by the
// field width.
std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// Whole degrees: adding 0.503 before the cut rounds to nearest, tipping up slightly early. A share
// of 15.2% is 54.72 degrees, becomes 55.223 and yields 55. The caller makes sure that whole is
// above zero.
int Angle(double part, double whole) { return static_cast<int>(part * 360.0 / whole + 0.503); }

// "name %.2f%%", with two blanks in a fund's own pie.
std::string Label(const char* text, double v, bool wide) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s%s%.2f%%", text, wide ? "  " : " ", v);
  return buf;
}

}  // namespace

// The stored count bounds the loops over Holding, so a count of 12 reads as 10 and -1 as 0. The
// unary plus makes the argument a temporary, so clamp's reference parameter does not bind to the
// record's field.
int FundHoldEntries(const FundHoldRecord& r) { return std::clamp<int>(+r.nHoldings, 0, 10); }

std::string FundPctText(float v) {
  // Exact equality works because the marker is assigned, not computed, and 7654321 is exact in a
  // float.
  if (v == kFundNoValue) return "--";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Scans the entries of all hold records for the code and joins each hit to its fund's base record
// by fund code. A fund without a base record still gets a row, with its code as the name and no
// share of net assets.
std::vector<FundHoldRow> BuildFundsHolding(const char* code, float capitalWan,
                                           const std::vector<FundHoldRecord>& holds,
                                           const std::vector<FundBaseRecord>& bases) {
  std::vector<FundHoldRow> rows;
  // An empty code would otherwise equal the blank code fields of unused entries.
  if (!code || !code[0]) return rows;
  // The first base record of each fund code.
  std::unordered_map<std::string, const FundBaseRecord*> baseOf;
  baseOf.reserve(bases.size());
  // emplace ignores a code already present, which keeps the first record. The map holds pointers
  // into bases, valid because the vector is not changed here.
  for (const FundBaseRecord& b : bases) baseOf.emplace(Field(b.Code, sizeof b.Code), &b);
  for (const FundHoldRecord& h : holds) {
    const std::string fund = Field(h.Code, sizeof h.Code);
    for (int i = 0; i < FundHoldEntries(h); ++i) {
      const FundHolding& e = h.Holding[i];
      if (Field(e.Code, sizeof e.Code) != code) continue;
      FundHoldRow r = {};
      const auto found = baseOf.find(fund);
      const FundBaseRecord* base = found != baseOf.end() ? found->second : nullptr;
      const std::string name = base ? Field(base->Name, sizeof base->Name) : fund;
      std::snprintf(r.name, sizeof r.name, "%s", name.c_str());
      r.shares = e.fShares;
      // Capital is in units of 10,000 shares: 5,000,000 shares held at a capital of 10,000 give
      // 500,000,000 / 100,000,000 = 5 percent.
      r.companyPct = capitalWan > 1 ? e.fShares * 100.0f / (capitalWan * 10000.0f) : kFundNoValue;
      r.fundPct = base && base->fTotal >= 0.0001f ? e.fValue11 * 100.0f / base->fTotal : kFundNoValue;
      r.prevShares = e.fValue15;
      rows.push_back(r);
    }
  }
  // Largest share of the company first; rows without one after the others.
  std::stable_sort(rows.begin(), rows.end(), [](const FundHoldRow& a, const FundHoldRow& b) {
    const bool na = a.companyPct == kFundNoValue, nb = b.companyPct == kFundNoValue;
    // The marker is a large number and would lead a descending sort, so rows carrying it are set
    // apart before values are compared. The stable sort keeps ties in file order.
    if (na != nb) return nb;
    return !na && a.companyPct > b.companyPct;
  });
  return rows;
}

// The percentages relate to the shares summed over the listed funds, not to the company's capital.
// Slice i belongs to rows[i] for the first nine rows, so the rows must come in the order
// BuildFundsHolding left them.
std::vector<FundPieSlice> FundsHoldingSlices(const std::vector<FundHoldRow>& rows) {
  std::vector<FundPieSlice> slices;
  double total = 0;
  for (const FundHoldRow& r : rows) total += r.shares;
  // The negated test also turns away a NaN total, and it protects the divisions below.
  if (rows.empty() || !(total > 0)) return slices;
  const bool other = rows.size() > static_cast<size_t>(kFundPieSlices);
  const size_t shown = other ? kFundPieSlices : rows.size();
  int angles = 0;
  double pct = 0;
  for (size_t i = 0; i < shown; ++i) {
    const double p = rows[i].shares * 100.0 / total;
    FundPieSlice s{Label(rows[i].name, p, false), Angle(rows[i].shares, total), kSliceColors[i]};
    angles += s.angle;
    pct += p;
    slices.push_back(s);
  }
  // The rest slice takes what the shown ones leave, so it also absorbs their rounding: nine slices
  // of 350 degrees and 97.2% in total leave 10 degrees and 2.80%. Angles rounded up can add to
  // more than 360, hence the floor at 0.
  if (other) slices.push_back({Label("其它", 100.0 - pct, false), std::max(0, 360 - angles), kOtherColor});
  return slices;
}

// Percentages and angles are taken against the fund's net assets, so the entries normally leave a
// rest. rows[i] and slice i describe the same entry, and the rest slice comes last; the dialog
// relies on both.
std::vector<FundTopRow> BuildFundTopTen(const char* fundCode, float netAssets,
                                        const std::vector<FundHoldRecord>& holds,
                                        std::string (*name)(const char* code),
                                        std::vector<FundPieSlice>* slices) {
  std::vector<FundTopRow> rows;
  // Cleared before the early returns, so a caller's old slices do not survive a call that finds
  // nothing.
  if (slices) slices->clear();
  if (!fundCode || !(netAssets >= 0.0001f)) return rows;
  const FundHoldRecord* h = nullptr;
  for (const FundHoldRecord& r : holds)
    if (Field(r.Code, sizeof r.Code) == fundCode) {
      h = &r;
      break;
    }
  if (!h) return rows;
  int angles = 0;
  double values = 0;
  for (int i = 0; i < FundHoldEntries(*h); ++i) {
    const FundHolding& e = h->Holding[i];
    FundTopRow r;
    r.code = Field(e.Code, sizeof e.Code);
    r.name = name ? name(r.code.c_str()) : std::string();
    // A security the callback cannot name is shown by its code.
    if (r.name.empty()) r.name = r.code;
    r.shares = e.fShares;
    r.pct = e.fValue11 * 100.0f / netAssets;
    r.prevShares = e.fValue15;
    values += e.fValue11;
    if (slices) {
      FundPieSlice s{Label(r.name.c_str(), r.pct, true), Angle(e.fValue11, netAssets),
                     kSliceColors[std::min(i, 9)]};
      angles += s.angle;
      slices->push_back(s);
    }
    rows.push_back(r);
  }
  // Appended even when the record has no entries; the rest is then the full circle at 100.00%.
  if (slices)
    slices->push_back({Label("其它", (netAssets - values) * 100.0 / netAssets, true),
                       std::max(0, 360 - angles), kOtherColor});
  return rows;
}

// Returns row indices rather than moved rows: place k shows the old row order[k]. Numeric texts
// "3", "10" and "--" in ascending order give 2, 0, 1.
std::vector<int> FundListOrder(const std::vector<std::vector<std::string>>& rows, int col,
                               bool textColumn, bool ascending) {
  std::vector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  auto cell = [&](int r) -> const std::string& {
    static const std::string kEmpty;
    const auto& row = rows[static_cast<size_t>(r)];
    // A column out of range, or a row too short for it, compares as an empty text, which the
    // numeric branch reads as 0.
    return col >= 0 && static_cast<size_t>(col) < row.size() ? row[static_cast<size_t>(col)] : kEmpty;
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    int c = 0;
    if (textColumn) {
      c = std::strcmp(cell(a).c_str(), cell(b).c_str());
    } else {
      const double x = std::atof(cell(a).c_str()), y = std::atof(cell(b).c_str());
      c = x < y ? -1 : x > y ? 1 : 0;
    }
    // Descending swaps the comparison instead of reversing the result, so equal cells still report
    // "not less" and the stable sort keeps their order.
    return ascending ? c < 0 : c > 0;
  });
  return order;
}

// Works in two passes: the first sums shares per code and asks the store once for a code it
// accepts; the second derives percentage and market value, which need the finished totals.
std::vector<HeavyHoldingRecord> BuildHeavyList(const std::vector<FundHoldRecord>& holds,
                                               HeldSecurityLookup lookup) {
  std::vector<HeavyHoldingRecord> heavy;
  std::vector<HeldSecurity> facts;
  // Maps a code to its index in heavy; an index stays good when the vector grows, where a pointer
  // would not.
  std::unordered_map<std::string, size_t> at;
  for (const FundHoldRecord& h : holds) {
    for (int i = 0; i < FundHoldEntries(h); ++i) {
      const FundHolding& e = h.Holding[i];
      const std::string code = Field(e.Code, 6);
      if (code.empty()) continue;
      const auto found = at.find(code);
      if (found != at.end()) {
        HeavyHoldingRecord& r = heavy[found->second];
        ++r.fundCount;
        r.totalShares += e.fShares;
        r.totalChange += e.fShares - e.fValue15;
        continue;
      }
      HeldSecurity sec;
      // A refused code is not remembered, so it is asked for again at its next entry.
      if (!lookup || !lookup(code.c_str(), &sec)) continue;
      HeavyHoldingRecord r;
      // Zeroing the whole record ends both texts: at most 6 bytes go into the 9 of code, and at
      // most 16 into the 17 of name.
      std::memset(&r, 0, sizeof r);
      std::memcpy(r.code, code.data(), code.size());
      std::memcpy(r.name, sec.name.data(), std::min(sec.name.size(), sizeof r.name - 1));
      r.fundCount = 1;
      r.totalShares = e.fShares;
      r.totalChange = e.fShares - e.fValue15;
      // Must come before the push, while heavy.size() is still the index the new record will get.
      // facts grows in step, so the same index serves both.
      at.emplace(code, heavy.size());
      heavy.push_back(r);
      facts.push_back(sec);
    }
  }
  for (size_t i = 0; i < heavy.size(); ++i) {
    HeavyHoldingRecord& r = heavy[i];
    const HeldSecurity& sec = facts[i];
    r.companyPct = sec.capitalWan > 0 ? r.totalShares * 100.0f / (sec.capitalWan * 10000.0f) : kFundNoValue;
    // With no last price yet, the holding is valued at the previous close.
    const float price = sec.last >= 0.0001f ? sec.last : sec.prevClose;
    r.marketValue = price * r.totalShares;
  }
  return heavy;
}
