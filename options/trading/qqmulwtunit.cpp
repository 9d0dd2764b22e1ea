// QQMULWT_UNIT: the title bar, the hand-over of the current strategy to the order box, and the
// quotes the box fills its prices from.
#include "options/trading/qqmulwtunit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/sync/timedrefresh.h"
#include "comm/wire/wirecodes.h"
#include "datastore/classify/names.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "frame/frameutil.h"
#include "options/trading/qqorderboxdlg.h"
#include "platform/gdi/dc.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/windc.h"
#include "records/quoterecs.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

// Draws a title bar and keeps the order box dialog beneath it, filled from the shared strategy
// record. Message 5446 copies that record into the unit, loads the box, clears quotesTaken and
// requests quotes. Timer 1 repeats the request until OnQuotesAns finds that every leg has its
// quote and sets the flag; timer 3 repaints the title. The next 5446 starts the cycle again.
constexpr int kTitleHeight = 19;
// Limits both the keys in one request list and the records taken from one answer, so the answer
// buffer follows the request size.
constexpr int kMaxRequest = 80;
constexpr UINT kShowStrategy = 5446;
constexpr WORD kOptionAnswerKind = 41;

}  // namespace

QQMULWT_UNIT::QQMULWT_UNIT(const UnitCreateInfo* info) : CUnitBase(info) {
  // Zero is a valid security index, so the zeroed record needs -1 to mean that no strategy is
  // loaded.
  strategy.index = -1;
  LOGFONT lf{};
  lf.lfHeight = 12;
  lf.lfWeight = FW_NORMAL;
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "細明體");
  font.CreateFontIndirect(&lf);
}

QQMULWT_UNIT::~QQMULWT_UNIT() {
  // The window must go before its C++ object. The handle is tested because the parent view may
  // already have destroyed its children.
  if (box && box->m_hWnd) box->DestroyWindow();
  box.reset();
}

BOOL QQMULWT_UNIT::CreateOrderBox() {
  if (!GetView()) return FALSE;
  box = std::make_unique<CQQOrderBoxDlg>();
  if (!box->Create(GetView())) {
    // A box without a window is dropped at once, leaving the unit with its title bar only. The
    // position is set later by kUmSetRect.
    box.reset();
    return FALSE;
  }
  return TRUE;
}

void QQMULWT_UNIT::OnSchemeChanged() {
  if (box && box->m_hWnd) box->ApplyScheme();
}

// The bar is composed in a memory bitmap and copied in one step, so the timed repaints do not
// flicker.
void QQMULWT_UNIT::DrawTitle(CDC* target) {
  const CRect& r = GetRect();
  if (!target || r.Width() <= 0 || r.Height() <= 0) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(target) || !bitmap.CreateCompatibleBitmap(target, r.Width(), kTitleHeight)) return;
  CBitmap* old = mem.SelectObject(&bitmap);
  const CRect local(0, 0, r.Width(), kTitleHeight);
  g_DrawToolkit.FillBar(&mem, &local, 6);
  CFont* oldFont = mem.SelectObject(&font);
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(GetSchemeColor(kSlotChartText));
  mem.TextOut(4, 3, ToTradStr("期权策略下单匣"));
  char name[64] = {};
  // An empty strategy (no legs) names no underlying.
  if (strategy.index >= 0 && strategy.legNum > 0) GetStockNameByIndex(name, sizeof name, strategy.index);
  if (name[0]) mem.TextOut(100, 3, name);
  CPen pen(PS_SOLID, 1, GetSchemeColor(kSlotAxis));
  CPen* oldPen = mem.SelectObject(&pen);
  // Row 18 is the last of the 19 rows and forms the bar's lower edge.
  mem.MoveTo(0, 18);
  mem.LineTo(r.Width(), 18);
  // GDI cannot delete an object that is still selected, and the local pen and bitmap are destroyed
  // before the memory DC. Each is therefore swapped out before the function ends, the bitmap only
  // after the copy.
  mem.SelectObject(oldPen);
  mem.SelectObject(oldFont);
  target->BitBlt(r.left, r.top, r.Width(), kTitleHeight, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void QQMULWT_UNIT::TakeStrategy() {
  // The unit works on its own copy, so later changes to CurQQCl have no effect here until the next
  // 5446.
  std::memcpy(&strategy, &CurQQCl, sizeof strategy);
  if (box && box->m_hWnd) box->LoadStrategy(strategy);
  // Must be cleared before the request, or OnQuotesAns would ignore the answer for the new
  // strategy.
  quotesTaken = FALSE;
  if (CWnd* view = GetView(); view && view->GetSafeHwnd()) {
    view->KillTimer(1);
    view->SetTimer(1, static_cast<UINT>(GetGridRefreshTime(0, 1)), nullptr);
    view->KillTimer(3);
    view->SetTimer(3, 600, nullptr);
  }
  RequestQuotes();
}

// The securities the box asks for: the underlying, then each leg's contract; those of the
// extended code table in `ext` (market byte and nine bytes of code), the others in `main` (market
// byte and six characters).
void QQMULWT_UNIT::QuoteKeys(std::vector<BYTE>* main, std::vector<BYTE>* ext) const {
  main->clear();
  ext->clear();
  auto add = [&](int index) {
    const StockInfo* s = g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    // Indexes that do not resolve and local instruments are left out of both lists.
    if (!s || IsLocalInstrument(s)) return;
    const bool extended = IsExtStockLoaded(s);
    std::vector<BYTE>* list = extended ? ext : main;
    const size_t size = extended ? wire::kKeySize10 : wire::kKeySize7;
    // Tested before the list grows, so neither list exceeds 80 keys. Repeated contracts are not
    // merged; each takes a key.
    if (list->size() >= kMaxRequest * size) return;
    const size_t at = list->size();
    // The new bytes are zero, which pads a code shorter than its field. The copy below is bounded
    // by both the key size and the length of the stored code.
    list->resize(at + size, 0);
    (*list)[at] = s->nMarket;
    std::memcpy(list->data() + at + 1, s->Code, std::min<size_t>(size - 1, strnlen(s->Code, sizeof s->Code)));
  };
  add(strategy.index);
  for (int k = 0; k < strategy.legNum && k < kMaxClLegs; ++k) add(strategy.legs[k].index);
}

void QQMULWT_UNIT::RequestQuotes() {
  std::vector<BYTE> main, ext;
  QuoteKeys(&main, &ext);
  const int nMain = static_cast<int>(main.size() / wire::kKeySize7), nExt = static_cast<int>(ext.size() / wire::kKeySize10);
  if (nMain == 0 && nExt == 0) return;
  // SendMessage returns only after the view has handled the message, so a new requester id is in
  // place before the request goes out.
  if (CWnd* view = GetView(); view && view->GetSafeHwnd()) view->SendMessage(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = kOptionAnswerKind;
  if (!g_pHqProtocol) return;
  // A list whose host is offline is not sent now; while quotesTaken is false, the timer may ask
  // again.
  if (nMain > 0 && g_bHostOnline[kQuoteHost]) g_pHqProtocol->ReqQuotes(main.data(), nMain, 0);
  if (nExt > 0 && g_bHostOnline[kExtHost]) g_pHqProtocol->ReqDsQuotes(ext.data(), nExt, 1);
}

// Every option unit's answer of kind 41 reaches the box, and pushed changes too: the prices are
// filled (once a load) from the first answer after which every leg has its quote, so that an
// answer to another unit's request, or a push of other contracts, taken before the legs' quotes
// are in, does not leave the prices empty.
void QQMULWT_UNIT::OnQuotesAns(BOOL extHost) {
  // Once the prices are filled, later answers and pushes no longer touch them until another
  // strategy is loaded.
  if (quotesTaken || !g_pHqProtocol) return;
  if (extHost) {
    // No records are copied out: only the count matters here, and an empty answer leaves the box
    // alone.
    if (g_pHqProtocol->GetDsQuotesAns(nullptr, kMaxRequest) <= 0) return;
  } else {
    static QuoteAnsRec recs[kMaxRequest];
    g_pHqProtocol->GetQuotesAns(recs, kMaxRequest);
  }
  if (box && box->m_hWnd) {
    box->RefreshPrices();
    // If even one leg still lacks its quote the flag stays false, so the next answer is tried as
    // well.
    quotesTaken = box->State().LegsQuoted() ? TRUE : FALSE;
  }
}

LRESULT QQMULWT_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a security, paint just fills the whole rectangle and returns. Only setting the
  // security, sizing and 5446 reach the switch; everything else, timer ticks included, goes to the
  // base class.
  if (GetSecurity() < 0 && message != kUmSetSecurity) {
    if (message == kUmPaint) {
      CWnd* view = GetView();
      if (view && view->GetSafeHwnd())
        if (CDC* dc = view->GetDC()) {
          g_DrawToolkit.FillBar(dc, &GetRect(), 6);
          view->ReleaseDC(dc);
        }
      return 1;
    }
    if (message != kUmSetRect && message != kShowStrategy) return CUnitBase::UnitProc(message, wParam, lParam);
  }
  switch (message) {
    case kUmSetRect: {
      const LRESULT r = CUnitBase::UnitProc(message, wParam, lParam);
      const CRect& u = GetRect();
      if (box && box->m_hWnd) {
        // The box gets what is left under the title: a unit 200 high gives it 181, and one lower
        // than 19 gives 0, not a negative height.
        box->MoveWindow(u.left, u.top + kTitleHeight, u.Width(), std::max(0, u.Height() - kTitleHeight), TRUE);
        box->ShowWindow(u.Width() > 0 ? SW_SHOW : SW_HIDE);
      }
      return r;
    }
    case kUmPaint: {
      // Only a paint with wParam 1 asks for data first; the paints from timer 3 and 5446 pass 0
      // and just redraw the title.
      if (wParam == 1) UnitProc(kUmRequestData, 0, 0);
      CWnd* view = GetView();
      if (view && view->GetSafeHwnd())
        if (CDC* dc = view->GetDC()) {
          DrawTitle(dc);
          view->ReleaseDC(dc);
        }
      return 1;
    }
    case kUmTimer:
      if (wParam == 1) {
        if (!quotesTaken && !g_RefreshBusy.bDataDownload && !IsNoRefreshTime()) {
          const BYTE old = SendMode;
          // SendMode is global, so its old value is put back right after the request; otherwise
          // later sends from elsewhere would go out in mode 2.
          SendMode = 2;
          RequestQuotes();
          SendMode = old;
        }
      } else if (wParam == 3) {
        UnitProc(kUmPaint, 0, 0);
      }
      return 1;
    case kUmSetSecurity: {
      const LRESULT r = CUnitBase::UnitProc(message, wParam, lParam);
      UnitProc(kUmRequestData, 0, 0);
      return r;
    }
    case kShowStrategy:
      // The strategy is taken before the paint, so the title already shows the new underlying's
      // name.
      TakeStrategy();
      UnitProc(kUmPaint, 0, 0);
      return 1;
    default: return CUnitBase::UnitProc(message, wParam, lParam);
  }
}
