// The fixed view's paging: the paging list with the grid's context, the pages of the
// multi-security screens, the browsing history and title, the zoom between the single and the
// multi, six-period and full-list screens, the securities put into a multi screen and the period
// cycling of the multi-security K-line screen.
#include "units/comviewpaging.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "app/editions.h"
#include "app/predicates.h"
#include "comm/hostconnect.h"
#include "datastore/classify/boardindex.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "platform/docview/frame.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/storepaint.h"
#include "toolkit/switchex.h"
#include "trade/modulehost.h"
#include "units/comview.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

const char kTipBackToFirst[] = "翻页提示:回到第一行品种";
const char kTipBackToLast[] = "翻页提示:回到最后一行品种";

namespace {
// One set of hooks serves every paging list in the program. Both members start null, and
// MoveWindow tests both before it calls either.
GridPagingHooks g_pagingHooks;
}

// ApplyOpenRequest swaps this out for function 900, which leaves it empty again, so a request is
// used once.
MultiSecurityRequest g_MultiRequest;

void SetGridPagingHooks(const GridPagingHooks& hooks) { g_pagingHooks = hooks; }

// The stamp already lacks 21600, so the limit of 21615 means an age of more than 15 seconds. A
// record that arrived at second 34200 has stamp 12600: at 34215 the difference is 21615 and it
// still counts as fresh, at 34216 it is stale. Extension indices, a null record and local
// instruments give FALSE.
BOOL IsSupplementStale(int index, const StockInfo* s, BOOL secondStamp, LONG now) {
  if (index < 0 || index >= kExtIndexBase || !s || IsLocalInstrument(s)) return FALSE;
  const LONG stamp = secondStamp ? s->wL2Arrive110 : s->wL2Arrive20;
  return now - stamp > 21615 ? TRUE : FALSE;
}

LONG SecondOfDayNow() {
  SYSTEMTIME t{};
  GetServerLocalTime(&t);
  return t.wHour * 3600L + t.wMinute * 60L + t.wSecond;
}

// With a page size of 10, 23 entries give 20, 20 entries give 10 and 5 entries give 0. An empty
// list or a size of zero gives 0, which also keeps the modulo from dividing by zero.
int LastPageStart(int n, int pageSize) {
  if (n <= 0 || pageSize <= 0) return 0;
  const int start = n % pageSize == 0 ? n - pageSize : n - n % pageSize;
  return start < 0 ? 0 : start;
}

// ---- CPagingList --------------------------------------------------------------------------------

int CPagingList::Set(const int* list, int count, int current, const GridPagingContext* context,
                     void* owner) {
  if (!list || count <= 0) {
    Clear();
    return -1;
  }
  count = std::min(count, kMaxPagingEntries);
  // The list is copied first and the held entries are laid over its front afterwards, so entries
  // past nHeld keep the caller's values. The local count is capped by now, so the copy stays
  // within m_list.
  std::copy(list, list + count, m_list.begin());
  if (context) {
    // The context is taken as a copy. Its owner and its held count are then set on that copy, and
    // the caller's context stays as it was.
    m_ctx = *context;
    m_ctx.pOwnerView = owner;
    m_ctx.nHeld = std::clamp(m_ctx.nHeld, 0, kMaxPagingEntries);
    // The held entries come first.
    std::copy(m_ctx.nIndex, m_ctx.nIndex + std::min(m_ctx.nHeld, count), m_list.begin());
    m_start = m_ctx.nStart >= 0 && m_ctx.nStart < count ? m_ctx.nStart : 0;
  } else {
    // An empty context has bValid 0, so Page steps inside the list and does not try to move a
    // window.
    m_ctx = GridPagingContext{};
    m_start = 0;
  }
  m_pos = m_start;
  // The search runs round the list as a ring: with 5 entries and a start of 3 it looks at 3, 4, 0,
  // 1, 2. A security that occurs twice is thereby found first in the window the user came from.
  for (int i = m_start; i < m_start + count; ++i)
    if (m_list[static_cast<size_t>(i % count)] == current) {
      m_pos = i % count;
      break;
    }
  m_count = count;
  return m_count;
}

// This search runs from entry 0, not from the window's start, so a duplicate resolves to its first
// occurrence. A miss leaves the position where it was.
int CPagingList::Find(int security) {
  if (!HasList()) return 1;
  if (security < 0) return 0;
  for (int i = 0; i < m_count; ++i)
    if (m_list[static_cast<size_t>(i)] == security) {
      m_pos = i;
      return 1;
    }
  return 0;
}

// Entries are taken from the front of the list, whatever the position is.
int CPagingList::Copy(int* out, int max) const {
  if (!HasList() || !out || max <= 0) return 0;
  const int n = std::min(m_count, max);
  std::copy(m_list.begin(), m_list.begin() + n, out);
  return n;
}

// Stops at the end of the list and does not wrap, so the last page may be short. Its callers set
// the buffer to -1 beforehand, which marks the cells left empty. The buffer must hold pageSize
// entries.
int CPagingList::Fill(int* out, int pageSize) const {
  int n = 0;
  for (int i = m_pos; i < m_count && n < pageSize; ++i) out[n++] = m_list[static_cast<size_t>(i)];
  return n;
}

// On entry *current is the security wanted. On return it is the first security of its page, and
// *activeCell tells where on the page the wanted one sits. Callers that still need the wanted
// security must keep it themselves.
int CPagingList::PageAround(int* out, int count, int pageMode, const PagingRange& range,
                            int* current, int* activeCell) {
  if (!out || count < 1 || count > kMaxPageCells || (pageMode == 0 && count != 1)) return 0;
  std::fill(out, out + count, -1);
  if (!HasList()) {
    if (range.count <= 0) return 0;
    // Pages of the store's order start at multiples of the count from the range's base.
    const int rel = std::clamp(*current - range.base, 0, range.count - 1);
    // With base 0, 23 securities and a page of 9, current 14 gives start 9 and active cell 5. The
    // clamp above brings a current of -1 to the first page.
    const int start = range.base + rel - rel % count;
    *activeCell = rel % count;
    *current = start;
    int n = 0;
    for (int i = start; i < range.base + range.count && n < count; ++i) out[n++] = i;
    return n;
  }
  // The current security from the start offset to the end, then before the start.
  int found = -1;
  for (int k = 0; k < m_count && found < 0; ++k) {
    const int i = (m_start + k) % m_count;
    if (m_list[static_cast<size_t>(i)] == *current) found = i;
  }
  // A security that is not in the list leaves m_pos alone, so the page around the former position
  // is returned.
  if (found >= 0) m_pos = found;
  *activeCell = m_pos % count;
  // The position is moved back to a multiple of the page size, because Fill and later page steps
  // take m_pos as the first entry of the page.
  m_pos = std::max(0, m_pos - m_pos % count);
  const int n = Fill(out, count);
  if (n > 0) *current = out[0];
  return n;
}

// Called by Page with a list present, so n is above 0 and the modulo below is defined. The order
// matters: the new start goes into the context, the fetch may rewrite the context, and then
// position, entries and count are taken from the result.
void CPagingList::MoveWindow(BOOL forward, int next, int pageSize, const char** tip) {
  const int n = m_count;
  if (forward) {
    if (next < n) {
      m_ctx.nStart = next;
    } else {
      m_ctx.nStart = 0;
      *tip = kTipBackToFirst;
    }
  } else {
    const int v = m_ctx.nBackWindow;
    // Goes back v entries round the ring; the second + n keeps the result from being negative when
    // v exceeds the position. With n 100 and v 30, position 50 gives 20. Position 20 gives 90, and
    // as 90 + 30 runs past the end the window starts at 0.
    int start = ((m_pos + n - v) % n + n) % n;
    if (start + v > n) start = 0;
    m_ctx.nStart = start;
  }
  // The context gets the current entries first, so securities replaced through SetAt are carried
  // over when nothing is fetched.
  std::copy(m_list.begin(), m_list.begin() + n, m_ctx.nIndex);
  if (g_pagingHooks.serverSorted && g_pagingHooks.fetch && g_pagingHooks.serverSorted(m_ctx))
    g_pagingHooks.fetch(m_ctx);
  // Read again after the fetch, which gets the context by reference and may have changed nHeld.
  // The clamp keeps the copy below within both arrays.
  const int held = std::clamp(m_ctx.nHeld, 0, kMaxPagingEntries);
  const int count = held > 0 ? held : n;   // a context that holds nothing keeps the list
  if (forward) {
    m_pos = m_ctx.nStart < count ? m_ctx.nStart : 0;
  } else if (m_pos - pageSize >= 0) {
    m_pos -= pageSize;
  } else {
    // Uses the new count, as the fetch may have changed the length of the list.
    m_pos = LastPageStart(count, pageSize);
    *tip = kTipBackToLast;
  }
  if (held > 0) std::copy(m_ctx.nIndex, m_ctx.nIndex + held, m_list.begin());
  m_count = count;
  // A list that came back shorter may end before the position, and Fill would then return an empty
  // page.
  if (m_pos >= m_count) m_pos = 0;
}

int CPagingList::Page(int* out, int pageSize, BOOL forward, const PagingRange& range,
                      int* current, const char** tip) {
  *tip = nullptr;
  if (!out || pageSize < 1 || pageSize > kMaxPageCells) return 0;
  std::fill(out, out + pageSize, -1);
  if (!HasList()) {
    const int base = range.base, n = range.count;
    if (n <= 0) return 0;
    // In the store's order the step wraps at both ends and gives no tip. With base 0, 23
    // securities and pages of 9, forward from 18 returns to 0, and back from 0 goes to 18.
    int start;
    if (forward)
      start = *current + pageSize < base + n ? *current + pageSize : base;
    else
      start = *current - pageSize >= base ? *current - pageSize : base + LastPageStart(n, pageSize);
    // Covers a current security outside the range, from which one step may land outside it too.
    if (start < base || start >= base + n) start = base;
    int k = 0;
    for (int i = start; i < base + n && k < pageSize; ++i) out[k++] = i;
    *current = start;
    return k;
  }
  const bool context = m_ctx.bValid != 0;
  if (forward) {
    const int next = m_pos + pageSize;
    // m_pos + 2 * pageSize - 1 is the last entry of the next page. With pages of 10, a start of 0,
    // a forward window of 40 and 100 held, position 20 gives 39 and is a plain step, while
    // position 30 gives 49 and moves the window first. The wrap at the end of the held entries
    // also passes through here.
    if (context && m_pos + 2 * pageSize - 1 >= std::min(m_ctx.nStart + m_ctx.nForwardWindow, m_ctx.nHeld)) {
      MoveWindow(TRUE, next, pageSize, tip);
    } else if (next < m_count) {
      m_pos = next;
    } else {
      m_pos = 0;
      *tip = kTipBackToFirst;
    }
  } else if (context && m_pos - pageSize < m_ctx.nStart) {
    // A page that would begin before the window's start moves the window. At position 0 with start
    // 0 this is also the way to the last page.
    MoveWindow(FALSE, 0, pageSize, tip);
  } else if (m_pos - pageSize >= 0) {
    m_pos -= pageSize;
  } else {
    m_pos = LastPageStart(m_count, pageSize);
    *tip = kTipBackToLast;
  }
  const int k = Fill(out, pageSize);
  if (k > 0) *current = out[0];
  return k;
}

// ---- CComView ---------------------------------------------------------------------------------

namespace {

const StockInfo* Record(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

// A negative current counts as a home-market index. Without a store, or for an extension index
// before the extension data is loaded, the count stays 0 and the paging returns no page.
PagingRange RangeOf(int current) {
  PagingRange r;
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store) return r;
  if (current < kExtIndexBase) {
    r.count = store->GetStockCount(10);
  } else if (store->IsExtLoaded()) {
    r.base = kExtIndexBase;
    r.count = store->GetExtCount();
  }
  return r;
}

}  // namespace

BOOL CComView::IsMultiScreen() const {
  const int kind = ScreenKindOf(m_nScreenCode);
  return kind == kScreenMultiIntraday || (kind == kScreenMultiKline && !m_bSixPeriod);
}

int CComView::SetSecurityList(const int* list, int count, int current,
                              const GridPagingContext* context) {
  return m_paging.Set(list, count, current, context, this);
}

int CComView::FindInSecurityList(int market, const char* code) {
  if (!m_paging.HasList()) return 1;
  if (!code || !code[0]) return 0;
  const int index = LookupSecurity(code, market);
  if (index < 0) return 0;
  return m_paging.Find(index);
}

int CComView::GetSecurityList(int* buffer, int max) const { return m_paging.Copy(buffer, max); }

// The results go to locals first, so an empty page leaves the view's current security and active
// cell unchanged. After a filled page m_nCurGp is the first security of the page, and
// m_nActiveCell points to the one asked for.
int CComView::GetPageSecurities(int* buffer, int count, int pageMode) {
  int current = m_nCurGp;
  int active = m_nActiveCell;
  const int n = m_paging.PageAround(buffer, count, pageMode, RangeOf(m_nCurGp), &current, &active);
  if (n > 0) {
    m_nCurGp = current;
    m_nActiveCell = active;
  }
  return n;
}

// The paging position has moved when this returns, but m_nCurGp has not: the caller gets the new
// page's first security through first and has to install it.
int CComView::PageSecurities(int* buffer, int pageSize, BOOL forward, int* first) {
  int current = m_nCurGp;
  const char* tip = nullptr;
  const int n = m_paging.Page(buffer, pageSize, forward, RangeOf(m_nCurGp), &current, &tip);
  if (n <= 0) return 0;
  if (first) *first = current;
  m_nActiveCell = 0;
  AllocCommId();
  if (tip && g_ModuleEntry.pTFrame_ShowNotify) {
    CPoint at(0, 0);
    if (GetSafeHwnd()) ClientToScreen(&at);
    g_ModuleEntry.pTFrame_ShowNotify(GetSafeHwnd(), "", ToTradStr(tip), 3, 0, 3, at.x, at.y, 0);
  }
  return n;
}

// The history works like a browser's: a new security drops what lies ahead of the cursor and is
// appended. With A, B, C and the cursor on B, showing D gives A, B, D with the cursor on D. Multi
// screens, history steps and a single screen reached from a multi screen add nothing.
void CComView::UpdateTitleAndHistory() {
  std::string title;
  if (IsMultiScreen()) {
    g_ViewManager.SetViewName("多股同列", this);
    title = "组合图-多股同列";
  } else {
    const StockInfo* s = Record(m_nCurGp);
    // The store keeps names converted for display; the view list and the title are built in GB.
    const std::string shown = s ? std::string(s->Name, strnlen(s->Name, sizeof s->Name)) : "";
    const std::string name = shown.empty() ? shown : std::string(ToSimpStr(shown.c_str()));
    g_ViewManager.SetViewName(name.c_str(), this);
    title = "组合图-" + name;
    if (!m_bNavigating && !m_bInMulti && m_nCurGp >= 0) {
      if (m_nHistoryCursor + 1 < static_cast<int>(m_history.size()))
        m_history.resize(static_cast<size_t>(m_nHistoryCursor + 1));
      const bool isLast = !m_history.empty() && m_history.back() == m_nCurGp;
      const bool atCursor = m_nHistoryCursor >= 0 &&
                            m_nHistoryCursor < static_cast<int>(m_history.size()) &&
                            m_history[static_cast<size_t>(m_nHistoryCursor)] == m_nCurGp;
      // Keeps the same security from being recorded twice in a row, for instance when only the
      // screen has changed.
      if (!isLast && !atCursor) {
        m_history.push_back(m_nCurGp);
        m_nHistoryCursor = static_cast<int>(m_history.size()) - 1;
      }
    }
  }
  // The flag covers a single update, so the next security shown is recorded again.
  m_bNavigating = 0;
  if (CFrameWnd* f = GetSafeHwnd() ? GetParentFrame() : nullptr) f->SetWindowText(ToTradStr(title.c_str()));
  if (m_pToolStrip && m_pToolStrip->GetSafeHwnd() && m_pToolStrip->GetItemCount() > 0) {
    const StockInfo* s = Record(GetCurrentSecurity());
    // The last item of the strip is the watch-list switch. Its text names the action it offers:
    // minus for a security already in the list, plus otherwise.
    m_pToolStrip->SetItemText(m_pToolStrip->GetItemCount() - 1,
                              ToTradStr(s && IsZxgGp(s) ? "-自选" : "+自选"));
    m_pToolStrip->Invalidate(FALSE);
  }
}

// With leave set, a multi screen becomes a single one, or the side list in slot 2 becomes a
// full-list screen. Without it, a full list shrinks back to its chart, and a single chart becomes
// the multi screen of its kind. Returns 1 when the screen was switched and 0 when nothing applies.
int CComView::ZoomScreen(int cell, int leave) {
  const int kind = ScreenKindOf(m_nScreenCode);
  const CRect whole = m_rcClient;
  auto rectOf = [this](int slot) {
    return slot >= 0 && slot < kMaxUnits ? m_rcUnit[slot] : CRect();
  };
  // On a multi screen m_nCurGp is the first security of the page, so the selected one has to be
  // fetched before a single screen is opened for it.
  m_nCurGp = GetCurrentSecurity();
  if (leave) {
    if (IsMultiScreen()) {
      m_bPageFilling = 1;
      const int p = m_nPrevScreenCode;
      const int pk = ScreenKindOf(p), ps = SideChoiceOf(p);
      int code;
      if (pk == kScreenIntraday && ps == 10) {
        const StockInfo* s = Record(m_nCurGp);
        code = MakeScreenCode(kScreenIntraday, s && IsLevel2Gp(s) && UserSettings.Tick2Priority ? 3 : 1, 1);
      } else if (pk == kScreenIntraday || pk == kScreenKline) {
        // The chart kind follows the multi screen being left, not the earlier single screen, which
        // supplies just the side choice when the pad is pinned.
        const int toKind = kind == kScreenMultiIntraday ? kScreenIntraday : kScreenKline;
        const int side = UserSettings.PinAssistPad ? ps : (toKind == kScreenIntraday ? 1 : 5);
        code = MakeScreenCode(toKind, side, 1);
      } else if (pk == kScreenMultiIntraday || pk == kScreenMultiKline) {
        code = kind == kScreenMultiIntraday ? 0x10101 : 0x20101;
      } else {
        code = 0x10101;
      }
      const StockInfo* s = Record(m_nCurGp);
      AdjustTickPanel(&code, s && IsLevel2Gp(s), s && IsHkStock(s) && g_PredInputs.bHKRight);
      // Drawn before the switch, while m_rcUnit still holds the cell layout. It must also precede
      // GetPageSecurities, which sets m_nActiveCell to 0 for a page of one.
      if (GetSafeHwnd()) DrawZoomRect(this, rectOf(m_nActiveCell), whole);
      m_nPageGpNum = GetPageSecurities(m_nPageGp, 1, 0);
      SetMode(code, FALSE, FALSE);
      m_bPageFilling = 0;
      // Set before the title update, which skips the history while this flag is on.
      m_bInMulti = 1;
      UpdateTitleAndHistory();
      return 1;
    }
    if (cell == 2 && IsChartScreen(kind)) {
      const int side = SideChoiceOf(m_nScreenCode);
      // Side choices 1, 2 and 3 have a full-list screen of their own; any other choice returns 0
      // and leaves the screen alone.
      int code = side == 1 ? 0x30000 : side == 2 ? 0x40000 : side == 3 ? 0x50000 : 0;
      if (!code) return 0;
      const StockInfo* s = Record(m_nCurGp);
      AdjustTickPanel(&code, s && IsLevel2Gp(s), s && IsHkStock(s) && g_PredInputs.bHKRight);
      if (GetSafeHwnd()) DrawZoomRect(this, rectOf(2), whole);
      SetMode(code, FALSE, FALSE);
      return 1;
    }
    return 0;
  }
  if (kind == kScreenKline && m_bSixPeriod) {
    SetMode(0x80000, FALSE, FALSE);
    if (GetSafeHwnd()) DrawZoomRect(this, whole, rectOf(m_nActiveSixCell));
    return 1;
  }
  if (kind >= kScreenTicks && kind <= kScreenPerTrade) {
    // The reverse of the mapping from side choice to full-list screen. Kind 4 gives 0x200, and if
    // the previous screen was no chart the code becomes 1 + 0x200 + 0x10000 = 0x10201.
    const int lower = 0x100 * (kind - 2);
    const int prev = ScreenKindOf(m_nPrevScreenCode);
    const int code = 1 + lower + (prev == kScreenIntraday || prev == kScreenKline ? prev << 16 : 0x10000);
    const int webw = g_HasGLWeb && UserSettings.RightShowGLWeb && IsAShareGp(m_nCurGp) ? 200 : 0;
    const CRect side(whole.right - UserSettings.FixedWidth - webw, 399, whole.right, whole.bottom - 18);
    SetMode(code, FALSE, FALSE);
    if (GetSafeHwnd()) DrawZoomRect(this, whole, side);
    return 1;
  }
  if (kind > kScreenPerTrade) return 0;
  // A single screen into the multi-security screen of its kind.
  const int cells = MultiCellCount(UserSettings.MulNum);
  const int code = kind == kScreenKline ? 0x80000 : 0x70000;
  // Besides the page this sets the active cell, which the zoom rectangle below needs. That
  // rectangle is drawn after SetMode, so that it ends at the cell's place in the new layout.
  m_nPageGpNum = GetPageSecurities(m_nPageGp, cells, 1);
  SetMode(code, FALSE, FALSE);
  if (GetSafeHwnd()) DrawZoomRect(this, whole, rectOf(m_nActiveCell));
  UpdateTitleAndHistory();
  return 1;
}

// On the six-period screen the security goes into all the cells. On a multi-security screen it
// replaces one entry of the paging list, so it is still there when the user pages away and back.
// Without a list, or for an unknown code, nothing changes and 0 is returned.
int CComView::SetSecurityInMulti(const char* code, int market, int cell) {
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind == kScreenMultiKline && m_bSixPeriod) {
    const int index = LookupSecurity(code, market);
    if (index < 0) return 0;
    SixCellsShow(index, 0, 0);
    return 1;
  }
  if (!IsMultiScreen() || !m_paging.HasList()) return 0;
  const int index = LookupSecurity(code, market);
  if (index < 0) return 0;
  const int cells = MultiCellCount(UserSettings.MulNum);
  if (cell < 0 || cell >= cells) cell = std::clamp(m_nActiveCell, 0, cells - 1);
  // Position is the first entry of the page, so with position 18, cell 4 is entry 22. SetAt
  // ignores a cell past the end of the list.
  m_paging.SetAt(m_paging.Position() + cell, index);
  // If cell 0 was replaced, the old current security may have left the list, so the page is looked
  // up by its new first entry.
  m_nCurGp = m_paging.At(m_paging.Position());
  m_nPageGpNum = GetPageSecurities(m_nPageGp, cells, 1);
  m_bPageFilling = 1;
  if (CUnitBase* u = GetUnit(cell)) {
    u->UnitProc(kUmSetSecurity, static_cast<WPARAM>(index), 0);
    u->UnitProc(kUmPaint, 1, 0);
  }
  m_bPageFilling = 0;
  // Set after GetPageSecurities, which has put the active cell at the page's first.
  m_nActiveCell = cell;
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (CUnitBase* u = GetUnit(i)) u->UnitProc(kUmActiveCell, i == cell ? 1 : 0, 0);
  return 1;
}

// All six cells show the same security and differ in their period. The key, if there is one, is
// sent after the paint message, so each chart gets it with the new security already set.
void CComView::SixCellsShow(int security, int requestFlag, UINT key) {
  m_nCurGp = security;
  m_bPageFilling = 1;
  for (int i = 0; i < 6 && i < m_Slots.nCount; ++i)
    if (CUnitBase* u = GetUnit(i)) {
      u->UnitProc(kUmSetSecurity, static_cast<WPARAM>(security), 0);
      u->UnitProc(kUmActiveCell, i == m_nActiveSixCell ? 1 : 0, 0);
      u->UnitProc(kUmPaint, 1, static_cast<LPARAM>(requestFlag));
      if (key) u->UnitProc(kUmKeyDown, key, 0);
    }
  m_bPageFilling = 0;
  UpdateTitleAndHistory();
}

// Returns the slot of the chart that blocks the cycle, or -1 when the periods were changed.
// Multi-security charts each get F8 and step by themselves, while the six-period screen rotates
// its table here.
int CComView::CyclePeriods(BOOL reverse) {
  // A K-line chart still loading while the main connection is busy keeps the cycle: its slot.
  const CHostConnect* main = GetHostConnect(kQuoteHost);
  if (main && main->IsBusy())
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (IsKlineKind(i) && m_Slots.pUnit[i]->IsLoadingData()) return i;
  if (!m_bSixPeriod) {
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (CUnitBase* u = GetUnit(i)) u->UnitProc(kUmKeyDown, VK_F8, reverse ? 1 : 0);
    return -1;
  }
  // The cells show six consecutive entries of a ring of eight. When the first moves from 6 to 7,
  // the cells show 7, 0, 1, 2, 3, 4.
  m_nFirstPeriod = (m_nFirstPeriod + 1) % 8;
  for (int i = 0; i < 6 && i < m_Slots.nCount; ++i)
    if (CUnitBase* u = GetUnit(i)) {
      u->UnitProc(kUmSetPeriod, static_cast<WPARAM>(SixPeriodCode((i + m_nFirstPeriod) % 8)), 0);
      u->UnitProc(kUmActiveCell, i == m_nActiveSixCell ? 1 : 0, 0);
      u->UnitProc(kUmPaint, 1, 0);
    }
  return -1;
}

int CComView::ClickUnit(int x, int y) {
  const int hit = HitTestUnit(x, y);
  const int kind = ScreenKindOf(m_nScreenCode);
  if (kind == kScreenMultiKline && m_bSixPeriod) {
    if (hit >= 0 && hit < 6) {
      m_nActiveSixCell = hit;
      // Uses the same ring as CyclePeriods: cell 4 with a first period of 6 is entry 2.
      m_nPendingPeriod = SixPeriodCode((hit + m_nFirstPeriod) % 8);
      for (int i = 0; i < m_Slots.nCount; ++i)
        if (CUnitBase* u = GetUnit(i)) {
          u->UnitProc(kUmActiveCell, i == hit ? 1 : 0, 0);
          u->UnitProc(kUmPaint, 0, 0);
        }
    }
    return hit;
  }
  if (IsMultiScreen()) {
    // Cells beyond the filled part of the page hold no security, so a click there selects nothing.
    if (hit < 0 || hit >= m_nPageGpNum) return -1;
    m_nActiveCell = hit;
    m_nActiveUnit = hit;
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (CUnitBase* u = GetUnit(i)) {
        u->UnitProc(kUmActiveCell, i == hit ? 1 : 0, 0);
        u->UnitProc(kUmPaint, 0, 0);
      }
    UpdateTitleAndHistory();
  }
  return hit;
}
