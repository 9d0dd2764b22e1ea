// CZstIndexOverlay: calculation through the formula engine, range, notes, the draw styles and
// drawing functions on the intraday chart, and the title line.
#include "intraday/zstindexoverlay.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/quotemath.h"
#include "formula/formulaglue.h"
#include "intraday/zstshared.h"
#include "kline/indicatorart.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"

namespace {

// Runs one technical formula over a copy of the minute bars and paints its outputs, a note and a
// title line inside the base overlay's rectangle. Choosing a formula and handing over bars both
// end in a calculation, which needs the two of them; a successful one copies the engine's formula
// record and sets the value range. Drawing reads that copy, the output buffers and the range, so
// it stops while the calculated flag is off. A buffer is read as rows of one bar count each: row 0
// alone is a plain line, while a drawing function keeps its arguments in the rows and its code at
// the start of row 6.
constexpr int kPenUp = 3, kPenDown = 4, kPenLevel = 7;
constexpr int kOneMinutePeriod = kZstIndexPeriod;
constexpr COLORREF kGreyNote = 0x606060;

// Rejects the engine's own "no value" mark as well as NaN and infinity. The conversions to int and
// the pixel arithmetic below rely on this test having come first.
bool Valid(float v) { return !VandelIsInvalid(v) && std::isfinite(v); }
// A condition holds when it equals 1 within 0.0001; values such as 2 or -1 do not count as true.
bool Holds(float v) { return Valid(v) && std::fabs(v - 1.0f) < 0.0001f; }
// Rounds a colour held as a float: 255.0 becomes 255.503 and is cut to 255. An invalid value gives
// 0, which codes 10 and 11 read as "no colour".
COLORREF ColourOf(float v) { return Valid(v) ? (COLORREF)(long long)(v + 0.503) : 0; }
int CodeOf(const float* o, int count) {
  const float v = o[(size_t)6 * count];
  return Valid(v) ? (int)(v + 0.1) : 0;
}

// The notes, in the order they are tested: where the flag is, the flag, the text, and what it
// does to the drawing.
enum NoteSource { kOptionFlags, kDrawFlags, kKindSix };
struct NoteEntry {
  NoteSource source;
  DWORD flag;
  const char* text;
  // A refusing note keeps the range at 1 and -1 and suppresses the outputs and the title's values;
  // the others are just written before the outputs are drawn.
  bool refuses;
  bool grey;
};
// The first matching entry wins, so the order is the priority: a formula that both failed to
// compile and uses future data is reported as failed.
const NoteEntry kNotes[] = {
    {kOptionFlags, IOF_COMPILEFAIL, "本指标编译未通过", true, false},
    {kOptionFlags, IOF_DELETED, "本指标已被删除", true, false},
    {kOptionFlags, IOF_FUTURE, "用到未来数据", false, true},
    {kOptionFlags, IOF_DLL, "用到DLL函数", false, false},
    {kKindSix, 0, "分时图不支持特殊画线", true, false},
    {kDrawFlags, 0x20, "分时图不支持PUCU", true, false},
    {kDrawFlags, 0x40, "分时图不支持SAR", true, false},
    {kDrawFlags, 0x100, "分时图不支持SARWAVE", true, false},
};

// Needs a buffer of VANDEL_TEXT_BUF bytes. It is zeroed first, so an invalid value or a missing
// engine yields an empty text. The value is a position to which 1 is added: 12 asks the engine for
// 13.
void TextOf(float v, char* buf) {
  std::memset(buf, 0, VANDEL_TEXT_BUF);
  if (Valid(v) && g_pCalcInterface) g_pCalcInterface->GetCharFromPos(buf, (int)(v + 1.0));
}

// An off-screen copy of the area: texts and pictures are drawn into it with coordinates relative
// to the area's top-left corner, then it is copied back.
class AreaBitmap {
 public:
  // Copies the current picture of the area in first, so that pixels left untouched come back
  // unchanged. An empty area or a failed creation returns before ok_ is set; then dc() gives null
  // and the destructor copies nothing.
  AreaBitmap(CDC* target, const CZstOverlay& o) : target_(target), o_(o) {
    if (o.m_nWidth <= 0 || o.m_nHeight <= 0 || !mem_.CreateCompatibleDC(target) ||
        !bitmap_.CreateCompatibleBitmap(target, o.m_nWidth, o.m_nHeight))
      return;
    old_ = mem_.SelectObject(&bitmap_);
    mem_.FillSolidRect(0, 0, o.m_nWidth, o.m_nHeight, g_DrawToolkit.GetSchemeColor(0));
    mem_.BitBlt(0, 0, o.m_nWidth, o.m_nHeight, target, o.m_nLeft, o.m_nTop, SRCCOPY);
    mem_.SetBkMode(TRANSPARENT);
    font_ = g_DrawToolkit.SelectFont(&mem_, 1);
    ok_ = true;
  }
  // The copy back happens here, so drawing appears when the object leaves its scope. The old
  // bitmap is selected again because bitmap_ is destroyed before mem_, and a bitmap still selected
  // into a context cannot be deleted.
  ~AreaBitmap() {
    if (!ok_) return;
    g_DrawToolkit.RestoreFont(&mem_, font_);
    target_->BitBlt(o_.m_nLeft, o_.m_nTop, o_.m_nWidth, o_.m_nHeight, &mem_, 0, 0, SRCCOPY);
    mem_.SelectObject(old_);
  }
  CDC* dc() { return ok_ ? &mem_ : nullptr; }

 private:
  CDC* target_;
  // A reference: the overlay must outlive this object and keep its rectangle, since the destructor
  // reads it again.
  const CZstOverlay& o_;
  CDC mem_;
  CBitmap bitmap_;
  CBitmap* old_ = nullptr;
  CFont* font_ = nullptr;
  bool ok_ = false;
};

}  // namespace

// Starts with MACD. No bars are held yet, so the calculation inside SetFormula returns at once;
// without an engine the overlay stays without a valid formula until SetFormula is called again.
CZstIndexOverlay::CZstIndexOverlay() { SetFormula("MACD"); }

// The buffers go first, because they are released through the calculation object deleted after
// them.
CZstIndexOverlay::~CZstIndexOverlay() {
  FreeOutputs();
  if (m_pCalc && g_pCalcInterface) g_pCalcInterface->DelOneCalc(&m_pCalc);
}

// Gives each buffer back to the calculation object that allocated it and nulls the pointer, which
// makes the next Calc allocate again. The calculated flag is not touched here; SetData has cleared
// it before calling.
void CZstIndexOverlay::FreeOutputs() {
  for (float*& p : m_pOut) {
    if (p && m_pCalc) m_pCalc->FreeBuf(p);
    p = nullptr;
  }
}

// Both flags fall before the checks, so a null or unknown name leaves nothing to draw instead of
// the previous formula's outputs. The result 1 means that the name was found, not that the
// calculation succeeded.
int CZstIndexOverlay::SetFormula(const char* name) {
  m_bFormulaValid = 0;
  m_bCalculated = 0;
  if (!g_pCalcInterface || !name) return 0;
  const int number = g_pCalcInterface->GetIndexNo(VANDEL_KIND_TECH, name);
  if (number < 0 || number >= g_pCalcInterface->GetIndexNum(VANDEL_KIND_TECH)) return 0;
  m_nFormula = number;
  m_bFormulaValid = 1;
  Calc();
  return 1;
}

// Takes a copy of the bars and of the security's market and code. Bad input (null, or no bars)
// leaves the overlay without data rather than with the old bars.
int CZstIndexOverlay::SetData(const IndicatorBar* bars, int count, const StockInfo* security) {
  m_bDataReady = 0;
  m_bCalculated = 0;
  if (!security || !bars || count <= 0) return 0;
  m_nMarket = security->nMarket;
  std::memcpy(m_szCode, security->Code, sizeof m_szCode - 1);
  m_szCode[sizeof m_szCode - 1] = 0;
  // The array keeps at least 360 records beyond the bars: 240 bars make it 600 long, and 241 bars
  // need 601, so it is built again. The output buffers were sized by the old length and must go
  // with it.
  if ((int)m_Bars.size() < count + 360) {
    m_Bars.assign((size_t)count + 360, IndicatorBar{});
    FreeOutputs();   // allocated anew with the new capacity by the next calculation
  }
  std::memcpy(m_Bars.data(), bars, sizeof(IndicatorBar) * (size_t)count);
  m_nBarCount = count;
  m_bDataReady = 1;
  Calc();
  return 1;
}

// Clears the flag first, so that each early return leaves the overlay undrawn rather than showing
// outdated outputs. Called again after new bars, a new formula or changed parameters.
int CZstIndexOverlay::Calc() {
  m_bCalculated = 0;
  if (!m_bDataReady || !m_bFormulaValid || !g_pCalcInterface) return 0;
  // Nothing is calculated while a refresh window of the main frame runs.
  if (g_bRefreshDlgRunning) return 0;
  const tag_INDEXINFO* info = g_pCalcInterface->GetIndexInfo(VANDEL_KIND_TECH, m_nFormula);
  if (!info) return 0;
  // Created on the first calculation and kept for the later ones; the destructor deletes it.
  if (!m_pCalc) m_pCalc = g_pCalcInterface->NewOneCalc(0, 0);
  if (!m_pCalc) return 0;
  // The formula may state more lines than m_pOut and outs have places for; those beyond
  // VANDEL_MAX_OUTPUTS are not drawn.
  const int outputs = std::min<int>(info->nLineNum, VANDEL_MAX_OUTPUTS);
  for (int k = 0; k < outputs; ++k)
    if (!m_pOut[k]) m_pOut[k] = m_pCalc->AllocBuf((int)m_Bars.size());
  // Places beyond the used outputs stay null in the array handed to the engine.
  float* outs[VANDEL_MAX_OUTPUTS] = {};
  for (int k = 0; k < outputs; ++k) outs[k] = m_pOut[k];
  // The engine must have the bars before it computes; a negative answer from either call ends with
  // the flag still 0.
  if (m_pCalc->SetData(m_szCode, m_nMarket, kOneMinutePeriod, m_Bars.data(), m_nBarCount, 0, 0) < 0)
    return 0;
  if (m_pCalc->Calc(VANDEL_KIND_TECH, m_nFormula, outs, (int)(info->dwFlags & IOF_BARBYBAR), nullptr,
                    nullptr) < 0)
    return 0;
  // A copy, so that drawing keeps to the styles and flags the outputs were computed with, whatever
  // later happens to the engine's record.
  m_Info = *info;
  m_nOutputs = std::min<int>(m_Info.nLineNum, outputs);
  // Set before CalcRange, which otherwise returns 0 and leaves the default range.
  m_bCalculated = 1;
  double mx = 0, mn = 0;
  CalcRange(0, &mx, &mn);
  return 1;
}

// Reads the record copied by the last successful calculation; before the first one it is all zero
// and no note results. Both results are set to false even when null is returned, so callers may
// use them without testing the text.
const char* CZstIndexOverlay::Note(bool* refuses, bool* grey) const {
  *refuses = false;
  *grey = false;
  for (const NoteEntry& n : kNotes) {
    const bool on = n.source == kOptionFlags ? (m_Info.dwFlags & n.flag) != 0
                    : n.source == kDrawFlags ? (m_Info.dwDrawFlags & n.flag) != 0
                                             : m_Info.nKind == 6;
    if (!on) continue;
    *refuses = n.refuses;
    *grey = n.grey;
    return n.text;
  }
  return nullptr;
}

// Finds the range over all bars, not just the visible ones, and returns 1 when at least one value
// was found. Otherwise the range stays at 1 and -1. Mode 1 also reads the pair as the caller's
// present range; mode 0 ignores it.
int CZstIndexOverlay::CalcRange(int mode, double* maximum, double* minimum) {
  m_fMax = 1.0f;
  m_fMin = -1.0f;
  if (!m_bDataReady || !m_bFormulaValid || !m_bCalculated) return 0;
  bool refuses, grey;
  Note(&refuses, &grey);
  if (refuses) return 0;
  const int n = m_nBarCount;
  bool found = false;
  double hi = 0, lo = 0;
  // The first value sets both ends, so the starting zeros do not pull the range towards zero.
  auto take = [&](double v) {
    if (!found) {
      hi = lo = v;
      found = true;
    } else {
      hi = std::max(hi, v);
      lo = std::min(lo, v);
    }
  };
  for (int k = 0; k < m_nOutputs; ++k) {
    const float* o = m_pOut[k];
    const int style = m_Info.aLine[k].nStyle;
    if (!o || style == VANDEL_STYLE_NODRAW) continue;
    const int code = CodeOf(o, n);
    auto at = [&](int a, int i) { return o[(size_t)a * n + i]; };
    // These functions are placed by their share of the area, not by a value, so they have no range
    // of their own. In mode 1 they hand the caller's range through unchanged.
    if (code == 7 || code == 8 || code == 10 || code == 11) {
      if (mode == 1 && maximum && minimum) {
        take(*maximum);
        take(*minimum);
      }
    } else {
      for (int i = 0; i < n; ++i) {
        if (code < 1 || code > 19) {
          if (Valid(at(0, i))) take(at(0, i));
        } else if (code == 1) {
          // Code 1 keeps its four prices in rows 0 to 3. The ends are taken over all four, so an
          // open or close beyond the stated high or low still fits.
          const float h = at(0, i), op = at(1, i), l = at(2, i), c = at(3, i);
          if (Valid(h) && Valid(op) && Valid(l) && Valid(c)) {
            take(std::max({h, op, l, c}));
            take(std::min({h, op, l, c}));
          }
        } else if (code == 2 || code == 5) {
          // The two values sit in rows 1 and 2 for code 2, whose row 0 is a condition, and in rows
          // 0 and 2 for code 5, whose rows 1 and 3 are colours.
          const float a = at(code == 2 ? 1 : 0, i), b = at(2, i);
          if (Valid(a) && Valid(b)) {
            take(a);
            take(b);
          }
        } else if (Valid(at(1, i))) {
          // For the other codes row 1 is the height at which something is placed. The condition in
          // row 0 is not asked, so bars where it fails widen the range too.
          take(at(1, i));
        }
      }
    }
    // These styles draw sticks from zero, so zero must be inside: values from 3 to 5 give a range
    // from 0 to 5.
    if (found && (style == 1 || style == 2 || style == 4 || style == 5)) take(0);
  }
  // A flat output would leave no span to scale by: a constant 10 becomes 9.999 to 10.001 and is
  // drawn at mid-height.
  if (found && hi - lo < 0.0001) {
    hi += 0.001;
    lo -= 0.001;
  }
  if (found) {
    m_fMax = (float)hi;
    m_fMin = (float)lo;
  }
  return found ? 1 : 0;
}

// The pair is both input and output. It is replaced when the outputs have a value and left as it
// was when the result is 0.
int CZstIndexOverlay::GetRange(double* maximum, double* minimum, int) {
  if (!maximum || !minimum) return 0;
  if (!CalcRange(1, maximum, minimum)) return 0;
  *maximum = m_fMax;
  *minimum = m_fMin;
  return 1;
}

// With top 100, height 200 and range 0 to 10, the value 2.5 gives y 250, or 150 on a flipped
// chart. A span below 0.0001 gives the middle. Values outside the range are not clamped and land
// outside the area.
int CZstIndexOverlay::ValueToY(double value) const {
  const double span = (double)m_fMax - m_fMin;
  if (span < 0.0001) return m_nTop + m_nHeight / 2;
  if (g_ZstShared.bFlip) return (int)(m_nTop + (value - m_fMin) * m_nHeight / span);
  return (int)(m_nTop + m_nHeight - (value - m_fMin) * m_nHeight / span);
}

// Gives the right edge of the bar's slot. With left 50, width 480, 240 slots and first bar 0, bar
// 0 is at 52 and bar 239 at 530, the area's right edge. The 64-bit product keeps the
// multiplication from overflowing.
int CZstIndexOverlay::XOfBar(int i) const {
  if (m_nSlots <= 0) return m_nLeft;
  return m_nLeft + (int)((long long)(i - m_nFirst + 1) * m_nWidth / m_nSlots);
}

// Cuts to the slot under x: with left 50, width 480 and 240 slots, x 151 gives bar 50. An x of 0
// means no cursor. The index may lie beyond the last bar; DrawTitle checks that before using it.
int CZstIndexOverlay::XToIndex(int x) {
  if (m_nSlots <= 0 || m_nWidth <= 0) {
    m_nCursor = -1;
    return 0;
  }
  m_nCursor = x == 0 ? -1 : (int)((double)(x - m_nLeft) / m_nWidth * m_nSlots + m_nFirst);
  return 1;
}

// ---- Drawing.

int CZstIndexOverlay::Draw(CDC* dc, int) {
  if (!dc || !m_bDataReady || !m_bFormulaValid || !m_bCalculated || m_nSlots <= 0) return 0;
  bool refuses, grey;
  // A note that does not refuse is written first and the outputs are then drawn over it.
  if (const char* note = Note(&refuses, &grey)) {
    CFont* old = g_DrawToolkit.SelectFont(dc, 1);
    const int mode = dc->SetBkMode(TRANSPARENT);
    g_DrawToolkit.DrawString(dc, m_Clip.left + 4, m_Clip.top + 4,
                             grey ? kGreyNote : g_DrawToolkit.GetSchemeColor(9), ToTradStr(note));
    dc->SetBkMode(mode);
    g_DrawToolkit.RestoreFont(dc, old);
    if (refuses) return 0;
  }
  // A range lying almost at zero draws no output, yet counts as drawn.
  if ((std::fabs(m_fMax) + std::fabs(m_fMin)) * 0.5 <= 0.0001) return 1;
  for (int k = 0; k < m_nOutputs; ++k) {
    const INDEXOUTLINE& line = m_Info.aLine[k];
    // The formula's own colour needs a 24-bit value and a width of at least 1. Otherwise scheme
    // colours 12 to 17 are taken in turn: output 7 gets 13.
    const bool own = line.dwColor <= 0xFFFFFF && line.nWidth >= 1;
    DrawOutput(dc, k, own ? line.dwColor : g_DrawToolkit.GetSchemeColor(12 + k % 6), line.nWidth);
  }
  return 1;
}

void CZstIndexOverlay::DrawOutput(CDC* dc, int k, COLORREF colour, int width) {
  const float* o = m_pOut[k];
  if (!o) return;
  const INDEXOUTLINE& line = m_Info.aLine[k];
  const int n = m_nBarCount;
  // A negative first bar means empty slots on the left; XOfBar allows for them, but reading must
  // start at bar 0.
  const int first = std::max(m_nFirst, 0);
  const int y0 = ValueToY(0);
  // Draws sticks from zero to the value for the bars that pick accepts. One pen serves a whole
  // pass, so each colour runs over the bars once more.
  auto sticks = [&](int pen, auto pick) {
    CPen* old = g_DrawToolkit.SelectPen(dc, pen);
    for (int i = first; i < n; ++i)
      if (Valid(o[i]) && pick(i)) {
        dc->MoveTo(XOfBar(i), y0);
        dc->LineTo(XOfBar(i), ValueToY(o[i]));
      }
    g_DrawToolkit.RestorePen(dc, old);
  };
  switch (line.nStyle) {
    case 0: {
      // Codes 1 to 11 are drawing functions, 12 to 19 draw nothing, and any other code means a
      // plain line.
      const int code = CodeOf(o, n);
      if (code >= 1 && code <= 11) DrawFunction(dc, code, o, colour, width);
      else if (code < 12 || code > 19) DrawLine(dc, o, colour, width, false, ParseMoveShift(line.acName));
      break;   // signal icons are not drawn on the intraday chart
    }
    case 1: {
      // The bar's own move is tested before the change against the last close, and up before down.
      // With open 10.00, close 10.01 and a previous close of 10.02 the result is 1. When open and
      // close are equal, the previous close decides.
      auto trend = [&](int i) {
        const IndicatorBar& b = m_Bars[(size_t)i];
        const float prev = i > 0 ? m_Bars[(size_t)i - 1].fClose : b.fClose;
        if (b.fClose - b.fOpen > 0.0001f || (i > 0 && b.fClose - prev > 0.0001f)) return 1;
        if (b.fOpen - b.fClose > 0.0001f || (i > 0 && prev - b.fClose > 0.0001f)) return -1;
        return 0;
      };
      sticks(kPenUp, [&](int i) { return trend(i) == 1; });
      sticks(kPenDown, [&](int i) { return trend(i) == -1; });
      sticks(kPenLevel, [&](int i) { return trend(i) == 0; });
      break;
    }
    case 2:
      sticks(kPenUp, [&](int i) { return o[i] >= 0.0001f; });
      sticks(kPenDown, [&](int i) { return o[i] < 0.0001f; });
      break;
    case 4:
    case 5: {
      // The line comes first and the sticks go over it. Its shift is 0, as the sticks are not
      // shifted either.
      if (line.nStyle == 5) DrawLine(dc, o, colour, width, false, 0);
      // Widths are held to 1 or 2 pixels: 0 becomes 1 and 5 becomes 2.
      CPen pen(PS_SOLID, std::max(std::min(width, 2), 1), colour);
      CPen* old = dc->SelectObject(&pen);
      for (int i = first; i < n; ++i)
        if (Valid(o[i])) {
          dc->MoveTo(XOfBar(i), y0);
          dc->LineTo(XOfBar(i), ValueToY(o[i]));
        }
      dc->SelectObject(old);
      break;
    }
    case 6:
    case 8:
      for (int i = first; i < n; ++i) {
        if (!Valid(o[i])) continue;
        const int x = XOfBar(i), y = ValueToY(o[i]);
        // Style 8 sets a single pixel; style 6 sets four around an open centre.
        if (line.nStyle == 8) {
          dc->SetPixelV(x, y, colour);
          continue;
        }
        dc->SetPixelV(x - 1, y, colour);
        dc->SetPixelV(x, y - 1, colour);
        dc->SetPixelV(x, y + 1, colour);
        dc->SetPixelV(x + 1, y, colour);
      }
      break;
    case 7: {
      CPen pen(PS_SOLID, 1, colour);
      CPen* old = dc->SelectObject(&pen);
      for (int i = first; i < n; ++i) {
        if (!Valid(o[i])) continue;
        const int x = XOfBar(i), y = ValueToY(o[i]);
        // Each diagonal both ways, so that both ends are set.
        dc->MoveTo(x - 1, y - 1); dc->LineTo(x + 1, y + 1);
        dc->MoveTo(x + 1, y + 1); dc->LineTo(x - 1, y - 1);
        dc->MoveTo(x + 1, y - 1); dc->LineTo(x - 1, y + 1);
        dc->MoveTo(x - 1, y + 1); dc->LineTo(x + 1, y - 1);
      }
      dc->SelectObject(old);
      break;
    }
    case 9: DrawLine(dc, o, colour, width, true, ParseMoveShift(line.acName)); break;
    // Other styles paint nothing here, though DrawTitle may still print a value for them, as it
    // does for 255.
    default: break;
  }
}

// Joins neighbouring valid values; an invalid one ends the run and the next valid one starts a new
// line. A value standing alone between two gaps is a MoveTo without a LineTo and leaves no mark.
void CZstIndexOverlay::DrawLine(CDC* dc, const float* o, COLORREF colour, int width, bool dotted,
                                int shift) {
  CPen pen(dotted ? PS_DOT : PS_SOLID, std::max(std::min(width, 2), 1), colour);
  CPen* old = dc->SelectObject(&pen);
  bool inRun = false;
  for (int i = std::max(m_nFirst, 0); i < m_nBarCount; ++i) {
    // With a shift of 5, bars 0 to 5 are left out and bar 6 is drawn at the place of bar 11.
    // Shifts below 1 count as none.
    if (shift >= 1 && i <= shift) continue;
    if (!Valid(o[i])) {
      inRun = false;
      continue;
    }
    const int x = XOfBar(i + (shift >= 1 ? shift : 0)), y = ValueToY(o[i]);
    if (!inRun) dc->MoveTo(x, y);
    else dc->LineTo(x, y);
    inRun = true;
  }
  dc->SelectObject(old);
}

// Arguments that vary are read at each bar. Those that hold for the whole drawing come from one
// bar: the last for codes 2, 3 and 5, bar 0 for code 11, and the first bar whose condition holds
// for codes 7 and 8.
void CZstIndexOverlay::DrawFunction(CDC* dc, int code, const float* o, COLORREF colour, int width) {
  const int n = m_nBarCount;
  const int first = std::max(m_nFirst, 0);
  auto at = [&](int a, int i) { return o[(size_t)a * n + i]; };
  const bool wide = m_nWidth >= 3 * m_nSlots;   // a slot is at least 3 pixels wide
  switch (code) {
    case 1: {
      for (int i = first; i < n; ++i) {
        const float h = at(0, i), op = at(1, i), l = at(2, i), c = at(3, i);
        if (!Valid(h) || !Valid(op) || !Valid(l) || !Valid(c)) continue;
        const int x = XOfBar(i), yh = ValueToY(h), yl = ValueToY(l), yo = ValueToY(op), yc = ValueToY(c);
        const int pen = c - op > 0.0001f ? kPenUp : op - c > 0.0001f ? kPenDown : kPenLevel;
        CPen* old = g_DrawToolkit.SelectPen(dc, pen);
        dc->MoveTo(x, std::min(yh, yl));
        // LineTo leaves out its end point, so one more pixel is needed; it also makes a bar with
        // equal high and low visible.
        dc->LineTo(x, std::max(yh, yl) + 1);
        if (wide) {
          if (pen == kPenLevel) {
            dc->MoveTo(x - 1, yc);
            dc->LineTo(x + 2, yc);
          } else if (pen == kPenUp && !UserSettings.RealUPK) {
            // A rising body is drawn as a framed rectangle unless RealUPK is set; falling bodies
            // are filled in both cases.
            CBrush* ob = g_DrawToolkit.SelectBrush(dc, 6);
            dc->Rectangle(x - 1, std::min(yo, yc), x + 2, std::max(yo, yc) + 1);
            g_DrawToolkit.RestoreBrush(dc, ob);
          } else {
            g_DrawToolkit.FillBar(dc, x - 1, std::min(yo, yc), x + 1, std::max(yo, yc), pen == kPenUp ? 2 : 1);
          }
        }
        g_DrawToolkit.RestorePen(dc, old);
      }
      break;
    }
    case 2: {
      const float e = at(3, n - 1), v = at(4, n - 1);
      // The half width is cut to 0 or 1 after clamping: 0.8 gives 0 and 1.5 gives 1. Narrow slots
      // get 0.
      const int h = wide && Valid(e) ? (int)std::clamp(e, 0.0f, 1.0f) : 0;
      // The last bar's row 4 chooses the look of all sticks: 0 or no value is filled, -1 has a
      // dotted frame, anything else a solid frame.
      const bool filled = !Valid(v) || std::fabs(v) < 0.0001f;
      const bool dotted = Valid(v) && std::fabs(v + 1.0f) < 0.0001f;
      CPen pen(PS_SOLID, 1, colour);
      CPen* old = dc->SelectObject(&pen);
      for (int i = first; i < n; ++i) {
        const float cond = at(0, i), p1 = at(1, i), p2 = at(2, i);
        // Here any value other than zero counts as true, unlike Holds, which wants 1.
        if (!Valid(cond) || std::fabs(cond) <= 0.0001f || !Valid(p1) || !Valid(p2)) continue;
        const int x = XOfBar(i), y1 = ValueToY(p1), y2 = ValueToY(p2);
        const int top = std::min(y1, y2), bottom = std::max(y1, y2);
        CRect rc(x - h, top, x + h, bottom);
        if (filled) {
          FillStick(dc, x - h, top, x + h, bottom, colour);
        } else {
          // Blanked in the background colour first, so that lines drawn earlier do not show
          // through the hollow stick.
          g_DrawToolkit.FillSolid(dc, x - h, top, x + h, bottom, g_DrawToolkit.GetSchemeColor(0));
          if (dotted) g_DrawToolkit.DrawDotRect(dc, &rc, colour, 2);
          else g_DrawToolkit.DrawRectEx(dc, &rc, colour, PS_SOLID, 1);
        }
      }
      dc->SelectObject(old);
      break;
    }
    case 3: {
      const float number = at(2, n - 1);
      HICON icon = Valid(number) ? GetFormulaIcon((int)number) : nullptr;
      if (!icon) break;
      for (int i = first; i < n; ++i) {
        if (!Holds(at(0, i)) || !Valid(at(1, i))) continue;
        int x = XOfBar(i) - 7, y = ValueToY(at(1, i)) - 9;
        // Keeps the 16-pixel icon inside the area. The left and top limits are applied last, so
        // they win when the area is smaller than the icon.
        x = std::max(std::min(x, m_nLeft + m_nWidth - 16), m_nLeft);
        y = std::max(std::min(y, m_nTop + m_nHeight - 16), m_nTop);
        DrawFormulaIcon(dc, icon, x, y, 16);
      }
      break;
    }
    case 5: {
      const COLORREF c1 = ColourOf(at(1, n - 1)), c2 = ColourOf(at(3, n - 1));
      CPen pen1(PS_SOLID, 1, c1), pen2(PS_SOLID, 1, c2);
      CBrush brush1(c1), brush2(c2);
      const BandInk ink{{&pen1, &pen2}, {&brush1, &brush2}};
      // Starts one bar later, since each segment joins a bar to the one before it. A gap in either
      // band at either bar drops the segment.
      for (int i = first + 1; i < n; ++i) {
        const float a1 = at(0, i - 1), b1 = at(2, i - 1), a2 = at(0, i), b2 = at(2, i);
        if (!Valid(a1) || !Valid(b1) || !Valid(a2) || !Valid(b2)) continue;
        DrawBandSegment(dc, XOfBar(i - 1), ValueToY(a1), ValueToY(b1), XOfBar(i), ValueToY(a2),
                        ValueToY(b2), ink);
      }
      break;
    }
    default: {
      // Codes 4 and 6 to 11: into a copy of the area, relative to its top-left corner.
      AreaBitmap area(dc, *this);
      CDC* mem = area.dc();
      if (!mem) break;
      // Turns chart coordinates into those of the bitmap, whose origin is the area's corner.
      const int dx = -m_nLeft, dy = -m_nTop;
      char text[VANDEL_TEXT_BUF];
      if (code == 4 || code == 6 || code == 9) {
        for (int i = first; i < n; ++i) {
          if (!Holds(at(0, i)) || !Valid(at(1, i))) continue;
          const int x = XOfBar(i) + 1 + dx, y = ValueToY(at(1, i)) - 8 + dy;
          if (code == 4) {
            TextOf(at(2, i), text);
            g_DrawToolkit.DrawString(mem, x, y, colour, ToTradStr(text));
          } else if (code == 6) {
            if (Valid(at(2, i))) g_DrawToolkit.DrawString(mem, x, y, colour, SmartFloatToStr(at(2, i), 3));
          } else {
            TextOf(at(2, i), text);
            CBitmap picture;
            // The bitmap object takes over the loaded handle and releases it at the end of each
            // pass.
            if (picture.Attach(LoadSignalPicture(text))) CDrawModule::DrawBitmap(mem, &picture, x, y);
          }
        }
        break;
      }
      // The first bar from the left of the view whose condition holds; code 8 also wants a valid
      // row 1 there. Code 11 does not use it.
      int hit = -1;
      for (int i = first; i < n && hit < 0; ++i)
        if (Holds(at(0, i)) && (code != 8 || Valid(at(1, i)))) hit = i;
      if (code == 7 || code == 8) {
        if (hit < 0) break;
        const float xf = Valid(at(1, hit)) ? at(1, hit) : 0.0f, yf = Valid(at(2, hit)) ? at(2, hit) : 0.0f;
        const int x = (int)(m_nWidth * (double)xf + 1);
        // Positions are shares of the area: with width 400 and height 200, shares of 0.5 give x
        // 201 and y 100. The cap at height less 15 leaves room for the text, so a share of 1 gives
        // y 185.
        const int y = std::min((int)(m_nHeight * (double)yf), m_nHeight - 15);
        CString s;
        if (code == 7) {
          TextOf(at(4, hit), text);
          s = ToTradStr(text);
        } else if (Valid(at(4, hit))) {
          s = SmartFloatToStr(at(4, hit), 3);
        }
        if (Valid(at(3, hit)) && at(3, hit) > 0.0001f) g_DrawToolkit.DrawStringRight(mem, x, y, colour, 0, s);
        else g_DrawToolkit.DrawString(mem, x, y, colour, s);
      } else if (code == 10) {
        if (hit < 0) break;
        const COLORREF c1 = ColourOf(at(1, 0)), c2 = ColourOf(at(2, 0));
        const int direction = Valid(at(3, 0)) ? (int)(at(3, 0) + 0.503f) : 0;
        const bool stretch = Valid(at(5, 0)) && (int)(at(5, 0) + 0.503f) != 0;
        const CRect target(1, 1, m_nWidth, m_nHeight);
        // Colours go before the picture: one that is not zero is enough for a fill, and the
        // picture is loaded when both are 0.
        if (c1 || c2) {
          if (c1 == c2) mem->FillSolidRect(&target, c1);
          else CDrawModule::GradientRect(mem, &target, c1, c2, direction);
        } else {
          TextOf(at(4, hit), text);
          CBitmap picture;
          if (!picture.Attach(LoadSignalPicture(text))) break;
          if (stretch) {
            CDrawModule::DrawBitmap(mem, &picture, 1, 1, target.Width(), target.Height());
          } else {
            const CSize size = CDrawModule::GetBitmapSize(&picture);
            // Unstretched, the picture keeps its size and is cut off at the edge of the area.
            CDrawModule::DrawBitmapPart(mem, &picture, 1, 1, 0, 0, std::min<int>(size.cx, target.Width()),
                                        std::min<int>(size.cy, target.Height()));
          }
        }
      } else if (code == 11) {
        // The corners are given in thousandths of the area and rounded to whole ones: with a width
        // of 401, the value 500 gives x 201.
        auto thousandths = [](float v) { return Valid(v) ? (double)(long long)(v + 0.503) : 0.0; };
        CRect rc((int)(thousandths(at(0, 0)) * (m_nWidth - 1) * 0.001 + 1),
                 (int)(thousandths(at(1, 0)) * (m_nHeight - 1) * 0.001 + 1),
                 (int)(thousandths(at(2, 0)) * (m_nWidth - 1) * 0.001 + 1),
                 (int)(thousandths(at(3, 0)) * (m_nHeight - 1) * 0.001 + 1));
        // A line width of 9 asks for no frame. With a frame the fill starts one pixel further in,
        // so that the left and top lines stay visible.
        if (width != 9) {
          g_DrawToolkit.DrawRectEx(mem, &rc, g_DrawToolkit.GetSchemeColor(9), PS_SOLID, 1);
          rc.left += 1;
          rc.top += 1;
        }
        const COLORREF fill = ColourOf(at(4, 0));
        if (fill) mem->FillSolidRect(&rc, fill);
      }
    }
  }
}

// ---- Title.

int CZstIndexOverlay::DrawTitle(CDC* dc, int x, int y, int decimals) {
  if (!dc || !g_pCalcInterface || m_nFormula < 0) return x;
  // Until a calculation has succeeded the engine's own record is read, so the formula's name and
  // parameters can still be shown.
  const tag_INDEXINFO* info = m_bCalculated ? &m_Info : g_pCalcInterface->GetIndexInfo(VANDEL_KIND_TECH, m_nFormula);
  if (!info) return x;
  char title[400];
  // Builds texts such as MACD(12,26,9). snprintf returns the length it wanted, which can exceed
  // the array; the limits of 380 and 398 keep the next write inside it.
  int len = std::snprintf(title, sizeof title, "%.13s", info->acName);
  for (int k = 0; k < info->nParamNum && k < VANDEL_MAX_PARAMS && len < 380; ++k)
    len += std::snprintf(title + len, sizeof title - (size_t)len, "%s%.0f", k ? "," : "(",
                         VandelGetParamValue(info, k, kOneMinutePeriod));
  if (info->nParamNum > 0 && len < 398) std::snprintf(title + len, sizeof title - (size_t)len, ")");
  x += g_DrawToolkit.DrawString(dc, x, y, g_DrawToolkit.GetSchemeColor(9), ToTradStr(title)).cx + 5;
  bool refuses, grey;
  Note(&refuses, &grey);
  if (!m_bDataReady || !m_bFormulaValid || !m_bCalculated || m_nSlots <= 0 || refuses) return x;
  const int n = m_nBarCount;
  // Without a cursor, or with one beyond the bars, the last bar's values are shown.
  const int bar = m_nCursor >= 0 && m_nCursor < n ? m_nCursor : n - 1;
  PriceViewSettings view{m_Info.nPrecisionMode, m_Info.nDecimals};
  int written = 0;
  for (int k = 0; k < m_nOutputs; ++k) {
    const float* o = m_pOut[k];
    const INDEXOUTLINE& line = m_Info.aLine[k];
    const int style = line.nStyle;
    if (!o || bar < 0) continue;
    // Outputs of drawing functions hold conditions and arguments, which would mean nothing as a
    // value in the title.
    if (style == 0 && CodeOf(o, n) >= 1 && CodeOf(o, n) <= 19) continue;
    if (strncasecmp(line.acName, "NOTEXT", 6) == 0) continue;
    if (!(style == 0 || style == 1 || style == 2 || (style >= 4 && style <= 9) || style == 255)) continue;
    // One byte more than is copied, so a name filling all 16 bytes is still terminated.
    char name[17] = {};
    std::memcpy(name, line.acName, 16);
    char text[128];
    const float v = o[bar];
    if (!Valid(v)) {
      // A named output without a value prints a dash; an unnamed one is left out.
      if (!name[0]) continue;
      std::snprintf(text, sizeof text, "%s: -", name);
    } else {
      char number[64];
      std::snprintf(number, sizeof number, "%-.*f", PriceFormatPlaces(decimals, &view), (double)v);
      std::snprintf(text, sizeof text, "%s: %s", name, number);
    }
    const bool own = line.dwColor <= 0xFFFFFF && line.nWidth >= 1;
    const COLORREF colour = own ? line.dwColor : g_DrawToolkit.GetSchemeColor(12 + written % 6);
    x += g_DrawToolkit.DrawString(dc, x, y, colour, ToTradStr(text)).cx + 5;
    ++written;
  }
  return x;
}
