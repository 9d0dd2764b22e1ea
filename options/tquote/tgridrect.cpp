// TGRECT_UNIT: the product and series, the aligned month rows, columns, drawing, requests and
// answers, the cursor, clicks and keys.
#include "options/tquote/tgridrect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/marks.h"
#include "app/predicates.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "options/columns/tgridcols.h"
#include "options/contracts/optionterms.h"
#include "options/strategy/qqclrecord.h"
#include "options/tquote/tgridhead.h"
#include "options/tquote/tgridunit.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/skinscrollbar.h"
#include "toolkit/switchex.h"
#include "frame/frameutil.h"
#include "units/viewmanager.h"
#include "units/comview2.h"
#include "units/unitmsg.h"

namespace {

// Shows one option series of a product as a rectangle: a row per strike, with call months to the
// left of a central strike column and put months to the right. SetProduct chooses the product and
// hands it to the header window, and LoadSeries builds the month chains, lines them up by strike,
// resets the cursor and requests quotes. Columns share one numbering throughout: 0 to months - 1
// are calls, months is the strike, and months + 1 to 2 * months are puts. Each draw recomputes the
// column layout and first visible column, and hit testing, the cursor and the arrow keys use the
// values left by the last draw.
constexpr float kTiny = 0.00009f;

// Returns 0 when the contract can't be looked up; at ordinary strikes AlignSeriesRows then finds
// no row for it.
float StrikeOfContract(int index) {
  const ExtStockInfo* x = g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetExtInfoByIndex(index) : nullptr;
  if (!x) return 0;
  OptionContractTerms t;
  GetOptionContractTerms(*x, &t);
  return t.strike;
}

// Two failures are kept apart: sec is null when the security is unknown, while a 0 with sec set
// means there is no quote, which DrawCell shows as dashes.
float LastOf(int index, const StockInfo** sec) {
  *sec = g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  CurrQuote q{};
  if (!*sec || !g_pHqDataMgr->GetExtQuote(*sec, &q, nullptr, nullptr, nullptr)) return 0;
  return q.fNow;
}

}  // namespace

// Columns are 72 to 112 pixels wide in steps of 8, with the strike column centred. For a
// 1000-pixel grid and 4 months the divisor is 72 and q is 13, so columns are 104 wide, the strike
// spans 448 to 552 and all 9 columns fit.
TGRectColumns LayoutTGRectColumns(int gridWidth, int n) {
  TGRectColumns c;
  const int divisor = std::max((2 * n + 1) * 8, 1);
  const int q = gridWidth / divisor;
  c.width = q < 9 ? 72 : std::min(q, 14) * 8;
  c.strikeLeft = (gridWidth - c.width) / 2;
  c.strikeRight = c.strikeLeft + c.width;
  if (n <= 0) return c;
  int right = c.strikeRight, placed = 0, steps = 0;
  // The first pass counts the strike column alone and leaves right in place; each later pass adds
  // one call and one put column. At 600 pixels and 4 months the width is 72 and four passes fit,
  // giving 7 visible columns starting at column 1, so the outermost month drops off both sides.
  while (placed < 2 * n + 1 && right < gridWidth && right + c.width <= gridWidth) {
    ++steps;
    if (steps == 1) {
      placed = 1;
    } else {
      placed += 2;
      right += c.width;
    }
  }
  c.visibleCols = steps > 0 ? 2 * steps - 1 : 0;
  c.firstCol = steps > 0 ? n - steps + 1 : 0;
  return c;
}

// The result is relative to the grid's left edge, so drawing on the screen or testing a mouse
// position must account for gridRect.left.
int TGRectColumnX(const TGRectColumns& c, int n, int a) {
  if (a == n) return c.strikeLeft;
  if (a > n) return c.strikeRight + (a - n - 1) * c.width;
  return c.strikeLeft - (n - a) * c.width;
}

// Rewrites each month's arrays in place so that an index means the same strike in every month.
// With merged strikes 2.5, 2.6 and 2.7, a month holding only 2.5 and 2.7 in slots 0 and 1 ends
// with them in rows 0 and 2 and -1 in row 1. The strikes must ascend, and the first value near
// zero ends them.
int AlignSeriesRows(int months, int* const* calls, int* const* puts, const float* strikes,
                    int capacity) {
  int rows = 0;
  while (rows < capacity && strikes[rows] > kTiny) ++rows;
  std::vector<int> c(static_cast<size_t>(capacity)), p(static_cast<size_t>(capacity));
  for (int k = 0; k < months; ++k) {
    std::fill(c.begin(), c.end(), -1);
    std::fill(p.begin(), p.end(), -1);
    for (int j = 0; j < capacity; ++j) {
      const int a = calls[k][j], b = puts[k][j];
      if (a < 0 && b < 0) continue;
      // A call and a put in the same slot are taken to share a strike, so one lookup places both.
      const float s = StrikeOfContract(a >= 0 ? a : b);
      // The merged strikes ascend: the row of the first not below s - tolerance.
      const float* at = std::lower_bound(strikes, strikes + rows, s - 0.0001f);
      // A contract whose strike isn't among the merged ones is dropped from the board.
      if (at == strikes + rows || std::fabs(*at - s) >= 0.0001f) continue;
      const size_t row = static_cast<size_t>(at - strikes);
      if (a >= 0) c[row] = a;
      if (b >= 0) p[row] = b;
    }
    // The scratch rows are copied back only after the whole month is read, because writing
    // directly could overwrite slots not yet visited.
    std::copy(c.begin(), c.end(), calls[k]);
    std::copy(p.begin(), p.end(), puts[k]);
  }
  return rows;
}

// The tables get their full size here, so LoadSeries and RequestQuotes can pass raw row pointers
// without resizing anything.
TGRECT_UNIT::TGRECT_UNIT(const UnitCreateInfo* info)
    : CTGridBoard(0, 0, 0, info),
      callRows(kTGRectMaxMonths, std::vector<int>(kTGRectMaxRows, -1)),
      putRows(kTGRectMaxMonths, std::vector<int>(kTGRectMaxRows, -1)),
      strikes(kTGRectMaxRows, 0.0f),
      shownCall(kTGRectMaxMonths, std::vector<float>(kTGRectMaxRows, 0.0f)),
      shownPut(kTGRectMaxMonths, std::vector<float>(kTGRectMaxRows, 0.0f)) {}

// The window is destroyed while its C++ object still exists, and only then is the object released.
TGRECT_UNIT::~TGRECT_UNIT() {
  if (header && header->m_hWnd) header->DestroyWindow();
  header.reset();
}

// The header must exist before the first product is chosen, because SetProduct passes the product
// on to it. A failed board or header window returns 0.
int TGRECT_UNIT::Create(CWnd* parent) {
  if (!CreateBoard(parent)) return 0;
  header = std::make_unique<CTGridHeadWnd>(this);
  if (!header->Create(parent)) return 0;
  header->SetKind(-1, 'C', 'P', FALSE);
  if (const FuturesProduct* p = GetFuturesProduct(0)) ChangeSecurity(p->nMarket, p->MainCode);
  return 1;
}

// Finds the k-th month, counted from 0, among those of the current series only. Returns 0 without
// a product or such a month, and DrawHeader then leaves the title blank.
int TGRECT_UNIT::MonthCode(int k) const {
  if (!product) return 0;
  for (int m = 0, seen = 0; m < std::min<int>(+product->nCount, kProductMonths); ++m) {
    if (OptionMonthSeries(product->lMonthKey[m]) != series) continue;
    if (seen++ == k) return product->lMonthKey[m];
  }
  return 0;
}

void TGRECT_UNIT::ChangeSecurity(short market, const char* code) {
  // Choosing the underlying already shown changes nothing, so the current series and cursor
  // survive. The check for a known underlying stops two failed lookups from counting as a match.
  if (underlying >= 0 && g_pHqDataMgr && code &&
      g_pHqDataMgr->GetIndexByMarketCode(code, market) == underlying)
    return;
  SetProduct(FindOptionProductByUnderlying(market, code));
}

void TGRECT_UNIT::SetProduct(int index) {
  productIndex = index;
  product = GetFuturesProduct(index);
  // With no product the old rows remain in memory, but CanDraw refuses to draw them.
  if (!product) return;
  underlying = g_pHqDataMgr ? g_pHqDataMgr->GetIndexByMarketCode(product->MainCode, product->nMarket) : -1;
  if (header) header->SetProduct(product);
}

// The order matters here: the month count and chains come first, then the alignment, and only then
// the cursor, contract lists and quote request, which all index by aligned row.
void TGRECT_UNIT::LoadSeries(int s) {
  if (!product) return;
  series = s;
  months = 0;
  for (int m = 0; m < std::min<int>(+product->nCount, kProductMonths); ++m)
    if (OptionMonthSeries(product->lMonthKey[m]) == series) ++months;
  // Calls, one strike column and puts: 4 months give 9 columns and a divisor of 72.
  colCount = 2 * months + 1;
  widthDivisor = colCount * 8;
  underlying = FindOptionUnderlying(product->nMarket, product->MainCode, product->Code,
                                    product->nCount > 0 ? product->lMonthKey[0] : 0);
  int* calls[kTGRectMaxMonths] = {};
  int* puts[kTGRectMaxMonths] = {};
  for (int k = 0; k < kTGRectMaxMonths; ++k) {
    calls[k] = callRows[static_cast<size_t>(k)].data();
    puts[k] = putRows[static_cast<size_t>(k)].data();
  }
  BuildSeriesChains(product, series, calls, puts, strikes.data(), kTGRectMaxRows);
  rowCount = AlignSeriesRows(months, calls, puts, strikes.data(), kTGRectMaxRows);
  hScrollPos = topRow = curRow = 0;
  selCol = 0;
  bool found = false;
  // The cursor starts on the first call of the earliest month that has one. If there are no calls
  // it stays at column 0, row 0.
  for (int k = 0; k < months && !found; ++k)
    for (int j = 0; j < rowCount && !found; ++j)
      if (calls[k][j] >= 0) {
        selCol = k;
        curRow = j;
        found = true;
      }
  callList.clear();
  putList.clear();
  firstContract = -1;
  // Calls are gathered before puts, so firstContract is a put only when the series has no call.
  // Each list stops at kTGRectMaxRows entries.
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k < months; ++k)
      for (int j = 0; j < rowCount; ++j) {
        const int c = (pass == 0 ? calls : puts)[k][j];
        if (c < 0 || static_cast<int>((pass == 0 ? callList : putList).size()) >= kTGRectMaxRows) continue;
        (pass == 0 ? callList : putList).push_back(c);
        if (firstContract < 0) firstContract = c;
      }
  // The remembered prices belong to the previous series' cells; zeroing them keeps the first draw
  // of the new series from marking every cell as changed.
  for (int k = 0; k < kTGRectMaxMonths; ++k) {
    std::fill(shownCall[static_cast<size_t>(k)].begin(), shownCall[static_cast<size_t>(k)].end(), 0.0f);
    std::fill(shownPut[static_cast<size_t>(k)].begin(), shownPut[static_cast<size_t>(k)].end(), 0.0f);
  }
  selSide = 1;
  Repaint();
  if (header) header->ApplyScheme();
  RequestQuotes();
  RestartTimers();
  TellSelection();
  if (ownerView) {
    // SetCurrentLeg returns early on an empty cell, so clearing first keeps the previous series'
    // leg from lingering in the shared record.
    std::memset(&CurQQCl, 0, sizeof CurQQCl);
    SetCurrentLeg();
  }
}

// The strike column and anything out of range give -1. With 4 months, column 6 is the put of month
// index 1, since 6 - 4 - 1 = 1.
int TGRECT_UNIT::ContractAt(int a, int row) const {
  if (row < 0 || row >= rowCount || a < 0 || a > 2 * months || a == months) return -1;
  if (a < months) return callRows[static_cast<size_t>(a)][static_cast<size_t>(row)];
  return putRows[static_cast<size_t>(a - months - 1)][static_cast<size_t>(row)];
}

// The strike column stands for the underlying, and so does a click that hit no column, because
// HitColumn reports side 0 for it. An empty option cell gives -1.
int TGRECT_UNIT::GetCurrentSecurity() {
  if (rowCount <= 0) return -1;
  const int side = selCol == months ? 0 : selSide;
  if (side == 0) return underlying;
  return ContractAt(selCol, curRow);
}

void TGRECT_UNIT::TellSelection() {
  if (!header) return;
  const int c = selCol < months ? ContractAt(selCol, curRow) : -1;
  const int p = selCol > months ? ContractAt(selCol, curRow) : -1;
  header->SetSelection(selSide, c, p);
}

// Writes the cursor's contract into the shared CurQQCl as a single leg of volume 1, then has the
// owner view update its linked units. On the strike column or an empty cell the record keeps its
// previous leg.
void TGRECT_UNIT::SetCurrentLeg() {
  const int contract = ContractAt(selCol, curRow);
  if (contract < 0 || selSide == 0) return;
  CurQQCl.legNum = 1;
  CurQQCl.legs[0].bs = 0;
  CurQQCl.legs[0].cp = selSide == 2 ? 1 : 0;
  CurQQCl.legs[0].index = contract;
  CurQQCl.legs[0].volume = 1;
  CurQQCl.index = underlying;
  if (ownerView) ownerView->LinkOptionUnits(0);
}

// ---- Requests and answers ---------------------------------------------------------------------

void TGRECT_UNIT::RequestQuotes() {
  std::vector<const int*> calls, puts;
  for (int k = 0; k < months; ++k) {
    calls.push_back(callRows[static_cast<size_t>(k)].data());
    puts.push_back(putRows[static_cast<size_t>(k)].data());
  }
  const TGridRequest r = CollectTGridMonthsRequest(underlying, calls.data(), puts.data(), months,
                                                   rowCount, topRow, pageRows);
  SendTGridRequest(r, ownerWnd);
}

void TGRECT_UNIT::AcceptAnswer(WORD, BOOL extended) {
  if (extended && g_CurAnswer[1].answerKind == kKindOptionQuotes) OnQuotesAnswer(TRUE);
}

void TGRECT_UNIT::OnQuotesAnswer(BOOL extended) {
  if (!extended || !g_pHqProtocol) return;
  if (g_pHqProtocol->GetDsQuotesAns(nullptr, kTGridMaxRequest) <= 0) return;
  // The answer has already been read by this point; a requester id of 0 only skips the repaint and
  // the refresh of the other option units.
  if (g_CurAnswer[1].requesterId == 0) return;
  Repaint();
  if (ownerView) ownerView->RefreshOptionUnits(1);
}

// ---- Layout and messages ----------------------------------------------------------------------

void TGRECT_UNIT::LayoutUnit(int x, int y, int w, int h) {
  if (header && header->m_hWnd) {
    header->MoveWindow(x, y, w, kTGridHeadHeight);
    header->ShowWindow(SW_SHOW);
  }
  SetRect(CRect(x, y + kTGridHeadHeight, x + w, y + h), FALSE);
}

void TGRECT_UNIT::ApplyLook() {
  CGridUnit::ApplyLook();
  if (header) header->ApplyScheme();
}

// Takes a visible column position, not an absolute one, which is why hScrollPos is added here and
// DrawCursorRow subtracts it beforehand.
int TGRECT_UNIT::GetColumnPos(int col, int* width) {
  if (width) *width = columns.width;
  return TGRectColumnX(columns, months, col + hScrollPos);
}

// ---- Cursor, clicks and keys ------------------------------------------------------------------

int TGRECT_UNIT::HitColumn(int x, int* side) const {
  for (int i = 0; i < visibleCols; ++i) {
    const int a = hScrollPos + i;
    const int left = TGRectColumnX(columns, months, a);
    // The comparisons are strict, so a click exactly on a column's edge hits nothing and the
    // caller gets the current column with side 0.
    if (x > left && x < left + columns.width) {
      *side = SideOfColumn(a);
      return a;
    }
  }
  *side = 0;
  return selCol;
}

void TGRECT_UNIT::DrawCursorRow(CDC* dc) {
  if (!dc || rowCount <= 0 || curRow < 0 || curRow >= rowCount) return;
  // If the layout starts past the strike column or past the last call column, a cursor on that
  // side has no visible place.
  if ((selSide == 0 && hScrollPos > months) || (selSide == 1 && hScrollPos > months - 1)) return;
  int w = 0;
  const int x = GetColumnPos(selCol - hScrollPos, &w);
  if (x == 0 && w == 0) return;
  // This is the last pixel line of the cursor's row. With a header of 30, rows of 20 and the
  // cursor on the third visible row, y is 3 * 20 + 30 - 1 = 89.
  const int y = (curRow - topRow + 1) * rowHeight + headerHeight - 1;
  if (y < headerHeight || y >= gridRect.Height()) return;
  DrawXorHighlight(dc, gridRect.left + x + 1, gridRect.left + x + w - 1, gridRect.top + y);
  TellSelection();
}

void TGRECT_UNIT::OnClick(int x, int y, BOOL right) {
  if (!ownerWnd || !ownerWnd->m_hWnd) return;
  CClientDC dc(ownerWnd);
  if (y >= gridRect.top + headerHeight) {
    // Drawing the highlight again at the old position removes it, so this call must come before
    // curRow, selCol and selSide change. The second call draws it at the new position.
    DrawCursorRow(&dc);
    curRow = RowAtY(y);
    int side = 0;
    selCol = HitColumn(x - static_cast<int>(gridRect.left), &side);
    selSide = side;
    DrawCursorRow(&dc);
    SetVBarPos(curRow);
    if (selSide != 0) SetCurrentLeg();
  }
  // A right click on the header still opens the menu, but for the cell chosen earlier, as only
  // clicks below the header move the cursor.
  if (right) ShowContractMenu(x, y);
  ownerWnd->SetFocus();
}

void TGRECT_UNIT::OnKey(UINT key, UINT, UINT) {
  // The base class handles the key first, so SetCurrentLeg works from the row it leaves behind.
  CGridUnit::OnKey(key);
  if (key == VK_UP || key == VK_DOWN) {
    SetCurrentLeg();
  } else if (key == VK_LEFT || key == VK_RIGHT) {
    // Left and right stop at the visible columns and never scroll. With first column 1 and 7
    // visible, the cursor stays within 1 to 7.
    const int last = hScrollPos + std::max(visibleCols, 1) - 1;
    if (key == VK_LEFT && selCol > hScrollPos) --selCol;
    else if (key == VK_RIGHT && selCol < last) ++selCol;
    selSide = SideOfColumn(selCol);
    SetCurrentLeg();
    Repaint();
  }
}

// ---- Layout state -----------------------------------------------------------------------------

TGRectLayoutState TGRECT_UNIT::SaveLayoutState() const {
  TGRectLayoutState s;
  // Without a product the state keeps its default values.
  if (product) {
    s.underMarket = product->nMarket;
    std::snprintf(s.underCode, sizeof s.underCode, "%s", product->MainCode);
  }
  return s;
}

void TGRECT_UNIT::LoadLayoutState(const TGRectLayoutState& s) {
  char code[23];
  std::snprintf(code, sizeof code, "%s", s.underCode);
  // This goes straight to SetProduct, so unlike ChangeSecurity it applies the product even when
  // the underlying is unchanged.
  SetProduct(FindOptionProductByUnderlying(s.underMarket, code));
}

// ---- Drawing ----------------------------------------------------------------------------------

void TGRECT_UNIT::DrawHeader(CDC* dc) {
  // The layout is recomputed on every draw, which picks up resizing and a new month count. It also
  // replaces hScrollPos, so a value set elsewhere lasts only until the next draw.
  columns = LayoutTGRectColumns(gridRect.Width(), months);
  hScrollPos = columns.firstCol;
  visibleCols = std::min(columns.visibleCols, colCount);
  // The strike column's background is filled before the cells so that their text lands on top of
  // it.
  if (rowCount > 0)
    dc->FillSolidRect(columns.strikeLeft, headerHeight - 1, columns.width,
                      gridRect.Height() - headerHeight + 1, g_DrawToolkit.GetGrayLineColor());
  const COLORREF colour = GetSchemeColor(kSlotGridHeader);
  for (int i = 0; i < visibleCols; ++i) {
    const int a = hScrollPos + i;
    const int x = TGRectColumnX(columns, months, a);
    char title[32] = "行权价";
    if (a != months) {
      // Call and put columns of the same month map to the same k and so carry the same title. A
      // month code ending in 1209 is shown as "12年09月".
      const int k = a < months ? a : a - months - 1;
      const int yymm = MonthCode(k) % 10000;
      if (MonthCode(k) > 0) std::snprintf(title, sizeof title, "%02d年%02d月", yymm / 100, yymm % 100);
      else title[0] = 0;
    }
    CRect r(x, 3, x + columns.width, rowHeight + 3);
    g_DrawToolkit.DrawTextF(dc, &r, colour, DT_CENTER | DT_SINGLELINE, "%s", ToTradStr(title));
  }
}

// strikeDecimals carries state between cells. Columns are drawn left to right, so a strike takes
// the decimals of the last call drawn in its row, or of an earlier cell if that row shows no call.
void TGRECT_UNIT::DrawCell(CDC* dc, int r, int v, int* strikeDecimals) {
  const int a = hScrollPos + v, row = topRow + r;
  if (row < 0 || row >= rowCount) return;
  if (a == months) {
    DrawCellNumber(dc, r, v, 0, strikes[static_cast<size_t>(row)], *strikeDecimals,
                   GetSchemeColor(kSlotGridOther), 0, 2);
    return;
  }
  const int k = a < months ? a : a - months - 1;
  const int contract = ContractAt(a, row);
  if (contract < 0) return;
  const StockInfo* sec = nullptr;
  const float last = LastOf(contract, &sec);
  // Past this point the data manager is known to exist, since LastOf can't set sec without it.
  if (!sec) return;
  const int decimals = GetPriceDecimals(sec);
  *strikeDecimals = decimals;
  std::vector<float>& shown = (a < months ? shownCall : shownPut)[static_cast<size_t>(k)];
  if (last <= kTiny) {
    DrawCellText(dc, r, v, 0, "--  ", GetSchemeColor(kSlotChartText), 2, FALSE, nullptr);
  } else {
    const float before = shown[static_cast<size_t>(row)];
    // Marks a price that changed since the last draw. Going from 0.0512 to 0.0515 exceeds the
    // tolerance and fills the bar; the next draw with 0.0515 doesn't. A cell with no earlier price
    // is never marked.
    if (UserSettings.DrawBlue && before > kTiny && std::fabs(before - last) > kTiny) {
      int w = 0;
      const int x = GetColumnPos(v, &w);
      g_DrawToolkit.FillBar(dc, x + 2, headerHeight + r * rowHeight + 2, x + w - 2,
                            headerHeight + (r + 1) * rowHeight - 2, 5);
    }
    CurrQuote q{};
    // The quote is fetched again because LastOf returns only the last price, and the colour needs
    // the previous close.
    g_pHqDataMgr->GetExtQuote(sec, &q, nullptr, nullptr, nullptr);
    DrawCellNumber(dc, r, v, 0, last, decimals, GetPriceColor(last, q.fPrevClose, 1, decimals), 0, 2);
  }
  // Stored even when the price is 0, so a price that returns after a gap isn't marked as a change.
  shown[static_cast<size_t>(row)] = last;
}

// A count of 1 is the strike column alone, meaning the series has no months to show.
BOOL TGRECT_UNIT::CanDraw() const { return colCount > 1 && product && g_pHqDataMgr ? TRUE : FALSE; }

void TGRECT_UNIT::DrawGrid(CDC* mem) {
  // The header must be drawn first because it sets the columns, hScrollPos and visibleCols that
  // the cell loop uses.
  DrawHeader(mem);
  // Two decimals apply to strikes until the first contract with a known security has been drawn.
  int strikeDecimals = 2;
  for (int r = 0; r < rowsToDraw; ++r)
    for (int v = 0; v < visibleCols; ++v) DrawCell(mem, r, v, &strikeDecimals);
}
