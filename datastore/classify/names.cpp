// The security name and code texts, view-unit titles, text splitting, number colours, the
// label-and-value painter, the quote box, the zoom animation and the day-file download checks.
#include "datastore/classify/names.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hisbars.h"
#include "datastore/hisdatacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/storefile.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/sys/clock.h"
#include "platform/sys/thread.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"

UnitNameTables g_UnitNameTables;
DayFileRequest g_DayFileRequest;

namespace {

void CopyText(char* out, size_t size, const char* text) {
  if (!out || size == 0) return;
  std::snprintf(out, size, "%s", text ? text : "");
}

const StockInfo* StockAt(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

// Slots of the painter's colours.
COLORREF UpColor() { return GetSchemeColor(kSlotUp); }
COLORREF LevelColor() { return GetSchemeColor(kSlotLevel); }
COLORREF DownColor() { return GetSchemeColor(kSlotDown); }
COLORREF TextColor() { return GetSchemeColor(kSlotChartText); }
COLORREF VolumeColor() { return GetSchemeColor(kSlotVolume); }
COLORREF InfoColor() { return GetSchemeColor(kSlotInfoText); }

}  // namespace

// ---- Names and codes --------------------------------------------------------------------------

void GetStockCodeText(char* out, size_t size, const StockInfo* info) {
  if (!info) return CopyText(out, size, "");
  bool byName = info->nMarket >= 4 && info->nMarket <= 7;
  CopyText(out, size, byName ? info->Name : info->Code);
}

void GetStockCodeTextByIndex(char* out, size_t size, int index) {
  GetStockCodeText(out, size, StockAt(index));
}

void GetStockName(char* out, size_t size, const StockInfo* info) {
  if (!info) return CopyText(out, size, "");
  int m = info->nMarket;
  if (g_pHqDataMgr && (info->nType == 12 || m == 61 || m == 63 || m == 64)) {
    ExtStockInfo ext;
    std::memset(&ext, 0, sizeof ext);
    if (g_pHqDataMgr->GetExtQuote(info, nullptr, nullptr, nullptr, &ext)) {
      char longName[sizeof ext.LongName + 1];
      std::memcpy(longName, ext.LongName, sizeof ext.LongName);
      longName[sizeof ext.LongName] = 0;
      if (longName[0]) return CopyText(out, size, ToTradStr(longName));
    }
  }
  CopyText(out, size, info->Name);
}

void GetStockNameByIndex(char* out, size_t size, int index) {
  GetStockName(out, size, StockAt(index));
}

void GetPairLegName(char* out, size_t size, const StockInfo* leg, const StockInfo* partner) {
  if (!out || size == 0) return;
  out[0] = 0;
  if (!leg || !partner) return;
  char name[128];
  GetStockName(name, sizeof name, leg);
  const char* from = name;
  if (leg->nMarket == 8 || leg->nMarket == 9) {
    // Names are held converted for display, so the literals are converted before the search.
    char call[16], put[16];
    CopyText(call, sizeof call, ToTradStr("购"));
    CopyText(put, sizeof put, ToTradStr("沽"));
    const char* p = call[0] ? std::strstr(name, call) : nullptr;
    if (!p && put[0]) p = std::strstr(name, put);
    if (p) from = p;
  }
  size_t n = 0;
  for (const char* s = from; *s && n + 1 < size; ++s)
    if (*s != '-') out[n++] = *s;
  out[n] = 0;
}

void SplitString(const char* text, std::vector<std::string>& out, char separator,
                 BOOL skipEmpty) {
  out.clear();
  if (!text || !*text) return;
  const char* start = text;
  for (;;) {
    const char* sep = std::strchr(start, separator);
    size_t len = sep ? static_cast<size_t>(sep - start) : std::strlen(start);
    if (len > 0 || !skipEmpty) out.emplace_back(start, len);
    if (!sep) break;
    start = sep + 1;
  }
}

const char* GetUnitTitle(int unitType, int subType) {
  // Waits for the plug-in units: unit types 100 to 138 first take the name of the plug-in unit
  // registered with that number.
  struct SubTitle {
    int sub;
    const char* title;
  };
  auto bySub = [subType](const SubTitle* table, size_t n, const char* other) {
    for (size_t i = 0; i < n; ++i)
      if (table[i].sub == subType) return table[i].title;
    return other;
  };
  switch (unitType) {
    case 0: {
      static const SubTitle t[] = {{53, "上证指数"}, {54, "深证成指"}, {55, "沪深300"},
                                   {56, "中小板指"}, {57, "创业板指"}, {58, "恒生指数"},
                                   {59, "沪深主力"}};
      return bySub(t, std::size(t), "分时图");
    }
    case 1: {
      static const SubTitle t[] = {{102, "上证指数"}, {103, "深证成指"}, {104, "沪深300"},
                                   {105, "中小板指"}, {106, "创业板指"}, {107, "恒生指数"},
                                   {108, "沪深主力"}};
      return bySub(t, std::size(t), "分析图");
    }
    case 2: case 16: case 33: case 34: return "行情";
    case 3: return "笔";
    case 4: return "价";
    case 5: return "分";
    case 6: return "值";
    case 8: {
      static const SubTitle t[] = {{800, "所有市场"}, {827, "组间联动板块"}, {828, "期权标的"}};
      return bySub(t, std::size(t), "固定市场");
    }
    case 9: return "筹码";
    case 11: return "主力";
    case 13: return "综合排名";
    case 15: return "雷达";
    case 17: return "浏览器";
    case 18: return "龙虎看盘";
    case 19: return "闪电图";
    case 20: return "港股经纪席位";
    case 22: return "关联报价";
    case 24: return "基本资料";
    case 25: return "热门板块";
    case 28: return "资讯";
    case 29: return "逐笔委托";
    case 30: return "十档行情";
    case 31: return "逐笔成交";
    case 32: return "买卖队列";
    case 36: return "策略交易";
    case 37: {
      static const SubTitle t[] = {{370, "高级策略"}, {371, "我的策略"}, {372, "策略筛选"}};
      return bySub(t, std::size(t), "策略组合");
    }
    case 38: return "损益分析";
    case 39: return "基础策略";
    case 40: case 41: return "Ｔ型报价";
    case 44: return "策略组合";
    case 45: return "港股权证分析";
    case 46: return "分布";
    case 47: return "轨迹";
    case 48: return "风向";
    case 49: return "PY";
    case 52: return "综合资讯";
    case 53: return "行业资讯";
    case 54: return "网摘资讯";
    case 55: return "价差图";
    case 56: return "资讯直播";
    case 57: return "要闻精华";
    case 58: return "侧边栏信息";
    case 59: {
      static const SubTitle t[] = {{591, "可撤委托"},   {592, "当日成交"}, {593, "持仓合约"},
                                   {594, "持仓希腊值"}, {595, "行权价统计"}, {596, "到期日模拟"},
                                   {597, "标的价统计"}, {598, "帐户管理"}, {600, "算法成交"},
                                   {601, "算法委托"}};
      return bySub(t, std::size(t), "CTP组件");
    }
    case 61: return "大数据组件";
    case 62: return "程序交易监控";
    case 63: return "风险分析";
    case 70: {
      static const SubTitle t[] = {{701, "交易"}, {702, "持仓查询"}, {703, "帐户"},
                                   {704, "委托查询"}, {705, "明细查询"}};
      return bySub(t, std::size(t), "交易组件");
    }
    default: return "__";
  }
}

int IsDotCommand(const char* text) {
  return text && text[0] == '.' && text[1] >= 'A' && text[1] <= 'Z' ? 1 : 0;
}

int IsKnownUnitName(const char* name) {
  if (!name) return 0;
  const UnitNameTables& t = g_UnitNameTables;
  const char* table = t.bCustomMode ? t.pCustom : t.pLayouts;
  int count = t.bCustomMode ? t.nCustom : t.nLayouts;
  size_t entry = t.bCustomMode ? 100 : 5764;
  if (!table) return 0;
  size_t len = std::strlen(name);
  if (len >= entry) return 0;
  for (int i = 0; i < count; ++i) {
    const char* e = table + static_cast<size_t>(i) * entry;
    if (std::memcmp(e, name, len + 1) == 0) return 1;
  }
  return 0;
}

// ---- Colours ----------------------------------------------------------------------------------

COLORREF GetUpDownColor(float price, float reference, int decimals) {
  const double t = decimals == 3 ? 0.0001 : (decimals < 3 ? 0.0003 : 0.00009);
  if (price > reference + t) return UpColor();
  if (price < reference - t) return DownColor();
  return LevelColor();
}

COLORREF GetRatioColor(float ratio) {
  if (ratio > 3.999f) return g_DrawToolkit.GetAccentColorA();
  if (ratio > 1.001f) return UpColor();
  if (ratio >= 0.999f || ratio <= 0.0001f) return TextColor();
  return DownColor();
}

// ---- The label-and-value painter --------------------------------------------------------------

LONG LabelValueItem::GetInt() const {
  LONG v;
  std::memcpy(&v, Value, sizeof v);
  return v;
}
float LabelValueItem::GetFloat() const {
  float v;
  std::memcpy(&v, Value + 4, sizeof v);
  return v;
}
const char* LabelValueItem::GetText() const {
  const char* p;
  static_assert(sizeof p <= sizeof Value - 4, "a text pointer fits behind the integer");
  std::memcpy(&p, Value + 4, sizeof p);
  return p;
}
void LabelValueItem::Set(const char* label, int kind, int column) {
  std::memset(this, 0, sizeof *this);
  CopyText(Label, sizeof Label, label);
  nKind = static_cast<BYTE>(kind);
  nColumn = static_cast<BYTE>(column);
}
void LabelValueItem::SetInt(LONG v) { std::memcpy(Value, &v, sizeof v); }
void LabelValueItem::SetFloat(float v) { std::memcpy(Value + 4, &v, sizeof v); }
void LabelValueItem::SetText(const char* text) { std::memcpy(Value + 4, &text, sizeof text); }

namespace {

constexpr int kSmallFont = 9;
constexpr char kDashes[] = "--  ";

bool IsFloatKind(int kind) {
  switch (kind) {
    case 1: case 2: case 3: case 9: case 10: case 11: case 12: case 13: case 14: case 15:
    case 16: case 17: case 20: case 21: case 22: case 23: case 31: case 32: case 33: case 34:
      return true;
    default:
      return false;
  }
}

bool IsTextKind(int kind) {
  return kind == 19 || (kind >= 25 && kind <= 30);
}

bool IsNoValue(const LabelValueItem& item) {
  DWORD bits;
  int kind = item.nKind;
  if (IsTextKind(kind)) return item.GetText() == nullptr;
  std::memcpy(&bits, item.Value + (IsFloatKind(kind) ? 4 : 0), sizeof bits);
  return bits == kNoValueMark;
}

// A float kind compared with a reference, then "(%d)" of the item's integer when it is positive.
void DrawNumberWithCount(CDC* dc, int x, int y, int width, const LabelValueItem& item,
                         int decimals, float reference) {
  int count = item.GetInt();
  int used = 0;
  if (count > 0) {
    char tail[24];
    std::snprintf(tail, sizeof tail, "(%d)", count);
    used = g_DrawToolkit.DrawStringRight(dc, x, y, TextColor(), width, tail).cx;
  }
  g_DrawToolkit.DrawNumberVsRef(dc, x, y, item.GetFloat(), reference, decimals, width - used);
}

void DrawItemValue(CDC* dc, const LabelValueItem& item, int x, int y, int valueWidth,
                   int rowHeight, int decimals, float reference) {
  CDrawToolkit& tk = g_DrawToolkit;
  const int kind = item.nKind;
  const float f = item.GetFloat();
  const LONG n = item.GetInt();
  const bool dashes = static_cast<DWORD>(n) == kDashValueMark;
  char buf[64];
  switch (kind) {
    case 1: tk.DrawNumberVsRef(dc, x, y, f, reference, decimals, valueWidth); break;
    case 2: tk.DrawNumberVsRef(dc, x, y, f, 0, decimals, valueWidth); break;
    case 3: tk.DrawNumberVsRef(dc, x, y, f, 0, 2, valueWidth, 3); break;
    case 4:
      tk.DrawStringRight(dc, x, y, VolumeColor(), valueWidth,
                         dashes ? kDashes : FormatVolume7(static_cast<uint32_t>(n)));
      break;
    case 5: {
      CFont* old = tk.SelectFont(dc, kSmallFont);
      tk.DrawStringRight(dc, x, y - 3, VolumeColor(), valueWidth,
                         dashes ? kDashes : FormatVolume7(static_cast<uint32_t>(n)));
      tk.RestoreFont(dc, old);
      break;
    }
    case 6: case 7:
      tk.DrawStringRight(dc, x, y, kind == 6 ? UpColor() : DownColor(), valueWidth,
                         FormatVolume7(static_cast<uint32_t>(n)));
      break;
    case 8:
      std::snprintf(buf, sizeof buf, "%d", static_cast<int>(n));
      tk.DrawStringRight(dc, x, y, VolumeColor(), valueWidth, buf);
      break;
    case 9: tk.DrawNumber(dc, x, y, TextColor(), f, decimals, valueWidth); break;
    case 10: case 11: case 12: case 13:
      tk.DrawNumber(dc, x, y, TextColor(), f, kind - 9, valueWidth);
      break;
    case 14: tk.DrawNumber(dc, x, y, UpColor(), f, decimals, valueWidth); break;
    case 15: tk.DrawNumber(dc, x, y, DownColor(), f, decimals, valueWidth); break;
    case 16: tk.DrawNumber(dc, x, y, VolumeColor(), f, decimals, valueWidth); break;
    case 17: tk.DrawNumber(dc, x, y, TextColor(), f, 2, valueWidth, 3); break;
    case 18:
      tk.DrawStringRight(dc, x, y, TextColor(), valueWidth, FormatSignedVolume7(n));
      break;
    case 19: tk.DrawStringRight(dc, x, y, TextColor(), valueWidth, item.GetText()); break;
    case 20: DrawNumberWithCount(dc, x, y, valueWidth, item, decimals, reference); break;
    case 21: {
      CFont* old = tk.SelectFont(dc, kSmallFont);
      DrawNumberWithCount(dc, x + 12, y - 3, valueWidth, item, decimals, reference);
      tk.RestoreFont(dc, old);
      break;
    }
    case 22: tk.DrawStringRight(dc, x, y, InfoColor(), valueWidth, FormatAmount6(f)); break;
    case 23: tk.DrawStringRight(dc, x, y, TextColor(), valueWidth, FormatAmount6(f)); break;
    case 24:
      if (n >= 1)
        tk.DrawStringRight(dc, x, y, n == ServerDate ? VolumeColor() : TextColor(), valueWidth,
                           FormatDateSep(n, '-'));
      break;
    case 25: {
      RECT r = {x, y, x + valueWidth, y + rowHeight - 5};
      tk.DrawTextF(dc, &r, TextColor(), DT_SINGLELINE | DT_VCENTER | DT_RIGHT, "%s",
                   item.GetText());
      break;
    }
    case 26: tk.DrawStringRight(dc, x, y, UpColor(), valueWidth, item.GetText()); break;
    case 27: tk.DrawStringRight(dc, x, y, DownColor(), valueWidth, item.GetText()); break;
    case 28: tk.DrawStringRight(dc, x, y, VolumeColor(), valueWidth, item.GetText()); break;
    case 29:
      tk.DrawStringRight(dc, x, y, tk.GetAccentColorA(), valueWidth, item.GetText());
      break;
    case 30: tk.DrawString(dc, 3, y, TextColor(), item.GetText()); break;
    case 31: tk.DrawStringRight(dc, x, y, VolumeColor(), valueWidth, FormatAmount7(f)); break;
    case 32:
      tk.DrawStringRight(dc, x, y, TextColor(), valueWidth, FormatWan6(static_cast<int>(f)));
      break;
    case 33: tk.DrawNumberVsRef(dc, x, y, f, 1.0, 2, valueWidth); break;
    case 34: tk.DrawNumber(dc, x, y, TextColor(), f, 1, valueWidth); break;
    case 35:
      if (n > 0) tk.DrawStringRight(dc, x, y, TextColor(), valueWidth, FormatSecondsSep(n, ':'));
      break;
    default: break;
  }
}

}  // namespace

int DrawLabelValueList(CDC* dc, int width, int bottom, int y, int count,
                       const LabelValueItem* items, int decimals, float reference,
                       int rowHeight, int sepHeight, BOOL compact) {
  if (!dc || !items) return y;
  const int rightX = compact ? 73 : width / 2 + 3;
  const int valueWidth = compact ? width - 75 : width / 2 - 5;
  for (int i = 0; i < count; ++i) {
    const LabelValueItem& item = items[i];
    if (item.nKind == 0) {
      g_DrawToolkit.DrawLineEx(dc, 0, y + 1, width, y + 1, GetSchemeColor(kSlotAxis), PS_SOLID,
                               1);
      y += sepHeight;
      continue;
    }
    if (y + 16 > bottom) break;
    const int x = item.nColumn ? rightX : 3;
    char label[sizeof item.Label + 1];
    std::memcpy(label, item.Label, sizeof item.Label);
    label[sizeof item.Label] = 0;
    g_DrawToolkit.DrawString(dc, x, y, TextColor(), ToTradStr(label));
    if (!IsNoValue(item))
      DrawItemValue(dc, item, x, y, valueWidth, rowHeight, decimals, reference);
    if (item.nColumn) y += rowHeight;
  }
  return y;
}

// ---- The quote box ----------------------------------------------------------------------------

namespace {
// The trade direction of the latest trade in the packed flag word (0 up, 1 down, else level).
constexpr WORD kTradeDirMask = 0x0003;
}  // namespace

void DrawQuoteBox(CDC* dc, int x, int y, int rowHeight, int width, int decimals,
                  const CurrQuote* q) {
  if (!dc || !q) return;
  CDrawToolkit& tk = g_DrawToolkit;
  const int bottom = y + 8 * rowHeight + 14;
  tk.FillSolid(dc, x, 0, x + width, bottom, tk.GetBrushColor(6));
  const COLORREF frame = GetSchemeColor(kSlotAxis);
  tk.DrawLineEx(dc, x, y, x + width, y, frame, PS_SOLID, 1);
  tk.DrawLineEx(dc, x, bottom, x + width, bottom, frame, PS_SOLID, 1);
  const int w = width - 3;
  const int step = rowHeight + 2;
  int row = y + 2;
  char buf[64];
  auto price = [&](float p) {
    if (p > 0.0001f)
      tk.DrawNumber(dc, x, row, LevelColor(), p, decimals, w);
    else
      tk.DrawStringRight(dc, x, row, LevelColor(), w, kDashes);
  };
  auto volume = [&](DWORD v) {
    if (v == 0) {
      tk.DrawStringRight(dc, x, row, VolumeColor(), w, kDashes);
      return;
    }
    std::snprintf(buf, sizeof buf, "%9d", static_cast<int>(v));
    tk.DrawStringRight(dc, x, row, VolumeColor(), w, buf);
  };
  price(q->fSellPrice[0]);
  row += step;
  volume(q->dwSellVol[0]);
  row += step;
  price(q->fBuyPrice[0]);
  row += step;
  volume(q->dwBuyVol[0]);
  row += step + 8;
  if (q->fNow > 0.0001f) tk.DrawNumberVsRef(dc, x, row, q->fNow, q->fPrevClose, decimals, w);
  row += step;
  if (q->fNow > 0.0001f && q->fPrevClose > 0.0001f) {
    const float diff = q->fNow - q->fPrevClose;
    const COLORREF color = GetUpDownColor(q->fNow, q->fPrevClose, decimals);
    char arrow[16] = "";
    if (diff > 0.0001f) CopyText(arrow, sizeof arrow, ToTradStr("▲"));
    else if (diff < -0.0001f) CopyText(arrow, sizeof arrow, ToTradStr("▼"));
    CString d = FloatToStr(diff, decimals);
    std::snprintf(buf, sizeof buf, "%s%s", arrow, static_cast<const char*>(d));
    tk.DrawStringRight(dc, x, row, color, w, buf);
    row += step;
    std::snprintf(buf, sizeof buf, "%.2f%%", diff / q->fPrevClose * 100.0);
    tk.DrawStringRight(dc, x, row, color, w, buf);
    row += step;
  } else {
    row += 2 * step;
  }
  if (q->lNowVol != 0) {
    int dir = q->wFlags & kTradeDirMask;
    COLORREF color = dir == 0 ? UpColor() : (dir == 1 ? DownColor() : LevelColor());
    std::snprintf(buf, sizeof buf, "%9d", static_cast<int>(q->lNowVol));
    tk.DrawStringRight(dc, x, row, color, w, buf);
  }
}

// ---- The zoom animation and the distance ------------------------------------------------------

void DrawZoomRect(CWnd* window, const RECT& from, const RECT& to) {
  if (!window) return;
  CDC* dc = window->GetDC();
  if (!dc) return;
  const COLORREF color = GetSchemeColor(kSlotBack) ^ GetSchemeColor(kSlotLevel);
  CPen pen(PS_SOLID, 1, color);
  CPen* oldPen = dc->SelectObject(&pen);
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  int oldRop = dc->SetROP2(R2_XORPEN);
  constexpr int kSteps = 6;
  auto at = [&](int i) {
    RECT r;
    r.left = from.left + (to.left - from.left) * i / kSteps;
    r.top = from.top + (to.top - from.top) * i / kSteps;
    r.right = from.right + (to.right - from.right) * i / kSteps;
    r.bottom = from.bottom + (to.bottom - from.bottom) * i / kSteps;
    return r;
  };
  auto outline = [&](const RECT& r) { dc->Rectangle(r.left, r.top, r.right, r.bottom); };
  RECT prev = at(0);
  for (int i = 1; i <= kSteps; ++i) {
    RECT r = at(i);
    outline(r);
    if (i > 1) outline(prev);
    prev = r;
    Sleep(15);
  }
  outline(prev);
  dc->SetROP2(oldRop);
  if (oldBrush) dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  window->ReleaseDC(dc);
}

double PointToLineDistance(double x, double y, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) return std::sqrt((x - x1) * (x - x1) + (y - y1) * (y - y1));
  return std::fabs((y - y1) * dx - (x - x1) * dy) / len;
}

// ---- Other helpers ----------------------------------------------------------------------------

void FillStars(char* buffer, int a, int b) {
  if (buffer && a > b) std::memset(buffer, '*', static_cast<size_t>(a - b));
}

void FlashMainWindow(BOOL beep) {
  static DWORD s_last = 0;
  static bool s_any = false;
  DWORD now = GetTickCount();
  if (s_any && now - s_last < 1000) return;
  s_any = true;
  s_last = now;
  CWnd* main = AfxGetMainWnd();
  if (!main || GetForegroundWindow() != nullptr) return;
  // Waits for the window layer's FlashWindow: the caption is inverted and restored seven times
  // with 100 ms pauses.
  if (beep) QELBeep(0);
}

// ---- Day-file downloads -----------------------------------------------------------------------

namespace {

// A code from the tables is used in file names only when it is a plain name.
bool IsPlainCode(const char* code) {
  if (!code || !*code) return false;
  for (const char* p = code; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') return false;
  return std::strstr(code, "..") == nullptr;
}

// The first and last dates of a day file (32-byte bars, the date first); 0 when absent.
void ReadDayFileDates(const char* path, LONG* first, LONG* last) {
  *first = *last = 0;
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return;
  BarRecord bar;
  if (std::fread(&bar, sizeof bar, 1, f) == 1) {
    *first = bar.lDate;
    if (std::fseek(f, -static_cast<long>(sizeof bar), SEEK_END) == 0 &&
        std::fread(&bar, sizeof bar, 1, f) == 1)
      *last = bar.lDate;
  }
  std::fclose(f);
}

bool ReachesDate(LONG last, LONG date) {
  return last > 0 && (last >= date || GetForwardDate(last, 1) >= date);
}

bool SendDownloadRequest() {
  CWnd* main = AfxGetMainWnd();
  if (!main) return false;
  main->SendMessage(WM_COMMAND, kCmdDownloadDayFiles, 0);
  return true;
}

bool IsDayFileClass(short c) {
  switch (c) {
    case kClassSzAShare: case kClassSzFund: case kClassSzBShare: case kClassSzSmeBoard:
    case kClassSzGrowthBoard: case kClassShAShare: case kClassShFund: case kClassShBShare:
      return true;
    default:
      return false;
  }
}

int EnsureDomesticDayFile(const StockInfo* info, LONG date) {
  if (!info || info->nMarket > 1 || !g_pHqDataMgr) return 0;
  if (!IsDayFileClass(GetStockClass(info)) || info->lListDate >= date) return 0;
  StockStatInfo* stat = g_pHqDataMgr->GetStatInfoByIndex(g_pHqDataMgr->GetIndexOf(info));
  if (!stat || stat->cDayCache || !UserSettings.LocalData || !g_bHostOnline[0]) return 0;
  if (!IsPlainCode(info->Code)) return 0;
  char path[MAX_PATH * 2];
  LONG first = 0, last = 0;
  if (GetLocalBarFilePath(info, hisperiod::kDay, path, sizeof path))
    ReadDayFileDates(path, &first, &last);
  bool startsNearListing = first == 0 || SubLongTime(first, info->lListDate) <= 340;
  if (startsNearListing && ReachesDate(last, date)) return 1;
  g_HisDataCache.Remove(info->Code, info->nMarket, 4);
  const char* prefix = GetMarketPrefix(info->nMarket);
  DayFileRequest& r = g_DayFileRequest;
  r.nKind = 3;
  r.nCount = 0;
  std::snprintf(r.szRemote, sizeof r.szRemote, "vipdoc/%s/lday/%s%s.day", prefix, prefix,
                info->Code);
  std::snprintf(r.szLocal, sizeof r.szLocal, "%s%s\\lday\\%s%s.day", g_VipdocDir, prefix, prefix,
                info->Code);
  if (!SendDownloadRequest()) return 0;
  stat->cDayCache = 1;
  return 1;
}

}  // namespace

int EnsureLocalDayFileCurrent(const StockInfo* info) {
  return EnsureDomesticDayFile(info, g_lCodeTableDate);
}

int EnsureLocalDayData(int market, const char* code, LONG date) {
  if (!code) return 0;
  if (market == 0 || market == 1) {
    const StockInfo* info =
        g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket(code, static_cast<short>(market))
                     : nullptr;
    return EnsureDomesticDayFile(info, date);
  }
  if (!IsPlainCode(code)) return 0;
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%svipdoc\\ds\\lday\\%d#%s.day", g_ProgramDir, market, code);
  LONG first = 0, last = 0;
  ReadDayFileDates(path, &first, &last);
  if (ReachesDate(last, date)) return 1;
  // Waits for the server communication: ConnectDsHost when the extended host is not connected.
  if (!g_bHostOnline[1]) return 0;
  g_HisDataCache.Remove(code, static_cast<short>(market), 4);
  DayFileRequest& r = g_DayFileRequest;
  r.nKind = 5;
  r.nCount = 0;
  std::snprintf(r.szRemote, sizeof r.szRemote, "data/day/%d#%s.day", market, code);
  std::snprintf(r.szLocal, sizeof r.szLocal, "%s", path);
  return SendDownloadRequest() ? 1 : 0;
}

int RequestDayFilesOfList(const int* indices, int count) {
  if (!indices || count <= 0 || !UserSettings.LocalData || !g_bHostOnline[0]) return 0;
  DayFileRequest& r = g_DayFileRequest;
  r.nKind = 6;
  r.nCount = count < kMaxDayFileList ? count : kMaxDayFileList;
  std::memcpy(r.nIndex, indices, static_cast<size_t>(r.nCount) * sizeof(int));
  r.szRemote[0] = r.szLocal[0] = 0;
  return SendDownloadRequest() ? 1 : 0;
}
