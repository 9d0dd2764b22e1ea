// The pattern tables, the trend tests over "ZXNH", the bar classes, the two-bar relations, the
// searches and the test of every pattern.
#include "formula/selection/klinepattern.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "formula/calcrecords.h"

namespace {

// Tolerance for bodies, shadows and trend figures. CompareFloat uses a finer 0.00001 of its own,
// so Above, Below and Equal separate prices that BarDirection would still call flat.
constexpr float kTol = 0.0001f;

// Each row holds the name, the pattern code, the trend number and the table number.
// RecognizePatterns tests a pattern only if TrendHolds accepts its trend number, so code 4 needs
// trend 2. Row order matters: of two patterns completing on the same bar, the earlier row is
// reported.
const std::vector<SmartPatternItem> kPatterns = {
    // Table 1: low-level buy patterns.
    {"低档多条并列阳线", 4, 2, 1}, {"低档多条并列阴线", 5, 2, 1}, {"低档横盘中剑形线", 6, 10, 1},
    {"低档横盘中弓形线", 7, 10, 1}, {"低档横盘下跳大阳线", 8, 10, 1}, {"低档横盘上跳大阴线", 9, 10, 1},
    {"低档横盘末期弓形线", 10, 26, 1}, {"低档横盘该期剑形线", 11, 26, 1}, {"低档横盘末大阳突破", 12, 26, 1},
    {"小幅盘落后大阳向上", 13, 34, 1}, {"低档横盘末期红三兵", 14, 10, 1}, {"低档急跌三大阴", 16, 32, 1},
    {"三空阴线", 17, 32, 1}, {"低档急跌下跳十字星", 18, 32, 1}, {"低档急跌下跳剑形线", 19, 32, 1},
    {"低档急跌下跳弓形线", 20, 32, 1}, {"低档急跌后尽头阴线", 21, 32, 1}, {"低档急跌后独阳线", 22, 32, 1},
    {"低档急跌后独阴线", 23, 32, 1}, {"低档急跌后阳包阴", 24, 32, 1}, {"低档急跌后包容阴线", 25, 32, 1},
    {"低档急跌后阴孕阳", 26, 32, 1}, {"低档急跌后阴孕阴", 27, 32, 1}, {"低档急跌阴孕十字星", 28, 32, 1},
    {"低档急跌阴孕弓形线", 29, 32, 1}, {"低档急跌阴孕剑形线", 30, 32, 1}, {"低档急跌后切入线", 31, 32, 1},
    {"低档急跌后阴夹阳", 32, 32, 1}, {"低档急跌后上拉线", 33, 32, 1}, {"低档急跌连拉剑形线", 34, 32, 1},
    {"低档二次狙击性阳线", 35, 2, 1},
    // Table 2: rising-trend buy patterns.
    {"上档盘整后大阳突破", 38, 1, 2}, {"跳高一字线后不补缺", 39, 1, 2}, {"二次高开阳线", 40, 1, 2},
    {"跳空攀援线", 41, 1, 2}, {"渐大三连阳", 42, 5, 2}, {"上升中跳高十字星", 43, 5, 2},
    {"上升中跳高剑形线", 44, 5, 2}, {"上升中跳高弓形线", 45, 5, 2}, {"上升中小压迫线", 46, 5, 2},
    {"上升中伪阴线", 47, 5, 2}, {"上升中阳包阴", 48, 5, 2}, {"上升中归顺线", 49, 5, 2},
    {"上升中上拉线", 50, 5, 2}, {"上升中阳孕阴", 51, 5, 2}, {"上升中切入线", 53, 5, 2},
    {"上升中阳孕阳", 54, 5, 2}, {"上升中并阳线", 55, 5, 2}, {"上升中滑行线", 56, 5, 2},
    {"上升三连击", 57, 5, 2}, {"上升三法", 58, 5, 2}, {"上升跳空三法", 59, 5, 2},
    {"超越覆盖压迫线", 60, 5, 2}, {"上升中途受阻红三兵", 61, 5, 2}, {"上升中途思考红三兵", 62, 5, 2},
    {"上升中途阴夹阳", 63, 5, 2}, {"上升中途阳包阳", 64, 5, 2}, {"上升中途伪阳线", 65, 5, 2},
    // Table 3: high-level sell patterns.
    {"高档多条并列阳线", 68, 1, 3}, {"高档多根并列阴线", 69, 1, 3}, {"反击滑行线", 70, 1, 3},
    {"高档横盘上跳大阴线", 71, 1, 3}, {"高档横盘中弓形线", 72, 1, 3}, {"高档横盘中剑形线", 73, 1, 3},
    {"滑行线接滑行线", 74, 1, 3}, {"见顶三鸦", 75, 1, 3}, {"高档盘整末剑形线", 77, 25, 3},
    {"高档盘整末大阴", 78, 25, 3}, {"高档盘整末黑三兵", 79, 25, 3}, {"小幅盘升后大阴", 80, 1, 3},
    {"暴跌三鸦", 81, 1, 3}, {"炮楼顶", 82, 1, 3}, {"高档急升三大阳", 84, 27, 3},
    {"三空阳线", 85, 27, 3}, {"高档弃十字星", 86, 1, 3}, {"高档弃弓形线", 87, 1, 3},
    {"高档弃吊劲线", 88, 27, 3}, {"高档尽头阳线", 89, 1, 3}, {"绝顶独阴线", 90, 1, 3},
    {"绝顶独阳线", 91, 1, 3}, {"高档跳空滑行线", 92, 1, 3}, {"高档阴包阳", 93, 1, 3},
    {"高档最后包容阳线", 94, 1, 3}, {"高档阴包阴", 95, 1, 3}, {"高档阴包剑形线", 96, 1, 3},
    {"高档阳孕阴", 97, 1, 3}, {"高档阳孕阳", 98, 1, 3}, {"高档阳孕十字星", 99, 1, 3},
    {"高档阳孕吊颈线", 100, 1, 3}, {"高档覆盖线", 101, 1, 3}, {"高档阳夹阴", 102, 1, 3},
    {"高档下拖线", 103, 1, 3}, {"高档二次狙击阴线", 104, 1, 3},
    // Table 4: falling-trend sell patterns.
    {"下档盘整大阴突破", 108, 10, 4}, {"跳水一字线后不补缺", 109, 10, 4}, {"二次跳空阴线", 110, 6, 4},
    {"跳空滑行线", 111, 6, 4}, {"渐大三连阴", 112, 6, 4}, {"下跌中跳水十字星", 113, 6, 4},
    {"下跌中跳水弓形线", 114, 6, 4}, {"下跌中跳水剑形线", 115, 6, 4}, {"下跌中小奉承线", 116, 6, 4},
    {"下跌中伪阳线", 117, 6, 4}, {"下跌中阴包阳", 118, 6, 4}, {"下跌中反叛线", 119, 6, 4},
    {"下跌中下拖线", 120, 6, 4}, {"下跌中阴孕阳", 121, 6, 4}, {"下跌中覆盖线", 122, 6, 4},
    {"下跌中阴孕阴", 123, 6, 4}, {"下跌中并阳线", 124, 6, 4}, {"下跌中并阴线", 125, 6, 4},
    {"下跌中攀援线", 126, 6, 4}, {"下降三连击", 127, 6, 4}, {"下降三法", 128, 6, 4},
    {"下降跳空三法", 129, 6, 4}, {"超越切入奉承线", 130, 6, 4}, {"下跌中受阻黑三兵", 131, 6, 4},
    {"下跌中思考黑三兵", 132, 6, 4}, {"下跌中阳夹阴", 133, 6, 4}, {"下跌中阴包阴", 134, 6, 4},
    {"下跌中伪阴线", 135, 6, 4},
};

// Above and Below are both false for prices closer than 0.00001, so a gap or a higher close needs
// a real difference.
bool Above(float a, float b) { return CompareFloat(a, b) == 1; }
bool Below(float a, float b) { return CompareFloat(a, b) == -1; }
bool Equal(float a, float b) { return CompareFloat(a, b) == 0; }

}  // namespace

const std::vector<SmartPatternItem>& GetSmartPatterns() { return kPatterns; }

// Returns null for a code that is not in the table; the numbering has gaps, 15 for example.
const SmartPatternItem* FindSmartPattern(int code) {
  for (const SmartPatternItem& p : kPatterns)
    if (p.nCode == code) return &p;
  return nullptr;
}

int CompareFloat(float a, float b) {
  if (std::fabs(a - b) < 0.00001f) return 0;
  return a > b ? 1 : -1;
}

// Decides whether trend number k fits the computed figures. Several numbers can hold at once: at
// position exactly 0.3, number 10 and one of 5 or 6 may be true together. An invalid trend fits
// none.
bool TrendHolds(const SmartTrend& t, int k) {
  if (!t.valid) return false;
  const float a = static_cast<float>(t.bars);
  const float P = t.position, K0 = t.slope, M0 = t.area;
  // Many segments mean a market without direction: with 100 bars, 16 segments exceed the 15
  // percent limit. An area near zero, where rises and falls cancel out, counts the same.
  const bool sideways = t.segments > 0.15f * a || (M0 > -kTol && M0 < kTol);
  const bool longEnough = t.length > 4.5f || t.segments < 0.15f * a;
  // Slope or area alone is enough for a direction, so up and down can both be true when the two
  // disagree, as with slope 0.01 and area -0.2.
  const bool up = (K0 > kTol || M0 > kTol) && longEnough;
  const bool down = (K0 < -kTol || M0 < -kTol) && longEnough;
  switch (k) {
    case 1: return P > 0.8f;
    case 2: return P < 0.3f;
    case 5: return P >= 0.3f && P <= 0.8f && up;
    case 6: return P >= 0.3f && P <= 0.8f && down;
    case 10: return P <= 0.3f && sideways;
    // The slope is the relative change per bar, so this asks for more than 3 percent a bar near
    // the top of the range; 32 is its mirror near the bottom.
    case 27: return P >= 0.8f && K0 > 0.03f;
    case 32: return P <= 0.3f && K0 < -0.03f;
    case 34: return P <= 0.3f && ((K0 > -0.025f && K0 < -kTol) || (M0 > -0.025f && M0 < -kTol));
    default: return false;   // 25 and 26 among them: they never hold
  }
}

// ---- Trend figures.
SmartTrend CSmartSelectEngine::ComputeTrend(const StockInfo* info, const BarRecord* bars, int count) {
  // The result starts out invalid and is marked valid at the very end, so each early return gives
  // a trend that TrendHolds rejects.
  SmartTrend t;
  t.bars = count;
  // Thirty bars are the minimum here, which is stricter than the 15 RecognizePatterns asks for; a
  // stock between the two gets no pattern.
  if (!bars || count < 30 || !m_engine || !m_calc) return t;
  m_calcBars.resize(static_cast<size_t>(count));
  FillCalcBars(info, 4, bars, count, m_calcBars.data());
  // The code field is copied at full width and may fill it completely; the extra zeroed byte
  // supplies the terminator.
  char code[sizeof info->Code + 1] = {};
  if (info) std::memcpy(code, info->Code, sizeof info->Code);
  const int m = m_calc->SetBarData(code, static_cast<short>(info ? info->nMarket : 0), 4, m_calcBars.data(),
                                   count, 1, 0);
  if (m <= 0 || m > count) return t;
  const int number = m_engine->GetIndexNo(VANDEL_KIND_TECH, "ZXNH");
  tag_INDEXINFO* rec = number >= 0 ? m_engine->GetIndexInfo(VANDEL_KIND_TECH, number) : nullptr;
  if (!rec) return t;
  // Only output line 0 is read: the other buffers stay null (the engine skips them).
  float* outs[VANDEL_MAX_OUTPUTS] = {};
  outs[0] = m_calc->NewOutBuf(m);
  const int r = outs[0] ? m_calc->Calc(VANDEL_KIND_TECH, number, outs, static_cast<int>(rec->dwFlags & 0x10000),
                                       nullptr, nullptr)
                        : -1;
  // Fewer results than bars means the line is incomplete and can't be matched to closes, so the
  // trend stays invalid. The output buffer has to be given back on this path as well as on the
  // normal one.
  if (r < m) {
    m_calc->DelOutBuf(outs[0]);
    return t;
  }
  // Output j belongs to bars[skip + j]. With 250 bars given and 240 taken, skip is 10 and Z(0)
  // describes bars[10]. Close applies the same shift, so both can be used with one index.
  const int skip = count - m;   // the bars the engine did not take, at the front
  // An invalid or non-finite value reads as 0, which is below the 0.05 limit and so makes no
  // break.
  auto Z = [&](int j) {
    const float v = outs[0][j];
    return (VandelIsInvalid(v) || !std::isfinite(v)) ? 0.0f : v;
  };
  auto Close = [&](int j) { return bars[skip + j].fClose; };
  // Segments from the last bar back: a break where |z| >= 0.05 at least two bars back.
  int R = m - 1;
  // Walks from the newest bar to bar 0; each segment ends where the next begins. With m = 10 and
  // breaks at 8, 6 and 3, bar 8 is too close to 9 and is passed over, giving segments 6..9, 3..6
  // and 0..3. Bar 0 closes the last segment even without a break, and R = 0 then ends the loop.
  // Length, slope and area come from the newest segment alone; the others are just counted.
  bool first = true;
  while (true) {
    int Q = R - 1;
    while (Q > 0 && !(std::fabs(Z(Q)) >= 0.05f && R - Q >= 2)) --Q;
    if (Q < 0) break;
    ++t.segments;
    if (first) {
      first = false;
      t.length = R - Q + 1;
      // The length includes both end bars. A rise from 10 to 11 over 5 bars gives 1 / (5 * 10) =
      // 0.02 a bar. A start price near zero gives slope 0 instead of a division by zero.
      const float denom = static_cast<float>(t.length) * Close(Q);
      t.slope = denom > kTol ? (Close(R) - Close(Q)) / denom : 0.0f;
      // Adds up how far each close lies from the segment's first close, in units of the last
      // close. Closes 10, 10.5 and 11 give (0 + 0.5 + 1) / 11, about 0.136; closes below the start
      // count negative.
      float area = 0;
      if (Close(R) > kTol)
        for (int j = Q; j <= R; ++j) area += (Close(j) - Close(Q)) / Close(R);
      t.area = area;
    }
    R = Q;
  }
  m_calc->DelOutBuf(outs[0]);
  // Position of the last five closes between the lowest and the highest close.
  float hi = bars[0].fClose, lo = bars[0].fClose, sum = 0;
  // The range covers all the bars handed in, including those the engine skipped at the front.
  for (int j = 0; j < count; ++j) {
    hi = std::max(hi, bars[j].fClose);
    lo = std::min(lo, bars[j].fClose);
  }
  // Averaging five closes keeps a single bar from deciding the position; the 30-bar minimum
  // guarantees they exist. With a range of 10 to 20 and an average of 18 the position is 0.8.
  for (int j = count - 5; j < count; ++j) sum += bars[j].fClose;
  // A flat series sits in the middle.
  t.position = hi - lo > kTol ? (sum / 5 - lo) / (hi - lo) : 0.5f;
  t.valid = true;
  return t;
}

int CSmartSelectEngine::TestTrend(const StockInfo* info, const BarRecord* bars, int count, int, int last, int k) {
  // Bars after last are cut off, so the answer is the one that held on that bar. Returns k itself
  // when the trend fits and 0 otherwise.
  const int n = std::min(last + 1, count);
  return TrendHolds(ComputeTrend(info, bars, n), k) ? k : 0;
}

// ---- Bar primitives.
int CSmartSelectEngine::BarDirection(int i) const {
  // Open and close less than kTol apart make a flat bar, so up and down bars have a measurable
  // body.
  const float o = O(i), c = C(i);
  if (std::fabs(c - o) < kTol) return kBarFlat;
  return c > o + kTol ? kBarUp : kBarDown;
}

int CSmartSelectEngine::BodyClass(int i) const {
  // A close that is no price gives no body to measure: small.
  const float c = C(i);
  // The body is measured against the close: with a close of 10, an open of 9 gives 0.10 and is
  // big, 9.5 gives 0.05 and is medium, 9.9 gives 0.01 and is small.
  const float r = c > 0 ? std::fabs(c - O(i)) / c : 0.0f;
  if (r > 0.08f) return kBodyBig;
  if (r < 0.02f) return kBodySmall;
  return kBodyMedium;
}

float CSmartSelectEngine::Upper(int i) const { return std::max(O(i), C(i)); }
float CSmartSelectEngine::Lower(int i) const { return std::min(O(i), C(i)); }

// Classifies a bar by its shadows in units of its body. 1 has no shadows, 2 a lower one only, 3 an
// upper one only, 8 equal ones. 4 has an upper shadow over three times both the body and the lower
// shadow, 5 is the reverse, 6 has the longer shadow above, and 7 takes the rest. The first test
// that fits wins, so their order is part of the definition. With body 0.1, upper 0.4 and lower
// 0.05 the ratios are 4 and 0.5, which gives 4.
int CSmartSelectEngine::ShadowShape(int i) const {
  const float b = std::fabs(C(i) - O(i));
  const float up = H(i) - Upper(i), low = Lower(i) - L(i);
  auto ratio = [b](float s) {
    if (b > 0) return s / b;
    // A bar without body gets an infinite ratio for any shadow. With both shadows infinite, the
    // comparisons below work on NaN and fail, so the bar ends up as 7, which Cross accepts.
    return s > 0 ? INFINITY : 0.0f;
  };
  const float u = ratio(up), l = ratio(low);
  if (u < kTol && l < kTol) return 1;
  if (u < kTol && l > kTol) return 2;
  if (u > kTol && l < kTol) return 3;
  if (std::fabs(u - l) < kTol) return 8;
  if (u > 3 && u / l > 3) return 4;
  if (l > 3 && l / u > 3) return 5;
  if (u / l > 1 && l > 0.1f) return 6;
  return 7;
}

// A cross is a flat bar with shadows on both sides; bars with no shadow or just one are ruled out
// by shape.
bool CSmartSelectEngine::Cross(int i) const {
  if (BarDirection(i) != kBarFlat) return false;
  const int s = ShadowShape(i);
  return s != 1 && s != 2 && s != 3;
}

// Tests relation k between bar i and the bar before it, and returns k or 0. In the cases a is the
// earlier bar and b the later; c, two bars back, is read only by 35 and 36, which is why those
// need i to be at least 2.
int CSmartSelectEngine::PairRelation(int i, int k) const {
  const bool three = k == 35 || k == 36;
  if (!Has(i) || i < (three ? 2 : 1)) return 0;
  const int a = i - 1, b = i, c = i - 2;
  const int da = BarDirection(a), db = BarDirection(b);
  auto engulfs = [&](int x, int y) {   // x engulfs y
    // Compares bodies, not shadows, and both ends must be clearly outside: a body of 9.9 to 11.1
    // engulfs one of 10 to 11, but equal tops or bottoms don't count.
    return Upper(x) >= Upper(y) + kTol && Lower(y) >= Lower(x) + kTol;
  };
  // A and B are the two body lengths, positive because the callers test the directions first.
  // Opens and closes must each differ by less than 60 percent of the shorter body, and the lengths
  // by no more than about 30 percent. Bodies 1.0 and 1.2 allow a shift under 0.6 and have a ratio
  // of 0.83.
  auto twins = [&](float A, float B) {
    const float m = 0.6f * std::min(A, B);
    return std::fabs(O(a) - O(b)) < m && std::fabs(C(a) - C(b)) < m && A / B > 0.7f && A / B < 1.3f;
  };
  bool ok = false;
  switch (k) {
    // The second bar opens inside the first body and closes higher, as 10 to 11 followed by 10.5
    // to 11.5. Relation 2 mirrors it for falling bars.
    case 1: ok = da == kBarUp && db == kBarUp && Below(O(b), C(a)) && Above(O(b), O(a)) && Above(C(b), C(a)); break;
    case 2: ok = da == kBarDown && db == kBarDown && Above(O(b), C(a)) && Below(O(b), O(a)) && Below(C(b), C(a)); break;
    // A gap here means opening beyond the previous close, not beyond its high. Flat bars are
    // accepted on either side; relation 4 is the downward counterpart.
    case 3: ok = da != kBarDown && db != kBarDown && Above(O(b), C(a)); break;
    case 4: ok = da != kBarUp && db != kBarUp && Below(O(b), C(a)); break;
    case 5: ok = da == kBarUp && db == kBarDown && Above(O(b), O(a)); break;
    case 6: ok = da == kBarDown && BodyClass(a) == kBodyBig && db == kBarUp && Below(C(b), C(a)); break;
    case 7:
      ok = BodyClass(b) == kBodySmall &&
           ((da == kBarUp && db == kBarUp && Above(O(b), C(a))) || (da == kBarDown && db == kBarDown && Below(O(b), C(a))));
      break;
    case 8:
      // The later bar opens above a big up bar and closes back inside its body, so the close must
      // lie between O(a) and C(a). Relation 9 is the reverse after a big down bar.
      ok = da == kBarUp && BodyClass(a) == kBodyBig && db == kBarDown && Above(O(b), C(a)) && Above(C(b), O(a)) &&
           Below(C(b), C(a));
      break;
    case 9:
      ok = da == kBarDown && BodyClass(a) == kBodyBig && db == kBarUp && Above(C(b), C(a)) && Below(C(b), O(a)) &&
           Below(O(b), C(a));
      break;
    case 10: ok = da == kBarDown && db == kBarUp && Above(C(b), O(a)) && Above(O(b), C(a)) && Below(O(b), O(a)); break;
    case 11: ok = da == kBarUp && db == kBarDown && Above(O(b), O(a)) && Below(O(b), C(a)); break;
    case 12: ok = da == kBarDown && db == kBarUp && Equal(O(b), O(a)); break;
    case 13: ok = da == kBarUp && db == kBarDown && Equal(O(b), O(a)); break;
    case 15: ok = da == kBarUp && db == kBarUp && Below(C(b), C(a)) && Below(O(b), O(a)); break;
    case 16: ok = da == kBarDown && db == kBarDown && Above(C(b), C(a)) && Above(O(b), O(a)); break;
    case 18: ok = da == kBarUp && db == kBarUp && twins(C(a) - O(a), C(b) - O(b)); break;
    case 19: ok = da == kBarDown && db == kBarDown && twins(O(a) - C(a), O(b) - C(b)); break;
    // In 21 to 25 the later bar engulfs the earlier one; in 28 to 33 the arguments are swapped and
    // the later bar lies inside.
    case 21: ok = da == kBarUp && db == kBarUp && engulfs(b, a); break;
    case 22: ok = da == kBarDown && db == kBarUp && engulfs(b, a); break;
    case 24: ok = da == kBarUp && db == kBarDown && engulfs(b, a); break;
    case 25: ok = da == kBarDown && db == kBarDown && engulfs(b, a); break;
    case 28: ok = da == kBarUp && db == kBarUp && engulfs(a, b); break;
    case 29: ok = da == kBarUp && db == kBarDown && engulfs(a, b); break;
    case 30: ok = da == kBarUp && Cross(b) && engulfs(a, b); break;
    case 31: ok = da == kBarDown && db == kBarUp && engulfs(a, b); break;
    case 32: ok = da == kBarDown && db == kBarDown && engulfs(a, b); break;
    case 33: ok = da == kBarDown && Cross(b) && engulfs(a, b); break;
    case 35:
    case 36: {
      const int dc = BarDirection(c);
      // All three bodies must be more than small. The directions alternate, and the close of the
      // first bar has to fall within the body of the middle one.
      const bool bodies = BodyClass(a) != kBodySmall && BodyClass(b) != kBodySmall && BodyClass(c) != kBodySmall;
      ok = bodies && (k == 35 ? (dc == kBarDown && da == kBarUp && db == kBarDown && O(a) < C(c) && C(c) <= C(a))
                              : (dc == kBarUp && da == kBarDown && db == kBarUp && C(a) < C(c) && C(c) <= O(a)));
      break;
    }
    case 38: ok = da == kBarDown && db == kBarUp && Above(C(b), C(a)) && Below(C(b), O(a)) && Below(O(b), C(a)); break;
    default: break;
  }
  return ok ? k : 0;
}

// ---- Searches: from end back over lookBack bars; bar 0 and bars past the last are never read.
namespace {
// Returns the newest bar of the hits found, not the oldest. From end 20 with lookBack 5 it tests
// bars 20 down to 16; for count 2, hits at 19 and 18 return 19. With inARow a miss starts the
// count again, otherwise hits may lie apart. Returns -1 when there are too few.
template <typename Q>
int Walk(int end, int lookBack, int last, int count, bool inARow, Q qualifies) {
  if (end < 0 || lookBack < 0) return -1;
  const int lo = std::max(end - lookBack, 0);
  // The lower limit is taken from the unclipped end, so a window reaching past the last bar gets
  // shorter instead of sliding back: end 22, last 20 and lookBack 5 test only 20 to 18.
  end = std::min(end, last);
  int run = 0, first = -1;
  for (int i = end; i > lo; --i) {
    if (qualifies(i)) {
      if (run == 0) first = i;
      if (++run >= count) return first;
    } else if (inARow) {
      run = 0;
    }
  }
  return -1;
}
}  // namespace

// A zero for direction, body or shape leaves that property open, so one search serves all the bar
// classes.
int CSmartSelectEngine::FindBars(int end, int lookBack, int direction, int body, int shape, int count,
                                 bool inARow) const {
  return Walk(end, lookBack, m_n, count, inARow, [&](int i) {
    return (!direction || BarDirection(i) == direction) && (!body || BodyClass(i) == body) &&
           (!shape || ShadowShape(i) == shape);
  });
}

// The position returned is the later bar of the newest pair. Adjacent pairs share a bar, so three
// pairs in a row ending at v span the four bars v-3 to v.
int CSmartSelectEngine::FindPairs(int end, int lookBack, int relation, int count, bool inARow) const {
  // The relation reads the bar before (two before for 35 and 36): never bar 0.
  const int reach = relation == 35 || relation == 36 ? 2 : 1;
  return Walk(end, lookBack, m_n, count, inARow,
              [&](int i) { return i - reach >= 1 && PairRelation(i, relation) != 0; });
}

// ---- The patterns.
int CSmartSelectEngine::MatchPattern(int code) const {
  // Returns the bar on which the pattern completes, or -1. The bars and the last index n come from
  // SetBars, which must have been called. Most searches look at the newest five bars, so a match
  // need not end on n; RecognizePatterns sorts that out. Trend is not tested here.
  const int n = m_n;
  if (!m_bars || n < 1) return -1;
  using Cond = std::function<bool(int)>;
  auto up = [&](int i) { return Is(i, kBarUp); };
  auto down = [&](int i) { return Is(i, kBarDown); };
  auto flat = [&](int i) { return Is(i, kBarFlat); };
  auto small = [&](int i) { return IsBody(i, kBodySmall); };
  auto big = [&](int i) { return IsBody(i, kBodyBig); };
  // ShadowShape reads the bar without a check, so indexes outside the data are answered with 0,
  // which is no shape.
  auto shape = [&](int i) { return Has(i) ? ShadowShape(i) : 0; };
  auto cross = [&](int i) { return Has(i) && Cross(i); };
  // The newest bar in the five-bar window where the relation holds, which may lie before n.
  auto latest = [&](int rel) { return FindPairs(n, 5, rel, 1, true); };
  auto run = [&](int rel, int count) { return FindPairs(n, 5, rel, count, true); };
  auto bar = [&](int dir, int body, int shp) { return FindBars(n, 5, dir, body, shp, 1, true); };
  auto bars = [&](int dir, int body, int shp, int count) { return FindBars(n, 5, dir, body, shp, count, true); };
  // Turns a condition into a position. Callers passing v + 1 must test v themselves, since a
  // failed search gives -1 and v + 1 would then be the valid looking bar 0.
  auto at = [](int v, bool ok) { return ok ? v : -1; };
  auto B = [&](int i) { return C(i) - O(i); };
  auto D = [&](int i) { return O(i) - C(i); };
  auto all = [&](std::initializer_list<int> idx) {
    for (int i : idx)
      if (!Has(i)) return false;
    return true;
  };
  // Stepping search S1: look-backs 5..1, each from the bar before the previous hit.
  auto stepping = [&](const std::function<int(int, int)>& search, const Cond& ok) {
    // With n = 20 a rejected hit at 19 continues from 18 with look-back 4, so bars 18 to 15 come
    // next. The hit must satisfy ok, and position 0 ends the search.
    int end = n;
    for (int lb = 5; lb >= 1; --lb) {
      const int v = search(end, lb);
      if (v <= 0) return -1;
      if (ok(v)) return v;
      end = v - 1;
    }
    return -1;
  };
  // Rescan S2: the window first, then from the bar before the hit, never below bar n - 5.
  auto rescan = [&](const std::function<int(int, int)>& search, const Cond& loop, const Cond& ok) {
    // The second look-back is chosen so that the lower limit stays put: with n = 20 and a hit at
    // 18 the next search covers 17 to 15. A false loop gives up the whole search, while a false ok
    // only moves on to an older hit.
    for (int v = search(n, 5); v >= 0; v = search(v - 1, v - n + 5)) {
      if (!loop(v)) return -1;
      if (ok(v)) return v;
    }
    return -1;
  };
  auto pairs = [&](int rel) { return [this, rel](int end, int lb) { return FindPairs(end, lb, rel, 1, true); }; };
  auto barsOf = [&](int dir, int body) {
    return [this, dir, body](int end, int lb) { return FindBars(end, lb, dir, body, 0, 1, true); };
  };
  auto always = [](int) { return true; };
  // Double strike S3: two X in a row, a Y two bars later, and an earlier Y.
  auto strike = [&](int x, int y) {
    // With n = 20 and a = 18, x holds at 18 and 17, y must hold exactly at 20, and a further y
    // must be found between 15 and 3. Asking for the newest y from a + 2 back and comparing it
    // with a + 2 tests that single bar.
    const int a = FindPairs(n, 15, x, 2, true);
    if (a < 0 || a + 2 > n) return -1;
    if (FindPairs(a + 2, 15, y, 1, false) != a + 2) return -1;
    if (FindPairs(a - 3, a - n + 15, y, 1, false) < 0) return -1;
    return a + 2;
  };
  // Three bars of one direction: v, v-1, v-2 with bodies small, big, small (v from n to n-4).
  auto thinking = [&](const std::function<bool(int)>& dir) {
    for (int v = n; v >= n - 4 && v > 1; --v)
      if (dir(v) && dir(v - 1) && dir(v - 2) && small(v) && big(v - 1) && small(v - 2)) return v;
    return -1;
  };
  int v = -1;
  // Codes that share a case have the same bar shape and are told apart by the trend their table
  // row asks for: 24, 48 and 94 all search relation 22, under trends 32, 5 and 1.
  switch (code) {
    // ---- Table 1.
    case 4: return run(18, 2);
    case 5: return run(19, 2);
    case 6: case 11: return bar(0, kBodySmall, 5);
    case 7: case 10: return bar(0, kBodySmall, 4);
    case 8:
      return stepping(barsOf(kBarUp, kBodyBig), [&](int x) {
        return x > 0 && x < n && small(x - 1) && down(x - 1) && C(x) < O(x - 1);
      });
    case 9: case 71:
      return stepping(barsOf(kBarDown, kBodyBig), [&](int x) {
        return x > 0 && x < n && small(x - 1) && up(x - 1) && C(x) > O(x - 1);
      });
    case 12: return at(n, bar(kBarUp, kBodyBig, 0) == n);
    // The three falling pairs may lie apart within the window, but the newest must end on the bar
    // just before the big up bar.
    case 13: return at(n, bar(kBarUp, kBodyBig, 0) == n && FindPairs(n, 5, 2, 3, false) == n - 1);
    case 14: return at(n, bars(kBarUp, kBodySmall, 0, 3) == n);
    case 16:
      v = run(2, 3);
      return at(v, v >= 2 && all({v - 2}) && !small(v - 2) && !small(v - 1) && !small(v));
    case 17:
      v = run(4, 2);
      return at(v, v > 0 && all({v - 2}) && big(v - 2) && big(v - 1) && big(v));
    case 18: v = latest(4); return at(v, v >= 0 && cross(v));
    case 19: v = latest(4); return at(v, v >= 0 && small(v) && shape(v) == 5);
    case 20: v = latest(4); return at(v, v >= 0 && small(v) && shape(v) == 4);
    case 21: v = latest(4); return at(v, v >= 1 && C(v) > L(v - 1));
    case 22: v = latest(38); return at(v, v >= 0 && big(v));
    case 23: v = latest(2); return at(v, v >= 0 && big(v));
    case 24: case 48: case 94: return latest(22);
    case 25: case 93: case 118: return latest(24);
    case 26: case 121: return latest(31);
    case 27: case 123: return latest(32);
    case 28: return latest(33);
    case 29:
    case 30: {
      const int s = code == 29 ? 4 : 5;
      const Cond ok = [&, s](int x) { return small(x) && shape(x) == s; };
      // The inner bar may be up or down, and these are two relations, so 31 is searched first and
      // 32 only if it yields nothing, even if its hit would be newer.
      v = rescan(pairs(31), always, ok);
      return v >= 0 ? v : rescan(pairs(32), always, ok);
    }
    case 31: case 53: return latest(9);
    case 32: case 63: case 102: return latest(35);
    case 33: v = latest(10); return at(v, v >= 1 && big(v - 1));
    case 34: return bars(kBarDown, kBodySmall, 5, 2);
    case 35: return strike(1, 2);
    // ---- Table 2.
    case 38: v = latest(3); return at(v, v >= 0 && big(v));
    // The bar after the gap must also be the newest flat bar without shadows, hence the comparison
    // of two separate searches.
    case 39: v = latest(3); return at(v, v >= 0 && v == bar(kBarFlat, kBodySmall, 1));
    case 40: return run(3, 2);
    case 41:   // completes on the R1 bar after the gap
      v = latest(3);
      return at(v + 1, v >= 0 && latest(1) == v + 1);
    case 42:
      v = bars(kBarUp, 0, 0, 3);
      // Each body must exceed the one before by more than kTol, as 0.2, 0.3 and 0.5 do.
      return at(v, v >= 3 && B(v - 2) + kTol < B(v - 1) && B(v - 1) + kTol < B(v));
    case 43: v = latest(3); return at(v, v >= 0 && cross(v));
    case 44: v = latest(3); return at(v, v >= 0 && shape(v) == 5 && small(v));
    case 45: v = latest(3); return at(v, v >= 0 && shape(v) == 4 && small(v));
    case 46: v = latest(5); return at(v, v >= 0 && small(v));
    case 47: case 135: return latest(16);
    case 49: return latest(12);
    case 50: return latest(10);
    case 51: case 97: return latest(29);
    case 54: case 98: return latest(28);
    case 55: case 124: return latest(18);
    case 56: return latest(2);
    case 57:
      v = run(1, 2);
      // Two pairs span bars v-2 to v; the down bar after them has to close below the open of the
      // first, wiping out the whole rise. v < n makes sure that bar exists.
      return at(v + 1, v > 0 && v < n && all({v - 2}) && down(v + 1) && O(v - 2) > C(v + 1));
    case 58:
      v = run(2, 2);
      // An up bar, three falling bars v-2 to v, then an up bar closing above the open of the first
      // falling one. v > 2 keeps v-3 within the data.
      return at(v + 1, v > 2 && v < n && up(v - 3) && up(v + 1) && O(v - 2) < C(v + 1));
    case 59: v = run(1, 2); return at(v + 1, v >= 0 && latest(11) == v + 1);
    case 60:
      // Hits only get older, so once x drops to 3 the bar x-4 can't exist and the scan ends. The
      // two falling pairs must end at x-2, spanning x-4 to x-2, and x has to close above the open
      // where that fall began.
      return rescan(pairs(1), [](int x) { return x > 3; },
                    [&](int x) { return FindPairs(x - 1, x - n + 5, 2, 2, true) == x - 2 && C(x) > O(x - 4); });
    case 61:
      v = bars(kBarUp, 0, 0, 3);
      return at(v, v >= 2 && B(v - 1) > B(v) && B(v - 1) < B(v - 2));
    case 62: return thinking(up);
    case 64: return latest(21);
    case 65: case 117: return latest(15);
    // ---- Table 3.
    case 68: return run(18, 2);
    case 69: return run(19, 2);
    case 70:   // completes on the big up bar after the R2 bar
      v = latest(2);
      return at(v + 1, v >= 2 && bar(kBarUp, kBodyBig, 0) == v + 1 && C(v) > O(v - 2));
    case 72: return bar(0, kBodySmall, 4);
    case 73: case 77: return bar(0, kBodySmall, 5);
    case 74:
      v = latest(2);
      // The newest falling pair at or before v-2 must end at v-3, so two falling pairs are
      // separated by the single up bar v-2.
      return at(v, v >= 4 && FindPairs(v - 2, 5, 2, 1, true) == v - 3 && up(v - 2));
    case 75: {   // completes on the R2 bar after the R16 bar
      int lb = 5;
      // The look-back of the current step is saved in lb so that the test on the hit uses the same
      // window length. The pattern completes one bar after the hit.
      v = stepping([&](int end, int look) { lb = look; return FindPairs(end, look, 16, 1, true); },
                   [&](int x) { return Has(x + 1) && FindPairs(x + 1, lb, 2, 1, true) == x + 1; });
      return v >= 0 ? v + 1 : -1;
    }
    case 78: return bar(kBarDown, kBodyBig, 0);
    case 79: case 81: return run(2, 2);
    case 80:
      v = bar(kBarDown, kBodyBig, 0);
      return at(v, v >= 6 && Lower(v - 6) > C(v));
    case 82: {
      v = run(2, 2);
      if (v < 0) return -1;
      const int q = FindPairs(v, 5, 1, 2, true);
      return at(v, v > 10 && v - 10 < q && q < v);
    }
    case 84:
      v = FindPairs(n, 5, 1, 3, true);
      return at(v, v >= 2 && !small(v - 2) && !small(v - 1) && !small(v));
    case 85: return FindPairs(n, 5, 3, 3, true);
    case 86:   // completes on the R4 bar two bars after the gap
      v = latest(3);
      // The middle bar v+1 stands between a gap up and a gap down. It must be small and must not
      // have a shadow on one side only.
      return at(v + 2, v >= 0 && latest(4) == v + 2 && small(v + 1) && shape(v + 1) != 2 && shape(v + 1) != 3);
    case 87:   // completes on the bar after the bow
      v = latest(7);
      return at(v + 1, v >= 0 && v < n && up(v) && small(v) && shape(v) == 4 && C(v + 1) < C(v));
    case 88:   // completes on the down bar after the hanging bar
      v = bar(kBarDown, kBodySmall, 5);
      return at(v + 1, v >= 1 && v < n && up(v - 1) && down(v + 1) && C(v - 1) < C(v) && C(v) > O(v + 1));
    case 89:
      v = stepping(barsOf(kBarUp, 0), [&](int i) {
        // The next up bar opens above this close yet stays below this high. i < n has to come
        // first because bar i + 1 is read.
        return i < n && !small(i) && up(i + 1) && O(i + 1) > C(i) && C(i + 1) < H(i);
      });
      return v >= 0 ? v + 1 : -1;
    case 90:
      // The down bar opens above the previous close and may give back less than a fifth of the
      // previous body: after 10 to 11 it must close above 10.8. The following up bar must still
      // close lower.
      v = rescan(barsOf(kBarDown, kBodyBig), [](int i) { return i > 0; }, [&](int i) {
        return i < n && up(i - 1) && up(i + 1) && O(i) > C(i - 1) &&
               C(i) > C(i - 1) - 0.2f * (C(i - 1) - O(i - 1)) && C(i) > C(i + 1);
      });
      return v >= 0 ? v + 1 : -1;
    case 91:
      v = rescan(barsOf(kBarUp, kBodyBig), [](int x) { return x > 0; },
                 [&](int x) { return x < n && up(x - 1) && Upper(x - 1) < O(x) && Upper(x + 1) < O(x); });
      return v >= 0 ? v + 1 : -1;
    case 92:
      return rescan(pairs(2), [](int x) { return x > 1; }, [&](int x) { return Upper(x - 2) < C(x - 1); });
    case 95: case 134: return latest(25);
    case 96:
      // The engulfed bar is tested under two relations because it may be a down bar (25) or an up
      // bar (24); the second search runs only if the first fails the shape test.
      v = latest(25);
      if (v > 0 && small(v - 1) && shape(v - 1) == 5) return v;
      v = latest(24);
      return at(v, v >= 1 && small(v - 1) && shape(v - 1) == 5);
    case 99: return latest(30);
    case 100: v = latest(29); return at(v, v >= 0 && shape(v) == 5);
    case 101: case 122: return latest(8);
    case 103: case 120: return latest(11);
    case 104: return strike(2, 1);
    // ---- Table 4.
    case 108: {
      v = latest(4);
      if (v <= 0) return -1;
      const int w = bar(kBarDown, kBodyBig, 0);
      return at(v, w < 0 || w < v - 1);
    }
    case 109: v = latest(4); return at(v, v >= 0 && flat(v) && shape(v) == 1);
    case 110: return run(4, 2);
    case 111:
      v = rescan(pairs(4), [&](int x) { return x > 1 && x < n; }, [&](int x) {
        return C(x - 2) < O(x - 1) && O(x - 1) < O(x - 2) && C(x - 1) < C(x - 2) && C(x) < O(x + 1) &&
               O(x + 1) < O(x) && C(x + 1) < C(x);
      });
      return v >= 0 ? v + 1 : -1;
    case 112:
      v = bars(kBarDown, 0, 0, 3);
      return at(v, v > 1 && D(v) > D(v - 1) && D(v - 1) > D(v - 2));
    case 113:
      // Compares whole bodies: each of the three must lie entirely below the one before. The last
      // two have to be small with a shape outside 1 to 3; x > 1 keeps x-2 valid.
      for (int x = n; x >= n - 4 && x > 1; --x) {
        auto odd = [&](int i) { const int s = shape(i); return s != 1 && s != 2 && s != 3; };
        if (Lower(x - 2) > Upper(x - 1) && Lower(x - 1) > Upper(x) && small(x) && small(x - 1) && odd(x) &&
            odd(x - 1))
          return x;
      }
      return -1;
    case 114: v = latest(4); return at(v, v >= 0 && shape(v) == 6);
    case 115: v = latest(4); return at(v, v >= 0 && shape(v) == 5);
    case 116: return latest(6);
    case 119: return latest(13);
    case 125: return latest(19);
    case 126: return at(n, latest(1) == n);
    case 127:
      v = run(2, 2);
      return at(v + 1, v >= 2 && v < n && up(v + 1) && O(v - 2) < C(v + 1));
    case 128:
      v = run(1, 2);
      return at(v + 1, v >= 3 && v < n && down(v - 3) && down(v + 1) && O(v - 2) > C(v + 1));
    case 129:   // completes on the R10 bar after the gap
      v = latest(4);
      return at(v + 1, v >= 0 && v < n && latest(10) == v + 1);
    // Relation 9 takes precedence, even over a newer hit of relation 6.
    case 130: v = latest(9); return v >= 0 ? v : latest(6);
    case 131:
      v = bars(kBarDown, 0, 0, 3);
      return at(v, v >= 2 && D(v) < D(v - 1) && D(v - 1) < D(v - 2));
    case 132: return thinking(down);
    case 133: return latest(36);
    default: return -1;
  }
}

// Returns how many patterns were found and, in code, the one to report; both are 0 unless a
// pattern completes on the last bar looked at. The trend is computed once for all patterns, from
// bars 0 to n, so later bars have no influence.
int CSmartSelectEngine::RecognizePatterns(const StockInfo* info, const BarRecord* bars, int count, int last,
                                          int* code, int) {
  if (code) *code = 0;
  if (!bars || count < 15) return 0;
  const int n = std::min(last, count - 1);
  if (n < 14) return 0;
  const SmartTrend trend = ComputeTrend(info, bars, n + 1);
  if (!trend.valid) return 0;
  bool holds[36] = {};
  // The answers for every trend number are worked out in advance, because many table rows share
  // the same few numbers.
  for (int k = 1; k <= 35; ++k) holds[k] = TrendHolds(trend, k);
  // MatchPattern and the searches read the bars and the last index from the engine, so this has to
  // precede the loop.
  SetBars(bars, n);
  // (position, code) by descending position; a later match of the same position goes after.
  std::vector<std::pair<int, int>> matches;
  for (const SmartPatternItem& p : kPatterns) {
    if (p.nTrend < 1 || p.nTrend > 35 || !holds[p.nTrend]) continue;
    const int pos = MatchPattern(p.nCode);
    if (pos < 0 || pos > n) continue;
    // Inserting before the first smaller position keeps equal positions in table order. Matches
    // arriving at 20, 18 and 20 are stored as 20, 20, 18, with the earlier table row in front.
    auto it = std::find_if(matches.begin(), matches.end(), [pos](const auto& m) { return m.first < pos; });
    matches.insert(it, {pos, p.nCode});
  }
  // The list is sorted, so its front tells whether anything completes on bar n. If so, older
  // matches still count: positions 20, 20 and 18 with n = 20 return 3 and the code of the first.
  if (matches.empty() || matches.front().first != n) return 0;
  if (code) *code = matches.front().second;
  return static_cast<int>(matches.size());
}
