// CFxtChart's window titles: window 0's security, period, adjustment and states, then every
// indicator's name with its parameters and each line's value at the bar shown, in the line's
// colour, with the hit rectangles of the legends.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings/colorscheme.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "sectors/blocks/systemsectors.h"
#include "kline/indicatorart.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/resimagelists.h"

namespace {

// Turns each window's contents into an ordered list of text and icon items, then draws that list
// from left to right while recording where each item landed. TitleItems only reads the chart;
// DrawWindowTitle measures, wraps and draws, and stores the rectangles for the period label, the
// icons and the indicator lines. Window 0 also settles the title height, which asks for a new
// layout when it changes and which places the quote row below the title. RedrawTitles repeats this
// for all windows over a cleared strip when only the bar shown has changed.
constexpr int kChartFont = 0;
// Serves as the drawn size, the width in the wrap test and the size of the hit area, so the three
// stay in step.
constexpr int kSysIconSize = 16;

// The system indicators' title icons of the resource library, one list.
CResImageLists& SysIcons() {
  static constexpr ResImageListDef kDef[] = {{0, "IDB_FXTSYSICONS", kSysIconSize}};
  // Kept to the process's end: the image-list registry may go before a static of ours.
  static CResImageLists* icons = new CResImageLists(kDef, 1);
  return *icons;
}

// A parameter value as the shortest text with at most two decimals.
std::string ParamText(float v) {
  char b[32];
  // The two fixed decimals protect the zeros of whole numbers, since trimming stops at the point:
  // 100 becomes "100.00", then "100." and "100". 0.5 gives "0.5", and -0.001 gives "-0.00", which
  // trims to "-0" and is returned as "0".
  std::snprintf(b, sizeof b, "%.2f", v);
  std::string s = b;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// For these names TitleItems leaves out the heading with the parameters and shows the line values
// alone.
bool NamedLikeItsLines(const char* name) {
  return std::strcmp(name, "MA") == 0 || std::strcmp(name, "MA2") == 0 || std::strcmp(name, "VOL") == 0;
}

const char* AdjustSuffix(int mode) {
  switch (mode) {
    case 1: return ".前复权";
    case 2: return ".后复权";
    case 3: return ".定点复权";
    default: return "";
  }
}

}  // namespace

// The items come in drawing order. A slot of -1 marks an item that gets no legend hit, and a bar
// outside the loaded data is allowed: the line values then read "-".
std::vector<FxtTitleItem> CFxtChart::TitleItems(int w, int bar) const {
  std::vector<FxtTitleItem> items;
  if (w < 0 || w >= m_nWindows || !m_Win[w].ind[0]) return items;
  const FxtWindow& win = m_Win[w];
  const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotChartText);
  int first = 0;
  if (win.ind[0]->kind == kFxtKLine) {
    // Slot 0 is covered by the security heading, so the indicator loop starts behind it; otherwise
    // the chart's own K-line would be listed as an overlay.
    first = 1;
    char b[160];
    if (m_pStock) {
      // The store holds names as they are shown.
      if (g_FxtShared.bSpecialTitle)
        std::snprintf(b, sizeof b, "%s ", m_pStock->Name);
      else
        std::snprintf(b, sizeof b, "%.*s %s ", (int)sizeof m_pStock->Code, m_pStock->Code, m_pStock->Name);
      const COLORREF named = UserSettings.BlockColorInZXTFXT ? GetGpBlockColor(m_pStock, text, 0) : text;
      items.push_back({b, named, -1, -1});
    }
    std::snprintf(b, sizeof b, "(%s%s%s) ", GetPeriodName(m_nPeriod), AdjustSuffix(g_nAdjustMode),
                  m_bLogAxis == 1 ? ".对数" : "");
    // The special line number is how DrawWindowTitle recognises this item and stores its rectangle
    // in m_rcPeriodLabel; the slot stays -1, so it is no indicator legend.
    items.push_back({ToTradStr(b), text, -1, kFxtPeriodLabelLine});
    const COLORREF highlight = g_DrawToolkit.GetSchemeColor(kSlotHighlightBack);
    if (m_bSandbox) items.push_back({ToTradStr("模拟"), highlight, -1, -1});
    if (g_FxtShared.bFlip) items.push_back({ToTradStr("翻转"), highlight, -1, -1});
    // Locked display dates; while dates are hidden neither date is shown.
    if (g_FxtShared.bDatesHidden && (g_FxtShared.lLockStart || g_FxtShared.lLockEnd)) {
      items.push_back({ToTradStr("日期已隐藏"), highlight, -1, -1});
    } else {
      if (g_FxtShared.lLockStart) {
        std::snprintf(b, sizeof b, "开始日:%ld", (long)g_FxtShared.lLockStart);
        items.push_back({ToTradStr(b), highlight, -1, -1});
      }
      if (g_FxtShared.lLockEnd) {
        std::snprintf(b, sizeof b, "截止日:%ld", (long)g_FxtShared.lLockEnd);
        items.push_back({ToTradStr(b), highlight, -1, -1});
      }
    }
    if (UserSettings.OnlyTodayMinLine && !IsDayPeriod(m_nPeriod))
      items.push_back({ToTradStr("仅当日数据"), highlight, -1, -1});
    // The system indicators' icons: the colour K-line's, then the expert system's.
    for (const int kind : {kFxtColorK, kFxtExpert})
      for (int s = 1; s < win.count; ++s) {
        if (!win.ind[s] || win.ind[s]->kind != kind) continue;
        const bool selected = m_bOutputSelected && m_nSelWindow == 0 && m_bySelKind == kind;
        FxtTitleItem icon{"", text, -1, -1};
        // The selected picture directly follows the normal one. DrawWindowTitle halves this number
        // to find the label, which drops the difference between the two.
        icon.icon = (kind == kFxtColorK ? kFxtSysIconColorK : kFxtSysIconExpert) + (selected ? 1 : 0);
        items.push_back(icon);
        // One icon stands for the kind, however many indicators of it the window holds.
        break;
      }
  }
  // Without the engine the K-line heading is still returned, but there is no information to name
  // indicators or their lines.
  if (!g_pCalcInterface) return items;
  const int n = m_nLoaded;
  int overlay = 0;
  for (int s = first; s < win.count; ++s) {
    const FxtIndicator* ind = win.ind[s];
    if (ind && ind->kind == kFxtKLine && g_pHqDataMgr) {
      // An overlaid security's name in its colour (pen 26 + k for overlay k).
      if (const StockInfo* other = g_pHqDataMgr->GetStockByIndex(ind->security)) {
        char b[64];
        std::snprintf(b, sizeof b, "[%.*s]", (int)strnlen(other->Name, sizeof other->Name), other->Name);
        // The counter is raised before use, so the first overlay named takes pen 27 and the second
        // pen 28.
        items.push_back({b, g_DrawToolkit.GetPenColor(26 + ++overlay), -1, -1});
      }
      continue;
    }
    if (!ind || ind->kind != kFxtTechnical) continue;
    const tag_INDEXINFO* info = g_pCalcInterface->GetIndexInfo(ind->kind, ind->number);
    if (!info) continue;
    if (!NamedLikeItsLines(ind->name)) {
      std::string name(ind->name, strnlen(ind->name, kFxtNameSize));
      // Parameters are read for the chart's current period, so the heading can change with it:
      // values 12, 26 and 9 append "(12,26,9)". An indicator without parameters gets no
      // parentheses.
      for (int k = 0; k < info->nParamNum && k < VANDEL_MAX_PARAMS; ++k)
        name += (k ? "," : "(") + ParamText(VandelGetParamValue(info, k, m_nPeriod));
      if (info->nParamNum > 0) name += ")";
      items.push_back({ToTradStr(name.c_str()), text, -1, -1});
    }
    const bool maLike = std::strcmp(ind->name, "MA") == 0 || std::strcmp(ind->name, "MA2") == 0;
    const PriceViewSettings view{info->nPrecisionMode, info->nDecimals};
    int turn = 0;
    for (int k = 0; k < ind->outputs && k < info->nLineNum; ++k) {
      const INDEXOUTLINE& line = info->aLine[k];
      const float* o = ind->out[k];
      // A line's own colour counts only with a width of at least 1; otherwise the scheme's six
      // indicator colours are used in turn.
      const bool own = line.dwColor <= 0xFFFFFF && line.nWidth >= 1;
      const COLORREF colour = own ? line.dwColor : g_DrawToolkit.GetSchemeColor(kSlotIndicator1 + turn % 6);
      // The turn advances before the skip below and also for lines with a colour of their own, so
      // a hidden line still uses up its place. With three such lines and the second hidden, the
      // third keeps the third scheme colour.
      if (line.nStyle == 0 || (line.nStyle >= 4 && line.nStyle <= 7) || line.nStyle == 9 ||
          line.nStyle == 255)
        ++turn;
      char name[17] = {};
      // The field may be filled to its 16th byte without a terminator; the 17th byte here ends it.
      std::memcpy(name, line.acName, 16);
      // For style 0 a draw function's code is read from the output buffer at element 6 * n, behind
      // six runs of n values; a positive code means the line has no value to show in the title.
      const bool code = o && n > 0 && line.nStyle == 0 && DrawFunctionCode(o[(size_t)6 * n]) > 0;
      // Parameter k belongs to line k in the moving averages, so a parameter of 0 switches that
      // line's text off: 5, 10 and 0 leave two values.
      const bool zeroMa = maLike && k < info->nParamNum && VandelGetParamValue(info, k, m_nPeriod) == 0;
      if (strncasecmp(name, "NOTEXT", 6) == 0 || code || zeroMa) continue;
      char b[128];
      const bool inData = o && bar >= 0 && bar < n && ind->computed >= n;
      // The item stays in the list without a value, so its legend can still be hit.
      if (!inData || FxtIsInvalid(o[bar]) || !std::isfinite(o[bar])) {
        std::snprintf(b, sizeof b, "%s: -", name);
      } else {
        char number[64];
        std::snprintf(number, sizeof number, "%-.*f", PriceFormatPlaces(m_nDecimals, &view), (double)o[bar]);
        std::snprintf(b, sizeof b, "%s: %s", name, number);
      }
      // Slot and output number travel with the text and end up in the hit record, which leads from
      // a legend back to its line.
      items.push_back({ToTradStr(b), colour, s, k});
      // The arrow option: the value's move from the bar before.
      if (UserSettings.HasZBFlag && inData && bar > 0 && !FxtIsInvalid(o[bar]) && !FxtIsInvalid(o[bar - 1]) &&
          std::isfinite(o[bar]) && std::isfinite(o[bar - 1])) {
        // Moves smaller than 0.0001 either way show no arrow. Both values were checked first,
        // since an invalid marker would give a meaningless difference.
        const double move = (double)o[bar] - o[bar - 1];
        if (move >= 0.0001) items.push_back({ToTradStr("↑"), g_DrawToolkit.GetSchemeColor(kSlotUp), -1, -1});
        else if (move <= -0.0001) items.push_back({ToTradStr("↓"), g_DrawToolkit.GetSchemeColor(kSlotDown), -1, -1});
      }
    }
  }
  return items;
}

int CFxtChart::DrawWindowTitle(CDC* dc, int w, int barOffset) {
  if (!dc || w < 0 || w >= m_nWindows) return 1;
  FxtWindow& win = m_Win[w];
  // The hits describe the latest drawing only; without this reset, old rectangles would stay
  // active and fill the fixed array.
  win.titleHitCount = 0;
  if (w == 0) {
    // Only window 0 carries the period label and the icons, so drawing another window must not
    // clear them.
    m_rcPeriodLabel = RECT{};
    for (CRect& r : m_rcFormulaLabel) r.SetRectEmpty();
  }
  // A cursor on a loaded bar wins over the caller's offset, which counts from the first visible
  // bar.
  const int bar = m_nCursorBar >= 0 && m_nCursorBar < m_nLoaded ? m_nCursorBar : m_nFirst + barOffset;
  CFont* old = g_DrawToolkit.SelectFont(dc, kChartFont);
  dc->SetBkMode(TRANSPARENT);
  const int left = win.rect.left + 2;
  int x = left, y = win.rect.top + 1;
  // Window 0 wraps to a second row (when its view kind asks for it) once a text would pass the
  // plot's end less the corner buttons and 50 pixels; the title stops when that row is full too,
  // or when two rows would take more than a third of the plot.
  const bool wrap = w == 0 && m_bTitleWrap;
  const int end = win.plot.right - kFxtCornerArea - 50;
  // With a row height of 16 two rows take 30 pixels, so the plot must be at least 90 high; at 89
  // the division gives 29 and the title stays on one row.
  const bool secondRowFits = 2 * m_nRowHeight - 2 <= (win.plot.bottom - win.plot.top) / 3;
  int rows = 1;
  for (const FxtTitleItem& item : TitleItems(w, bar)) {
    if (wrap) {
      const int width =
          item.icon >= 0 ? kSysIconSize : (int)dc->GetTextExtent(item.text.c_str(), (int)item.text.size()).cx;
      // The first item of a row is drawn even when it is wider than the row; it would not fit
      // better on the next one.
      if (x > left && x + width > end) {
        if (rows == 2 || !secondRowFits) break;
        rows = 2;
        x = left;
        y += m_nRowHeight - 2;
      }
    }
    if (item.icon >= 0) {
      // 16 pixels from 8 left of x, their hit areas the labels of the colour K-line (0) and the
      // expert system (1).
      SysIcons().Draw(dc, 0, item.icon, x - kSysIconSize / 2, y);
      m_rcFormulaLabel[item.icon / 2].SetRect(x - kSysIconSize / 2, y, x + kSysIconSize / 2, y + kSysIconSize);
      x += kSysIconSize;
      continue;
    }
    const CSize size = g_DrawToolkit.DrawString(dc, x, y, item.colour, item.text.c_str());
    if (item.line == kFxtPeriodLabelLine) m_rcPeriodLabel = RECT{x, y, x + (int)size.cx, y + m_nRowHeight};
    // Once the hit array is full, further lines are still drawn but cannot be hit.
    if (item.slot >= 0 && win.titleHitCount < kFxtTitleHits) {
      FxtTitleHit& h = win.titleHits[win.titleHitCount++];
      h.entry = (WORD)item.slot;
      h.line = (BYTE)item.line;
      h.rc = RECT{x, y, x + (int)size.cx, y + m_nRowHeight};
    }
    x += (int)size.cx + (item.slot >= 0 ? 5 : 3);
  }
  if (w == 0) {
    // The one-row height is remembered once, before a second row is ever added; taking it from
    // m_nTitleHeight each time would make the title grow with every draw.
    if (m_nTitleOneRow <= 0) m_nTitleOneRow = m_nTitleHeight;
    // A one-row title of 18 with rows of 16 becomes 32, as the second row starts 2 pixels closer.
    const int height = rows == 2 ? m_nTitleOneRow + m_nRowHeight - 2 : m_nTitleOneRow;
    if (height != m_nTitleHeight) {
      m_nTitleHeight = height;
      // The layout is only requested here; this drawing still uses the old plot rectangles.
      m_bNeedLayout = 1;
    }
  }
  // Must follow the height update above, because the row takes its position from m_nTitleHeight.
  if (w == 0 && !UserSettings.FxtShowInfoDlg && m_pStock) DrawQuoteRow(dc, bar);
  g_DrawToolkit.RestoreFont(dc, old);
  return 1;
}

void CFxtChart::DrawQuoteRow(CDC* dc, int bar) {
  if (bar < 0 || bar >= m_nLoaded) return;
  // Refills the chart's shared m_BarInfo, the same record the bar tooltip reads, so its texts hold
  // only until the next call.
  FormatBarInfo(bar, nullptr);
  const FxtBarInfo& r = m_BarInfo;
  char code[sizeof m_pStock->Code + 1] = {};
  std::memcpy(code, m_pStock->Code, sizeof m_pStock->Code);
  if (std::strcmp(r.text[kBiCode], code) != 0) return;   // the values of another security
  const FxtWindow& win = m_Win[0];
  const COLORREF text = g_DrawToolkit.GetSchemeColor(kSlotChartText);
  const int y = win.rect.top + 1 + m_nTitleHeight - 2;
  int x = win.rect.left + 2;
  // Labels are converted; the record's texts are shown as they are.
  // Each item: its label, a value, and a second value in parentheses when given.
  auto put = [&](const char* gbLabel, const char* a, const char* b = nullptr, COLORREF colour = 0) {
    // A colour of 0 stands for the normal text colour, so black cannot be asked for explicitly.
    std::string shown = std::string(ToTradStr(gbLabel)) + a;
    if (b) shown += std::string("(") + b + ")";
    x += (int)g_DrawToolkit.DrawString(dc, x, y, colour ? colour : text, shown.c_str()).cx + 3;
  };
  put("", r.text[kBiTime]);
  put("开", r.text[kBiOpen]);
  put("高", r.text[kBiHigh]);
  put("低", r.text[kBiLow]);
  put("收", r.text[kBiClose]);
  put("量", r.text[kBiVolume]);
  // Open interest takes the place of the amount only when the amount is empty; with both empty the
  // amount's label is drawn without a value.
  if (!r.text[kBiAmount][0] && r.text[kBiOpenInterest][0]) {
    put("持", r.text[kBiOpenInterest]);
    if (r.text[kBiOiChange][0]) put("差", r.text[kBiOiChange]);
  } else {
    put("额", r.text[kBiAmount]);
  }
  if (r.text[kBiChange][0]) put("幅", r.text[kBiChange], r.text[kBiChangePercent]);
  else put("幅-", "");
  // The amplitude also needs the change text; without it the dash is shown even if an amplitude
  // exists.
  if (r.text[kBiAmplitude][0] && r.text[kBiChange][0]) put("振", r.text[kBiAmplitude], r.text[kBiAmplitudePercent]);
  else put("振-", "");
  if (r.text[kBiTurnover][0]) put(m_pStock->nType == 3 || m_pStock->nType == 12 ? "结" : "换", r.text[kBiTurnover]);
  if (r.text[kBiCapital][0]) put("流通", r.text[kBiCapital]);
  const std::string industry = GetGpHyName(m_pStock, FALSE);
  if (!industry.empty()) {
    // Converted here because put converts labels only and shows values as they come.
    const std::string shown = ToTradStr(industry.c_str());
    put("", shown.c_str(), nullptr, g_DrawToolkit.GetSchemeColor(kSlotVolume));
  }
}

void CFxtChart::RedrawTitles(CDC* dc, int cursorX) {
  if (!dc || m_nStyle == 101 || m_nStyle == 122) return;
  const int visible = std::min(m_nShown, m_nLoaded - m_nFirst);
  // A negative cursorX selects the newest visible bar. Otherwise x counts from the plot's left
  // edge, as in the tooltip's call of XToBarOffset.
  const int offset = cursorX >= 0 ? XToBarOffset(cursorX) : visible - 1;
  const COLORREF back = g_DrawToolkit.GetSchemeColor(kSlotBack);
  for (int w = 0; w < m_nWindows; ++w) {
    const FxtWindow& win = m_Win[w];
    // A window without a first indicator has no title, and its strip is left untouched.
    if (!win.ind[0]) continue;
    const int bottom = w == 0 && win.titleBottom > 0 ? win.titleBottom : win.plot.top;
    const CRect strip(win.rect.left, win.rect.top + 1, win.rect.right, std::max(bottom, win.rect.top + 1));
    // Titles are drawn with a transparent background, so the old values must be wiped first or the
    // new ones would be drawn over them.
    dc->FillSolidRect(&strip, back);
    DrawWindowTitle(dc, w, offset);
  }
}
