// CComView2's linkage: a security typed or picked moves the units of the active unit's group,
// the related group follows group 1 after 500 ms, links from units are throttled to one per
// 100 ms, paging through the list, the automatic cycling of the groups, the single-security view.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "comm/hostconnect.h"
#include "datastore/classify/boardindex.h"
#include "datastore/hqdatamgr.h"
#include "platform/docview/winapp.h"
#include "platform/sys/clock.h"
#include "platform/sys/thread.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/systemsectors.h"
#include "units/comview2.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

int (*g_pfnShowGpInPadLayout)(const StockInfo* security) = nullptr;
int (*g_pfnOpenGpInSingleView)(const char* code, int market, const int* list, int count,
                               int position) = nullptr;

namespace {

DWORD g_dwLastLink = 0;
BOOL g_bLinkedOnce = FALSE;

// Mask of a follower: present, not removed, real, follows the security, not locked, visible,
// in the active unit's group.
constexpr int kFollowerMask = 1054805;
// The same without the group test (the group cycling).
constexpr int kCycleMask = 1050709;
// A list unit of another group: present, not removed, real, a list kind, outside the active
// unit's group.
constexpr int kOtherGroupListMask = 8341;

BOOL HostBusy(int n) {
  const CHostConnect* h = GetHostConnect(n);
  return h && h->IsConnected() && h->IsBusy();
}

}  // namespace

BOOL PassLinkThrottle(DWORD now) {
  if (g_bLinkedOnce && now - g_dwLastLink < 100) return FALSE;
  g_bLinkedOnce = TRUE;
  g_dwLastLink = now;
  return TRUE;
}

void ResetLinkThrottle() {
  g_bLinkedOnce = FALSE;
  g_dwLastLink = 0;
}

int CComView2::ActiveGroup() const {
  const int a = m_nActiveUnit;
  return a >= 0 && a < kMaxUnits ? m_nGroup[a] : -1;
}

BOOL CComView2::UnderlyingToOptionUnits(int active, int security) {
  // A grid of the option-underlying list hands the security to the option units of its group.
  IListUnit* grid = active >= 0 && active < m_Slots.nCount && m_nUnitType[active] == 8 &&
                            m_Slots.pUnit[active]
                        ? m_Slots.pUnit[active]->AsListUnit()
                        : nullptr;
  if (!grid) return FALSE;
  int type = 0, code = 0;
  grid->GetListSource(&type, &code);
  const LayoutOptionHooks& hooks = GetLayoutOptionHooks();
  if (code != 3337 || !hooks.underlying) return FALSE;
  BOOL any = FALSE;
  for (int i = 0; i < m_Slots.nCount; ++i) {
    const int t = m_nUnitType[i];
    if (i == active || !m_Slots.pUnit[i] || m_nGroup[i] != m_nGroup[active]) continue;
    if (!(t == 37 || (t >= 39 && t <= 42))) continue;
    if (hooks.underlying(m_Slots.pUnit[i], t, security)) any = TRUE;
  }
  return any;
}

void CComView2::LinkOptionUnits(int selectBoard) {
  constexpr UINT kShowStrategy = 5446;
  if (selectBoard)
    for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i) {
      const int t = m_nUnitType[i];
      if (m_Slots.pUnit[i] && (t == 37 || t == 39 || t == 42)) m_nActiveUnit = i;
    }
  const int a = m_nActiveUnit;
  if (a < 0 || a >= m_Slots.nCount) return;
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i) {
    const int t = m_nUnitType[i];
    CUnitBase* u = m_Slots.pUnit[i];
    if (!u || m_nGroup[i] != m_nGroup[a]) continue;
    if (t != 36 && t != 38 && t != 44 && t != 55 && t != 63) continue;
    u->UnitProc(kShowStrategy, 0, 0);
    if (t == 55 && !selectBoard && !IsClickLinked()) {
      SetUnitSecurity(u, u->GetSecurity(), 1);
      AllocCommId();
      u->UnitProc(kUmPaint, 1, 0);
    }
  }
}

void CComView2::CallStrategyUnit() {
  const LayoutOptionHooks& hooks = GetLayoutOptionHooks();
  if (!hooks.results) return;
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i)
    if (m_Slots.pUnit[i] && m_nUnitType[i] == 37 && m_nUnitStyle[i] == 372) {
      hooks.results(m_Slots.pUnit[i]);
      return;
    }
}

void CComView2::RefreshOptionUnits(int fromBoard) {
  constexpr UINT kShowStrategy = 5446, kUmRefreshData = 5088;
  const int a = m_nActiveUnit;
  if (a < 0 || a >= m_Slots.nCount) return;
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i) {
    CUnitBase* u = m_Slots.pUnit[i];
    if (!u || m_nGroup[i] != m_nGroup[a]) continue;
    switch (m_nUnitType[i]) {
      case 36: u->UnitProc(kUmPaint, 0, 0); break;
      case 38: case 63: u->UnitProc(kShowStrategy, 1, 0); break;
      case 55:
        if (!fromBoard) {
          u->UnitProc(kShowStrategy, 1, 0);
        } else {
          u->UnitProc(kUmRefreshData, 0, 0);
          u->UnitProc(kUmPaint, 0, 0);
        }
        break;
      default: break;
    }
  }
}

void CComView2::ReapplyUnitSchemes() {
  const LayoutOptionHooks& hooks = GetLayoutOptionHooks();
  if (!hooks.scheme) return;
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i) {
    const int t = m_nUnitType[i];
    CUnitBase* u = m_Slots.pUnit[i];
    if (!u || !((t >= 36 && t <= 44) || t == 63)) continue;
    hooks.scheme(u, t);
    u->UnitProc(kUmPaint, 0, 0);
  }
}

int CComView2::ChangeSecurity(int security, int force, int wait, int renewId) {
  const int a = m_nActiveUnit;
  if (a < 0 || a >= m_Slots.nCount) return 0;
  const int g = m_nGroup[a];
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store || !store->GetStockByIndex(security)) return 0;
  if (UserSettings.SingleClick > 0 && wait) {
    if (renewId) {
      AllocCommId();
    } else {
      while (HostBusy(kQuoteHost) || HostBusy(kExtHost)) {
        QelPumpMessages();
        Sleep(1);
      }
    }
  }
  if (!g_bMainFrameCreated) return 0;
  AllocCommId();
  if (g >= kGroupFirstLinked && g <= kGroupReserved) m_nGroupGp[g - 8] = security;
  BOOL handled = FALSE;
  if (IsSlotUsable(a, kFollowerMask)) {
    if (m_nUnitType[a] != 8) SetUnitSecurity(m_Slots.pUnit[a], security, force);
    m_Slots.pUnit[a]->UnitProc(kUmPaint, 1, 0);
    for (int i = 0; i < m_Slots.nCount; ++i) {
      if (i == a || !IsSlotUsable(i, kFollowerMask)) continue;
      SetUnitSecurity(m_Slots.pUnit[i], security, force);
      m_Slots.pUnit[i]->UnitProc(kUmPaint, 1, 0);
    }
  } else if (UnderlyingToOptionUnits(a, security)) {
    handled = TRUE;
  } else {
    BOOL any = FALSE;
    for (int i = 0; i < m_Slots.nCount; ++i) {
      if (i == a || !IsSlotUsable(i, kFollowerMask)) continue;
      SetUnitSecurity(m_Slots.pUnit[i], security, force);
      m_Slots.pUnit[i]->UnitProc(kUmPaint, 1, 0);
      any = TRUE;
    }
    if (!any) OpenInSingleView(a, security);
  }
  // A sector index (an "880" code, a security of market 70, or of market 74 picked in a grid of
  // list type 38): its member list to the quote grids of group g + 1. Their unit message 9001
  // takes the sector code (9025 is their back-to-start); 0 would be custom sector 0, so only a
  // code above 0 is sent.
  if (const StockInfo* picked = store->GetStockByIndex(security)) {
    IListUnit* grid = m_nUnitType[a] == 8 && m_Slots.pUnit[a] ? m_Slots.pUnit[a]->AsListUnit() : nullptr;
    int listType = 0, listCode = 0;
    if (grid) grid->GetListSource(&listType, &listCode);
    const BOOL sectorIndex = std::strncmp(picked->Code, "880", 3) == 0 || picked->nMarket == 70 ||
                             (picked->nMarket == 74 && grid && listType == 38);
    const int code = sectorIndex ? BlockCodeToGridCode(picked->Code, nullptr, 0) : -1;
    for (int i = 0; code > 0 && i < m_Slots.nCount; ++i)
      if (i != a && m_nUnitType[i] == 8 && m_nGroup[i] == g + 1 && IsLiveSlot(i))
        m_Slots.pUnit[i]->UnitProc(kUmShowSector, (WPARAM)code, (LPARAM)-1);
  }
  if (g == kGroupFirstLinked && m_nRelType > 0) {
    // Kind 2 is the security's index; the A/H pair (1), the industry index (3) and an option's
    // underlying (4) wait for their related-security services: group 26 gets nothing for them.
    const int related =
        handled ? security : m_nRelType == 2 ? GetBoardIndexOfStock(security, FALSE) : -1;
    m_nRelatedGp = related;
    if (related >= 0 && related != m_nLastRelatedSent) {
      m_nRelatedUnit = -1;
      for (int i = 0; i < m_Slots.nCount; ++i)
        if (m_nGroup[i] == kGroupRelated && IsSlotUsable(i, 85)) {
          m_nRelatedUnit = i;
          break;
        }
      if (m_nRelatedUnit >= 0) {
        m_bRelatedTimerArmed = 1;
        if (GetSafeHwnd()) SetTimer(kTimerRelatedGroup, 500, nullptr);
      }
    }
  }
  const StockInfo* s = store->GetStockByIndex(security);
  CWinApp* app = AfxGetApp();
  if (s && s->nMarket != 0 && s->nMarket != 1 && app && app->m_pMainWnd &&
      app->m_pMainWnd->GetSafeHwnd())
    app->m_pMainWnd->SendMessage(kMsgViewQuotes, 1, 1);
  return 1;
}

void CComView2::OnRelatedGroupTimer() {
  if (GetSafeHwnd()) KillTimer(kTimerRelatedGroup);
  m_bRelatedTimerArmed = 0;
  if (m_nRelatedUnit < 0 || m_nRelatedUnit >= m_Slots.nCount) return;
  const int keep = m_nActiveUnit;
  m_nActiveUnit = m_nRelatedUnit;
  ChangeSecurity(m_nRelatedGp, 1, 1, 0);
  m_nActiveUnit = keep;
  m_nLastRelatedSent = m_nRelatedGp;
}

void CComView2::LinkFromUnit(int index, int wait, int x, int y, int renewId) {
  if (!PassLinkThrottle(GetTickCount())) return;
  if (index < 0 || index >= m_Slots.nCount || !m_Slots.pUnit[index]) return;
  int security = static_cast<int>(m_Slots.pUnit[index]->UnitProc(kUmGetSecurity, 0, 0));
  const CHqDataMgr* store = g_pHqDataMgr;
  if (store && store->GetStockByIndex(security)) {
    // A click links from a grid or a composite ranking only on an entry (the paired listing on a
    // dual list's partner columns), from a big-order panel only below its tab strip (more than
    // 18 px under its top), from the radar only on its rows.
    if (x > 0 && y > 0 && m_nUnitType[index] == 8) {
      IListUnit* grid = m_Slots.pUnit[index]->AsListUnit();
      if (!grid || !grid->HitRow(x, y)) return;
      const int paired = grid->PairedAt(x, y, security);
      if (paired >= 0) security = paired;
    }
    if (x > 0 && y > 0 && m_nUnitType[index] == 11 && y <= m_Slots.pUnit[index]->GetRect().top + 18) return;
    if (x > 0 && y > 0 && m_nUnitType[index] == 15 && !m_Slots.pUnit[index]->HitsRowArea(x, y)) return;
    if (x > 0 && y > 0 && m_nUnitType[index] == 13) {
      const LayoutRankHooks& rank = GetLayoutRankHooks();
      if (!rank.hit || !rank.hit(m_Slots.pUnit[index], x, y)) return;
    }
    ChangeSecurity(security, 0, wait, renewId);
  }
  const int g = m_nGroup[index];
  if (g >= kGroupFirstLinked && g <= kGroupReserved) m_nGroupSource[g - 8] = static_cast<short>(index);
}

void CComView2::OpenInSingleView(int index, int security) {
  const CHqDataMgr* store = g_pHqDataMgr;
  const StockInfo* s = store ? store->GetStockByIndex(security) : nullptr;
  if (!s) return;
  // A linked layout set by "設置特定版面" takes the security instead of the single view.
  if (g_pfnShowGpInPadLayout && g_pfnShowGpInPadLayout(s)) return;
  if (!g_pfnOpenGpInSingleView) return;
  // A quote grid pages through its list, a T-quote report through its contracts, the security at
  // its entry there.
  std::vector<int> list;
  CUnitBase* unit = index >= 0 && index < m_Slots.nCount ? m_Slots.pUnit[index] : nullptr;
  const int type = unit ? m_nUnitType[index] : -1;
  IListUnit* grid = type == 8 ? unit->AsListUnit() : nullptr;
  const LayoutOptionHooks& options = GetLayoutOptionHooks();
  if (grid) {
    list.resize(kMaxPagingList);
    list.resize(static_cast<size_t>(std::max(0, grid->GetList(list.data(), kMaxPagingList))));
  } else if (type >= 39 && type <= 41 && options.pagingList) {
    list.resize(kMaxPagingList);
    list.resize(static_cast<size_t>(std::clamp(options.pagingList(unit, list.data(), kMaxPagingList), 0, kMaxPagingList)));
  }
  int position = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == security) {
      position = static_cast<int>(i);
      break;
    }
  g_pfnOpenGpInSingleView(s->Code, s->nMarket, list.empty() ? nullptr : list.data(),
                          static_cast<int>(list.size()), position);
}

int CComView2::HasLinkedFollower(int skipHidden) {
  if (skipHidden && (m_nKeyGuyToExtern || m_nPadKind == 1 || m_nPadKind == 2)) return 0;
  const int a = m_nActiveUnit;
  const int activeType = a >= 0 && a < kMaxUnits && m_Slots.pUnit[a] ? m_nUnitType[a] : -100;
  for (int i = 0; i < m_Slots.nCount; ++i) {
    const int g = m_nGroup[i];
    if (g < kGroupFirstLinked || g == kGroupRelated) continue;
    const int st = m_nUnitStyle[i];
    if ((st >= 60 && st <= 62) || (st >= 109 && st <= 111)) continue;
    if (skipHidden && !IsShownInArea(i)) continue;
    const int t = m_nUnitType[i];
    const bool follows = (t >= 0 && t <= 3) || t == 16 || t == 19 || t == 24 ||
                         (t >= 29 && t <= 34) || t == 55;
    const bool option = (t == 37 || (t >= 39 && t <= 44)) && activeType != -100 && activeType != t;
    if (follows || option) return 1;
  }
  return 0;
}

int CComView2::IsClickLinked() {
  return UserSettings.SingleClick > 0 && HasLinkedFollower(0) ? 1 : 0;
}

int CComView2::NextListSecurity(int security, int down) {
  const int g = ActiveGroup();
  if (g < kGroupFirstLinked || g > kGroupReserved) return 0;
  // The group's source unit when it is a quote grid (the bound 0..19 read as the group count),
  // else the first list unit of another group that is one.
  auto gridAt = [this](int i) -> IListUnit* {
    if (i < 0 || i >= m_Slots.nCount || m_nUnitType[i] != 8 || !m_Slots.pUnit[i]) return nullptr;
    return m_Slots.pUnit[i]->AsListUnit();
  };
  IListUnit* grid = nullptr;
  const int source = m_nGroupSource[g - 8];
  if (source >= 0 && source < 20) grid = gridAt(source);
  for (int i = 0; !grid && i < m_Slots.nCount; ++i)
    if (IsSlotUsable(i, kOtherGroupListMask)) grid = gridAt(i);
  if (grid) {
    const int next = grid->NextSecurity(security, down ? TRUE : FALSE);
    if (next >= 0) return next;
  }
  const CHqDataMgr* store = g_pHqDataMgr;
  const int count = store ? store->GetStockCount(10) : 0;
  if (count <= 0) return 0;
  return down ? (count + security + 1) % count : (count + security - 1) % count;
}

void CComView2::OnZxgPlayTimer() {
  if (m_nZxgCursor[0] == -1 && m_nZxgCursor[1] == -1 && m_nZxgCursor[2] == -1) return;
  if (g_ViewManager.m_pActiveView != this || HostBusy(kQuoteHost) || HostBusy(kExtHost)) return;
  const std::vector<int> myStocks = MyStocksList();
  if (myStocks.empty()) return;
  AllocCommId();
  StepPlaybackCursors(m_nZxgCursor, static_cast<int>(myStocks.size()));
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i) {
    const int security = PlaybackSecurity(m_nUnitStyle[i], myStocks);
    if (security < 0 || !m_Slots.pUnit[i]) continue;
    SetUnitSecurity(m_Slots.pUnit[i], security, 0);
    m_Slots.pUnit[i]->UnitProc(kUmPaint, 1, 0);
  }
}

void CComView2::OnGroupCycleTimer() {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!m_bAutoPage || !store || HostBusy(kQuoteHost) || HostBusy(kExtHost)) return;
  AllocCommId();
  const int home = store->GetStockCount(10);
  const int extended = store->GetExtCount();
  for (int g = kGroupFirstLinked; g <= kGroupRelated; ++g) {
    int& s = m_nGroupGp[g - 8];
    if (s >= kExtIndexBase) {
      // Extended securities wrap within the extended markets, stepped only with them configured.
      if (g_HasDS && extended > 0) s = s + 1 >= kExtIndexBase + extended ? kExtIndexBase : s + 1;
      continue;
    }
    if (home > 0) s = s + 1 >= home ? 0 : s + 1;
  }
  for (int i = 0; i < m_Slots.nCount; ++i) {
    if (!IsSlotUsable(i, kCycleMask)) continue;
    const int g = m_nGroup[i];
    if (g >= kGroupFirstLinked && g <= kGroupRelated)
      SetUnitSecurity(m_Slots.pUnit[i], m_nGroupGp[g - 8], 0);
    m_Slots.pUnit[i]->UnitProc(kUmPaint, 1, 0);
  }
}
