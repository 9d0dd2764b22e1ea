// QQTLWT_UNIT: creation and rebuilding, the quotes of the underlyings and of the user's legs,
// the five panels' painting, selection, the add and delete buttons and the keys.
#include "options/arbitrage/qqtlwtunit.h"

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
#include "comm/wire/wirecodes.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "frame/frameutil.h"
#include "frame/optiondlgcmds.h"
#include "info/openers/urlopen.h"
#include "options/contracts/optionchain.h"
#include "options/optpicture.h"
#include "options/profit/qqypgraphunit.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/sys/clock.h"
#include "platform/win/winuser.h"
#include "platform/wnd/windc.h"
#include "records/quoterecs.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/skinscrollbar.h"
#include "trade/modulehost.h"
#include "units/comview2.h"
#include "units/unitmsg.h"

namespace {

// The cap on keys in one request to each host; the answer buffers in OnQuotesAns are sized by the
// same number, so change both together.
constexpr int kMaxRequest = 80;
// Prices and profits at or around zero count as absent. Comparing floats against this small
// threshold instead of zero keeps rounding residue from being drawn as a value.
constexpr float kPresent = 0.00009f;
constexpr WORD kOptionAnswerKind = 41;

// Gives null for a negative index or before the data manager exists, so callers test one pointer
// instead of both conditions.
const StockInfo* StockOf(int index) { return g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr; }

// MainCode may fill its whole array without a terminator, so it is copied into a zeroed buffer one
// byte longer before the lookup. The result is -1 when the code is not found in the product's
// market.
int ProductUnderlying(const FuturesProduct& p) {
  if (!g_pHqDataMgr) return -1;
  char code[sizeof p.MainCode + 1] = {};
  std::memcpy(code, p.MainCode, sizeof p.MainCode);
  const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code, p.nMarket);
  return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
}

std::string Gb(const CString& s) { return std::string(static_cast<const char*>(s)); }

// Decimals shrink as the magnitude grows, so the text keeps to its column: 12.345 is shown with
// two decimals, 1234.5 with one and 12345 with none. The sign plays no part in the choice.
std::string ChangeText(float change) {
  const float a = std::fabs(change);
  return Gb(FloatToStr(change, a >= 10000 ? 0 : a >= 1000 ? 1 : 2));
}

constexpr int kTlScrollBarW = 16;
constexpr int kSlotButtonHover = 29;

// The header buttons' colour: slot 29 while hovered.
COLORREF ButtonColor(bool hovered) { return GetSchemeColor(hovered ? kSlotButtonHover : kSlotChartText); }

const char* KindName(int kind) {
  switch (kind) {
    case 0: case 1: return "平价套利";
    case 2: return "垂直套利";
    case 3: return "箱型套利";
    default: return "";
  }
}

}  // namespace

// Maps a position in the product table to a security index. The same -1 stands for a position out
// of range, an underlying that is not found and one that is not monitored.
int QQTlMonitoredUnderlying(int product) {
  if (product < 0 || product >= GetFuturesProductCount()) return -1;
  const int u = ProductUnderlying(*GetFuturesProduct(product));
  return u >= 0 && IsMonitoredUnderlying(u) ? u : -1;
}

// Lets other code drive the unit without knowing its class. It returns the panel kind whatever the
// op, and -1 for a unit of another class, so a caller can also use it to ask what a unit is. Op 2
// takes effect on the parity panel alone.
int QQTlUnitOperation(CUnitBase* unit, int op, int security) {
  auto* u = dynamic_cast<QQTLWT_UNIT*>(unit);
  if (!u) return -1;
  if (op == 0) u->Rebuild();
  else if (op == 1) u->CalcArbitrage();
  else if (op == 2 && u->PanelKind() == kTlParityPanel) u->SetUnderlying(security);
  return u->PanelKind();
}

QQTLWT_UNIT::QQTLWT_UNIT(const UnitCreateInfo* info, int panelKind) : CUnitBase(info), calc(panelKind) {}

// The panel of the user's own combinations writes their file, while each panel writes the
// settings. The scroll bar's window is destroyed here, before the smart pointer frees the object
// behind it.
QQTLWT_UNIT::~QQTLWT_UNIT() {
  if (calc.panelKind == kTlMinePanel) SaveQQWdtl();
  SaveQQTlSett();
  if (scrollBar && scrollBar->GetSafeHwnd()) scrollBar->DestroyWindow();
  DeleteOptionPicture(helpPicture);
}

// The width left for content. When Create could not make the bar, scrollBar is null and the full
// width is used.
int QQTLWT_UNIT::DrawWidth() const {
  const int w = GetRect().Width();
  return scrollBar ? std::max(0, w - kTlScrollBarW) : w;
}

void QQTLWT_UNIT::PlaceScrollBar() {
  if (!scrollBar || !scrollBar->GetSafeHwnd()) return;
  const CRect& r = GetRect();
  scrollBar->SetWindowPos(nullptr, r.right - kTlScrollBarW, r.top, kTlScrollBarW, std::max(0, r.Height()),
                          SWP_NOZORDER | SWP_SHOWWINDOW);
}

// The bar counts rows, not pixels: its range runs from 0 to the last row index, so a table of 30
// rows gives 0 to 29, and an empty one 0 to 0.
void QQTLWT_UNIT::ResetScrollBar() {
  if (!scrollBar || !scrollBar->GetSafeHwnd()) return;
  const COLORREF c1 = GetSchemeColor(1), c0 = GetSchemeColor(0);
  scrollBar->SetColors(c1, 1, c0, c1);
  scrollBar->SetRange(0, std::max(Rows() - 1, 0));
  scrollBar->SetPos(0);
}

void QQTLWT_UNIT::SyncScrollBar() {
  if (scrollBar && scrollBar->GetSafeHwnd()) scrollBar->SetPos(std::max(selected, 0));
}

// Mouse positions arrive in view coordinates and are made relative to the unit first. A repaint
// follows only when one of the two hover states flips, since each paint redraws the whole panel.
void QQTLWT_UNIT::OnMouseMove(CPoint at) {
  const CRect& u = GetRect();
  const CPoint p(at.x - u.left, at.y - u.top);
  const bool add = calc.panelKind != kTlUnderlyingPanel && CRect(90, 3, 140, 21).PtInRect(p);
  const bool help = calc.panelKind == kTlParityPanel && CRect(150, 3, 205, 21).PtInRect(p);
  if (add == hoverAdd && help == hoverHelp) return;
  hoverAdd = add;
  hoverHelp = help;
  UnitProc(kUmPaint, 0, 0);
}

void QQTLWT_UNIT::OnScroll(int pos) {
  const long long now = static_cast<long long>(GetTickCount64());
  // Drags send positions faster than a full repaint is worth, so those less than 30 ms after the
  // last accepted one are dropped.
  if (now - lastScrollMs < 30) return;
  lastScrollMs = now;
  const int rows = Rows();
  if (rows <= 0) return;
  const int first = std::clamp(pos, 0, rows - 1);
  // The selection moves by the same distance as the first row and so keeps its place on the
  // screen: with firstRow 10, selected 13 and a new first row of 25, it becomes 28. This must run
  // before firstRow is overwritten.
  selected = std::clamp(selected + first - firstRow, 0, rows - 1);
  firstRow = first;
  UnitProc(kUmPaint, 0, 0);
  if (scrollBar && scrollBar->GetSafeHwnd()) scrollBar->SetPos(first);
}

// The row count that scrolling, selection and keys all clamp against. Its source differs by panel:
// the underlyings, the strikes of the matrix, or the count held by calc.
int QQTLWT_UNIT::Rows() const {
  switch (calc.panelKind) {
    case kTlUnderlyingPanel: return static_cast<int>(underlyings.size());
    case kTlParityPanel: return static_cast<int>(calc.strikes.size());
    default: return calc.rowCount;
  }
}

// Order matters here. The files are loaded first because Rebuild asks for quotes, which consults
// the monitored set; the underlyings are collected before the month lists, which are sized by
// them.
BOOL QQTLWT_UNIT::Create(CWnd* view, UINT) {
  ownerView = dynamic_cast<CComView2*>(view);
  if ((calc.panelKind == kTlUnderlyingPanel || calc.panelKind == kTlParityPanel) && view && view->GetSafeHwnd()) {
    scrollBar = std::make_unique<CSkinScrollBar>();
    if (scrollBar->Create(kSkinScrollBarClass, "", WS_CHILD | WS_VISIBLE, CRect(), view, 0)) {
      scrollBar->SetOwner(0, view, kUmSlotMsgB, GetSlot());
      PlaceScrollBar();
    } else {
      // Without a window the object is dropped, so that DrawWidth does not reserve a strip for a
      // bar that is not there.
      scrollBar.reset();
    }
  }
  if (calc.panelKind == kTlMinePanel) LoadQQWdtl();
  // The help button's picture; without it the button is its text alone.
  if (calc.panelKind == kTlParityPanel && !helpPicture) helpPicture = NewOptionPicture(kOptionHelpPicture);
  LoadQQTlSett();
  // Products whose underlying cannot be found are skipped, so a position in underlyings is not a
  // position in the product table.
  for (int p = 0; p < GetFuturesProductCount() && underlyings.size() < static_cast<size_t>(kChainCapacity); ++p) {
    const int u = ProductUnderlying(*GetFuturesProduct(p));
    if (u >= 0) underlyings.push_back(u);
  }
  if (!underlyings.empty() && calc.panelKind == kTlParityPanel) {
    calc.underlying = underlyings[0];
    calc.product = GetFuturesProduct(0);
    calc.BuildParityAxes();
  }
  if (calc.panelKind == kTlUnderlyingPanel) BuildUnderlyingMonths();
  Rebuild();
  if (ownerView) ownerView->RequestArbitrageQuotes();
  return TRUE;
}

// Fills, for each underlying, an ascending list of its contract months without duplicates, from
// the first product that matches. Painting takes the first four entries as the month columns.
// lastDrawn starts at zero, which means no price has been drawn yet.
void QQTLWT_UNIT::BuildUnderlyingMonths() {
  rowMonths.assign(underlyings.size(), {});
  lastDrawn.assign(underlyings.size(), 0);
  for (size_t i = 0; i < underlyings.size(); ++i) {
    const StockInfo* s = StockOf(underlyings[i]);
    for (int p = 0; s && p < GetFuturesProductCount(); ++p) {
      const FuturesProduct* prod = GetFuturesProduct(p);
      if (ProductUnderlying(*prod) != underlyings[i]) continue;
      for (int g = 0; g < std::clamp<int>(static_cast<int>(prod->nCount), 0, kMaxProductContracts); ++g) {
        // Brings month keys with or without a century to one form: 202503 and 2503 both leave 2503
        // after the modulo and become 202503.
        const int v = 200000 + static_cast<int>(prod->lMonthKey[g] % 10000);
        auto& m = rowMonths[i];
        auto at = std::lower_bound(m.begin(), m.end(), v);
        // lower_bound gives the place that keeps the list sorted, and the month is already present
        // if that place holds the same value. A list stops growing at 90 months.
        if ((at == m.end() || *at != v) && m.size() < 90) m.insert(at, v);
      }
      break;
    }
  }
}

// Starts the panel over for the current local month: candidates, picture, scroll bar, quote
// request, then timers. It does not compute profits; callers that need them at once follow it with
// CalcArbitrage.
void QQTLWT_UNIT::Rebuild() {
  const std::time_t t = std::time(nullptr);
  // The C calendar fields count years from 1900 and months from 0, hence the additions in the call
  // below.
  std::tm now{};
  localtime_r(&t, &now);
  calc.BuildCandidates(now.tm_year + 1900, now.tm_mon + 1);
  UnitProc(kUmPaint, 0, 0);
  ResetScrollBar();
  RequestQuotes();
  if (CWnd* v = GetView(); v && v->GetSafeHwnd()) {
    // The timers belong to the view. Stopping and setting them again restarts their periods: timer
    // 1 requests quotes every 3 seconds and timer 3 repaints every 600 ms, both handled under
    // kUmTimer.
    v->KillTimer(1);
    v->SetTimer(1, 3000, nullptr);
    v->KillTimer(3);
    v->SetTimer(3, 600, nullptr);
  }
  if (ownerView) ownerView->LinkOptionUnits(0);
}

// Prices the candidates from the owner view's table, or from an empty one when there is no such
// view. The number of rows may have changed afterwards, so the selection is clamped, and becomes
// -1 when nothing is left.
void QQTLWT_UNIT::CalcArbitrage() {
  calc.CalcArbitrage(ownerView ? ownerView->ArbitrageTable() : nullptr, ownerView ? ownerView->ArbitrageCount() : 0,
                     ServerDate);
  const int rows = Rows();
  selected = rows > 0 ? std::clamp(selected, 0, rows - 1) : -1;
  UnitProc(kUmPaint, 0, 0);
}

void QQTLWT_UNIT::SetUnderlying(int security) {
  if (!calc.SetUnderlying(security)) return;
  // Column 0 holds the strikes, so this leaves no combination selected until the user picks a
  // month column. The reset precedes Rebuild because that already paints.
  selCol = 0;
  selected = firstRow = 0;
  Rebuild();
  CalcArbitrage();
}

// Collects the securities this panel needs into two key lists, one for each host, and sends those
// that are not empty to hosts that are online. Securities beyond the 80th of a list are left out
// of the request.
void QQTLWT_UNIT::RequestQuotes() {
  std::vector<BYTE> main(kMaxRequest * wire::kKeySize7, 0), ext(kMaxRequest * wire::kKeySize10, 0);
  int nMain = 0, nExt = 0;
  auto add = [&](int index, bool extOnly) {
    const StockInfo* s = StockOf(index);
    if (!s || IsLocalInstrument(s)) return;
    // The host decides the key layout: a market byte followed by up to 9 code bytes for the
    // extended host, or up to 6 for the main one. The buffers start zeroed, so shorter codes are
    // padded with zeros. With extOnly set, a security of the main host is skipped.
    if (IsExtStockLoaded(s)) {
      if (nExt >= kMaxRequest) return;
      BYTE* e = ext.data() + nExt++ * wire::kKeySize10;
      e[0] = s->nMarket;
      std::memcpy(e + 1, s->Code, std::min<size_t>(9, strnlen(s->Code, sizeof s->Code)));
    } else if (!extOnly && nMain < kMaxRequest) {
      BYTE* e = main.data() + nMain++ * wire::kKeySize7;
      e[0] = s->nMarket;
      std::memcpy(e + 1, s->Code, std::min<size_t>(6, strnlen(s->Code, sizeof s->Code)));
    }
  };
  // The parity panel shows one underlying, so it asks for that one alone; the other panels ask for
  // each monitored underlying.
  for (int u : underlyings)
    if (IsMonitoredUnderlying(u) && (calc.panelKind != kTlParityPanel || u == calc.underlying)) add(u, false);
  if (calc.panelKind == kTlMinePanel) {
    // Only legs of rows on the screen are requested. Before the first paint drawn is still 0, and
    // then the candidates from firstRow on are walked instead; at four legs a row, 20 rows fill
    // the list.
    const int rows = drawn > 0 ? drawn : static_cast<int>(calc.candidates.size());
    for (int r = firstRow; r < firstRow + rows && r < static_cast<int>(calc.candidates.size()); ++r)
      for (int k = 0; k < calc.candidates[static_cast<size_t>(r)].cl.legNum && k < kMaxClLegs; ++k)
        add(calc.candidates[static_cast<size_t>(r)].cl.legs[k].index, true);
  }
  if ((nMain == 0 && nExt == 0) || !g_pHqProtocol) return;
  if (CWnd* v = GetView(); v && v->GetSafeHwnd()) v->SendMessage(kUmGetCommId, 0, 0);
  // Set before either request goes out, so that both carry the same answer kind.
  g_CurRequest.answerKind = kOptionAnswerKind;
  if (nMain > 0 && g_bHostOnline[kQuoteHost]) g_pHqProtocol->ReqQuotes(main.data(), nMain, 0);
  if (nExt > 0 && g_bHostOnline[kExtHost]) g_pHqProtocol->ReqDsQuotes(ext.data(), nExt, 1);
}

// The records read here are not used further; the call takes the answer in, and an extended answer
// without keys ends the handling. Only the user's own list recalculates at once. The other panels'
// pictures are refreshed by the repaint timer.
void QQTLWT_UNIT::OnQuotesAns(BOOL extHost) {
  if (!g_pHqProtocol) return;
  if (extHost) {
    BYTE keys[kMaxRequest * wire::kKeySize10];
    if (g_pHqProtocol->GetDsQuotesAns(keys, kMaxRequest) <= 0) return;
  } else {
    // Static to keep 80 full quote records off the stack; the buffer is therefore shared by the
    // units of this class and holds nothing between calls.
    static QuoteAnsRec recs[kMaxRequest];
    g_pHqProtocol->GetQuotesAns(recs, kMaxRequest);
  }
  if (calc.panelKind == kTlMinePanel) CalcArbitrage();
}

void QQTLWT_UNIT::OnSchemeChanged() {
  ResetScrollBar();
  UnitProc(kUmPaint, 0, 0);
}

// The text is remembered even when no notification can be shown. The popup is placed at the unit's
// top left corner, which has to be converted from view to screen coordinates.
void QQTLWT_UNIT::Notice(const char* text) {
  lastNotice = text;
  if (!g_ModuleEntry.pTFrame_ShowNotify || !GetView()) return;
  CPoint p(GetRect().left, GetRect().top);
  GetView()->ClientToScreen(&p);
  g_ModuleEntry.pTFrame_ShowNotify(nullptr, "", ToTradStr(text), 2, 0, 1, p.x, p.y, 0);
}

// ---- Painting --------------------------------------------------------------------------------

void QQTLWT_UNIT::Measure(CDC* dc) {
  // One Chinese character serves as the measure for the layout. The length is taken in bytes from
  // the converted string, because conversion may change it.
  const CSize e = dc->GetTextExtent(ToTradStr("试"), static_cast<int>(std::strlen(ToTradStr("试"))));
  charW = std::max<int>(1, e.cx);
  charH = std::max<int>(1, e.cy);
  rowH = charH + 6;
  headH = calc.panelKind == kTlParityPanel ? 2 * charH + 10 : charH + 8;
  const int height = GetRect().Height() - headH - (calc.panelKind == kTlParityPanel ? 6 : 0);
  const int rows = Rows();
  // visible counts the rows that fit whole, and never more than remain below firstRow. Any result
  // above 78 becomes 79.
  visible = std::max(0, std::min(height / std::max(1, rowH), rows - firstRow));
  if (visible > 78) visible = 79;
  // One more row is drawn when at most one pixel of it is missing. With charH 14 a list has rowH
  // 20 and headH 22; a unit 221 high leaves 199, so visible is 9, 19 pixels remain and drawn is 10
  // if another row exists.
  drawn = visible + (height - visible * rowH >= rowH - 1 && firstRow + visible < rows ? 1 : 0);
}

// Draws into a memory bitmap and copies it in one step, which avoids flicker. Measure has to run
// after the font is selected and before any drawing, because the drawing methods and DrawMark rely
// on the row sizes it sets.
void QQTLWT_UNIT::Paint(CDC* target) {
  const CRect& r = GetRect();
  if (!target || r.Width() <= 0 || r.Height() <= 0) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(target) || !bitmap.CreateCompatibleBitmap(target, r.Width(), r.Height())) return;
  CBitmap* old = mem.SelectObject(&bitmap);
  const CRect local(0, 0, r.Width(), r.Height());
  if (r.Height() < 40) {
    g_DrawToolkit.FillBar(&mem, &local, 6);
  } else {
    mem.FillSolidRect(&local, GetSchemeColor(kSlotGridBack));
    mem.SetBkMode(TRANSPARENT);
    CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 0);
    Measure(&mem);
    if (calc.panelKind == kTlUnderlyingPanel) DrawUnderlyingPanel(&mem, DrawWidth());
    else if (calc.panelKind == kTlParityPanel) DrawMatrix(&mem, DrawWidth());
    else DrawList(&mem, DrawWidth());
    DrawMark(&mem);
    g_DrawToolkit.RestoreFont(&mem, oldFont);
  }
  // Only the content width is copied, so the strip under the scroll bar window is not painted
  // over.
  target->BitBlt(r.left, r.top, DrawWidth(), r.Height(), &mem, 0, 0, SRCCOPY);
  // A bitmap must not be destroyed while it is selected in a device context, so the old one goes
  // back before both go out of scope.
  mem.SelectObject(old);
}

void QQTLWT_UNIT::DrawMark(CDC* dc) {
  if (selected < firstRow || selected >= firstRow + drawn || Rows() == 0) return;
  const COLORREF c = GetSchemeColor(kSlotGridCursor);
  CPen pen(PS_SOLID, 1, c);
  CPen* old = dc->SelectObject(&pen);
  const int w = GetRect().Width();
  if (calc.panelKind == kTlParityPanel) {
    // No month column is chosen when selCol is 0 (strikes) or -1 (outside the table). The old pen
    // is put back on this early exit too, before the local pen is destroyed.
    if (selCol < 1 || selCol > static_cast<int>(calc.months.size())) { dc->SelectObject(old); return; }
    const QQTlRecord& cell = calc.Cell(selected, selCol - 1);
    if (cell.profit >= kPresent) {
      const int cw = (w - 10) / static_cast<int>(calc.months.size() + 1);
      const int y = headH + (selected - firstRow) * rowH;
      CBrush* ob = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
      dc->Rectangle(5 + selCol * cw, y, 5 + (selCol + 1) * cw, y + rowH);
      dc->SelectObject(ob);
    }
  } else {
    // The list panels start their text one pixel lower and get the line at the row's bottom edge,
    // the underlying panel 4 pixels above it. With headH 22 and rowH 20, the third row on the
    // screen is underlined at 82 in a list and at 78 there.
    const int y = headH + (selected - firstRow + 1) * rowH - 4 + (calc.panelKind >= kTlVerticalPanel ? 4 : 0);
    dc->MoveTo(calc.panelKind == kTlUnderlyingPanel ? 32 : 5, y);
    dc->LineTo(w - 10, y);
  }
  dc->SelectObject(old);
}

void QQTLWT_UNIT::DrawUnderlyingPanel(CDC* dc, int w) {
  const COLORREF grey = RGB(128, 128, 128);
  CFont* f = g_DrawToolkit.SelectFont(dc, 6);
  const CSize set = g_DrawToolkit.TextOutF(dc, 4, 4, grey, "%s", ToTradStr("设置"));
  g_DrawToolkit.RestoreFont(dc, f);
  CPen pen(PS_SOLID, 1, grey);
  CPen* op = dc->SelectObject(&pen);
  CBrush* ob = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
  dc->Rectangle(2, 2, 4 + set.cx + 4, 16);
  dc->SelectObject(ob);
  dc->SelectObject(op);
  // Widths are in half characters: with charW 14, a width of 8 gives 56 pixels and one of 6 gives
  // 42.
  static const int kWidths[8] = {8, 9, 8, 8, 6, 6, 6, 6};
  static const char* kTitles[8] = {"代码", "名称", "涨幅%", "现价", "当月", "下月", "下季", "隔季"};
  int x = 24;
  int colX[8], colW[8], cols = 0;
  for (int c = 0; c < 8; ++c) {
    const int cw = charW * kWidths[c] / 2;
    // Columns that no longer fit are dropped from the right. cols then tells the row loop how many
    // places in colX and colW are filled; reading beyond it would use unset values.
    if (x + cw > w) break;
    colX[c] = x;
    colW[c] = cw;
    const COLORREF hc = GetSchemeColor(kSlotGridHeader);
    if (c < 2) g_DrawToolkit.TextOutF(dc, x + 10, headH - rowH + 4, hc, "%s", ToTradStr(kTitles[c]));
    else g_DrawToolkit.TextOutAlignF(dc, x, headH - rowH + 4, hc, cw - 3, "%s", ToTradStr(kTitles[c]));
    x += cw;
    cols = c + 1;
  }
  for (int i = 0; i < drawn && firstRow + i < static_cast<int>(underlyings.size()); ++i) {
    const int row = firstRow + i, y = headH + i * rowH + 3;
    const StockInfo* s = StockOf(underlyings[static_cast<size_t>(row)]);
    if (!s) continue;
    CRect num(0, y, 28, y + rowH - 3);
    g_DrawToolkit.DrawTextF(dc, &num, GetSchemeColor(kSlotGridOther), "%d", row + 1);
    CurrQuote q{};
    if (IsExtStockLoaded(s)) g_pHqDataMgr->GetExtQuote(s, &q, nullptr, nullptr, nullptr);
    else g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
    char code[32] = {}, name[64] = {};
    GetStockCodeText(code, sizeof code, s);
    GetStockName(name, sizeof name, s);
    const COLORREF nameColour = GetSchemeColor(kSlotGridName);
    if (cols > 0) g_DrawToolkit.TextOutF(dc, colX[0] + 10, y, nameColour, "%s", code);
    if (cols > 1) g_DrawToolkit.TextOutF(dc, colX[1] + 10, y, nameColour, "%s", name);
    // Both prices must be present, which also rules out a division by zero. A previous close of
    // 2.50 and a price of 2.55 give 2 percent.
    if (cols > 2 && q.fPrevClose > kPresent && q.fNow > kPresent) {
      const float change = (q.fNow - q.fPrevClose) * 100 / q.fPrevClose;
      g_DrawToolkit.TextOutAlignF(dc, colX[2], y, GetPriceColor(change, 0, FALSE, 2), colW[2] - 3, "%s",
                                  ChangeText(change).c_str());
    }
    if (cols > 3 && q.fNow > kPresent) {
      // The highlight compares with the price of the previous paint, so it shows for one paint
      // after a change and is gone at the next one if the price stays. A remembered value of 0
      // means a first showing, which is not highlighted.
      const float before = static_cast<size_t>(row) < lastDrawn.size() ? lastDrawn[static_cast<size_t>(row)] : 0;
      if (UserSettings.DrawBlue && before > kPresent && std::fabs(before - q.fNow) > kPresent) {
        const CRect bar(colX[3] + 2, y - 2, colX[3] + colW[3] - 2, y + rowH - 4);
        g_DrawToolkit.FillBar(dc, &bar, 5);
      }
      g_DrawToolkit.TextOutAlignF(dc, colX[3], y, GetPriceColor(q.fNow, q.fPrevClose, FALSE, GetPriceDecimals(s)),
                                  colW[3] - 3, "%s", Gb(FloatToStr(q.fNow, GetPriceDecimals(s))).c_str());
      if (static_cast<size_t>(row) < lastDrawn.size()) lastDrawn[static_cast<size_t>(row)] = q.fNow;
    }
    // The conditional yields a temporary vector, whose life the const reference extends to the end
    // of the loop body; a row without a month list gets an empty one.
    const auto& months = static_cast<size_t>(row) < rowMonths.size() ? rowMonths[static_cast<size_t>(row)] : std::vector<int>{};
    for (int m = 0; m < 4 && 4 + m < cols && m < static_cast<int>(months.size()); ++m) {
      // Undoes the century added in BuildUnderlyingMonths, since records carry YYMM: 202503
      // becomes 2503.
      const int yymm = months[static_cast<size_t>(m)] % 200000;
      bool fwd = false, rev = false;
      // All results are scanned because one underlying and month can have combinations of both
      // variants; each lights its own bar, in the up colour for variant 0 and in the down colour
      // otherwise.
      for (const QQTlRecord& r : calc.results)
        if (r.cl.index == underlyings[static_cast<size_t>(row)] && r.month == yymm) (r.variant == 0 ? fwd : rev) = true;
      const int right = colX[4 + m] + colW[4 + m];
      if (fwd) dc->FillSolidRect(right - 26, y, 5, rowH - 6, GetSchemeColor(kSlotGridUp));
      if (rev) dc->FillSolidRect(right - 11, y, 5, rowH - 6, GetSchemeColor(kSlotGridDown));
    }
  }
}

// Column 0 shows the strikes and column c the month at c - 1. The columns share the width less a
// margin of 5 on each side: at a width of 510 with four months each is 100 wide, and the second
// month starts at 205.
void QQTLWT_UNIT::DrawMatrix(CDC* dc, int w) {
  CFont* f = g_DrawToolkit.SelectFont(dc, 4);
  g_DrawToolkit.TextOutF(dc, 5, 5, GetSchemeColor(kSlotBigTitle), "%s", ToTradStr("平价套利矩阵"));
  char name[64] = {};
  if (calc.underlying >= 0) GetStockNameByIndex(name, sizeof name, calc.underlying);
  g_DrawToolkit.TextOutAlignF(dc, w - 210, 5, GetSchemeColor(kSlotChartText), 200, "%s", name);
  addRect.SetRect(100, 2, 140, 20);
  helpRect.SetRect(150, 2, 205, 20);
  g_DrawToolkit.DrawTextF(dc, &addRect, ButtonColor(hoverAdd), "%s", ToTradStr("加入"));
  if (helpPicture) helpPicture->Draw(dc->GetSafeHdc(), helpRect.left, helpRect.top + 4, -1, -1, 0, 0);
  g_DrawToolkit.DrawTextF(dc, &helpRect, ButtonColor(hoverHelp), "%s", ToTradStr("说明"));
  const int cols = static_cast<int>(calc.months.size()) + 1;
  const int cw = (w - 10) / std::max(1, cols);
  const int hy = headH - rowH + 5;
  g_DrawToolkit.TextOutF(dc, 8, hy, GetSchemeColor(kSlotGridHeader), "%s", ToTradStr("行权价"));
  g_DrawToolkit.RestoreFont(dc, f);
  for (int c = 1; c < cols; ++c)
    g_DrawToolkit.TextOutAlignF(dc, 5 + c * cw, hy, GetSchemeColor(kSlotGridHeader), cw - 3, "%d",
                                calc.months[static_cast<size_t>(c - 1)]);
  CPen pen(PS_SOLID, 1, g_DrawToolkit.GetGrayLineColor());
  CPen* op = dc->SelectObject(&pen);
  CBrush* ob = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
  for (int i = 0; i < drawn && firstRow + i < static_cast<int>(calc.strikes.size()); ++i) {
    const int row = firstRow + i, y = headH + i * rowH;
    // Rectangle leaves out its right and bottom edges, so the extra pixel makes neighbouring cells
    // share one grid line instead of drawing two.
    for (int c = 0; c < cols; ++c) dc->Rectangle(5 + c * cw, y, 5 + (c + 1) * cw + 1, y + rowH + 1);
    g_DrawToolkit.TextOutAlignF(dc, 5, y + 3, GetSchemeColor(kSlotGridOther), cw - 3, "%s",
                                Gb(FloatToStr(calc.strikes[static_cast<size_t>(row)], calc.strikeDecimals)).c_str());
    // The axes can be longer than the fixed cell table, so rows and columns beyond its limits keep
    // their grid but are not looked up.
    for (int c = 1; c < cols && row < kTlMatrixRows && c - 1 < kTlMatrixCols; ++c) {
      const QQTlRecord& cell = calc.Cell(row, c - 1);
      if (cell.profit <= kPresent) continue;
      g_DrawToolkit.TextOutAlignF(dc, 5 + c * cw, y + 3, GetSchemeColor(cell.variant == 0 ? kSlotGridUp : kSlotGridDown),
                                  cw - 3, "%s", Gb(FloatToStr(cell.profit, 2)).c_str());
    }
  }
  dc->SelectObject(ob);
  dc->SelectObject(op);
}

// One painter for the vertical, box and own-combination lists. The last has an additional column
// for the kind, which costs its label some width, and its button deletes instead of adds.
void QQTLWT_UNIT::DrawList(CDC* dc, int w) {
  const int kind = calc.panelKind;
  CFont* f = g_DrawToolkit.SelectFont(dc, 4);
  const char* title = kind == kTlVerticalPanel ? "垂直套利组合" : kind == kTlBoxPanel ? "箱型套利组合" : "我的套利组合";
  g_DrawToolkit.TextOutF(dc, 5, 5, GetSchemeColor(kSlotBigTitle), "%s", ToTradStr(title));
  g_DrawToolkit.TextOutAlignF(dc, w - 108, 5, GetSchemeColor(kSlotGridHeader), 100, "%s", ToTradStr("套利收益"));
  if (kind == kTlMinePanel)
    g_DrawToolkit.TextOutAlignF(dc, w - 205, 5, GetSchemeColor(kSlotGridHeader), 100, "%s", ToTradStr("套利类型"));
  addRect.SetRect(100, 2, 140, 20);
  g_DrawToolkit.DrawTextF(dc, &addRect, ButtonColor(hoverAdd), "%s", ToTradStr(kind == kTlMinePanel ? "删除" : "加入"));
  CPen line(PS_SOLID, 1, GetSchemeColor(kSlotAxis));
  CPen* op = dc->SelectObject(&line);
  dc->MoveTo(0, headH - 1);
  dc->LineTo(w, headH - 1);
  dc->SelectObject(op);
  for (int i = 0; i < drawn && firstRow + i < static_cast<int>(calc.results.size()); ++i) {
    const QQTlRecord& r = calc.results[static_cast<size_t>(firstRow + i)];
    const int y = headH + i * rowH + 4;
    CRect label(5, y, w - (kind == kTlMinePanel ? 170 : 100), y + rowH);
    // The label holds the store's name, already in display form.
    g_DrawToolkit.DrawTextF(dc, &label, GetSchemeColor(kSlotChartText), DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS, "%s",
                            std::string(r.label, strnlen(r.label, sizeof r.label)).c_str());
    if (kind == kTlMinePanel) {
      CRect k(w - 185, y, w - 105, y + rowH);
      g_DrawToolkit.DrawTextF(dc, &k, GetSchemeColor(kSlotChartText), DT_RIGHT | DT_SINGLELINE, "%s", ToTradStr(KindName(r.tlKind)));
    }
    // The user's own combinations stay listed even when they currently yield nothing; then the
    // profit is left blank and the rest of the row is still drawn.
    if (kind != kTlMinePanel || r.profit >= kPresent) {
      // Vertical combinations use the up colour for either variant; for the other kinds variant 0
      // is up and the rest down.
      const int slot = r.tlKind == 2 || r.variant == 0 ? kSlotGridUp : kSlotGridDown;
      CRect p(w - 95, y, w - 10, y + rowH);
      g_DrawToolkit.DrawTextF(dc, &p, GetSchemeColor(slot), DT_RIGHT | DT_SINGLELINE, "%s", Gb(FloatToStr(r.profit, 2)).c_str());
    }
  }
  g_DrawToolkit.RestoreFont(dc, f);
}

// ---- Selection, buttons, keys ----------------------------------------------------------------

const QQTlRecord* QQTLWT_UNIT::SelectedRecord() const {
  // In the matrix a selection counts only if its cell holds a profit, so null is the normal answer
  // for an empty cell. The pointer leads into calc's own data and must not be kept across a
  // rebuild or recalculation.
  if (calc.panelKind == kTlParityPanel) {
    if (selected < 0 || selected >= static_cast<int>(calc.strikes.size()) || selCol < 1 ||
        selCol > static_cast<int>(calc.months.size()))
      return nullptr;
    const QQTlRecord& c = calc.Cell(selected, selCol - 1);
    return c.profit >= kPresent ? &c : nullptr;
  }
  if (calc.panelKind == kTlUnderlyingPanel || selected < 0 || selected >= static_cast<int>(calc.results.size())) return nullptr;
  return &calc.results[static_cast<size_t>(selected)];
}

// Adds the selection to MyTlList and tells the user the outcome. Units showing combinations are
// refreshed only after a successful add, as a duplicate changes nothing.
void QQTLWT_UNIT::AddSelected() {
  const QQTlRecord* r = SelectedRecord();
  if (!r) {
    if (calc.panelKind == kTlParityPanel) Notice("请先选中套利组合");
    return;
  }
  if (!AddMyTl(*r)) {
    Notice("该套利组合已存在");
    return;
  }
  Notice("成功加入我的套利组合");
  if (ownerView) ownerView->RefreshArbitrageUnits(1);
}

void QQTLWT_UNIT::DeleteSelected() {
  const QQTlRecord* r = SelectedRecord();
  if (!r) return;
  // Told only when a combination went.
  if (DeleteMyTl(*r)) Notice("成功删除我的套利");
  // The record pointer is not used from here on, because rebuilding replaces the data it points
  // into. CalcArbitrage then clamps the selection, so removing the bottom row selects the one
  // above it, and removing the sole row leaves -1.
  Rebuild();
  CalcArbitrage();
}

// Makes a row current and passes it on. An underlying goes to the parity panel through the owner
// view; a combination becomes CurQQCl for the linked option units. On the matrix selCol must be
// set beforehand, and a cell without profit leaves CurQQCl as it was.
void QQTLWT_UNIT::Select(int row) {
  const int rows = Rows();
  if (rows <= 0) return;
  selected = std::clamp(row, 0, rows - 1);
  if (calc.panelKind == kTlUnderlyingPanel) {
    const int u = underlyings[static_cast<size_t>(selected)];
    if (ownerView && u >= 0) ownerView->SetParityUnderlying(u);
  } else if (const QQTlRecord* r = SelectedRecord()) {
    std::memcpy(&CurQQCl, &r->cl, sizeof CurQQCl);
    if (ownerView) ownerView->LinkOptionUnits(0);
  }
  UnitProc(kUmPaint, 0, 0);
}

// With commands FALSE, as on release of the right button, the header buttons are ignored and the
// click only selects. Button rectangles are relative to the unit, like the painted ones.
void QQTLWT_UNIT::OnClick(CPoint at, BOOL commands) {
  const CRect& u = GetRect();
  const CPoint p(at.x - u.left, at.y - u.top);
  if (commands) {
    if (calc.panelKind == kTlUnderlyingPanel && CRect(2, 2, 28, 16).PtInRect(p)) {
      if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
        app->m_pMainWnd->PostMessage(WM_COMMAND, kCmdQQTlSettings, 0);
      return;
    }
    if (calc.panelKind != kTlUnderlyingPanel && CRect(100, 2, 140, 20).PtInRect(p)) {
      if (calc.panelKind == kTlMinePanel) DeleteSelected();
      else AddSelected();
      return;
    }
    if (calc.panelKind == kTlParityPanel && CRect(150, 2, 205, 20).PtInRect(p)) {
      const std::string url = QQHelpAddress("qqtl.html");
      if (!url.empty()) OpenURL(AfxGetApp() && AfxGetApp()->m_pMainWnd ? AfxGetApp()->m_pMainWnd->GetSafeHwnd() : nullptr, url.c_str(), 2);
      return;
    }
  }
  if (p.y >= headH && rowH > 0) {
    // A click below the last whole row selects that row. With headH 22, rowH 20, visible 9 and
    // firstRow 10, a click at 210 gives 9, is clamped to 8 and selects row 18.
    const int row = std::clamp((p.y - headH) / rowH, 0, std::max(0, visible - 1)) + firstRow;
    if (calc.panelKind == kTlParityPanel) {
      const int cols = static_cast<int>(calc.months.size()) + 1;
      const int cw = (u.Width() - 10) / std::max(1, cols);
      const int c = (p.x - 5) / std::max(1, cw);
      // Division truncates toward zero, so a click in the left margin would also give column 0;
      // the test on p.x keeps it out. Positions outside the table become -1, which selects no
      // cell.
      selCol = p.x >= 5 && c >= 0 && c < cols ? c : -1;
    }
    Select(row);
    if (calc.panelKind != kTlParityPanel) SyncScrollBar();
  }
  // Takes the keyboard focus to the view, so that the navigation keys work after a click.
  if (CWnd* v = GetView(); v && v->GetSafeHwnd()) v->SetFocus();
}

void QQTLWT_UNIT::OnKeyDown(UINT vk) {
  const int rows = Rows();
  if (rows <= 0) return;
  const int last = firstRow + std::max(1, visible) - 1;
  // The selection can lie below the last whole row, on a partly drawn one or after the panel has
  // shrunk. The first movement key then only brings it back to that row.
  if (selected > last && (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT)) {
    selected = last;
    UnitProc(kUmPaint, 0, 0);
    return;
  }
  const int page = std::max(1, visible);
  switch (vk) {
    case VK_UP:
      if (selected == firstRow && firstRow > 0) --firstRow;
      selected = std::max(0, selected - 1);
      break;
    case VK_DOWN:
      if (selected < rows - 1) {
        // On the last whole row the window moves along by one, keeping the selection in sight.
        if (selected == last) ++firstRow;
        ++selected;
      }
      break;
    case VK_NEXT:
      // At the end of the table the key wraps to the top, unless everything fits on one page; then
      // it goes to the last row. Elsewhere, with page 9 and 30 rows, firstRow 0 and selected 3
      // become 9 and 12.
      if (last >= rows - 1) {
        if (firstRow == 0) selected = rows - 1;
        else firstRow = selected = 0;
      } else {
        firstRow = last + 1;
        selected = std::min(rows - 1, selected + page);
      }
      break;
    case VK_PRIOR:
      if (firstRow > 0) {
        firstRow = std::max(0, firstRow - page);
        selected = std::max(0, selected - page);
      } else if (rows <= page) {
        selected = 0;
      } else {
        // Page up from the top wraps to the final page: 30 rows with a page of 9 give row 21 as
        // both first and selected.
        firstRow = selected = rows - page;
      }
      break;
    case VK_HOME:
    case VK_END:
      // Without Ctrl these two keys do nothing here; the high bit of the key state means the key
      // is held down.
      if (!(GetKeyState(VK_CONTROL) & 0x8000)) return;
      if (vk == VK_HOME) firstRow = selected = 0;
      else if (rows - 1 <= last) selected = rows - 1;
      else firstRow = selected = rows - 1;
      break;
    default: return;
  }
  Select(selected);
  SyncScrollBar();
}

LRESULT QQTLWT_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmSetRect: {
      // The base class handles the new rectangle first, because PlaceScrollBar reads it through
      // GetRect.
      const LRESULT r = CUnitBase::UnitProc(message, wParam, lParam);
      PlaceScrollBar();
      return r;
    }
    case kUmSlotMsgB: OnScroll(static_cast<int>(wParam)); return 1;
    case WM_MOUSEMOVE:
      // Coordinates are signed 16-bit values; without the cast a position left of or above the
      // view would turn into a large positive number.
      OnMouseMove(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 1;
    // Draws straight to the view's device context, so methods can send this message to themselves
    // and have the picture updated before they go on.
    case kUmPaint: {
      CWnd* v = GetView();
      if (v && v->GetSafeHwnd())
        if (CDC* dc = v->GetDC()) {
          Paint(dc);
          v->ReleaseDC(dc);
        }
      return 1;
    }
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
    case kUmTimer:
      if (wParam == 1) {
        // Timed requests are skipped during a data download and in periods without refresh; the
        // timer keeps running and tries again at its next tick.
        if (!g_RefreshBusy.bDataDownload && !IsNoRefreshTime()) {
          const BYTE old = SendMode;
          // Mode 2 applies to the timed request alone. The previous mode is restored, so that
          // requests made by the user's actions are not affected.
          SendMode = 2;
          RequestQuotes();
          SendMode = old;
        }
      } else if (wParam == 3) {
        UnitProc(kUmPaint, 0, 0);
      }
      return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONUP:
      OnClick(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))), message == WM_LBUTTONDOWN);
      return 1;
    // Reports the security the unit stands for: the selected underlying, or the first leg of the
    // selected combination, and -1 when neither exists.
    case kUmGetSecurity: {
      if (calc.panelKind == kTlUnderlyingPanel)
        return selected >= 0 && selected < static_cast<int>(underlyings.size()) ? underlyings[static_cast<size_t>(selected)] : -1;
      const QQTlRecord* r = SelectedRecord();
      return r && r->cl.legNum > 0 ? r->cl.legs[0].index : -1;
    }
    default: return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
