// QQCLGRP_UNIT: taking the legs, their quotes and refresh, the grid's header, cells and cursor,
// row selection with the security menu, and the keys.
#include "options/tquote/qqclgrpunit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/marks.h"
#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/sync/timedrefresh.h"
#include "comm/wire/wirecodes.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "frame/frameutil.h"
#include "options/contracts/optionvalue.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/windc.h"
#include "records/quoterecs.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "units/comview2.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

// Upper bound for each of the two key batches. RequestQuotes sizes its buffers with it and
// OnQuotesAnswer its key buffer, so the request and the answer stay within the same limit.
constexpr int kMaxRequest = 80;
// Prices are floats, so a price counts as present only above this small threshold instead of by
// comparison with zero. At or below it the price cell stays empty.
constexpr float kPresent = 0.00009f;
constexpr WORD kOptionAnswerKind = 41;
constexpr UINT kShowStrategy = 5446;

const QQCLGRP_COLUMN kColumns[kQQClGrpCols] = {
    {"方向", 5}, {"代码", 14}, {"名称", 18}, {"数量", 6},  {"现价", 7},  {"涨幅%%", 8}, {"买价", 8}, {"买量", 7},
    {"卖价", 8}, {"卖量", 7},  {"Delta", 8}, {"Gamma", 8}, {"Theta", 8}, {"Vega", 8},   {"Rho", 8},
};

std::string Gb(const CString& s) { return std::string(static_cast<const char*>(s)); }

// The column table doubles the percent sign, so one sign of each pair is erased: "涨幅%%" becomes
// "涨幅%". The search restarts at the front after every erase, so a longer run would also shrink to
// a single sign.
std::string ShownTitle(const char* t) {
  std::string s = t;
  for (size_t p = s.find("%%"); p != std::string::npos; p = s.find("%%")) s.erase(p, 1);
  return s;
}

}  // namespace

// An index outside the table gives the nearest end column, so the reference is valid for any
// input: -1 gives column 0 and 20 gives column 14.
const QQCLGRP_COLUMN& GetQQClGrpColumn(int col) { return kColumns[std::clamp(col, 0, kQQClGrpCols - 1)]; }

QQCLGRP_UNIT::QQCLGRP_UNIT(const UnitCreateInfo* info) : CGridUnit(3, 0, 1, info) {
  // Counts the scrolled columns alone: 15 less the three fixed ones gives 12. GetColumnPos and the
  // header loop use the same split at column 3.
  colCount = kQQClGrpCols - 3;
  noVScroll = 1;   // the legs fit; no vertical bar
}

QQCLGRP_UNIT::~QQCLGRP_UNIT() = default;

// Returns 0 with the owner pointers still null when the base creation fails. ownerView is set only
// when the view passes the class test, so it may stay null while ownerWnd is set, and its use is
// guarded separately.
int QQCLGRP_UNIT::Create(CWnd* view) {
  if (!CGridUnit::Create(0, view, 0, 0, 0, 0, 0, 0)) return 0;
  ownerWnd = view;
  if (view && IsObjectOfClass(view, "CComView2")) ownerView = static_cast<CComView2*>(view);
  return 1;
}

// Table widths are in half characters and charWidth is the full character measured by DrawGrid.
// With charWidth 16, the code column of width 14 takes 16 * 14 / 2 = 112 pixels.
int QQCLGRP_UNIT::ColumnWidth(int col) const {
  return static_cast<int>(charWidth * GetQQClGrpColumn(col).width / 2);
}

// The result is relative to the grid's left edge. A column that is scrolled off or does not exist
// is never met in the loop, so it reports width 0, which the drawing loops take as the sign to
// skip it.
int QQCLGRP_UNIT::GetColumnPos(int col, int* width) {
  // The fixed columns, then the scrolled ones from the first scrolled column.
  int x = 10;
  for (int c = 0; c < kQQClGrpCols; ++c) {
    // With hScrollPos 2, columns 3 and 4 are passed over without adding their widths, so column 5
    // stands directly after fixed column 2.
    if (c >= 3 && c < 3 + hScrollPos) continue;
    if (c == col) {
      if (width) *width = ColumnWidth(c);
      return x;
    }
    x += ColumnWidth(c);
  }
  if (width) *width = 0;
  return x;
}

void QQCLGRP_UNIT::ApplyLook() { CGridUnit::ApplyLook(); }

// Takes its own copy of the strategy, goes back to the first row and paints at once with the
// quotes already held, then asks for newer ones. rowCount has to be set before the paint and the
// request, because both loop over it.
void QQCLGRP_UNIT::SetLegs(QQClRecord record) {
  std::memset(&strategy, 0, sizeof strategy);
  strategy = record;
  // The legs lie in a fixed array, so the stored count is clamped to its size. Later loops rely on
  // rowCount to stay inside that array.
  rowCount = std::clamp(static_cast<int>(strategy.legNum), 0, kMaxClLegs);
  curRow = topRow = hScrollPos = 0;
  UnitProc(kUmPaint, 0, 0);
  RequestQuotes();
  StartTimers();
}

// Timer 1 drives the quote requests and timer 3 a repaint every 600 ms; the ids must match the
// ones tested under kUmTimer. Both are restarted with each strategy, so the first interval counts
// from the moment the legs were taken.
void QQCLGRP_UNIT::StartTimers() {
  if (!ownerWnd || !ownerWnd->GetSafeHwnd()) return;
  ownerWnd->KillTimer(1);
  ownerWnd->SetTimer(1, static_cast<UINT>(GetGridRefreshTime(0, 0)), nullptr);
  ownerWnd->KillTimer(3);
  ownerWnd->SetTimer(3, 600, nullptr);
}

// Sorts the legs into two batches, one for each host, because the hosts take keys of different
// sizes. Unknown and local instruments are left out, and nothing is sent when both batches stay
// empty.
void QQCLGRP_UNIT::RequestQuotes() {
  std::vector<BYTE> main(kMaxRequest * wire::kKeySize7, 0), ext(kMaxRequest * wire::kKeySize10, 0);
  int nMain = 0, nExt = 0;
  for (int k = 0; k < rowCount; ++k) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(strategy.legs[k].index) : nullptr;
    if (!s || IsLocalInstrument(s)) continue;
    if (IsExtStockLoaded(s)) {
      if (nExt >= kMaxRequest) break;
      BYTE* e = ext.data() + nExt++ * wire::kKeySize10;
      e[0] = s->nMarket;
      // A key is one market byte followed by at most nine code bytes here, six in the main batch.
      // The buffers start zeroed, so a shorter code is padded with zeros, and strnlen keeps the
      // read inside Code when it has no terminator.
      std::memcpy(e + 1, s->Code, std::min<size_t>(9, strnlen(s->Code, sizeof s->Code)));
    } else {
      if (nMain >= kMaxRequest) break;
      BYTE* e = main.data() + nMain++ * wire::kKeySize7;
      e[0] = s->nMarket;
      std::memcpy(e + 1, s->Code, std::min<size_t>(6, strnlen(s->Code, sizeof s->Code)));
    }
  }
  if ((nMain == 0 && nExt == 0) || !g_pHqProtocol) return;
  // Sent rather than posted, so the view has finished handling it before the answer kind is
  // written and the requests go out.
  if (ownerWnd && ownerWnd->GetSafeHwnd()) ownerWnd->SendMessage(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = kOptionAnswerKind;
  // A batch whose host is offline is dropped, not queued. The legs are asked for again on a later
  // tick of timer 1.
  if (nMain > 0 && g_bHostOnline[kQuoteHost]) g_pHqProtocol->ReqQuotes(main.data(), nMain, 0);
  if (nExt > 0 && g_bHostOnline[kExtHost]) g_pHqProtocol->ReqDsQuotes(ext.data(), nExt, 1);
}

// Handles answers of the extended host only. The answer is taken from the protocol object before
// the requester test, so it is consumed even when nothing is repainted. The keys are not used
// here: the cells read the data manager when they are drawn, and the repaint brings new figures to
// the screen.
void QQCLGRP_UNIT::OnQuotesAnswer(BOOL extHost) {
  if (!extHost || !g_pHqProtocol) return;
  BYTE keys[kMaxRequest * wire::kKeySize10];
  g_pHqProtocol->GetDsQuotesAns(keys, kMaxRequest);
  if (g_CurAnswer[kExtHost].requesterId == 0) return;
  UnitProc(kUmPaint, 0, 0);
  if (ownerView) ownerView->RefreshOptionUnits(1);
}

// Gives -1 without rows. For the underlying leg the index comes from the strategy itself, not from
// the leg.
int QQCLGRP_UNIT::GetCurrentSecurity() {
  if (rowCount <= 0) return -1;
  const QQClLeg& leg = strategy.legs[std::clamp(curRow, 0, rowCount - 1)];
  return leg.cp == kLegUnderlying ? +strategy.index : +leg.index;   // packed fields by value
}

// Checks the row against the strategy's own leg count instead of a unit's rowCount, because
// QQDIYCL_UNIT also calls it with its own strategy. Once the row is accepted, out is reset, so no
// values of an earlier row survive a failure.
bool ReadQQLegSnapshot(const QQClRecord& strategy, int row, QQLegSnapshot* out) {
  if (!out || row < 0 || row >= std::min<int>(+strategy.legNum, kMaxClLegs) || !g_pHqDataMgr) return false;
  const QQClLeg& leg = strategy.legs[row];
  *out = QQLegSnapshot{};
  out->underlying = leg.cp == kLegUnderlying;
  out->security = g_pHqDataMgr->GetStockByIndex(out->underlying ? strategy.index : leg.index);
  if (!out->security) return false;
  // On the main-quote path ext is not requested and stays zeroed. That suffices for QQLegCellText,
  // which does not use ext for an underlying leg.
  if (!out->underlying || out->security->nMarket > 1)
    g_pHqDataMgr->GetExtQuote(out->security, &out->quote, nullptr, &out->ext, nullptr);
  else
    g_pHqDataMgr->GetCurrQuote(out->security, &out->quote, nullptr, nullptr);
  return true;
}

// Shared by this grid and the legs area of QQDIYCL_UNIT. The text stays empty when a price or
// volume is missing, and both callers then draw nothing. color is left untouched when the row or
// security is rejected, so callers initialise it themselves.
std::string QQLegCellText(const QQClRecord& strategy, int row, const QQLegSnapshot& snap, int col,
                          COLORREF* color) {
  const StockInfo* s = snap.security;
  if (!s || row < 0 || row >= kMaxClLegs) return "";
  const QQClLeg& leg = strategy.legs[row];
  const bool underlying = snap.underlying;
  const CurrQuote& q = snap.quote;
  const int dec = GetPriceDecimals(s);
  COLORREF c = GetSchemeColor(kSlotChartText);
  std::string t;
  char buf[64] = {};
  switch (col) {
    case 0:
      t = leg.bs == 0 ? "买入" : "卖出";
      c = GetSchemeColor(leg.bs == 0 ? kSlotGridUp : kSlotGridDown);
      break;
    case 1: case 2:
      if (col == 1) GetStockCodeText(buf, sizeof buf, s);
      else GetStockName(buf, sizeof buf, s);
      t = buf;
      c = GetGpBlockColor(s, GetSchemeColor(kSlotGridName), 0);
      break;
    case 3:
      t = Gb(IntToStr(static_cast<int>(leg.volume), 0));
      c = GetSchemeColor(kSlotVolume);
      break;
    case 4: case 6: case 8: {
      const float p = col == 4 ? q.fNow : col == 6 ? q.fBuyPrice[0] : q.fSellPrice[0];
      if (p > kPresent) {
        t = Gb(FloatToStr(p, dec));
        c = GetPriceColor(p, q.fPrevClose, FALSE, dec);
      }
      break;
    }
    case 5:
      // Both prices must be present: without a previous close the division has no base, and
      // without a last price the change would read as -100%.
      if (q.fPrevClose > kPresent && q.fNow > kPresent) {
        const float ch = (q.fNow - q.fPrevClose) * 100 / q.fPrevClose;
        const float a = std::fabs(ch);
        // Decimals give way as the number grows, to keep the text narrow: 5 is shown as 5.00,
        // 1234.5 with one decimal, and from 10000 on with none. The absolute value decides, so
        // falls are treated like rises.
        t = Gb(FloatToStr(ch, a < 1000 ? 2 : a < 10000 ? 1 : 0));
        c = GetPriceColor(ch, 0, FALSE, 2);
      }
      break;
    case 7: case 9: {
      const DWORD v = col == 7 ? q.dwBuyVol[0] : q.dwSellVol[0];
      if (v != 0) {
        t = FormatAmount7(static_cast<double>(v));
        c = GetSchemeColor(kSlotGridVolume);
      }
      break;
    }
    // Columns 10 to 14 map to g[0] to g[4], so column 12 shows g[2], theta. The index is not
    // checked here; col has to lie within the 15 columns. The underlying moves one to one with
    // itself, hence delta 1 and zeros elsewhere.
    default: {
      float g[5] = {};
      if (underlying) g[0] = 1;
      else CalcQQGreeks(s, &q, &snap.ext, nullptr, &g[0], &g[1], &g[2], &g[3], &g[4], nullptr);
      const float v = g[col - 10];
      t = Gb(FloatToStr(v, 3));
      c = GetPriceColor(v, 0, FALSE, 3);
      break;
    }
  }
  if (color) *color = c;
  return t;
}

std::string QQCLGRP_UNIT::CellText(int row, int col, COLORREF* color) const {
  if (row < 0 || row >= rowCount) return "";
  QQLegSnapshot snap;
  if (!ReadQQLegSnapshot(strategy, row, &snap)) return "";
  return QQLegCellText(strategy, row, snap, col, color);
}

// Measures the font, sets the row and column metrics, draws into a memory bitmap and copies it
// over in one step to avoid flicker. GetColumnPos, DrawCursor and SelectRowAt work with the
// metrics left behind by the latest call.
void QQCLGRP_UNIT::DrawGrid(CDC* target) {
  if (!target) return;
  GetGridRect(&gridRect);
  const int w = gridRect.Width(), h = gridRect.Height();
  if (w <= 0 || h <= 0) return;
  if (h < 40) {
    target->FillSolidRect(&gridRect, GetSchemeColor(kSlotBack));
    return;
  }
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(target) || !bitmap.CreateCompatibleBitmap(target, w, h)) return;
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, w, h, GetSchemeColor(kSlotGridBack));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 0);
  const CSize e = mem.GetTextExtent(ToTradStr("试"), static_cast<int>(std::strlen(ToTradStr("试"))));
  // At least 1, so that a failed measurement cannot lead to zero row heights, which SelectRowAt
  // divides by.
  charWidth = std::max(1, static_cast<int>(e.cx));
  textHeight = std::max(1, static_cast<int>(e.cy));
  headerHeight = rowHeight = colHeaderHeight = baseRowHeight = textHeight + 6;
  numColWidth = 0;
  CalcPageRows();
  // The header: fixed titles left-aligned, scrolled ones right-aligned; it counts the scrolled
  // columns that fit.
  int shown = 0;
  for (int col = 0; col < kQQClGrpCols; ++col) {
    int cw = 0;
    const int x = GetColumnPos(col, &cw) - 10;
    if (cw < 1) continue;
    if (x + cw > w) break;
    const std::string title = ShownTitle(GetQQClGrpColumn(col).title);
    CFont* f = g_DrawToolkit.SelectFont(&mem, 4);
    if (col < 3) {
      g_DrawToolkit.TextOutF(&mem, x + 10, 2, GetSchemeColor(kSlotGridHeader), "%s", ToTradStr(title.c_str()));
    } else {
      CRect r(x, 2, x + cw - 3, headerHeight);
      g_DrawToolkit.DrawTextF(&mem, &r, GetSchemeColor(kSlotGridHeader), DT_RIGHT | DT_SINGLELINE, "%s", ToTradStr(title.c_str()));
      ++shown;
    }
    g_DrawToolkit.RestoreFont(&mem, f);
  }
  visibleCols = std::max(0, shown);
  for (int i = 0; i < rowsToDraw && topRow + i < rowCount; ++i) {
    const int row = topRow + i, y = headerHeight + i * rowHeight;
    for (int col = 0; col < kQQClGrpCols; ++col) {
      int cw = 0;
      const int x = GetColumnPos(col, &cw);
      // A column that would cross the right edge is left out whole, not cut, so a number is never
      // shown with digits missing.
      if (cw < 1 || x + cw > w) continue;
      COLORREF c = 0;
      const std::string t = CellText(row, col, &c);
      if (t.empty()) continue;
      CFont* f = g_DrawToolkit.SelectFont(&mem, col < 3 ? 4 : 0);
      const char* shownText = col == 1 || col == 2 ? t.c_str() : ToTradStr(t.c_str());   // names as kept
      if (col < 3) g_DrawToolkit.TextOutF(&mem, x, y + 3, c, "%s", shownText);
      else {
        CRect r(x, y, x + cw - 4, y + rowHeight);
        g_DrawToolkit.DrawTextF(&mem, &r, c, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", shownText);
      }
      g_DrawToolkit.RestoreFont(&mem, f);
    }
  }
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  target->BitBlt(gridRect.left, gridRect.top, w, h, &mem, 0, 0, SRCCOPY);
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back before
  // bitmap is destroyed.
  mem.SelectObject(oldBitmap);
  // Drawn after the copy and straight on the target: the copy has wiped the former line, so this
  // one XOR call makes it visible.
  DrawCursor(target);
}

// Toggles the line in XOR mode: a second call with the same row and metrics removes it. Callers
// must therefore pair the calls around a change of curRow.
void QQCLGRP_UNIT::DrawCursor(CDC* dc) {
  if (!dc || rowCount <= 0 || curRow < topRow || curRow >= topRow + rowsToDraw) return;
  // The line runs 5 pixels above the row's bottom. With header and rows 22 high, the first visible
  // row has it at 22 + 22 - 5 = 39 below the grid's top.
  const int y = gridRect.top + headerHeight + (curRow - topRow + 1) * rowHeight - 5;
  if (y >= gridRect.bottom) return;
  int right = 10;
  for (int col = 0; col < kQQClGrpCols; ++col) {
    int cw = 0;
    const int x = GetColumnPos(col, &cw);
    if (cw > 0 && x + cw <= gridRect.Width()) right = std::max(right, x + cw);
  }
  const int old = dc->SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 1, GetSchemeColor(kSlotBack) ^ GetSchemeColor(kSlotGridCursor));
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(gridRect.left + 10, y);
  dc->LineTo(gridRect.left + std::min<int>(right, gridRect.Width()), y);
  dc->SelectObject(oldPen);
  dc->SetROP2(old);
}

void QQCLGRP_UNIT::SelectRowAt(CPoint at, BOOL withMenu) {
  GetGridRect(&gridRect);
  if (at.y >= gridRect.top + headerHeight && rowHeight > 0 && rowCount > 0) {
    // With header and rows 22 high, a click 70 pixels below the top gives (70 - 22) / 22 = 2. A
    // click below the last leg is brought back to the last leg by the min further down.
    const int row = std::clamp((at.y - gridRect.top - headerHeight) / rowHeight, 0, std::max(0, pageRows - 1));
    CDC* dc = ownerWnd && ownerWnd->GetSafeHwnd() ? ownerWnd->GetDC() : nullptr;
    // The line is removed while curRow still names the old row and drawn again after the change;
    // in another order the old line would remain on screen.
    if (dc) DrawCursor(dc);
    curRow = std::min(topRow + row, rowCount - 1);
    if (dc) {
      DrawCursor(dc);
      ownerWnd->ReleaseDC(dc);
    }
    SetVBarPos(curRow);
    if (withMenu) {
      CMenu res;
      CWnd* main = AfxGetMainWnd();
      if (res.LoadMenu(181) && main && ownerWnd) {
        if (CMenu* sub = res.GetSubMenu(1)) {
          CPoint screen = at;
          ownerWnd->ClientToScreen(&screen);
          // The main window is the menu's owner, so the chosen command arrives there and not at
          // this view.
          sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, main);
        }
      }
    }
  }
  if (ownerWnd && ownerWnd->GetSafeHwnd()) ownerWnd->SetFocus();
}

// Up on the first row and Down on the last are swallowed before the base class sees them. With no
// rows both are ignored.
void QQCLGRP_UNIT::OnKey(UINT vk) {
  if ((vk == VK_UP && curRow <= 0) || (vk == VK_DOWN && curRow >= rowCount - 1)) return;
  CGridUnit::OnKey(vk);
}

LRESULT QQCLGRP_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmSetRect: {
      // The position is read as signed 16-bit words, so a view scrolled or placed to the left
      // keeps a negative x: 0xFFF6 is -10. The size is unsigned.
      const int x = static_cast<short>(LOWORD(wParam)), y = static_cast<short>(HIWORD(wParam));
      SetRect(CRect(x, y, x + LOWORD(lParam), y + HIWORD(lParam)), FALSE);
      return 1;
    }
    case kUmPaint:
      if (ownerWnd && ownerWnd->GetSafeHwnd())
        if (CDC* dc = ownerWnd->GetDC()) {
          DrawGrid(dc);
          ownerWnd->ReleaseDC(dc);
        }
      return 1;
    case kUmTimer:
      if (wParam == 1 && !g_RefreshBusy.bDataDownload && !IsNoRefreshTime()) {
        // SendMode is global, so it is changed only for the timer's request and put back, leaving
        // other senders with the mode they had.
        const BYTE old = SendMode;
        SendMode = 2;
        RequestQuotes();
        SendMode = old;
      } else if (wParam == 3) {
        UnitProc(kUmPaint, 0, 0);
      }
      return 1;
    case WM_KEYDOWN: OnKey(static_cast<UINT>(wParam)); UnitProc(kUmPaint, 0, 0); return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONUP:
      SelectRowAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))), message == WM_RBUTTONUP);
      return 1;
    case kMsgGridUnitHScroll: ScrollToColumn(static_cast<int>(wParam)); return 1;
    case kMsgGridUnitVScroll: ScrollToRow(static_cast<int>(wParam)); return 1;
    case kUmGetSecurity: return GetCurrentSecurity();
    // CurQQCl is passed by value, so later changes to the global reach this grid only with the
    // next such message.
    case kShowStrategy: SetLegs(CurQQCl); return 1;
    default: return 0;
  }
}
