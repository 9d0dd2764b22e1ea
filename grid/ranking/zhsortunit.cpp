// ZHSORT_UNIT: layouts and item sets, the request with its 5-second period, the answers, the
// painting of the header and the boxes, the hit test, the mouse, the menus and the arrow keys.
#include "grid/ranking/zhsortunit.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/marks.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "records/quoterecs.h"
#include "frame/extmarketmenu.h"
#include "frame/frameutil.h"
#include "extlibs/umbrel/umbrel.h"
#include "grid/ranking/zhsortsetdlg.h"
#include "login/userrights.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/sys/profile.h"
#include "platform/win/winuser.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hovertip.h"
#include "toolkit/storepaint.h"
#include "units/comview2.h"
#include "units/unitmsg.h"

namespace {

// Requests ranked lists for up to nine boxes, paints them and turns clicks and keys into a
// selected security. Messages enter through UnitProc: a category change or the timer sends a paint
// with wParam 1, which calls Request first; cached data or a later answer fills m_Blocks through
// TakeBlocks and paints again with wParam 0. Paint also computes the box rectangles, header height
// and fitting rows that the hit test and the arrow keys read, so those depend on an earlier paint.
// The hooks at the end let the layout view create, configure, save and command the unit.
constexpr ZhSortLayoutDef kLayouts[kZhSortLayouts] = {
    {4, 2, 2, 2, 1},  {9, 3, 3, 3, 0},  {4, 1, 4, 14, 4}, {2, 1, 2, 12, 2},
    {3, 1, 3, 13, 3}, {5, 1, 5, 15, 5}, {6, 1, 6, 16, 6}, {6, 2, 3, 23, 7},
};
constexpr UINT kMenuMarkets = 455;
constexpr int kMarketMenuOutside = 5, kMarketMenuLayout = 29;
constexpr int kCategoryListMax = 9900;

// The last column set chosen outside the layouts, for the program's run.
int g_nLastColumnSet = 0;

// The exact compare holds because TakeBlocks copies the floats without computing on them.
bool IsNoValue(float v) { return v == kZhSortNoValue; }

// A GB text formatted, in the form the display calls take.
std::string Shown(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 255 bytes is cut. Callers pass the result as an argument of "%s", so a percent sign
// in a market name is not read as a format.
std::string Shown(const char* format, ...) {
  char gb[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(gb, sizeof gb, format, args);
  va_end(args);
  return ToTradStr(gb);
}

void DefaultItems(signed char* out, BOOL fund) {
  BYTE kinds[kZhSortBoxes];
  GetDefaultRankKinds(kinds, fund);
  for (int i = 0; i < kZhSortBoxes; ++i) out[i] = static_cast<signed char>(kinds[i]);
}

// The decoded blocks of either host into the boxes, at most 20 entries each.
float PriceOf(const ZhSortEntry& e) { return e.fPrice; }
float ValueOf(const ZhSortEntry& e) { return e.fValue; }
float PriceOf(const wire::DsRankEntry& e) { return e.price; }
float ValueOf(const wire::DsRankEntry& e) { return e.value; }
// The PriceOf and ValueOf overloads hide the different field names of the two entry types, so one
// template serves both hosts.
template <typename Block>
void TakeBlocks(ZhSortBox* boxes, const Block* blocks) {
  for (int b = 0; b < kZhSortBoxes; ++b) {
    ZhSortBox& box = boxes[b];
    // Clearing first means a shorter answer leaves no rows of the previous one; a count of zero or
    // less gives an empty box.
    box = ZhSortBox{};
    for (int i = 0; i < std::min(blocks[b].nCount, kZhSortRows); ++i, ++box.count) {
      box.index[i] = blocks[b].nIndex[i];
      box.price[i] = PriceOf(blocks[b].Entry[i]);
      box.value[i] = ValueOf(blocks[b].Entry[i]);
    }
  }
}

}  // namespace

// An index outside the table gives layout 0, the 2 × 2 one.
const ZhSortLayoutDef& GetZhSortLayout(int layout) {
  return kLayouts[layout >= 0 && layout < kZhSortLayouts ? layout : 0];
}

// Code 14 gives index 2, the 1 × 4 layout; an unknown code gives index 0.
int ZhSortLayoutFromCode(int code) {
  for (int i = 0; i < kZhSortLayouts; ++i)
    if (kLayouts[i].code == code) return i;
  return 0;
}

// Radio order differs from table order: radio 0 is index 1 (3 × 3) and radio 1 is index 0 (2 × 2).
// An unknown radio gives 3 × 3, where an unknown code gives 2 × 2.
int ZhSortLayoutOfRadio(int radio) {
  for (int i = 0; i < kZhSortLayouts; ++i)
    if (kLayouts[i].radio == radio) return i;
  return 1;
}

ZHSORT_UNIT::ZHSORT_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {
  // Defaults go in before the stored text, because SetBasicItemsText leaves the items alone when
  // the text is empty.
  DefaultItems(m_BasicItems, FALSE);
  DefaultItems(m_FundItems, TRUE);
  // Inside a layout view the items come from the layout's own keys through ApplyRankKeys, so
  // user.ini is neither read here nor written in the destructor.
  if (!InLayoutView() && HasL2Quote()) {
    const std::string ini = std::string(g_UserDir) + "user.ini";
    char text[100] = {};
    GetPrivateProfileString("Other", "NewSortOpt", "", text, sizeof text, ini.c_str());
    SetBasicItemsText(text);
    m_nColumnSet = g_nLastColumnSet;
  }
  DefaultItems(m_ExtItems, FALSE);
  BuildTitles();
  SetLayout(UserSettings.ZHSortStyle);
  FillCategoryStocks();
}

ZHSORT_UNIT::~ZHSORT_UNIT() {
  if (!InLayoutView() && HasL2Quote()) {
    // Nine signed bytes need at most 36 characters, with eight commas and the terminator 45, so
    // the text fits.
    char text[64];
    int code = 0, category = 0;
    GetSaveInfo(&code, text, sizeof text, &category);
    const std::string ini = std::string(g_UserDir) + "user.ini";
    WritePrivateProfileString("Other", "NewSortOpt", text, ini.c_str());
    g_nLastColumnSet = m_nColumnSet;
  }
}

// Null or empty text keeps the current items; other text replaces all nine. "3,x,25" starts the
// set with 3,0,0, since atol gives 0 for text without a number and 25 is out of range. Titles are
// not rebuilt here; the next Request does that.
void ZHSORT_UNIT::SetBasicItemsText(const char* text) {
  if (!text || !text[0]) return;
  for (int i = 0; i < kZhSortBoxes; ++i) {
    char field[32] = {};
    // Fields count from 1.
    ParseMessageStr(text, field, static_cast<int>(sizeof field), ",", i + 1);
    // A code outside a signed byte would wrap into another item: it counts as no item.
    const long v = std::atol(field);
    m_BasicItems[i] = static_cast<signed char>(v >= 0 && v <= 20 ? v : 0);
  }
}

// Writes the basic items whichever set is on display, in the form SetBasicItemsText reads back.
// The fund and extended sets are not saved.
void ZHSORT_UNIT::GetSaveInfo(int* code, char* text, size_t size, int* category) const {
  *code = GetLayoutCode();
  const signed char* b = m_BasicItems;
  std::snprintf(text, size, "%d,%d,%d,%d,%d,%d,%d,%d,%d", b[0], b[1], b[2], b[3], b[4], b[5], b[6],
                b[7], b[8]);
  *category = m_nCategory;
}

// Takes an index into kLayouts, not a saved code or a dialog radio; those go through
// ZhSortLayoutFromCode or ZhSortLayoutOfRadio first.
void ZHSORT_UNIT::SetLayout(int layout) {
  m_nLayout = layout >= 0 && layout < kZhSortLayouts ? layout : 0;
  ApplyLayout();
}

void ZHSORT_UNIT::ApplyLayout() {
  const ZhSortLayoutDef& d = kLayouts[m_nLayout];
  for (short& v : m_BoxVisible) v = 0;
  for (int i = 0; i < d.boxes; ++i) m_BoxVisible[i] = 1;
  m_nRows = d.rows;
  m_nCols = d.cols;
  // The old selection may lie in a box the new layout hides, so it is dropped.
  m_nSelection = -1;
  // A starting value until Paint works out how many rows really fit.
  m_nRowsPerBox = kZhSortRows;
  m_nRowHeight = 20;
}

// The extended market is tested first: its items apply even when the fund set was chosen before.
const signed char* ZHSORT_UNIT::ItemsInUse() const {
  if (m_bExtMarket) return m_ExtItems;
  return m_nColumnSet == 1 ? m_FundItems : m_BasicItems;
}

// Titles are stored by box position, while the data blocks may be ordered by item; BlockOfBox
// bridges the two.
void ZHSORT_UNIT::BuildTitles() {
  BYTE kinds[kZhSortBoxes];
  const signed char* items = ItemsInUse();
  for (int i = 0; i < kZhSortBoxes; ++i) kinds[i] = static_cast<BYTE>(items[i]);
  BuildRankTitles(kinds, m_LongTitles);
  BuildRankShortTitles(kinds, m_ShortTitles);
}

void ZHSORT_UNIT::FillCategoryStocks() {
  // Only the count is kept, as a cap on the rows HitTest accepts. The static buffer keeps 9900
  // ints off the stack and is shared by all units, so its contents mean nothing after the call.
  static int list[kCategoryListMax];
  m_nCategoryStockCount = GetCategoryStocks(-1, m_nCategory, 0, list, kCategoryListMax, 0, -1, 0);
  m_nCategoryStockCount = std::max(m_nCategoryStockCount, 0);
}

// Any nonzero set counts as 1. Nothing is painted directly here: Request paints when the cache
// serves the data, otherwise OnAnswer does when the answer arrives.
void ZHSORT_UNIT::SelectColumnSet(int set) {
  m_nColumnSet = set ? 1 : 0;
  m_nRequestCount = 0;
  UnitProc(kUmZhSortRequest, 0, 0);
}

// Both the header painting and the click test ask this, so a tab that is not drawn cannot be
// clicked.
BOOL ZHSORT_UNIT::ShowsSetTabs() const { return !InLayoutView() && HasL2Quote() && !m_bExtMarket; }

// With level 2 rights the domestic blocks arrive in box order; otherwise, and for extended
// markets, block n holds item n + 1, so a box with item 4 reads block 3. Item 0 gives block 0. A
// code above 9 gives an index past the last block, which is why callers check the upper bound.
int ZHSORT_UNIT::BlockOfBox(int p) const {
  if (p < 0 || p >= kZhSortBoxes) return 0;
  int b = 0;
  if (m_bExtMarket)
    b = m_ExtItems[p] - 1;
  else if (HasL2Quote())
    b = p;
  else
    b = ItemsInUse()[p] - 1;
  return b < 0 ? 0 : b;
}

// The header height is the one set by the last Paint; a point exactly on that offset already
// counts as below.
int ZHSORT_UNIT::IsBelowHeader(int, int y) const { return y - m_rcUnit.top >= m_nHeaderHeight; }

// A selection is box * kZhSortRows + row: with 20 rows, 45 is box 2, row 5. The row may lie past
// the entries received, since HitTest and OnKey do not check them; that gives -1, as does an index
// the data manager does not know.
int ZHSORT_UNIT::GetSelectedStock() const {
  if (m_nSelection < 0) return -1;
  const int b = BlockOfBox(m_nSelection / kZhSortRows), row = m_nSelection % kZhSortRows;
  if (b < 0 || b >= kZhSortBoxes || row >= m_Blocks[b].count) return -1;
  const int index = m_Blocks[b].index[row];
  return g_pHqDataMgr && g_pHqDataMgr->GetStockByIndex(index) ? index : -1;
}

void ZHSORT_UNIT::GetCategoryTitle(char* out, size_t size) const {
  // Extended markets are numbered from 50, so category 52 is extended market 2. Domestic names
  // cover 0..38, and other numbers give an empty title.
  if (m_nCategory >= 50) {
    const char* name = GetExtMarketName(m_nCategory - 50);
    std::snprintf(out, size, "%s", name ? name : "");
    return;
  }
  out[0] = 0;
  if (m_nCategory >= 0 && m_nCategory <= 38) GetCategoryName(out, size, m_nCategory, -1);
}

// ---- Requests and answers -------------------------------------------------------------------------

void ZHSORT_UNIT::Request() {
  // Items, column set or market may have changed since the last request; rebuilding here keeps the
  // titles in step with what is asked for.
  BuildTitles();
  // The counter goes back to 0 on a new category or column set, so in a layout view the first
  // request after that may be served from the cache and later ones go out.
  const int before = m_nRequestCount++;
  BOOL fromCache = before == 0 && InLayoutView();
  // SendMessage returns after the view has handled the message, so its part is finished before the
  // answer kind is set and the request leaves.
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmGetCommId, 0, 0);
  // The 8 is the value the kUmAnswer case looks for in wParam.
  g_CurRequest.answerKind = MakeUnitAnswerKind(m_nSlot, 8);
  BOOL sent = FALSE;
  if (g_pHqProtocol) {
    if (m_bExtMarket) {
      CHqProtocol::DsRankBlock blocks[kZhSortBoxes];
      // fromCache goes in as permission to use the cache and comes back telling whether the blocks
      // were filled; otherwise they are left unused and the data comes with OnAnswer.
      sent = g_pHqProtocol->ReqDsZhSort(m_nCategory - 50, kZhSortRows, blocks, &fromCache);
      if (sent && fromCache) TakeBlocks(m_Blocks, blocks);
    } else {
      ZhSortBlock blocks[kZhSortBoxes];
      BYTE items[kZhSortBoxes];
      for (int i = 0; i < kZhSortBoxes; ++i) items[i] = static_cast<BYTE>(ItemsInUse()[i]);
      // OnAnswer clamps the same way, so the request and the reading of its answer use the same
      // period.
      const int period = std::clamp(UserSettings.ZFPeriod, 1, 240);
      sent = g_pHqProtocol->ReqZhSort(m_nCategory, kZhSortRows, items, blocks, &fromCache, period);
      if (sent && fromCache) TakeBlocks(m_Blocks, blocks);
    }
  }
  // wParam 0 paints without requesting; 1 would call Request again from here.
  if (sent && fromCache) UnitProc(kUmPaint, 0, 0);
  // A request from outside the timer restarts the 5 seconds, so the next refresh does not follow
  // right behind it. During a timer refresh the running timer is left alone.
  if (!m_bInTimerRefresh && m_pView && m_pView->GetSafeHwnd()) {
    m_pView->KillTimer(kTimerZhSort);
    m_pView->SetTimer(kTimerZhSort, 5000, nullptr);
  }
}

// The answer is read with the market, items and period in force now, not those stored at sending.
// When the protocol returns nothing, the boxes keep their old rows.
void ZHSORT_UNIT::OnAnswer() {
  if (!g_pHqProtocol) return;
  if (m_bExtMarket) {
    CHqProtocol::DsRankBlock blocks[kZhSortBoxes];
    if (!g_pHqProtocol->GetDsZhSortAns(m_nCategory - 50, blocks)) return;
    TakeBlocks(m_Blocks, blocks);
  } else {
    ZhSortBlock blocks[kZhSortBoxes];
    BYTE items[kZhSortBoxes];
    for (int i = 0; i < kZhSortBoxes; ++i) items[i] = static_cast<BYTE>(ItemsInUse()[i]);
    const int period = std::clamp(UserSettings.ZFPeriod, 1, 240);
    if (!g_pHqProtocol->GetZhSortAns(m_nCategory, items, HasL2Quote() ? 2 : 0, blocks, period))
      return;
    TakeBlocks(m_Blocks, blocks);
  }
  UnitProc(kUmPaint, 0, 0);
}

// ---- Painting -------------------------------------------------------------------------------------

int ZHSORT_UNIT::VisibleCount() const {
  int n = 0;
  for (short v : m_BoxVisible) n += v ? 1 : 0;
  return n;
}

// n is counted down at visible boxes alone, because && skips the decrement for hidden ones: with
// flags 1,0,1 and n = 1 the result is 2. Asking for more boxes than are visible gives -1.
int ZHSORT_UNIT::VisibleBox(int n) const {
  for (int i = 0; i < kZhSortBoxes; ++i)
    if (m_BoxVisible[i] && n-- == 0) return i;
  return -1;
}

void ZHSORT_UNIT::DrawHeader(CDC* dc, int width) {
  const COLORREF text = GetSchemeColor(kSlotChartText), title = GetSchemeColor(kSlotBigTitle);
  char name[64];
  GetCategoryTitle(name, sizeof name);
  const signed char* items = ItemsInUse();
  if (m_bCompact) {
    CFont* old = g_DrawToolkit.SelectFont(dc, 4);
    // Paint fills column by column, so in the 2 × 2 layout the left half of the header speaks for
    // boxes 0 and 1 and the right half for boxes 2 and 3.
    const int mid = width / 2;
    // A locked unit showing items 1 and 2 gets one joint caption in place of two short titles; the
    // right half does the same for items 4 and 5.
    if (m_bLocked && items[0] == 1 && items[1] == 2)
      g_DrawToolkit.TextOutF(dc, 3, 3, text, "%s", Shown("%s 涨跌幅", name).c_str());
    else
      g_DrawToolkit.TextOutF(dc, 3, 3, text, "%s",
                             Shown("%s %s %s", name, m_ShortTitles[0], m_ShortTitles[1]).c_str());
    g_DrawToolkit.DrawLine(dc, mid, 0, mid, m_nHeaderHeight);
    if (m_bLocked && items[2] == 4 && items[3] == 5)
      g_DrawToolkit.TextOutF(dc, mid + 3, 3, text, "%s", Shown("%s 涨跌速", name).c_str());
    else
      g_DrawToolkit.TextOutF(dc, mid + 3, 3, text, "%s",
                             Shown("%s %s %s", name, m_ShortTitles[2], m_ShortTitles[3]).c_str());
    g_DrawToolkit.RestoreFont(dc, old);
  } else {
    if (ShowsSetTabs()) {
      CFont* old = g_DrawToolkit.SelectFont(dc, 1);
      // The tabs start at x 4 and 60; the click test in UnitProc splits them at 50 and ends at
      // 100, so moving one means changing the other.
      g_DrawToolkit.TextOutF(dc, 4, 4, m_nColumnSet == 0 ? title : text, "%s", ToTradStr("基本栏目"));
      g_DrawToolkit.TextOutF(dc, 60, 4, m_nColumnSet == 1 ? title : text, "%s", ToTradStr("资金栏目"));
      g_DrawToolkit.RestoreFont(dc, old);
    }
    CFont* old = g_DrawToolkit.SelectFont(dc, 3);
    CRect band(0, 0, width, m_nHeaderHeight);
    // In a layout view the prompt to set a market stands here until a category message has
    // arrived.
    if (m_bMarketSet || !InLayoutView())
      g_DrawToolkit.DrawTextF(dc, &band, title, "%s", Shown("综合排名 - %s", name).c_str());
    else
      g_DrawToolkit.DrawTextF(dc, &band, title, "%s", ToTradStr("请点击右边图标设置市场"));
    g_DrawToolkit.RestoreFont(dc, old);
  }
  if (!m_bLocked) {
    // Kept relative to the unit for the click test, which opens the settings menu. A locked unit
    // has neither the icon nor the menu.
    m_nIconX = width - 20;
    // The settings icon: a framed list of three lines, 13 pixels square.
    dc->FillSolidRect(m_nIconX, 4, 13, 13, title);
    dc->FillSolidRect(m_nIconX + 1, 5, 11, 11, GetSchemeColor(kSlotBack));
    for (int k = 0; k < 3; ++k) dc->FillSolidRect(m_nIconX + 3, 7 + 3 * k, 7, 1, title);
  }
  g_DrawToolkit.DrawLine(dc, 0, m_nHeaderHeight - 1, width, m_nHeaderHeight - 1);
}

// The position picks the title, block and selection; the item code decides how the value is
// formatted. Coordinates are relative to the unit, because the target is Paint's memory bitmap.
void ZHSORT_UNIT::DrawBox(CDC* dc, int position, int item, const CRect& r) {
  const COLORREF text = GetSchemeColor(kSlotChartText), title = GetSchemeColor(kSlotBigTitle);
  int start = r.top + 4;
  if (!m_bCompact) {
    g_DrawToolkit.TextOutF(dc, r.left + (r.Width() - 110) / 2, r.top + 4, title, "%s",
                           ToTradStr(m_LongTitles[position]));
    // With a title the first row starts 4 + 18 = 22 pixels below the box top, without one 4;
    // HitTest uses the same two offsets.
    start += 18;
  }
  const int b = BlockOfBox(position);
  if (b < 0 || b >= kZhSortBoxes || !g_pHqDataMgr) return;
  const ZhSortBox& box = m_Blocks[b];
  const int w = r.Width();
  for (int i = 0; i < box.count && i < m_nRowsPerBox; ++i) {
    const int y = start + i * m_nRowHeight;
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(box.index[i]);
    // An index the data manager does not know ends the box: later entries are not drawn either.
    if (!s) break;
    const COLORREF nameColor = GetGpBlockColor(s, GetSchemeColor(kSlotGridName), -1);
    const CSize n = g_DrawToolkit.TextOutF(dc, r.left + 3, y, nameColor, "%s", s->Name);
    DrawGpMark(dc, s, r.left + 3 + n.cx, y - 1, m_rcUnit.left, m_rcUnit.top, m_pView);
    // Waits for the statistics record's status, token-kind and Hong Kong flag bytes, which nothing
    // here defines (the token kinds 1..3 choose images 11..13 of the shared token image list).
    if (m_nSelection == position * kZhSortRows + i) {
      CPen* old = g_DrawToolkit.SelectPen(dc, 19);
      g_DrawToolkit.DrawLine(dc, r.left + 2, y + n.cy + 1, r.right - 2, y + n.cy + 1);
      g_DrawToolkit.RestorePen(dc, old);
    }
    const float price = box.price[i], value = box.value[i];
    // Without a usable price the row shows its name, mark and selection line, and the loop goes on
    // to the next row.
    if (IsNoValue(price) || price < 0.0001f) continue;
    const float prev = g_pHqDataMgr->GetPrevClose(s);
    const int decimals = GetPriceDecimals(s);
    const int px = r.left + w / 3 + (s->nType == 12 ? 32 : 5);
    // With the rise switched on, the middle column shows the change in percent: price 10.5 against
    // a previous close of 10 gives 5.00. Items 1 and 2 keep the price there. A missing previous
    // close gives 0 and avoids dividing by zero.
    if (UserSettings.ZHShowZAF && item != 1 && item != 2) {
      const float pct = price > 0.0001f && prev > 0.0001f ? (price - prev) * 100 / prev : 0;
      g_DrawToolkit.DrawNumber(dc, px, y, GetPriceColor(pct, 0, 0, 2), pct, 2, w / 3, 1);
    } else {
      g_DrawToolkit.DrawNumberVsRef(dc, px, y, price, prev, decimals, w / 3);
    }
    if (IsNoValue(value)) continue;
    const int vx = r.left + 2 * w / 3 - 7, vw = w / 3 + 5;
    // Codes 3, 6, 10, 11 and 18 print as plain numbers, 1, 2, 4, 5, 7 and 8 coloured by sign, and
    // 9 as an unsigned amount. The default covers the remaining codes as signed amounts, so a new
    // code lands there unless given a case.
    switch (item) {
      case 1: case 2:
        g_DrawToolkit.DrawNumber(dc, vx, y, GetPriceColor(value, 0, 0, 2), value, 2, vw,
                                 UserSettings.ZHShowZAF ? 1 : 0);
        break;
      case 3: case 6: case 10: case 11: case 18:
        g_DrawToolkit.TextOutAlignF(dc, vx, y, text, vw, "%9.2f", value);
        break;
      case 4: case 5: case 7: case 8:
        g_DrawToolkit.DrawNumber(dc, vx, y, GetPriceColor(value, 0, 0, 2), value, 2, vw);
        break;
      case 9:
        g_DrawToolkit.TextOutAlignF(dc, vx, y, text, vw, "%s", FormatAmount6(value));
        break;
      default:
        g_DrawToolkit.TextOutAlignF(dc, vx, y, GetPriceColor(value, 0, 0, 2), vw, "%s",
                                    FormatAmountSigned(value, 1));
        break;
    }
  }
}

// Everything is drawn into a bitmap and copied in one step, which avoids flicker. On the way it
// stores the compact flag, header height, rows per box and box rectangles for the mouse and key
// code.
void ZHSORT_UNIT::Paint(CDC* target) {
  const int width = m_rcUnit.Width(), height = m_rcUnit.Height();
  if (!target || width < 1 || height < 1) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(target) || !bitmap.CreateCompatibleBitmap(target, width, height))
    return;
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  // Must be settled before DrawHeader and the row count, which both depend on it.
  m_bCompact = m_nRows == 2 && m_nCols == 2;
  m_nHeaderHeight = m_bCompact ? 21 : 25;
  if (CBrush* back = g_DrawToolkit.GetBrush(6))
    mem.FillRect(CRect(0, 0, width, height), back);
  else
    mem.FillSolidRect(0, 0, width, height, GetSchemeColor(kSlotBack));
  CPen* oldPen = g_DrawToolkit.SelectPen(&mem, 0);
  mem.SetBkMode(TRANSPARENT);
  DrawHeader(&mem, width);
  const int cols = std::max(m_nCols, 1), rows = std::max(m_nRows, 1);
  // Integer division: a width of 1000 in three columns gives 333 each, and the last pixel column
  // belongs to no box.
  const int colWidth = width / cols, boxHeight = (height - m_nHeaderHeight) / rows;
  // A box 200 high with 20-pixel rows fits 9 rows when one row height goes to the title, and 10 in
  // the compact layout. A box too low gives 0.
  m_nRowsPerBox = m_nRowHeight > 0
                      ? std::max((boxHeight - (m_bCompact ? 0 : m_nRowHeight)) / m_nRowHeight, 0)
                      : 0;
  for (int r = 1; r < rows; ++r)
    g_DrawToolkit.DrawLine(&mem, 0, m_nHeaderHeight + r * boxHeight, width,
                           m_nHeaderHeight + r * boxHeight);
  for (int c = 1; c < cols; ++c)
    g_DrawToolkit.DrawLine(&mem, c * colWidth, m_nHeaderHeight, c * colWidth, height);
  // Boxes outside the layout keep an empty rectangle, which HitTest skips.
  for (CRect& rc : m_BoxRects) rc = CRect();
  g_DrawToolkit.RestorePen(&mem, oldPen);
  oldPen = g_DrawToolkit.SelectPen(&mem, 19);
  const signed char* items = ItemsInUse();
  const int shown = VisibleCount();
  for (int n = 0; n < shown; ++n) {
    const int box = VisibleBox(n);
    // Boxes run down each column first: in the 3 × 3 layout n = 5 is column 1, row 2. OnKey relies
    // on this order for left and right.
    const int col = n / rows, row = n % rows;
    const CRect rc(col * colWidth, m_nHeaderHeight + row * boxHeight, (col + 1) * colWidth,
                   m_nHeaderHeight + (row + 1) * boxHeight);
    m_BoxRects[box] = rc;
    if (rc.Width() > 2 && rc.Height() > 2) DrawBox(&mem, box, items[box], rc);
  }
  g_DrawToolkit.RestorePen(&mem, oldPen);
  target->BitBlt(m_rcUnit.left, m_rcUnit.top, width, height, &mem, 0, 0, SRCCOPY);
  // The bitmap is destroyed before the DC, being declared after it, and GDI does not delete a
  // bitmap that is still selected; so the old one goes back first.
  mem.SelectObject(oldBitmap);
}

// ---- Mouse, menus and keys ------------------------------------------------------------------------

BOOL ZHSORT_UNIT::HitTest(int x, int y, int* boxOut, int* rowOut) const {
  const CPoint p(x - m_rcUnit.left, y - m_rcUnit.top);
  for (int box = 0; box < kZhSortBoxes; ++box) {
    const CRect& r = m_BoxRects[box];
    if (r.IsRectEmpty() || !r.PtInRect(p)) continue;
    const int first = r.top + (m_bCompact ? 4 : 22);
    const int rows = std::min(m_nRowsPerBox, m_nCategoryStockCount);
    for (int j = 0; j < rows; ++j) {
      // The leftmost 5 pixels do not count. PtInRect excludes the right and bottom edges, so
      // neighbouring rows share no pixel.
      const CRect band(r.left + 5, first + j * m_nRowHeight, r.right, first + (j + 1) * m_nRowHeight);
      if (!band.PtInRect(p)) continue;
      *boxOut = box;
      *rowOut = j;
      return TRUE;
    }
    // The boxes do not overlap, so a point in this one but on no row needs no further search.
    return FALSE;
  }
  return FALSE;
}

void ZHSORT_UNIT::ShowMenu(int x, int y, BOOL withSettings) {
  CMenu res;
  if (!res.LoadMenu(kMenuMarkets)) return;
  // The submenu belongs to res, so its entries are copied into a popup of its own, to which the
  // extended markets can be added.
  CMenu* markets = res.GetSubMenu(InLayoutView() ? kMarketMenuLayout : kMarketMenuOutside);
  if (!markets) return;
  CMenu list;
  list.CreatePopupMenu();
  const int n = static_cast<int>(markets->GetMenuItemCount());
  for (int i = 0; i < n; ++i) {
    CString text;
    markets->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    list.AppendMenu(MF_STRING, markets->GetMenuItemID(i), text);
  }
  if (g_HasDS) {
    // The configured extended markets in two columns.
    AppendExtMarketMenuItems(&list, TRUE);
    // The second column starts at the middle entry: with 30 entries, at position 15.
    const int total = static_cast<int>(list.GetMenuItemCount());
    if (total > 1) SetMenuItemBreak(total / 2, list.GetSafeHmenu());
  }
  CMenu top;
  CMenu* shown = &list;
  if (withSettings) {
    top.CreatePopupMenu();
    // Detach hands the list to the top menu, which destroys it along with itself. Without it, the
    // list's own destructor would destroy the same menu a second time.
    top.AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(list.Detach()), ToTradStr("市场"));
    top.AppendMenu(MF_STRING, kCmdZhSortSettings, ToTradStr("排名设置"));
    shown = &top;
  }
  CPoint p(x, y);
  // The point comes in view coordinates, while TrackPopupMenu expects screen coordinates.
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->ClientToScreen(&p);
  CWnd* owner = m_pView ? m_pView : AfxGetMainWnd();
  if (owner) shown->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, owner);
}

// FALSE for other keys lets UnitProc pass them to the base class.
BOOL ZHSORT_UNIT::OnKey(UINT vk) {
  if (vk != VK_LEFT && vk != VK_RIGHT && vk != VK_UP && vk != VK_DOWN) return FALSE;
  // With nothing selected the move starts from box 0, row 0, so the first Down selects row 1.
  if (m_nSelection < 0) m_nSelection = 0;
  int box = m_nSelection / kZhSortRows, row = m_nSelection % kZhSortRows;
  const int last = std::clamp(m_nRowsPerBox, 1, kZhSortRows) - 1;
  // Goes round the box numbers until a visible one turns up: with four boxes, one step on from box
  // 3 passes 4..8 and ends at 0. A single visible box leads back to itself.
  auto step = [&](int from, int dir) {
    int b = from;
    for (int i = 0; i < kZhSortBoxes; ++i) {
      b = (b + dir + kZhSortBoxes) % kZhSortBoxes;
      if (m_BoxVisible[b]) return b;
    }
    return from;
  };
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
      // One column is m_nRows boxes further on: in the 3 × 3 layout Right goes from box 4 to 7,
      // and from 7 round to 1.
      for (int i = 0; i < std::max(m_nRows, 1); ++i) box = step(box, vk == VK_LEFT ? -1 : 1);
      break;
    case VK_UP:
      if (row > 0) {
        --row;
      } else {
        // From the first row Up goes to the last row of the previous visible box; box 0 wraps to
        // the last one.
        box = step(box, -1);
        row = last;
      }
      break;
    case VK_DOWN:
      if (row < last) {
        ++row;
      } else {
        box = step(box, 1);
        row = 0;
      }
      break;
  }
  // The window may have shrunk since the row was chosen, so the row is limited to those that fit
  // now.
  m_nSelection = box * kZhSortRows + std::min(row, last);
  UnitProc(kUmPaint, 0, 0);
  return TRUE;
}

LRESULT ZHSORT_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint: {
      // wParam 1 means fetch, then paint, and asks for data once a market has been set. Request
      // itself paints with 0, which ends the chain.
      if (wParam == 1 && m_bMarketSet) UnitProc(kUmZhSortRequest, 0, 0);
      if (!m_pView || !m_pView->GetSafeHwnd()) return 1;
      CDC* dc = m_pView->GetDC();
      if (!dc) return 1;
      Paint(dc);
      m_pView->ReleaseDC(dc);
      return 1;
    }
    case 20: return 1;
    case kUmZhSortCategory:
      m_bMarketSet = 1;
      // The caller stores m_nCategory before sending this message. The flag must be set before the
      // paint below, because the request it starts picks host and items by it.
      m_bExtMarket = m_nCategory >= 50;
      FillCategoryStocks();
      m_nRequestCount = 0;
      UnitProc(kUmPaint, 1, 0);
      return 1;
    case kUmKeyDown:
      if (OnKey(static_cast<UINT>(wParam))) return 1;
      break;
    case kUmTimer:
      if (wParam != kTimerZhSort) break;
      // The flag stops Request from restarting the timer that is firing. SendMode is 2 just for
      // this refresh and is then set to 1, whatever it was before.
      m_bInTimerRefresh = 1;
      SendMode = 2;
      UnitProc(kUmPaint, 1, 0);
      SendMode = 1;
      m_bInTimerRefresh = 0;
      return 1;
    case WM_MOUSEMOVE:
      if (g_pHoverTip && m_pView)
        g_pHoverTip->OnMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), m_pView);
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The casts to short keep negative coordinates negative.
      const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
      const int lx = x - m_rcUnit.left, ly = y - m_rcUnit.top;
      // x below 50 chooses the basic set and 50..99 the fund set. The tabs are tested before the
      // boxes and react to a single press, not to a double click.
      if (message == WM_LBUTTONDOWN && ShowsSetTabs() && ly < m_nHeaderHeight && lx < 100) {
        SelectColumnSet(lx < 50 ? 0 : 1);
        return 1;
      }
      int box = 0, row = 0;
      if (HitTest(x, y, &box, &row)) {
        m_nSelection = box * kZhSortRows + row;
        // A double click comes after a plain press that already painted the selection, so it does
        // not paint again.
        if (message == WM_LBUTTONDOWN) UnitProc(kUmPaint, 0, 0);
        return 1;
      }
      if (message == WM_LBUTTONDOWN && !m_bLocked && ly >= 5 && ly <= 16 && lx > m_nIconX &&
          lx < m_nIconX + 13)
        ShowMenu(x, y, TRUE);
      return 1;
    }
    case WM_RBUTTONDOWN:
      if (!m_bLocked)
        ShowMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), FALSE);
      return 1;
    case kUmAnswer:
      if (wParam == 8) OnAnswer();
      return 1;
    case kUmGetSecurity: return GetSelectedStock();
    case kUmZhSortRequest:
      Request();
      return 1;
    default: break;
  }
  return CUnitBase::UnitProc(message, wParam, lParam);
}

// ---- The layout view's side -----------------------------------------------------------------------

namespace {

// Null for a null pointer or another kind of unit; each hook that uses it then does nothing or
// reports FALSE.
ZHSORT_UNIT* AsRank(CUnitBase* unit) { return dynamic_cast<ZHSORT_UNIT*>(unit); }

CUnitBase* MakeRankUnit(UnitCreateInfo& info) { return new ZHSORT_UNIT(&info); }

// Category, items, lock and layout are set before the message, because it starts a request and a
// paint that use all of them. An empty item text keeps the items the unit already has.
void ApplyRankKeys(CUnitBase* unit, const LayoutRankKeys& keys) {
  ZHSORT_UNIT* u = AsRank(unit);
  if (!u) return;
  u->m_nCategory = keys.category;
  u->SetBasicItemsText(keys.items.c_str());
  u->SetLocked(keys.locked);
  u->SetLayout(ZHSORT_UNIT::LayoutFromCode(keys.layoutCode));
  u->UnitProc(kUmZhSortCategory, 0, 0);
}

// For another kind of unit the keys are left as they were.
BOOL ReadRankKeys(CUnitBase* unit, LayoutRankKeys* keys) {
  const ZHSORT_UNIT* u = AsRank(unit);
  if (!u) return FALSE;
  char text[64];
  u->GetSaveInfo(&keys->layoutCode, text, sizeof text, &keys->category);
  keys->items = text;
  keys->locked = u->m_bLocked;
  return TRUE;
}

BOOL RankCommand(CUnitBase* unit, UINT id, CWnd* view) {
  ZHSORT_UNIT* u = AsRank(unit);
  if (!u) return FALSE;
  int category = -1;
  // Command 3052 gives category 52, which the unit treats as extended market 2.
  if (id >= 3000 && id <= 3200) category = static_cast<int>(id) - 3000;
  if (id >= 33133 && id <= 33145) {
    static constexpr int kTail[] = {12, 13, 14, 18};
    // Ids 33133..33141 map straight to 0..8, and the last four go through the table: 33143 gives
    // 13. Widening the id range needs more table entries.
    category = id <= 33141 ? static_cast<int>(id) - 33133 : kTail[id - 33142];
  }
  if (category >= 0) {
    u->m_nCategory = category;
    u->UnitProc(kUmZhSortCategory, 0, 0);
    return TRUE;
  }
  if (id != kCmdZhSortSettings) return FALSE;
  CZhSortSetDlg dlg(view);
  // The dialog works on the basic items directly, even while the fund or extended set is on
  // display.
  dlg.m_pItems = u->GetBasicItems();
  // The unit keeps a table index and the dialog a radio number, so the layout is translated on the
  // way in and back again after OK.
  dlg.m_nLayoutChoice = GetZhSortLayout(u->m_nLayout).radio;
  if (dlg.DoModal() == IDOK) u->SetLayout(ZhSortLayoutOfRadio(dlg.m_nLayoutChoice));
  // Runs after Cancel too, since item edits have already reached the array; wParam 1 brings
  // matching titles and data.
  u->UnitProc(kUmPaint, 1, 0);
  return TRUE;
}

BOOL RankHit(CUnitBase* unit, int x, int y) {
  const ZHSORT_UNIT* u = AsRank(unit);
  int box = 0, row = 0;
  return u && u->HitTest(x, y, &box, &row) ? TRUE : FALSE;
}

}  // namespace

// The layout view reaches the ranking unit through these pointers, so it needs no knowledge of the
// class. A new operation needs a function here and a field in LayoutRankHooks.
void InstallZhSortHooks() {
  LayoutRankHooks hooks;
  hooks.make = &MakeRankUnit;
  hooks.apply = &ApplyRankKeys;
  hooks.read = &ReadRankKeys;
  hooks.command = &RankCommand;
  hooks.hit = &RankHit;
  SetLayoutRankHooks(hooks);
}
