// HKQZFX_UNIT: the warrant list of an underlying, its filters, sort, requests, answers and paint.
#include "grid/hk/hkqzfxunit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/marks.h"
#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/sync/timedrefresh.h"
#include "comm/wire/wirequotes.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dshelpers.h"
#include "extlibs/umbrel/umbrel.h"
#include "frame/frameutil.h"
#include "grid/hk/hkfilterbar.h"
#include "grid/hk/hkpanel.h"
#include "grid/report/reportgrid.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/optionvalue.h"
#include "platform/ctl/menu.h"
#include "records/quoterecs.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "toolkit/switchex.h"
#include "units/unitmsg.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hovertip.h"
#include "units/frameservices.h"

namespace {

// Keeps the warrants linked to an underlying and paints them as a grid of 26 columns. The list
// passes through three arrays: SetUnderlying fills linked, ApplyFilter copies the entries that
// pass into filtered, and SortRows writes the ordered result to displayed, which painting,
// requests and cursor lookups read. Filtering, sorting and painting each read the figures anew
// through ReadHkWarrantRow, so an answer shows once the list is sorted and painted again. The host
// window drives the unit through UnitProc, timers included. Text metrics are measured during
// Paint, so column positions follow the font of the last paint.
const HkqzColumn kColumns[kHkqzCols] = {
    {"代码", 7},        {"名称", 18},       {"发行商", 6},      {"类型", 6},
    {"现价", 7},        {"涨跌", 7},        {"涨幅%%", 8},      {"买价", 7},
    {"卖价", 7},        {"总量", 8},        {"总金额", 8},      {"按盘价", 8},
    {"到期日", 10},     {"余日数", 7},      {"杠杆比率", 9.5f}, {"实际杠杆", 9.5f},
    {"行权价", 10},     {"比例", 7},        {"街货量(万)", 11}, {"街货率%%", 9},
    {"内在价值", 10},   {"时间价值", 10},   {"价内价外%%", 11}, {"溢价%%", 8},
    {"历史波幅%%", 11}, {"引伸波幅%%", 11},
};

constexpr UINT_PTR kTimerRefresh = 1, kTimerRepaint = 3;
constexpr int kPanelHeight = 24;
// Figures at or below about this size count as missing. A float price of zero then shows dashes
// and never becomes a divisor in the change percentage.
constexpr float kPresent = 0.0001f;
constexpr const char* kNone = "--  ";

COLORREF Slot(int n) { return GetSchemeColor(n); }

// Type 3 has an expiry date but no strike or ratio to show, which is why HasTerms leaves it out.
bool HasExpiry(const HkWarrantRow& r) { return r.type == 3 || r.type == 12 || r.market == 32; }
bool HasTerms(const HkWarrantRow& r) { return r.type == 12 || r.market == 32; }

}  // namespace

// The index is clamped, so 30 yields the last column and -1 the first. The position in the table
// is the column number used by HkqzSortValue, DrawFigure and SortRows, so inserting a column means
// renumbering the cases in all three.
const HkqzColumn& GetHkqzColumn(int col) { return kColumns[std::clamp(col, 0, kHkqzCols - 1)]; }

// Clears the output first, so after a FALSE return index is -1 and the figures are zero.
// HkqzSortValue relies on that to recognise a row without data.
BOOL ReadHkWarrantRow(int index, HkWarrantRow* out) {
  *out = HkWarrantRow{};
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return FALSE;
  HkWarrantRow& r = *out;
  r.index = index;
  r.market = s->nMarket;
  r.type = s->nType;
  r.decimals = GetPriceDecimals(s);
  CurrQuote q{};
  ExtQuoteInfo xq{};
  ExtStockInfo xs{};
  // The fallback fills just the plain quote. It passes nothing for the extended structures, which
  // start out zeroed so that the terms below are not read from uninitialised memory.
  if (!g_pHqDataMgr->GetExtQuote(s, &q, nullptr, &xq, &xs)) g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
  OptionContractTerms t{};
  GetOptionContractTerms(xs, &t);
  r.letter = t.productKind;
  r.callPut = t.callPut;
  char name[64] = {};
  GetStockName(name, sizeof name, s);
  r.name = name;
  r.issuer = HkIssuerKey(name);
  if (const char* k = GetWarrantKindName(r.letter)) r.kindName = k;
  r.prevClose = q.fPrevClose;
  r.open = q.fOpen;
  r.last = q.fNow;
  r.bid = q.fBuyPrice[0];
  r.ask = q.fSellPrice[0];
  r.nominal = q.fPrice2;
  r.volume = GetVolumeEx(s, &q);
  r.amount = q.fAmount;
  r.expiry = t.expiryDate;
  // Days are counted from today to the expiry date. An unknown date gives 0, so readers must test
  // expiry as well to tell it from a warrant expiring today.
  r.days = r.expiry > kUnknownExpiryDate ? SubLongTime(r.expiry, GetTodayDate()) : 0;
  r.strike = t.strike;
  r.ratio = t.ratio;
  r.street = s->fFinance[23];
  r.issued = s->fFinance[5];
  r.streetRatio = HkStreetRatio(r.street, r.issued);
  float breakEven = 0, distance = 0;
  CalcQQValueInfo(s, &q, &xq, &r.intrinsic, &r.timeValue, &r.premium, &r.gearing, &r.moneyness,
                  &breakEven, &distance);
  float price = 0, delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
  CalcQQGreeks(s, &q, &xq, &price, &delta, &gamma, &theta, &vega, &rho, &r.impliedVol);
  // Needs both calculations above: gearing comes from CalcQQValueInfo and delta from CalcQQGreeks.
  // Gearing 8 with delta 0.5 gives 4.
  r.effGearing = r.gearing * delta;
  const float custom = GetQQCustomVolatility(t.underMarket, t.underCode, t.expiryMonth);
  if (custom != kNoCustomVolatility) {
    r.customVol = TRUE;
    // The user's volatility is a percentage and histVol is a fraction, so 35 is stored as 0.35.
    // DrawFigure multiplies by 100 again for display.
    r.histVol = custom * 0.01f;
  } else {
    OptionQuoteFields f{};
    GetOptionQuoteFields(xq, &f);
    r.histVol = f.histVolatility;
  }
  return TRUE;
}

// Missing figures give kHkNoValue rather than 0, so that the sort can tell them from a real zero.
// Gearing, value, premium and volatility columns have no such test and sort on the number as it
// stands.
double HkqzSortValue(const HkWarrantRow& r, int col) {
  if (r.index < 0) return kHkNoValue;
  // Change and percentage need both prices. With a previous close of 0.50 and a last price of
  // 0.55, column 6 gives 10.
  const bool priced = r.prevClose > kPresent && r.last > kPresent;
  switch (col) {
    case 4: return r.last >= kPresent ? r.last : kHkNoValue;
    case 5: return priced ? r.last - r.prevClose : kHkNoValue;
    case 6: return priced ? (r.last - r.prevClose) * 100.0 / r.prevClose : kHkNoValue;
    case 7: return r.bid >= kPresent ? r.bid : kHkNoValue;
    case 8: return r.ask >= kPresent ? r.ask : kHkNoValue;
    // An opening price is enough to count as traded, so a warrant that opened but has no volume
    // sorts as 0 and not as missing.
    case 9: return r.open >= kPresent || r.volume >= 1 ? r.volume : kHkNoValue;
    case 10: return r.open >= kPresent || r.amount >= kPresent ? r.amount : kHkNoValue;
    case 11: return r.nominal > kPresent ? r.nominal : kHkNoValue;
    case 12: return HasExpiry(r) ? r.expiry : kHkNoValue;
    case 13: return HasExpiry(r) && r.expiry > kUnknownExpiryDate ? r.days : kHkNoValue;
    case 14: return r.gearing;
    case 15: return r.effGearing;
    case 16: return HasTerms(r) ? r.strike : kHkNoValue;
    case 17: return HasTerms(r) ? r.ratio : kHkNoValue;
    case 18: return r.market == 32 ? r.street : kHkNoValue;
    case 19: return r.market == 32 && r.issued > 0.01f ? r.streetRatio : kHkNoValue;
    case 20: return r.intrinsic;
    case 21: return r.timeValue;
    case 22: return r.moneyness;
    case 23: return r.premium;
    case 24: return r.histVol;
    case 25: return r.impliedVol;
    default: return 0;
  }
}

HKQZFX_UNIT::HKQZFX_UNIT(const UnitCreateInfo* info, int show)
    : CGridUnit(2, 1, 1, nullptr), showPanel(show ? 1 : 0) {
  if (info) {
    m_pView = info->pView;
    m_nSlot = info->nSlot;
  }
  colCount = kHkqzCols - 2;
  // Security indexes start at 0, so -1 marks an empty slot. These arrays have no initialiser in
  // the class and would otherwise hold garbage.
  std::fill(std::begin(linked), std::end(linked), -1);
  std::fill(std::begin(displayed), std::end(displayed), -1);
  std::fill(std::begin(filtered), std::end(filtered), -1);
}

HKQZFX_UNIT::~HKQZFX_UNIT() {
  if (panel) {
    // The window goes first, while the object is still whole, so that its derived message handlers
    // can run. The handle may already be gone if the host destroyed its child windows earlier.
    if (panel->GetSafeHwnd()) panel->DestroyWindow();
    delete panel;
  }
  if (filterBar) {
    if (filterBar->GetSafeHwnd()) filterBar->DestroyWindow();
    delete filterBar;
  }
}

int HKQZFX_UNIT::Create(int embeddedFlag, CWnd* host, int left, int top, int right, int bottom,
                        int tabParam, int scrollParam) {
  if (!CGridUnit::Create(embeddedFlag, host, left, top, right, bottom, tabParam, scrollParam))
    return 0;
  // The tab bar of the base has no tabs here.
  if (tabBar && tabBar->GetSafeHwnd()) tabBar->ShowWindow(SW_HIDE);
  // A child window that cannot be created does not fail the unit. Its pointer goes back to null
  // and the grid works without it, so the other methods test the pointer and the handle before
  // use.
  filterBar = new CHkWarrantFilterBar(host, this);
  if (!filterBar->Create(CHkWarrantFilterBar::IDD, host)) {
    delete filterBar;
    filterBar = nullptr;
  }
  if (showPanel) {
    panel = new CHkWarrantPanel(host, this);
    if (!panel->Create(CHkWarrantPanel::IDD, host)) {
      delete panel;
      panel = nullptr;
    }
  }
  return 1;
}

int HKQZFX_UNIT::ColumnWidth(int col) const {
  // Widths are in half characters while charWidth is that of a full one. With charWidth 16, the
  // code column of width 7 takes 56 pixels.
  return static_cast<int>(charWidth * GetHkqzColumn(col).width * 0.5f);
}

int HKQZFX_UNIT::GetColumnPos(int col, int* width) {
  return ColumnPosByWidths(col, kHkqzCols, [this](int c) { return ColumnWidth(c); }, width);
}

int HKQZFX_UNIT::GetCurrentSecurity() { return rowCount > 0 ? DisplayedAt(curRow) : -1; }

int HKQZFX_UNIT::GetSecurityAtRow(int row) { return rowCount > 0 && row >= 0 ? DisplayedAt(row) : -1; }

// Writes at most max entries in display order and returns how many were written, which can be less
// than the row count.
int HKQZFX_UNIT::GetDisplayedSecurities(int* out, int max) const {
  int n = 0;
  for (int i = 0; i < rowCount && n < max; ++i)
    if (displayed[i] >= 0) out[n++] = displayed[i];
  return n;
}

void HKQZFX_UNIT::ApplyLook() {
  CGridUnit::ApplyLook();
  if (panel && panel->GetSafeHwnd()) panel->ApplyLook();
  if (filterBar && filterBar->GetSafeHwnd()) filterBar->ApplyLook();
}

void HKQZFX_UNIT::DrawCursorRow(CDC* dc) { CGridUnit::DrawCursorRow(dc); }

// The remembered prices belong to positions on the page, not to securities. After a new order they
// would be compared with another warrant's price, so SortRows zeroes them, and zero means nothing
// to compare.
void HKQZFX_UNIT::ClearShown() {
  std::fill(std::begin(lastShown), std::end(lastShown), 0.0f);
  std::fill(std::begin(bidShown), std::end(bidShown), 0.0f);
  std::fill(std::begin(askShown), std::end(askShown), 0.0f);
}

// ---- The list ------------------------------------------------------------------------------------

void HKQZFX_UNIT::SetUnderlying(int index) {
  underlying = index;
  // With no underlying given, the list is built for the current security, but underlying stays
  // negative and BuildRequest then adds no entry for it.
  const int of = index >= 0 ? index : GetCurGpIndex();
  std::fill(std::begin(linked), std::end(linked), -1);
  // A negative result is raised to 0, so the loops over linked simply do nothing.
  linkedCount = of >= 0 ? std::max(0, GetHkLinkStocks(of, linked, kHkMaxRows)) : 0;
  issuers.clear();
  for (int i = 0; i < linkedCount; ++i) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(linked[i]) : nullptr;
    if (!s) continue;
    const ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(linked[i]);
    if (!x) continue;
    OptionContractTerms t{};
    GetOptionContractTerms(*x, &t);
    char name[64] = {};
    GetStockName(name, sizeof name, s);
    // Issuers are gathered from the whole linked list, before any filter, so the bar offers every
    // issuer found among the warrant kinds.
    if (IsHkWarrantLetter(t.productKind)) HkAddIssuer(&issuers, HkIssuerKey(name));
  }
  // The issuer filter is a number judged against the issuer list just rebuilt. Keeping the old one
  // could select a different issuer, so all filters return to their defaults; kind is kept.
  filters = HkWarrantFilters{};
  if (filterBar && filterBar->GetSafeHwnd()) {
    filterBar->FillIssuers(issuers);
    filterBar->ResetFilters();
  }
  ApplyFilter();
}

void HKQZFX_UNIT::SetFilter(int k, const int f[5]) {
  kind = k;
  filters.type = f[0];
  filters.issuer = f[1];
  filters.moneyness = f[2];
  filters.street = f[3];
  filters.days = f[4];
  ApplyFilter();
}

// Rebuilds the shown list from linked and brings sort, scroll position, painting, requests and
// timers into line with it. Every change of underlying or filter ends here.
void HKQZFX_UNIT::ApplyFilter() {
  int n = 0;
  counts[0] = counts[1] = 0;
  std::fill(std::begin(filtered), std::end(filtered), -1);
  for (int i = 0; i < linkedCount; ++i) {
    HkWarrantRow r;
    if (!ReadHkWarrantRow(linked[i], &r)) continue;
    if (!HkKindAdmits(kind, r.letter)) continue;
    // Counted after the kind test but before the other filters, so the panel shows the split of
    // the whole kind. If 20 warrants are admitted, 12 of them on the first side, and 5 pass the
    // filters, the counts are 12 and 8 while rowCount is 5.
    ++counts[HkFirstSide(r.letter) ? 0 : 1];
    HkWarrantFacts facts;
    facts.letter = r.letter;
    facts.issuer = r.issuer;
    facts.moneyness = r.moneyness;
    facts.streetRatio = r.streetRatio;
    facts.days = r.days;
    if (!HkWarrantPasses(filters, issuers, facts)) continue;
    filtered[n++] = linked[i];
  }
  // Must be set before SortRows, which takes the number of entries from it.
  rowCount = n;
  std::copy(filtered, filtered + n, displayed);
  std::fill(displayed + n, std::end(displayed), -1);
  // Keeps the cursor inside a shorter list: row 9 of a list cut to 4 entries becomes row 3, and an
  // empty list gives row 0.
  if (curRow >= rowCount) curRow = std::max(0, rowCount - 1);
  if (panel && panel->GetSafeHwnd()) panel->SetCounts(kind, counts);
  SortRows();
  SetTopRow(0);
  SetHScrollPos(0);
  // Painting comes before RequestQuotes because it works out how many rows fit on the page, and
  // the request covers just those rows.
  UnitProc(15, 0, 0);
  ApplyLook();
  RequestQuotes();
  RestartTimers();
}

// Sorts from filtered into displayed, never in place, so filtered keeps the linked order and each
// sort starts from the same sequence. The cursor is a row number and is not moved here, so it may
// stand on another warrant afterwards.
void HKQZFX_UNIT::SortRows() {
  const int n = rowCount;
  ClearShown();
  // Column 0 means unsorted: clicking the code title brings back the linked order.
  if (sortColumn <= 0 || sortColumn >= kHkqzCols) {
    std::copy(filtered, filtered + n, displayed);
    return;
  }
  if (sortColumn <= 3) {
    std::vector<std::string> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      HkWarrantRow r;
      // The result can be ignored, because a failed read leaves empty texts here and index -1 in
      // the numeric branch below, where HkqzSortValue turns it into kHkNoValue.
      ReadHkWarrantRow(filtered[i], &r);
      std::string k = sortColumn == 1 ? r.name : sortColumn == 2 ? r.issuer : r.kindName;
      // The limit is in bytes, so a name in double-byte characters is compared on its first 22
      // characters.
      if (k.size() > 44) k.resize(44);
      keys[static_cast<size_t>(i)] = k;
    }
    HkSortByText(filtered, keys, n, sortDescending != 0, displayed);
    return;
  }
  std::vector<double> values(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    HkWarrantRow r;
    ReadHkWarrantRow(filtered[i], &r);
    values[static_cast<size_t>(i)] = HkqzSortValue(r, sortColumn);
  }
  HkSortByValue(filtered, values.data(), n, sortDescending != 0, displayed);
}

void HKQZFX_UNIT::SortOnColumn(int col) {
  if (col < 0 || col >= kHkqzCols) return;
  // The first click on a title sorts descending, and each further click on the same title reverses
  // the order.
  if (col != sortColumn) {
    sortColumn = col;
    sortDescending = 1;
  } else {
    sortDescending = !sortDescending;
  }
  SortRows();
  SetTopRow(0);
  UnitProc(15, 0, 0);
}

// ---- Requests and answers --------------------------------------------------------------------------

void HKQZFX_UNIT::BuildRequest(std::vector<BYTE>* main, int* nMain, std::vector<BYTE>* ext,
                               int* nExt) const {
  // Both buffers are zeroed at full size, so codes shorter than their field are padded with zeros.
  // The caller must go by the two counts, not by the vector sizes.
  main->assign(kHkqzMaxRequest * wire::kKeySize7, 0);
  ext->assign(kHkqzMaxRequest * wire::kKeySize10, 0);
  *nMain = *nExt = 0;
  auto add = [&](int index) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s || IsLocalInstrument(s)) return;
    if (IsExtStockLoaded(s)) {
      // Each list has its own limit, and entries beyond it are dropped silently.
      if (*nExt >= kHkqzMaxRequest) return;
      BYTE* e = ext->data() + (*nExt)++ * wire::kKeySize10;
      e[0] = s->nMarket;
      std::memcpy(e + 1, s->Code, std::min<size_t>(9, strnlen(s->Code, sizeof s->Code)));
    } else {
      if (*nMain >= kHkqzMaxRequest) return;
      // An entry is one market byte followed by up to 6 code bytes without a terminator. Entry 3
      // starts at byte 21.
      BYTE* e = main->data() + (*nMain)++ * wire::kKeySize7;
      e[0] = s->nMarket;
      std::memcpy(e + 1, s->Code, std::min<size_t>(6, strnlen(s->Code, sizeof s->Code)));
    }
  };
  // Added first so that a long page cannot crowd the underlying out of the limit.
  if (underlying >= 0) add(underlying);
  // Before the page size is known rowsToDraw is 0. The whole list is then offered from the top,
  // and the limit in add bounds it.
  const int first = topRow, count = topRow == 0 && rowsToDraw == 0 ? rowCount : rowsToDraw;
  for (int i = 0; i < count && first + i < rowCount; ++i) add(displayed[first + i]);
}

void HKQZFX_UNIT::RequestQuotes() {
  std::vector<BYTE> main, ext;
  int nMain = 0, nExt = 0;
  BuildRequest(&main, &nMain, &ext, &nExt);
  if (nMain == 0 && nExt == 0) return;
  if (hostWnd && hostWnd->GetSafeHwnd()) hostWnd->SendMessage(kUmGetCommId, 0, 0);
  // Set before either request is sent, so that OnAnswer can recognise the answer by its kind even
  // when the requester id differs.
  g_CurRequest.answerKind = kHkqzAnswerKind;
  if (!g_pHqProtocol) return;
  // Each host is tested separately, so one being offline does not hold back the request to the
  // other.
  if (nMain > 0 && g_bHostOnline[kQuoteHost]) g_pHqProtocol->ReqQuotes(main.data(), nMain, 0);
  if (nExt > 0 && g_bHostOnline[kExtHost]) g_pHqProtocol->ReqDsQuotes(ext.data(), nExt, 1);
}

void HKQZFX_UNIT::Refresh() {
  // This check covers timed refreshes. ApplyFilter calls RequestQuotes directly, so a new list is
  // requested at any hour.
  if (IsNoRefreshTime()) return;
  const BYTE old = SendMode;
  // The mode is changed for this one request and restored at once, so later requests are sent in
  // the mode that was set before.
  SendMode = 2;
  RequestQuotes();
  SendMode = old;
}

// Starts both intervals afresh, so the next refresh comes a full period after the request just
// made. The timers belong to the host window, which has to pass WM_TIMER on to UnitProc.
void HKQZFX_UNIT::RestartTimers() {
  if (!hostWnd || !hostWnd->GetSafeHwnd()) return;
  hostWnd->KillTimer(kTimerRefresh);
  hostWnd->SetTimer(kTimerRefresh, static_cast<UINT>(GetGridRefreshTime(0, 1)), nullptr);
  hostWnd->KillTimer(kTimerRepaint);
  hostWnd->SetTimer(kTimerRepaint, 600, nullptr);
}

void HKQZFX_UNIT::OnAnswer(WORD requesterId, BOOL extHost) {
  if (!g_pHqProtocol) return;
  const CurAnswer& head = g_CurAnswer[extHost ? kExtHost : kQuoteHost];
  // Either a matching requester id or a matching kind is enough; the answer is ignored when both
  // differ.
  if (head.requesterId != requesterId && head.answerKind != kHkqzAnswerKind) return;
  if (extHost) {
    BYTE keys[kHkqzMaxRequest * wire::kKeySize10];
    g_pHqProtocol->GetDsQuotesAns(keys, kHkqzMaxRequest);
    // The answer has already been taken in at this point, so one with id 0 passes through the
    // protocol object but causes no sort or repaint.
    if (head.requesterId == 0) return;
  } else {
    // Static storage keeps the 80 records off the stack. The buffer is shared by all units of this
    // class, so nothing may be kept in it between calls.
    static QuoteAnsRec recs[kHkqzMaxRequest];
    g_pHqProtocol->GetQuotesAns(recs, kHkqzMaxRequest);
  }
  // New figures can change the order, so the list is sorted before it is painted.
  SortRows();
  UnitProc(15, 0, 0);
  if (panel && panel->GetSafeHwnd()) panel->RepaintStrip();
}

// ---- Messages ---------------------------------------------------------------------------------------

LRESULT HKQZFX_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmSetRect: {
      // The position is read as signed, since a unit may lie left of or above the origin: 0xFFF6
      // must become -10, not 65526.
      const int x = static_cast<short>(LOWORD(wParam)), y = static_cast<short>(HIWORD(wParam));
      const int cx = LOWORD(lParam), cy = HIWORD(lParam);
      if (panel && panel->GetSafeHwnd()) panel->MoveWindow(x, y, cx, kPanelHeight);
      if (filterBar && filterBar->GetSafeHwnd())
        filterBar->MoveWindow(x, y + (panel ? kPanelHeight : 0), cx, kPanelHeight);
      // The grid takes what is left below the strips. With y 100, height 500 and a panel it runs
      // from 148 to 600, and without a panel from 124.
      SetRect(CRect(x, y + kPanelHeight * (1 + (panel ? 1 : 0)), x + cx, y + cy), FALSE);
      return 1;
    }
    // 15 is the value of WM_PAINT. The unit also calls this case directly to repaint at once, so
    // it draws on a DC from GetDC instead of waiting for an invalidated region.
    case 15:
      if (hostWnd && hostWnd->GetSafeHwnd()) {
        CDC* dc = hostWnd->GetDC();
        if (dc) {
          Paint(dc);
          hostWnd->ReleaseDC(dc);
        }
      }
      return 1;
    case WM_KEYDOWN:
      OnKey(static_cast<UINT>(wParam));
      return 0;
    case WM_TIMER:
      // A refresh tick during a download is skipped, not postponed; the next tick tries again.
      // Repaint ticks go on regardless.
      if (wParam == kTimerRefresh && !g_RefreshBusy.bDataDownload && !g_RefreshBusy.bDayFileDownload)
        Refresh();
      else if (wParam == kTimerRepaint)
        UnitProc(15, 0, 0);
      return 1;
    case WM_MOUSEMOVE:
      if (g_pHoverTip && hostWnd)
        g_pHoverTip->OnMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), hostWnd);
      return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONUP: {
      if (!hostWnd || !hostWnd->GetSafeHwnd()) return 1;
      CDC* dc = hostWnd->GetDC();
      const CPoint p(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      if (message == WM_LBUTTONDOWN)
        OnLButtonDown(dc, p);
      else
        OnRButtonUp(dc, p);
      if (dc) hostWnd->ReleaseDC(dc);
      return 1;
    }
    case kMsgGridUnitHScroll: ScrollToColumn(static_cast<int>(wParam)); return 1;
    case kMsgGridUnitVScroll: ScrollToRow(static_cast<int>(wParam)); return 1;
    case kUmGetSecurity: return GetCurrentSecurity();
    default: return 0;
  }
}

int HKQZFX_UNIT::HeaderColumnAt(int x) const {
  // GetColumnPos is not const in the base interface, although the lookup here changes nothing.
  auto* self = const_cast<HKQZFX_UNIT*>(this);
  const int lx = x - unitRect.left;
  for (int col = 0; col < kHkqzCols; ++col) {
    int w = 0;
    const int left = self->GetColumnPos(col, &w);
    // The right edge is exclusive, so neighbouring columns never both claim a pixel: a column at
    // 40 with width 56 ends at 95, and 96 belongs to the next. Columns of zero width are passed
    // over.
    if (w > 0 && lx >= left && lx < left + w) return col;
  }
  return -1;
}

void HKQZFX_UNIT::OnLButtonDown(CDC* dc, CPoint p) {
  ClickRow(dc, p.x, p.y, 0);
  if (p.y <= unitRect.top + headerHeight) {
    const int col = HeaderColumnAt(p.x);
    if (col >= 0) SortOnColumn(col);
  }
}

void HKQZFX_UNIT::OnRButtonUp(CDC* dc, CPoint p) {
  ClickRow(dc, p.x, p.y, 1);
  CMenu res;
  if (!res.LoadMenu(181)) return;
  CMenu* sub = res.GetSubMenu(5);
  CWnd* main = AfxGetMainWnd();
  if (!sub || !main || !hostWnd) return;
  CPoint screen = p;
  // TrackPopupMenu expects screen coordinates, while the click arrives in those of the host
  // window.
  hostWnd->ClientToScreen(&screen);
  // The main window owns the menu and so receives the chosen command. The call returns once the
  // menu has closed, and the focus then goes back to the host.
  sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, main);
  hostWnd->SetFocus();
}

// ---- Painting ---------------------------------------------------------------------------------------

void HKQZFX_UNIT::CalcMetrics(CDC* dc) {
  // Measures one full-width character, which is two bytes in GB encoding. The lower bound of 1
  // keeps the sizes derived from it above zero.
  const CSize e = dc->GetTextExtent("试", 2);
  charWidth = std::max(1, static_cast<int>(e.cx));
  textHeight = std::max(1, static_cast<int>(e.cy));
  // With a text height of 16, the header is 27 pixels high and each row 22.
  headerHeight = textHeight + 11;
  rowHeight = textHeight + 6;
  colHeaderHeight = textHeight + 7;
  baseRowHeight = textHeight + 6;
  numColWidth = static_cast<int>(charWidth * 2.2);
}

void HKQZFX_UNIT::PaintHeader(CDC* mem, int width) {
  const COLORREF header = Slot(kSlotGridHeader), arrow = Slot(kSlotSortArrow);
  visibleCols = 0;
  for (int col = 0; col < kHkqzCols; ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w);
    if (w < 1) continue;
    if (x >= width) break;
    // Counts scrollable columns that fit completely; a column cut off at the right edge is drawn
    // but not counted.
    if (col >= fixedCols && x + w <= width) ++visibleCols;
    const std::string title = ShownReportTitle(GetHkqzColumn(col).title);
    const char* shown = ToTradStr(title.c_str());
    CRect rc(x, 2, x + w, headerHeight);
    if (col == sortColumn && sortColumn != 0) {
      const char* mark = sortDescending ? "↓" : "↑";
      if (col == 1) {
        g_DrawToolkit.DrawTextF(mem, &rc, header, DT_LEFT | DT_SINGLELINE, "%s", shown);
        // The name title is left-aligned and two characters long, so its arrow is placed just
        // after those two character widths.
        CRect ra(x + 2 * charWidth + 2, 2, x + w, headerHeight);
        g_DrawToolkit.DrawTextF(mem, &ra, arrow, DT_LEFT | DT_SINGLELINE, "%s", ToTradStr(mark));
      } else {
        // Leaves room for the arrow at the right edge. With charWidth 16 the title ends 11 pixels
        // earlier than the cell.
        CRect rt(x, 2, x + w - charWidth / 2 - 3, headerHeight);
        g_DrawToolkit.DrawTextF(mem, &rt, header, DT_RIGHT | DT_SINGLELINE, "%s", shown);
        g_DrawToolkit.DrawTextF(mem, &rc, arrow, DT_RIGHT | DT_SINGLELINE, "%s", ToTradStr(mark));
      }
    } else if (col == 0) {
      CRect rl(x + 2, 2, x + w, headerHeight);
      g_DrawToolkit.DrawTextF(mem, &rl, header, DT_LEFT | DT_SINGLELINE, "%s", shown);
    } else if (col == 1) {
      g_DrawToolkit.DrawTextF(mem, &rc, header, DT_LEFT | DT_SINGLELINE, "%s", shown);
    } else {
      CRect rr(x, 2, x + w - 3, headerHeight);
      g_DrawToolkit.DrawTextF(mem, &rr, header, DT_RIGHT | DT_SINGLELINE, "%s", shown);
    }
  }
}

void HKQZFX_UNIT::DrawFigure(CDC* mem, int rp, int col, const HkWarrantRow& r) {
  const COLORREF text = Slot(kSlotChartText);
  const int dec = r.decimals;
  const bool priced = r.prevClose > kPresent && r.last > kPresent;
  auto none = [&] { DrawCellText(mem, rp, col, 0, kNone, text, 0, FALSE, nullptr); };
  auto price = [&](float v, float* shown) {
    // Written as a negated comparison so that a NaN also ends up as dashes.
    if (!(v > kPresent)) return none();
    if (UserSettings.DrawBlue && shown && rp >= 0 && rp < kHkMaxRows) {
      // PaintRow stores the new prices after drawing the row, so this is still the price of the
      // previous paint. A move from 0.250 to 0.255 fills the cell, and the fill has to come before
      // the text or it would cover it.
      const float before = shown[rp];
      if (before > kPresent && std::fabs(before - v) > kPresent) {
        int w = 0;
        const int x = GetColumnPos(col, &w);
        CRect cell(x + 2, headerHeight + rp * rowHeight + 2, x + w - 2, headerHeight + (rp + 1) * rowHeight - 2);
        if (CBrush* b = g_DrawToolkit.GetBrush(5)) mem->FillRect(&cell, b);
      }
    }
    DrawCellPrice(mem, rp, col, 0, v, r.prevClose, dec, 0);
  };
  switch (col) {
    case 2: DrawCellText(mem, rp, col, 0, r.issuer.c_str(), text, 2, FALSE, nullptr); return;
    case 3:
      DrawCellText(mem, rp, col, 0, r.market == 32 ? ToTradStr(r.kindName.c_str()) : "",
                   r.callPut == 'C' ? Slot(kSlotUp) : Slot(kSlotDownCandle), 0, FALSE, nullptr);
      return;
    case 4: price(r.last, lastShown); return;
    case 7: price(r.bid, bidShown); return;
    case 8: price(r.ask, askShown); return;
    case 5:
      if (!priced) return none();
      DrawCellPrice(mem, rp, col, 0, r.last - r.prevClose, 0, dec, 0);
      return;
    case 6: {
      if (!priced) return none();
      const float pct = (r.last - r.prevClose) * 100.0f / r.prevClose;
      // Drops decimals as the number grows, to stay within the column: 85.25 keeps two, 1234.5
      // keeps one and 12345 none.
      const int d = std::fabs(pct) >= 10000 ? 0 : std::fabs(pct) >= 1000 ? 1 : 2;
      DrawCellPrice(mem, rp, col, 0, pct, 0, d, 0);
      return;
    }
    case 9:
      if (!(r.open > kPresent || r.volume != 0)) return none();
      DrawCellText(mem, rp, col, 0, FormatAmount7(r.volume), Slot(kSlotGridVolume), 0, FALSE, nullptr);
      return;
    case 10:
      if (!(r.open > kPresent || r.amount > kPresent)) return none();
      DrawCellText(mem, rp, col, 0, FormatAmount6(r.amount), Slot(kSlotGridOther), 0, FALSE, nullptr);
      return;
    case 11:
      if (!(r.nominal > kPresent)) return none();
      DrawCellNumber(mem, rp, col, 0, r.nominal, dec, text, 0, 0);
      return;
    case 12:
      if (r.expiry < 1) return none();
      DrawCellTextF(mem, rp, col, 0, text, "%ld", static_cast<long>(r.expiry));
      return;
    case 13:
      if (r.expiry <= kUnknownExpiryDate) return none();
      DrawCellTextF(mem, rp, col, 0, text, "%ld", static_cast<long>(r.days));
      return;
    case 14: DrawCellPrice(mem, rp, col, 0, r.gearing, 0, 2, 0); return;
    case 15: DrawCellPrice(mem, rp, col, 0, r.effGearing, 0, 2, 0); return;
    case 16: DrawCellNumber(mem, rp, col, 0, r.strike, dec, text, 0, 0); return;
    case 17:
      if (!HasTerms(r)) return none();
      DrawCellText(mem, rp, col, 0, SmartFloatToStr(r.ratio, 3), text, 0, FALSE, nullptr);
      return;
    case 18:
      // A missing street quantity is shown as 0.00 rather than dashes, although the sort may treat
      // the same warrant differently by market.
      if (!(r.street > kPresent)) {
        DrawCellText(mem, rp, col, 0, "0.00", text, 0, FALSE, nullptr);
        return;
      }
      DrawCellNumber(mem, rp, col, 0, r.street, 2, text, 0, 0);
      return;
    case 19:
      if (!(r.issued > 0.01f)) {
        DrawCellText(mem, rp, col, 0, "0.00", text, 0, FALSE, nullptr);
        return;
      }
      DrawCellNumber(mem, rp, col, 0, r.streetRatio, 2, text, 0, 0);
      return;
    case 20: DrawCellPrice(mem, rp, col, 0, r.intrinsic, 0, 3, 0); return;
    case 21: DrawCellPrice(mem, rp, col, 0, r.timeValue, 0, 3, 0); return;
    case 22: DrawCellPrice(mem, rp, col, 0, r.moneyness, 0, 2, 0); return;
    case 23: DrawCellPrice(mem, rp, col, 0, r.premium, 0, 2, 0); return;
    case 24: DrawCellPrice(mem, rp, col, 0, r.histVol * 100, 0, 2, 0); return;
    case 25: DrawCellPrice(mem, rp, col, 0, r.impliedVol * 100, 0, 2, 0); return;
    default: return;
  }
}

void HKQZFX_UNIT::PaintRow(CDC* mem, int rp, int row) {
  HkWarrantRow r;
  // A security without a record leaves its row blank, and the remembered prices for that position
  // stay as they were. Success also proves that the data manager exists, so the next line uses it
  // untested.
  if (!ReadHkWarrantRow(displayed[row], &r)) return;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(r.index);
  if (numColWidth > 3) {
    CRect rc(0, headerHeight + rp * rowHeight, numColWidth, headerHeight + (rp + 1) * rowHeight);
    g_DrawToolkit.DrawTextF(mem, &rc, Slot(kSlotChartText), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            "%4d", row + 1);
  }
  for (int col = 0; col < kHkqzCols; ++col) {
    int w = 0;
    GetColumnPos(col, &w);
    if (w < 1) continue;
    if (col == 0) {
      char code[32] = {};
      GetStockCodeText(code, sizeof code, s);
      DrawCellText(mem, rp, col, 0, code, Slot(kSlotGridName), 1, TRUE, nullptr);
    } else if (col == 1) {
      DrawCellText(mem, rp, col, 0, r.name.c_str(), GetGpBlockColor(s, Slot(kSlotGridName), -1), 1,
                   TRUE, s);
    } else {
      DrawFigure(mem, rp, col, r);
    }
  }
  // Must follow the drawing of the cells, because DrawFigure compares against the old values. The
  // range test protects the fixed arrays when a page has more rows than they hold.
  if (rp >= 0 && rp < kHkMaxRows) {
    lastShown[rp] = r.last;
    bidShown[rp] = r.bid;
    askShown[rp] = r.ask;
  }
}

void HKQZFX_UNIT::Paint(CDC* target) {
  if (!target) return;
  GetGridRect(&gridRect);
  const int w = gridRect.Width(), h = gridRect.Height();
  if (w <= 0 || h <= 0) return;
  // Too low for a header and a useful row, so the area is just filled.
  if (h < 40) {
    if (CBrush* b = g_DrawToolkit.GetBrush(6)) target->FillRect(&gridRect, b);
    return;
  }
  const bool painted = PaintThroughBitmap(target, w, h, [&](CDC* mem) {
    // Comes first because the page size, header and column positions all depend on these sizes,
    // and the font may have changed since the last paint.
    CalcMetrics(mem);
    mem->FillSolidRect(0, 0, w, h, Slot(kSlotGridBack));
    CalcPageRows();
    PaintHeader(mem, w);
    CalcVisibleColsWhole();
    const COLORREF line = Slot(kSlotGridLine);
    for (int i = 0; i < rowsToDraw && topRow + i < rowCount; ++i) {
      PaintRow(mem, i, topRow + i);
      if (line != Slot(kSlotGridBack)) mem->FillSolidRect(0, headerHeight + (i + 1) * rowHeight - 1, w, 1, line);
    }
  });
  // Cursor and marks are drawn straight onto the target, over the finished picture, so they have
  // to wait until the bitmap has been copied.
  if (!painted) return;
  // Marks replace the cursor: once the list holds any, just the rows marked as used are
  // highlighted.
  if (marks.empty()) {
    if (rowCount > 0) DrawCursorRow(target);
  } else {
    for (const GridMark& m : marks)
      if (m.used) DrawMarkedRow(target, m.topRow + m.rowInPage);
  }
}
