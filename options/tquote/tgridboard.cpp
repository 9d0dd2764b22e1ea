// CTGridBoard: the unit messages, refresh and timers, the contract menu.
#include "options/tquote/tgridboard.h"

#include <algorithm>
#include <iterator>

#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "comm/requester.h"
#include "comm/sync/timedrefresh.h"
#include "frame/frameutil.h"
#include "options/tquote/tgridunit.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "toolkit/drawtoolkit.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/switchex.h"
#include "units/comview2.h"
#include "units/viewmanager.h"

namespace {

// Supplies the common behaviour of boards whose layout, drawing, input and requests come from
// derived classes. UnitProc is the hub: one timer leads through RefreshQuotes to the derived
// RequestQuotes, the other sends message 15, which draws. Draw measures the rows, counts the page,
// lets DrawGrid fill an off-screen bitmap, copies it over and adds the cursor row last. The row
// metrics and gridRect left behind by drawing are what RowAtY uses to turn a click into a row.
constexpr int kMenuCommands[] = {4835, 32790, 0, 5350, 32793, 32792, 32794};
// Runs in step with kMenuCommands, so both tables must change together. Command 0 with an empty
// text is the separator, and the part after a tab is shown as the key hint.
const char* const kMenuTexts[] = {"闪电下单", "打开", "", "设置条件预警\tCtrl+Y",
                                  "加入到自选股\tAlt+Z", "加入到板块股\tCtrl+Z",
                                  "从板块中删除\tAlt+D"};

}  // namespace

int CTGridBoard::CreateBoard(CWnd* parent) {
  if (!CGridUnit::Create(0, parent, 0, 0, 0, 0, 0, 0)) return 0;
  ownerWnd = parent;
  // The cast is made after the class check; with any other parent ownerView stays null while
  // ownerWnd is still set.
  if (parent && IsObjectOfClass(parent, "CComView2")) ownerView = static_cast<CComView2*>(parent);
  if (tabBar && tabBar->m_hWnd) tabBar->ShowWindow(SW_HIDE);
  return 1;
}

void CTGridBoard::RestartTimers() {
  if (!ownerWnd || !ownerWnd->m_hWnd) return;
  // Setting a timer whose id is already running on the window replaces it, so repeated calls do
  // not pile up timers.
  ownerWnd->SetTimer(kTimerTGridRefresh, static_cast<UINT>(GetGridRefreshTime(0, 1)), nullptr);
  ownerWnd->SetTimer(kTimerTGridRepaint, kTGridRepaintMs, nullptr);
}

// With grid top 30, header 24, row height 20 and topRow 10, y 100 gives (100 - 30 - 24) / 20 = 2
// and so row 12. A y above the rows gives the top row, one below the page its last row, and an
// empty board 0.
int CTGridBoard::RowAtY(int y) const {
  const int pageRow = std::clamp((y - static_cast<int>(gridRect.top) - headerHeight) / std::max(rowHeight, 1),
                                 0, std::max(pageRows - 1, 0));
  return std::min(topRow + pageRow, std::max(rowCount - 1, 0));
}

void CTGridBoard::RefreshQuotes() {
  if (IsNoRefreshTime()) return;
  // SendMode is shared state, so the requests have to be issued within RequestQuotes itself.
  // Afterwards it is set to 1, whatever it was before.
  SendMode = 2;
  RequestQuotes();
  SendMode = 1;
}

void CTGridBoard::ShowContractMenu(int x, int y) {
  CMenu menu;
  if (!ownerWnd || !menu.CreatePopupMenu()) return;
  for (size_t i = 0; i < std::size(kMenuCommands); ++i) {
    if (!kMenuCommands[i]) menu.AppendMenu(MF_SEPARATOR);
    else menu.AppendMenu(MF_STRING, static_cast<UINT>(kMenuCommands[i]), ToTradStr(kMenuTexts[i]));
  }
  CPoint at(x, y);
  ownerWnd->ClientToScreen(&at);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, AfxGetMainWnd());
}

LRESULT CTGridBoard::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case 5:
      // The position is read as signed, so 0xFFFB means -5; the width and height stay unsigned.
      LayoutUnit(static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)),
                 LOWORD(lParam), HIWORD(lParam));
      return 1;
    case 15:
      // Draws through a client DC instead of a paint DC, which lets the repaint timer below use
      // the same path at any time.
      if (ownerWnd && ownerWnd->m_hWnd) {
        CClientDC dc(ownerWnd);
        Draw(&dc);
      }
      return 1;
    case WM_KEYDOWN:
      OnKey(static_cast<UINT>(wParam), static_cast<UINT>(lParam), 0);
      return 0;
    case WM_TIMER:
      // The rectangle is read afresh on every tick, and a grid without width neither requests nor
      // repaints.
      GetGridRect(&gridRect);
      if (gridRect.Width() < 1) return 1;
      if (wParam == kTimerTGridRefresh) {
        // A tick that falls into a data download is dropped, not queued; the next one tries again.
        if (!g_RefreshBusy.bDataDownload) RefreshQuotes();
      } else if (wParam == kTimerTGridRepaint) {
        UnitProc(15, 0, 0);
      }
      return 1;
    case WM_LBUTTONDOWN:
      OnClick(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), FALSE);
      return 1;
    case WM_RBUTTONUP:
      OnClick(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), TRUE);
      return 1;
    case kMsgGridUnitVScroll:
      ScrollToRow(static_cast<int>(wParam));
      return 1;
    case 5085: return GetCurrentSecurity();
    default: return 0;
  }
}

void CTGridBoard::MeasureRows(CDC* dc) {
  CFont* old = g_DrawToolkit.SelectFont(dc, 0);
  const int h = dc->GetTextExtent("8", 1).cy;
  g_DrawToolkit.RestoreFont(dc, old);
  // A text height of 16 gives a header of 24 and rows of 22.
  headerHeight = colHeaderHeight = h + 8;
  rowHeight = baseRowHeight = h + 6;
  textHeight = h;
}

void CTGridBoard::Draw(CDC* target) {
  if (!target) return;
  GetGridRect(&gridRect);
  const int w = gridRect.Width(), h = gridRect.Height();
  if (w <= 0 || h <= 0) return;
  if (h < 40 || !CanDraw()) {
    g_DrawToolkit.FillBar(target, &gridRect, 6);
    return;
  }
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(target) || !bitmap.CreateCompatibleBitmap(target, w, h)) return;
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, w, h, GetSchemeColor(kSlotGridBack));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 0);
  CPen* oldPen = g_DrawToolkit.SelectPen(&mem, 18);
  // Metrics first, then the page count, then the grid: DrawGrid expects both to be up to date.
  MeasureRows(&mem);
  CalcPageRows();
  DrawGrid(&mem);
  g_DrawToolkit.RestorePen(&mem, oldPen);
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  target->BitBlt(gridRect.left, gridRect.top, w, h, &mem, 0, 0, SRCCOPY);
  // The bitmap must be out of the DC before the two are destroyed at the end of the function.
  mem.SelectObject(oldBitmap);
  // Drawn straight on the target after the transfer, which would otherwise cover it.
  DrawCursorRow(target);
}
