// TGREPORT_UNIT: the board's products and months, its rows, requests and answers, drawing,
// cursor, clicks and keys.
#include "options/tquote/tgridunit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/funchelp.h"
#include "platform/docview/winapp.h"
#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/sync/timedrefresh.h"
#include "comm/wire/wirequotes.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "frame/frameutil.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionvalue.h"
#include "options/strategy/qqclrecord.h"
#include "options/tquote/qqcldescwnd.h"
#include "options/tquote/qqindexpanel.h"
#include "options/columns/tgriddiydlg.h"
#include "options/tquote/tgridhead.h"
#include "platform/ctl/menu.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/skinscrollbar.h"
#include "toolkit/switchex.h"
#include "toolkit/tipctrl.h"
#include "units/comview2.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

// Sent synchronously by SendTGridRequest before a request goes out, so the owner window has
// finished handling it when the answer kind is set.
constexpr UINT kMsgNewRequester = 4050;
// The tool id under which SetTip registers its rectangle with the tip control.
constexpr UINT_PTR kStripTool = 206;

COLORREF ColourOf(TGridColour c) {
  switch (c) {
    case TGridColour::Up: return GetSchemeColor(kSlotGridUp);
    case TGridColour::Down: return GetSchemeColor(kSlotGridDown);
    case TGridColour::Flat: return GetSchemeColor(kSlotGridLevel);
    case TGridColour::Volume: return GetSchemeColor(kSlotGridVolume);
    default: return GetSchemeColor(kSlotChartText);
  }
}

// Falls back to the previous close while there is no last price, so a security that has not traded
// yet still yields a price to compare strikes with.
float PriceOrClose(const CurrQuote& q) { return TGridTiny(q.fNow) ? q.fPrevClose : q.fNow; }

}  // namespace

// Mode 0 shows one month, mode 1 every month under foldable bands, and mode 2 pairs of contracts
// for a two-leg strategy. The mode decides which builder SetMonths calls and which child windows
// Create makes.
TGREPORT_UNIT::TGREPORT_UNIT(const UnitCreateInfo* info, int withPanelFlag, int mode)
    : CTGridBoard(0, 0, 0, info), withPanel(withPanelFlag), boardMode(static_cast<short>(mode)) {
  colCount = kTGridColumns;
  // In both row arrays an entry of 0 or more is a contract index and -1 is a gap. Mode 1 also
  // stores month bands in leftRows as values below -1, so loops over contracts test for >= 0, not
  // for != -1.
  std::fill(std::begin(leftRows), std::end(leftRows), -1);
  std::fill(std::begin(rightRows), std::end(rightRows), -1);
  std::fill(std::begin(expanded), std::end(expanded), 1);
  if (boardMode == 2) {
    leftSide = rightSide = 'P';
    leftMonth = rightMonth = 0;
    calendar = 1;
  }
  // legs points into this object's own arrays, so rows rebuilt by SetMonths reach it without a
  // copy. The row count is not shared: AutoSelectLegs and ToggleLeg set it before each use.
  legs.left = leftRows;
  legs.right = rightRows;
  legs.leftFlags = leftFlags;
  legs.rightFlags = rightFlags;
}

// The child windows were built with a pointer to this board, so they are taken down here while its
// members still exist. Each window is destroyed before the object that wraps it is freed.
TGREPORT_UNIT::~TGREPORT_UNIT() {
  strip.reset();
  if (tip && tip->m_hWnd) tip->DestroyWindow();
  tip.reset();
  if (panel && panel->m_hWnd) panel->DestroyWindow();
  panel.reset();
  if (header && header->m_hWnd) header->DestroyWindow();
  header.reset();
}

int TGREPORT_UNIT::Create(CWnd* parent) {
  if (!CreateBoard(parent)) return 0;
  if (withPanel) {
    panel = std::make_unique<CQQIndexPanel>(this);
    if (!panel->Create(parent)) return 0;
  }
  if (boardMode == 2) {
    strip = std::make_unique<CQQClDescWnd>(this);
    strip->Create(parent);
    tip = std::make_unique<CTipCtrl>();
    tip->CreateFor(parent);
  }
  header = std::make_unique<CTGridHeadWnd>(this, boardMode == 2 ? 2 : 0);
  if (!header->Create(parent)) return 0;
  // The kind is set before the first product is chosen, because SelectFirstProduct leads to
  // SetProduct, which passes the product on to the header.
  header->SetKind(strategy, leftSide, rightSide, boardMode == 2 && calendar ? TRUE : FALSE);
  SelectFirstProduct();
  return 1;
}

// Gives -1 for a null code or before the data manager exists. Note that the lookup takes code and
// market in the opposite order.
int TGREPORT_UNIT::IndexOf(short market, const char* code) const {
  return g_pHqDataMgr && code ? g_pHqDataMgr->GetIndexByMarketCode(code, market) : -1;
}

void TGREPORT_UNIT::SelectFirstProduct() {
  if (const FuturesProduct* p = GetFuturesProduct(0)) ChangeSecurity(p->nMarket, p->MainCode);
}

// Turns an underlying security into its option product and loads that. Nothing happens while the
// grid has no width, or when the security is already the board's underlying.
void TGREPORT_UNIT::ChangeSecurity(short market, const char* code) {
  GetGridRect(&gridRect);
  if (gridRect.Width() < 1) return;
  // An unknown security gives -1, which cannot count as the current one because underlying must be
  // 0 or more; it goes on to the product lookup.
  const int index = IndexOf(market, code);
  if (underlying >= 0 && index == underlying) return;
  const int found = FindOptionProductByUnderlying(market, code);
  // The panel shows the product in its box; the board loads it once, below.
  if (panel) panel->SelectProduct(found);
  SetProduct(found);
}

void TGREPORT_UNIT::ApplyPanelProduct() {
  if (panel) SetProduct(panel->ProductChoice());
}

// Takes over a product, unfolds all months and informs the panel and header, but builds no rows:
// that is the work of SetMonths. An index without a product leaves product null, which turns
// CanDraw false and makes SetMonths return at once.
void TGREPORT_UNIT::SetProduct(int index) {
  std::fill(std::begin(expanded), std::end(expanded), 1);
  productIndex = index;
  product = GetFuturesProduct(index);
  if (!product) return;
  underlying = IndexOf(product->nMarket, product->MainCode);
  if (panel) panel->SelectProduct(index);
  if (header) header->SetProduct(product);
}

// Rebuilds the rows for the month positions l and r, then resets cursor, scroll position, counts
// and remembered prices, draws, and requests quotes. The rows must be complete before anything
// after them runs, since the counts, the request and the selection all read them.
void TGREPORT_UNIT::SetMonths(int l, int r) {
  if (!product) return;
  // Turns a month position into the product's month key, and a position out of range into 0: with
  // nCount 4, positions -1 and 4 both give 0.
  auto code = [&](int pos) {
    return pos >= 0 && pos < product->nCount ? static_cast<int>(product->lMonthKey[pos]) : 0;
  };
  // Replaces the underlying that SetProduct took from the main code, since the lookup here also
  // depends on the left month.
  underlying = FindOptionUnderlying(product->nMarket, product->MainCode, product->Code, code(l));
  leftMonth = l;
  rightMonth = r;
  if (boardMode == 0 && l >= 0) {
    rowCount = BuildOptionChain(product->nMarket, product->Code, code(l), leftRows, rightRows,
                                kTGridRowsMax);
  } else if (boardMode == 1) {
    rowCount = BuildAllMonthsChain(product, expanded, leftRows, rightRows, kTGridRowsMax);
  } else if (boardMode == 2) {
    rowCount = BuildCalendarPairs(product->nMarket, product->Code, leftSide, code(l), rightSide, code(r),
                                  leftRows, rightRows, leftFlags, rightFlags, kTGridRowsMax);
    // Calendar strategies take no legs on these markets.
    const int m = product->nMarket;
    // The -1 flags must be written after BuildCalendarPairs, which receives the same arrays.
    // DrawLegBox shows a row flagged -1 as an empty box even if it is the chosen leg.
    if ((m == 28 || m == 29 || m == 30) && strategy >= 13 && strategy <= 16)
      for (int i = 0; i < rowCount; ++i) leftFlags[i] = rightFlags[i] = -1;
  }
  // The cursor starts on the first row with a left contract, which in mode 1 skips the month band
  // above it. Without any left contract it stays on row 0.
  curRow = 0;
  for (int i = 0; i < rowCount; ++i)
    if (leftRows[i] >= 0) {
      curRow = i;
      break;
    }
  topRow = 0;
  hScrollPos = 0;
  leftCount = rightCount = 0;
  // Becomes the topmost contract of the board; where a row has both sides the left one wins,
  // because it is tested first.
  firstContract = -1;
  for (int i = 0; i < rowCount; ++i) {
    if (leftRows[i] >= 0) {
      ++leftCount;
      if (firstContract < 0) firstContract = leftRows[i];
    }
    if (rightRows[i] >= 0) {
      ++rightCount;
      if (firstContract < 0) firstContract = rightRows[i];
    }
  }
  // Zero means nothing has been shown yet. DrawContractCell does not flash against such a value,
  // so the first paint of new months is not compared with prices of the old ones.
  std::memset(shownLast, 0, sizeof shownLast);
  std::memset(shownBid, 0, sizeof shownBid);
  std::memset(shownAsk, 0, sizeof shownAsk);
  selSide = 1;
  if (ownerWnd && ownerWnd->m_hWnd) {
    CClientDC dc(ownerWnd);
    Draw(&dc);
  }
  ApplyLook();
  RequestQuotes();
  RestartTimers();
  // TellSelection reports to the panel if there is one and otherwise to the header. The panel is
  // given its underlying first, and an empty board reports no selection.
  if (panel) {
    panel->SetUnderlying(product->nMarket, product->MainCode, product->Code, code(l));
    if (rowCount > 0) TellSelection();
  } else if (header && rowCount > 0) {
    TellSelection();
  }
  // The shared CurQQCl is cleared first because SetCurrentLeg fills in only leg 0 and the leg
  // count, so other fields of an earlier strategy would otherwise remain.
  if (boardMode == 0 && ownerView && rowCount > 0) {
    std::memset(&CurQQCl, 0, sizeof CurQQCl);
    selSide = 1;
    SetCurrentLeg(1);
    selSide = 1;
  }
  // Comes last because the legs are picked from the rows and flags built above.
  if (boardMode == 2) AutoSelectLegs();
}

// ---- Strategy board ---------------------------------------------------------------------------

void TGREPORT_UNIT::SelectStrategy(int s) {
  const TGridStrategy* st = GetTGridStrategy(s);
  if (!st || s == strategy) return;
  strategy = s;
  // The strategy code is read by position: 0 and 1 tell whether the left and right legs are sold
  // (see DrawLegBox), 2 and 3 give the sides, and 4 tells a calendar strategy. A code 10PP1 would
  // mean left sold, right bought, 'P' on both sides, calendar.
  leftSide = st->code[2];
  rightSide = st->code[3];
  calendar = st->code[4] == '1' ? 1 : 0;
  int l = leftMonth, r = rightMonth;
  if (product && product->nCount >= 1) {
    // A calendar strategy starts on the first two months, positions 0 and 1. Any other strategy,
    // or a product with a single month, uses position 0 for both sides.
    l = 0;
    r = calendar && product->nCount > 1 ? 1 : 0;
  }
  if (header) header->SetKind(strategy, leftSide, rightSide, calendar ? TRUE : FALSE);
  SetMonths(l, r);
}

// Lets legs choose a pair for the strategy and publishes it only once the grid has a width and a
// view to tell. LayoutUnit calls this again after placing the unit.
void TGREPORT_UNIT::AutoSelectLegs() {
  legs.rowCount = std::min(rowCount, kTGridRowsMax);
  legs.AutoSelect(strategy);
  GetGridRect(&gridRect);
  if (gridRect.Width() >= 1 && ownerView) PublishStrategy();
}

// Works on curRow, so OnClick moves the cursor to the clicked row before calling it.
void TGREPORT_UNIT::ToggleLeg(BOOL left) {
  legs.rowCount = std::min(rowCount, kTGridRowsMax);
  legs.Toggle(strategy, curRow, left ? true : false);
  if (ownerView) PublishStrategy();
}

// Replaces the whole shared record before the other option units are told, so that they find the
// new legs when they read it.
void TGREPORT_UNIT::PublishStrategy() {
  CurQQCl = legs.Record(strategy, underlying);
  if (ownerView) ownerView->LinkOptionUnits(0);
}

void TGREPORT_UNIT::OnStrategyCommand(UINT command) {
  if (strip) strip->OnStrategyCommand(command);
}

void TGREPORT_UNIT::SetTip(const char* text, const CRect& rect) {
  if (!tip || !tip->m_hWnd || !ownerWnd || !ownerWnd->m_hWnd) return;
  // The old tool is removed before the text is looked at, so an empty text simply takes the tip
  // away.
  tip->RemoveWindowTool(ownerWnd);
  if (text && *text) tip->AddWindowTool(ownerWnd, text, &rect, kStripTool);
}

void TGREPORT_UNIT::RelayTipEvent(MSG* msg) {
  if (tip && tip->GetSafeHwnd() && msg) tip->RelayEvent(msg);
}

// Shares messages with the strip, which exists only in mode 2. Painting and left clicks go to the
// board first and then the strip, mouse moves only to the strip, and commands outside the strategy
// range return 0.
LRESULT TGREPORT_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmPaint:
      CTGridBoard::UnitProc(message, wParam, lParam);
      if (strip) strip->UnitProc(message, wParam, lParam);
      return 1;
    case WM_MOUSEMOVE:
      if (strip) strip->UnitProc(message, wParam, lParam);
      return 1;
    case WM_LBUTTONDOWN:
      CTGridBoard::UnitProc(message, wParam, lParam);
      if (strip) strip->UnitProc(message, wParam, lParam);
      return 1;
    case kUmCommand:
      if (wParam >= kCmdQQClStrategy0 && wParam < kCmdQQClStrategy0 + kTGridStrategies) {
        OnStrategyCommand(static_cast<UINT>(wParam));
        return 1;
      }
      return 0;
    default: return CTGridBoard::UnitProc(message, wParam, lParam);
  }
}

// Reports the contracts under the cursor, with -1 for both sides when the cursor is outside the
// rows.
void TGREPORT_UNIT::TellSelection() {
  const int l = curRow >= 0 && curRow < rowCount ? leftRows[curRow] : -1;
  const int r = curRow >= 0 && curRow < rowCount ? rightRows[curRow] : -1;
  if (panel) panel->SetSelection(leftSide, leftCount, rightSide, rightCount, firstContract, selSide, l, r);
  else if (header) header->SetSelection(selSide, l, r);
}

// ---- Rows -----------------------------------------------------------------------------------

int TGREPORT_UNIT::GetCurrentSecurity() {
  if (rowCount <= 0 || curRow < 0 || curRow >= rowCount) return -1;
  if (selSide == 1) return leftRows[curRow] >= 0 ? leftRows[curRow] : -1;
  if (selSide == 2) return rightRows[curRow] >= 0 ? rightRows[curRow] : -1;
  return underlying;
}

int TGREPORT_UNIT::FirstContract(BOOL left) const {
  const int row = FirstRow(left);
  return row < 0 ? -1 : (left ? leftRows[row] : rightRows[row]);
}

// Returns -1 when the side has no contract at all; gaps and month bands are passed over.
// FirstContract relies on that -1 before it indexes the rows.
int TGREPORT_UNIT::FirstRow(BOOL left) const {
  const int* rows = left ? leftRows : rightRows;
  for (int i = 0; i < rowCount; ++i)
    if (rows[i] >= 0) return i;
  return -1;
}

int TGREPORT_UNIT::LastRow(BOOL left) const {
  const int* rows = left ? leftRows : rightRows;
  for (int i = rowCount - 1; i >= 0; --i)
    if (rows[i] >= 0) return i;
  return -1;
}

// Packs the contracts of the selected side in row order, without gaps, and stops at capacity. With
// the cursor in the strike column there is no side, so it returns 0.
int TGREPORT_UNIT::CopySideContracts(int* out, int capacity) const {
  if (selSide == 0 || !out) return 0;
  const int* rows = selSide == 1 ? leftRows : rightRows;
  int n = 0;
  for (int i = 0; i < rowCount && n < capacity; ++i)
    if (rows[i] >= 0) out[n++] = rows[i];
  return n;
}

// Reads the strike from the left contract, or from the right one where the left is missing. It
// does not check the row, so callers must pass one below rowCount. 0 stands for no strike known.
float TGREPORT_UNIT::StrikeOf(int row) const {
  const int c = leftRows[row] >= 0 ? leftRows[row] : rightRows[row];
  if (c < 0 || !g_pHqDataMgr) return 0;
  const ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(c);
  if (!x) return 0;
  OptionContractTerms t;
  GetOptionContractTerms(*x, &t);
  return t.strike;
}

// Gives 0 when there is no underlying or no quote for it.
float TGREPORT_UNIT::UnderlyingPrice() const {
  if (underlying < 0 || !g_pHqDataMgr) return 0;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(underlying);
  CurrQuote q{};
  if (!s || !g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr)) return 0;
  return PriceOrClose(q);
}

// ---- Requests and answers ---------------------------------------------------------------------

void TGREPORT_UNIT::RequestQuotes() {
  if (!g_pHqProtocol || !g_pHqDataMgr) return;
  const TGridRequest r = CollectTGridRequest(underlying, leftRows, rightRows, rowCount, topRow,
                                             pageRows);
  SendTGridRequest(r, ownerWnd);
}

// Sends one request per host for the contracts collected. If both lists are empty it returns
// before the owner window is told or the answer kind touched.
void SendTGridRequest(const TGridRequest& r, CWnd* owner) {
  if (!g_pHqProtocol || !g_pHqDataMgr) return;
  if (r.quoteHost.empty() && r.extHost.empty()) return;
  if (owner && owner->m_hWnd) SendMessage(owner->m_hWnd, kMsgNewRequester, 0, 0);
  // Set after the message above, so nothing its handler writes can replace it, and before the
  // requests go out. AcceptAnswer recognises answers by this kind.
  g_CurRequest.answerKind = kKindOptionQuotes;
  // Builds fixed-size records: one market byte, then the code, padded with zeros and cut at
  // codeLen. With size 7 a six-character code fills bytes 1 to 6 and has no terminator; with size
  // 10 an eight-character code leaves byte 9 zero.
  auto keys = [](const std::vector<int>& list, size_t size, size_t codeLen) {
    std::vector<BYTE> out(list.size() * size, 0);
    for (size_t i = 0; i < list.size(); ++i) {
      const StockInfo* s = g_pHqDataMgr->GetStockByIndex(list[i]);
      BYTE* e = out.data() + i * size;
      e[0] = static_cast<BYTE>(s->nMarket);
      std::memcpy(e + 1, s->Code, std::min(codeLen, std::strlen(s->Code)));
    }
    return out;
  };
  // Each host is tested by itself, so one that is offline does not hold back the request to the
  // other.
  if (!r.quoteHost.empty() && g_bHostOnline[kQuoteHost].load()) {
    const std::vector<BYTE> k = keys(r.quoteHost, wire::kKeySize7, 6);
    g_pHqProtocol->ReqQuotes(k.data(), static_cast<int>(r.quoteHost.size()), 0);
  }
  if (!r.extHost.empty() && g_bHostOnline[kExtHost].load()) {
    const std::vector<BYTE> k = keys(r.extHost, wire::kKeySize10, 9);
    g_pHqProtocol->ReqDsQuotes(k.data(), static_cast<int>(r.extHost.size()), 1);
  }
}

// Slot 1 holds the extended host's answer, slot 0 the quote host's. An answer under another
// requester id is still taken if it is of the option quote kind.
void TGREPORT_UNIT::AcceptAnswer(WORD requesterId, BOOL extended) {
  const CurAnswer& a = g_CurAnswer[extended ? 1 : 0];
  if (a.requesterId == requesterId || a.answerKind == kKindOptionQuotes) OnQuotesAnswer(extended);
}

// Only the count of the answer is used here. The figures themselves are read from the data manager
// while drawing, so a repaint is enough to show them; an empty or failed answer repaints nothing.
void TGREPORT_UNIT::OnQuotesAnswer(BOOL extended) {
  if (!g_pHqProtocol) return;
  if (extended) {
    if (g_pHqProtocol->GetDsQuotesAns(nullptr, kTGridMaxRequest) <= 0) return;
    if (g_CurAnswer[kExtHost].requesterId == 0) return;
  } else if (g_pHqProtocol->GetQuotesAns(nullptr, kTGridMaxRequest) <= 0) {
    return;
  }
  Repaint();
  if (ownerView) ownerView->RefreshOptionUnits(1);
}

// ---- Layout and messages ----------------------------------------------------------------------

void TGREPORT_UNIT::LayoutUnit(int x, int y, int w, int h) {
  // The height of what lies above the header: the panel if there is one, then the strip in mode 2.
  // The grid gets what is left below the header.
  const int band = (withPanel ? kTGridHeadHeight : 0) + (boardMode == 2 ? 30 : 0);
  if (h < band + kTGridHeadHeight) {
    SetTip("", CRect());
    // The strip is placed through its own messages instead of a window call, so it is hidden by
    // giving it zero size.
    if (strip) strip->UnitProc(kUmSetRect, PackUnitPos(x, y), PackUnitSize(0, 0));
    if (panel && panel->m_hWnd) panel->ShowWindow(SW_HIDE);
    if (header && header->m_hWnd) header->ShowWindow(SW_HIDE);
    SetRect(CRect(x, y, x + w, y + h), FALSE);
    Repaint();
    return;
  }
  if (panel && panel->m_hWnd) {
    panel->MoveWindow(x, y, w, kTGridHeadHeight);
    panel->ShowWindow(SW_SHOW);
  }
  if (strip) {
    const int top = y + (withPanel ? kTGridHeadHeight : 0);
    strip->UnitProc(kUmSetRect, PackUnitPos(x, top), PackUnitSize(w, kQQClDescHeight));
  }
  if (header && header->m_hWnd) {
    header->MoveWindow(x, y + band, w, kTGridHeadHeight);
    header->ShowWindow(SW_SHOW);
  }
  SetRect(CRect(x, y + band + kTGridHeadHeight, x + w, y + h), FALSE);
  // The strategy board chooses its legs again once it has a width: a strategy taken while the
  // unit was still unplaced has told no one yet.
  if (boardMode == 2 && w > 0) AutoSelectLegs();
}

void TGREPORT_UNIT::ApplyLook() {
  CGridUnit::ApplyLook();
  if (panel) panel->ApplyScheme();
  if (header) header->ApplyScheme();
  if (strip) strip->ApplyScheme();
}

// Uses the layout of the last paint, because DrawHeader is what assigns columns; HitSide depends
// on it in the same way.
int TGREPORT_UNIT::GetColumnPos(int col, int* width) { return TGridColumnX(columns, col, width); }

// Takes x relative to the grid. The strike column includes its left edge but not its right: with
// edges 300 and 380, x 299 gives 1, 300 and 379 give 0, and 380 gives 2.
int TGREPORT_UNIT::HitSide(int x) const {
  if (x < columns.strikeLeft) return 1;
  if (x >= columns.strikeRight) return 2;
  return 0;
}

// ---- Pages and keys ---------------------------------------------------------------------------

void TGREPORT_UNIT::OnPageCommand(UINT command) {
  if (command >= kCmdTGridPage0 && command < kCmdTGridPage0 + kTGridPages) {
    const int p = static_cast<int>(command - kCmdTGridPage0);
    if (p == page) return;
    page = p;
    Repaint();
    if (header) header->SetPage(page);
  } else if (command == kCmdTGridShowCode) {
    UserSettings.QQTGridShowCode = !UserSettings.QQTGridShowCode;
    Repaint();
  } else if (command == kCmdTGridDiyCols) {
    CTGridDiyDlg dlg(ownerWnd);
    // The user's own column list affects only page 3 here, so other pages need no repaint after
    // the dialog.
    if (dlg.DoModal() == IDOK && page == 3) Repaint();
  } else if (command == kCmdTGridHelp) {
    ShowFuncHelp("QQZBHelp", "期权指标");
  }
}

// Makes the contract at the cursor the one-leg current strategy and tells the other units. A gap
// or month band returns before CurQQCl is touched, so the previous strategy stays.
void TGREPORT_UNIT::SetCurrentLeg(int side) {
  if (curRow < 0 || curRow >= rowCount) return;
  const int contract = side == 1 ? leftRows[curRow] : rightRows[curRow];
  if (contract < 0) return;
  CurQQCl.legNum = 1;
  CurQQCl.legs[0].bs = 0;
  CurQQCl.legs[0].cp = side == 1 ? 0 : 1;
  CurQQCl.legs[0].index = contract;
  CurQQCl.legs[0].volume = 1;
  CurQQCl.index = underlying;
  if (ownerView) ownerView->LinkOptionUnits(0);
}

void TGREPORT_UNIT::OnKey(UINT key, UINT, UINT) {
  // The base class handles the key first, so the code below reads curRow after any move. Mode 2 is
  // left out because its legs come from the tick boxes, not from the cursor.
  CGridUnit::OnKey(key);
  if (key == VK_TAB) {
    OnPageCommand(TGridNextPageCommand(page));
  } else if ((key == VK_UP || key == VK_DOWN) && boardMode != 2) {
    if ((selSide == 2 && curRow < rowCount && rightRows[curRow] >= 0) ||
        (selSide == 1 && curRow < rowCount && leftRows[curRow] >= 0))
      SetCurrentLeg(selSide);
  }
}

void TGREPORT_UNIT::OnClick(int x, int y, BOOL right) {
  if (!ownerWnd || !ownerWnd->m_hWnd) return;
  CClientDC dc(ownerWnd);
  if (y >= gridRect.top + headerHeight) {
    // The highlight is drawn by XOR, so this call, made with the old row and side, erases it; the
    // second call below draws it at the new place. Changing curRow or selSide before this line
    // would leave the old mark on screen.
    DrawCursorRow(&dc);
    curRow = RowAtY(y);
    if (!right && boardMode == 2 && curRow < rowCount) {
      const int gx = x - static_cast<int>(gridRect.left);
      // Each tick zone is 16 pixels at an edge of the strike column, a little wider than the
      // 13-pixel box. With edges 300 and 380 the zones are 300 to 315 and 364 to 379.
      const bool onLeft = gx >= columns.strikeLeft && gx < columns.strikeLeft + 16;
      const bool onRight = gx >= columns.strikeRight - 16 && gx < columns.strikeRight;
      if (onLeft || onRight) {
        ToggleLeg(onLeft ? TRUE : FALSE);
        Repaint();
        ownerWnd->SetFocus();
        return;
      }
    }
    if (!right && boardMode == 1 && curRow < rowCount && leftRows[curRow] < -1 &&
        x - static_cast<int>(unitRect.left) < 130) {
      // Undoes the coding of a month band, where month m is stored as -(m + 2): -2 is month 0 and
      // -5 is month 3. DrawBand decodes it the same way.
      const int month = -leftRows[curRow] - 2;
      if (month >= 0 && month < kProductMonths) {
        expanded[month] = !expanded[month];
        // SetMonths sends cursor and scroll back to the start, so both are kept and then limited
        // to the new row count. If folding shrinks 40 rows to 25, a cursor on row 30 ends on 24;
        // an empty board gives 0.
        const int keepTop = topRow, keepRow = curRow;
        SetMonths(leftMonth, rightMonth);
        topRow = std::min(keepTop, std::max(rowCount - 1, 0));
        curRow = std::min(keepRow, std::max(rowCount - 1, 0));
        Repaint();
      }
      return;
    }
    selSide = HitSide(x - static_cast<int>(gridRect.left));
    DrawCursorRow(&dc);
    SetVBarPos(curRow);
    if (selSide != 0 && boardMode != 2) SetCurrentLeg(selSide);
  }
  // Runs after the cursor has moved, so within the rows the menu opens with the clicked row
  // already selected.
  if (right) ShowContractMenu(x, y);
  ownerWnd->SetFocus();
}

// ---- Layout state -----------------------------------------------------------------------------

TGridLayoutState TGREPORT_UNIT::SaveLayoutState() const {
  TGridLayoutState s;
  if (product) {
    s.underMarket = product->nMarket;
    std::snprintf(s.underCode, sizeof s.underCode, "%s", product->MainCode);
  }
  if (header) {
    // The months are taken from the header because LoadLayoutState also gives them back to the
    // header, not to SetMonths.
    s.month1 = header->Month1();
    s.month2 = header->Month2();
  }
  s.strategy = strategy;
  s.page = page;
  return s;
}

// Restores the product from its underlying, with the header given its months and the strip its
// strategy before SetProduct runs. SelectStrategy follows the product because it needs the month
// count to choose its months.
void TGREPORT_UNIT::LoadLayoutState(const TGridLayoutState& s) {
  char code[23];
  std::snprintf(code, sizeof code, "%s", s.underCode);
  const int index = FindOptionProductByUnderlying(s.underMarket, code);
  if (panel) panel->SelectProduct(index);
  if (header) header->SetMonths(s.month1, s.month2);
  if (strip) strip->SetCurrent(s.strategy);
  SetProduct(index);
  if (boardMode == 2) SelectStrategy(s.strategy);
  // The clamp keeps a stored page outside 0 to 3 from turning into some other command.
  OnPageCommand(kCmdTGridPage0 + static_cast<UINT>(std::clamp(s.page, 0, 3)));
}

// ---- Drawing ----------------------------------------------------------------------------------

void TGREPORT_UNIT::DrawCursorRow(CDC* dc) {
  if (!dc || rowCount <= 0 || curRow < 0 || curRow >= rowCount) return;
  int x0 = 0, x1 = 0;
  if (selSide == 1 && columns.firstCol <= 7) x1 = columns.strikeLeft;
  else if (selSide == 0 && columns.firstCol <= 8) {
    x0 = columns.strikeLeft;
    x1 = columns.strikeRight;
  } else if (selSide == 2) {
    x0 = columns.strikeRight;
    x1 = gridRect.Width();
  }
  if (x0 == 0 && x1 == 0) return;
  if (boardMode == 1 && leftRows[curRow] < -1) return;
  // The last pixel line of the cursor row. With curRow 5, topRow 3, row height 20 and header
  // height 24 it is 3 * 20 + 24 - 1 = 83, the bottom of the row that starts at 64.
  const int y = (curRow - topRow + 1) * rowHeight + headerHeight - 1;
  if (y < headerHeight || y >= gridRect.Height()) return;
  DrawXorHighlight(dc, gridRect.left + x0 + 1, gridRect.left + x1 - 1, gridRect.top + y);
  TellSelection();
}

void TGREPORT_UNIT::DrawHeader(CDC* dc) {
  // The columns are laid out afresh at each paint. DrawRow, HitSide and the cursor all use this
  // result, so the header has to be drawn before the rows.
  columns = LayoutTGridColumns(gridRect.Width());
  hScrollPos = columns.firstCol;
  visibleCols = columns.visibleCols;
  CFont* old = g_DrawToolkit.SelectFont(dc, 4);
  if (rowCount > 0)
    dc->FillSolidRect(columns.strikeLeft, headerHeight - 1, columns.strikeRight - columns.strikeLeft,
                      gridRect.Height() - headerHeight + 1, g_DrawToolkit.GetGrayLineColor());
  const COLORREF colour = GetSchemeColor(kSlotGridHeader);
  for (int i = 0; i < columns.visibleCols; ++i) {
    const int col = columns.firstCol + i;
    int w = 0;
    const int x = TGridColumnX(columns, col, &w);
    const std::string title =
        TGridColumnTitle(kTGridColumnId[col], page, UserSettings.QQTGridShowCode, g_TGridDiyList);
    if (col == kTGridStrikeColumn) {
      CRect r(x, 3, x + w, rowHeight + 3);
      g_DrawToolkit.DrawTextF(dc, &r, colour, DT_CENTER | DT_SINGLELINE, "%s", ToTradStr(title.c_str()));
    } else {
      g_DrawToolkit.TextOutAlignF(dc, x, 3, colour, w - 3, "%s", ToTradStr(title.c_str()));
    }
  }
  g_DrawToolkit.RestoreFont(dc, old);
}

void TGREPORT_UNIT::DrawBand(CDC* dc, int r, int entry) {
  const int T = headerHeight + r * rowHeight, w = gridRect.Width();
  const COLORREF gray = g_DrawToolkit.GetGrayLineColor(), text = GetSchemeColor(kSlotChartText);
  dc->FillSolidRect(0, T - 1, w, rowHeight, gray);
  // Entry -2 is month 0, -3 month 1, and so on.
  const int p = -entry - 2;
  const bool open = p >= 0 && p < kProductMonths && expanded[p];
  // Four strips of length 8, 6, 4 and 2, each moved in by one pixel, form a triangle: pointing
  // down for an open month, pointing right for a folded one.
  for (int i = 0; i < 4; ++i) {
    if (open) dc->FillSolidRect(3 + i, T + 8 + i, 8 - 2 * i, 1, text);
    else dc->FillSolidRect(3 + i, T + 8 + i, 1, 8 - 2 * i, text);
  }
  if (!product || p < 0 || p >= product->nCount) return;
  CFont* old = g_DrawToolkit.SelectFont(dc, 6);
  const std::string t = TGridMonthText(product->lMonthKey[p], product->lExpiry[p],
                                       static_cast<int>(ServerDate));
  g_DrawToolkit.TextOutF(dc, 18, T + 5, text, "%s", ToTradStr(t.c_str()));
  g_DrawToolkit.RestoreFont(dc, old);
}

// Draws one figure of one contract. Here side is 0 for left and 1 for right, unlike selSide, which
// uses 1 and 2. A missing quote or a column without a figure on this page leaves the cell blank.
void TGREPORT_UNIT::DrawContractCell(CDC* dc, int r, int col, int contract, int side, float s) {
  const int id = kTGridColumnId[col];
  const int abs = topRow + r;
  const StockInfo* sec = g_pHqDataMgr->GetStockByIndex(contract);
  if (!sec) return;
  int w = 0;
  const int x = TGridColumnX(columns, col, &w);
  const int T = headerHeight + r * rowHeight;
  const int y = T + (rowHeight - textHeight) / 2;
  // With codes switched on, these two columns show the contract code in place of their figure, so
  // the work below is skipped.
  if (UserSettings.QQTGridShowCode && (id == 8 || id == 17)) {
    char code[64];
    GetStockCodeText(code, sizeof code, sec);
    const COLORREF c = GetGpBlockColor(sec, GetSchemeColor(kSlotChartText), -1);
    if (id == 8) g_DrawToolkit.TextOutAlignF(dc, x, y, c, w - 5, "%s", code);
    else g_DrawToolkit.TextOutF(dc, x + 5, y, c, "%s", code);
    return;
  }
  const int item = TGridFigureOf(id, page, g_TGridDiyList);
  if (item < 0) return;
  TGridContract c;
  c.security = sec;
  ExtStockInfo xi{};
  if (!g_pHqDataMgr->GetExtQuote(sec, &c.quote, nullptr, &c.extQuote, &xi)) return;
  GetOptionContractTerms(xi, &c.terms);
  c.side = side == 0 ? leftSide : rightSide;
  c.underlyingPrice = s;
  c.decimals = GetPriceDecimals(sec);
  // The Greeks and the moneyness below are worked out only for figures that need them, since this
  // runs for every visible cell at each paint.
  if ((item >= 8 && item <= 14) || item == 18)
    CalcQQGreeks(sec, &c.quote, &c.extQuote, &c.theoretical, &c.delta, &c.gamma, &c.theta, &c.vega,
                 &c.rho, &c.impliedVol);
  if (item == 17)
    CalcQQValueInfo(sec, &c.quote, &c.extQuote, nullptr, nullptr, nullptr, nullptr, &c.moneynessPct,
                    nullptr, nullptr);
  if (item == 18) {
    // The month is widened to six digits, so an expiryMonth of 2406 asks for 202406. A custom
    // value is a percentage and is divided by 100, 25 becoming 0.25; without one the historical
    // volatility from the quote is used.
    const float v = GetQQCustomVolatility(c.terms.underMarket, c.terms.underCode,
                                          200000 + c.terms.expiryMonth);
    if (v != kNoCustomVolatility) {
      c.volatility = v / 100;
    } else {
      OptionQuoteFields f;
      GetOptionQuoteFields(c.extQuote, &f);
      c.volatility = f.histVolatility;
    }
  }
  // Flashes a cell whose last, bid or ask price differs from the one shown at the previous paint.
  // The limit lies just under 0.0001, so a step from 0.0512 to 0.0513 counts while float noise
  // does not. The bar is filled before the text, which would otherwise be covered.
  if (TGridFigureFlashes(item) && UserSettings.DrawBlue && abs < kTGridRowsMax) {
    const float now = TGridFlashValue(item, c.quote);
    const float shown = item == 0 ? shownLast[side][abs] : item == 2 ? shownBid[side][abs] : shownAsk[side][abs];
    if (!TGridTiny(shown) && std::fabs(shown - now) > 0.00009f)
      g_DrawToolkit.FillBar(dc, x + 2, T + 2, x + w - 2, T + rowHeight - 2, 5);
  }
  const TGridCell cell = TGridFigureCell(item, c);
  if (cell.empty) return;
  g_DrawToolkit.TextOutAlignF(dc, x, y, ColourOf(cell.colour), w - 5, "%s", cell.text.c_str());
}

void TGREPORT_UNIT::DrawRow(CDC* dc, int r) {
  const int a = topRow + r;
  if (a < 0 || a >= rowCount) return;
  const int l = leftRows[a], rt = rightRows[a];
  if (boardMode == 1 && l < -1) {
    DrawBand(dc, r, l);
    return;
  }
  if (l < 0 && rt < 0) return;
  const int T = headerHeight + r * rowHeight;
  const float s = UnderlyingPrice();
  const StockInfo* rs = rt >= 0 ? g_pHqDataMgr->GetStockByIndex(rt) : nullptr;
  const StockInfo* ls = l >= 0 ? g_pHqDataMgr->GetStockByIndex(l) : nullptr;
  // The right contract sets the number of decimals; the left one is used only where the right is
  // missing.
  const int decimals = GetPriceDecimals(rs ? rs : ls);
  // The tint follows the right contract's strike, the strike text the left one's.
  float tintStrike = 0, textStrike = StrikeOf(a);
  if (const ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(rt >= 0 ? rt : l)) {
    OptionContractTerms t;
    GetOptionContractTerms(*x, &t);
    tintStrike = t.strike;
  }
  const int sideOfS = TGridStrikeSide(tintStrike, s);
  // Only the two halves are tinted, which leaves the gray of the strike column from DrawHeader in
  // place. A side of 0 gets no tint.
  if (sideOfS != 0) {
    dc->FillSolidRect(0, T - 1, columns.strikeLeft, rowHeight,
                      g_DrawToolkit.GetUpDownTintColor(TGridHalfTintUp(sideOfS, leftSide)));
    dc->FillSolidRect(columns.strikeRight, T - 1, gridRect.Width() - columns.strikeRight, rowHeight,
                      g_DrawToolkit.GetUpDownTintColor(TGridHalfTintUp(sideOfS, rightSide)));
  }
  for (int i = 0; i < columns.visibleCols; ++i) {
    const int col = columns.firstCol + i;
    if (col == kTGridStrikeColumn) {
      int w = 0;
      const int x = TGridColumnX(columns, col, &w);
      // Relies on DrawGrid having set atMoneyStrike for this paint. The test for a tiny value
      // keeps rows without a strike from being marked when there is no at-the-money strike.
      const bool atMoney = !TGridTiny(atMoneyStrike) && std::fabs(textStrike - atMoneyStrike) < 0.00009f;
      CRect rc(x, T + (rowHeight - textHeight) / 2, x + w, T + rowHeight);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 5), textStrike);
      g_DrawToolkit.DrawTextF(dc, &rc, GetSchemeColor(atMoney ? kSlotGridName : kSlotGridOther),
                              DT_CENTER | DT_SINGLELINE, "%s", buf);
      if (boardMode == 2) {
        const int y = T + (rowHeight - 13) / 2;
        DrawLegBox(dc, a, x + 2, y, TRUE);
        DrawLegBox(dc, a, x + w - 16, y, FALSE);
      }
      continue;
    }
    const int side = col < kTGridStrikeColumn ? 0 : 1;
    const int contract = side == 0 ? l : rt;
    if (contract >= 0) DrawContractCell(dc, r, col, contract, side, s);
  }
  CurrQuote q{};
  // Remembers the prices only after all cells of the row are drawn; done earlier, the flash test
  // would compare each price with itself. If a quote cannot be read, the old values stay.
  for (int side = 0; side < 2; ++side) {
    const int contract = side == 0 ? l : rt;
    const StockInfo* sec = side == 0 ? ls : rs;
    if (contract < 0 || !sec || a >= kTGridRowsMax) continue;
    if (!g_pHqDataMgr->GetExtQuote(sec, &q, nullptr, nullptr, nullptr)) continue;
    shownLast[side][a] = q.fNow;
    shownBid[side][a] = q.fBuyPrice[0];
    shownAsk[side][a] = q.fSellPrice[0];
  }
}

// The chosen leg shows the word for buy or sell in place of the box, taken from position 0 or 1 of
// the strategy code, where '1' means sell.
void TGREPORT_UNIT::DrawLegBox(CDC* dc, int row, int x, int y, BOOL left) {
  if (row < 0 || row >= kTGridRowsMax) return;
  const CRect box(x, y, x + 13, y + 13);
  const COLORREF gray = g_DrawToolkit.GetGrayLineColor();
  const short flag = left ? leftFlags[row] : rightFlags[row];
  const int chosen = left ? legs.leftLeg : legs.rightLeg;
  const TGridStrategy* st = GetTGridStrategy(strategy);
  if (flag != -1 && chosen == row && st) {
    const bool sell = st->code[left ? 0 : 1] == '1';
    CFont* old = g_DrawToolkit.SelectFont(dc, 5);
    g_DrawToolkit.TextOutF(dc, x + 1, y + 1, GetSchemeColor(sell ? kSlotGridDown : kSlotGridUp), "%s",
                           ToTradStr(sell ? "卖" : "买"));
    if (old) dc->SelectObject(old);
    return;
  }
  g_DrawToolkit.DrawRectEx(dc, &box, gray, PS_SOLID, 1);
}

// The row and cell drawing uses g_pHqDataMgr without testing it, so it depends on this condition.
BOOL TGREPORT_UNIT::CanDraw() const { return product && g_pHqDataMgr ? TRUE : FALSE; }

// The order matters: the header sets the columns, then the at-the-money strike is found, and only
// then are rows drawn that need both. All rows are searched, not just the visible ones, so
// scrolling does not move the mark.
void TGREPORT_UNIT::DrawGrid(CDC* mem) {
  DrawHeader(mem);
  const float s = UnderlyingPrice();
  std::vector<float> strikes;
  strikes.reserve(static_cast<size_t>(rowCount));
  // Gaps and month bands go in as 0 so that the list stays in step with the rows.
  for (int i = 0; i < rowCount; ++i)
    strikes.push_back(leftRows[i] >= 0 || rightRows[i] >= 0 ? StrikeOf(i) : 0.0f);
  atMoneyStrike = TGridAtMoneyStrike(strikes, s);
  for (int r = 0; r < rowsToDraw; ++r) DrawRow(mem, r);
}
