// CComView2's services to the main frame: the securities the layout shows (for the frame's batch
// snapshots), those whose supplementary data is old (timers 9 and 10), the record of the view for
// the formula engine's callbacks, the unit area, and the refresh after the extended host's
// background login (6161).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/usagestat.h"
#include "comm/hostconnect.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "units/comview2.h"
#include "units/comviewpaging.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

int g_nCollectCount = 0;

namespace {

constexpr size_t kMaxListed = 50;
constexpr int kKindIntraday = 0;
constexpr int kKindDetail = 6;
constexpr int kFollowMask = 85;   // a unit, not removed, with a type, not a list

bool Listed(const std::vector<const StockInfo*>& v, const StockInfo* s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// True when the security was added.
bool AddUnique(std::vector<const StockInfo*>* v, const StockInfo* s) {
  if (!s || v->size() >= kMaxListed || Listed(*v, s)) return false;
  v->push_back(s);
  return true;
}

}  // namespace

void CComView2::CollectShownSecurities(std::vector<const StockInfo*>* home,
                                       std::vector<const StockInfo*>* ext, BOOL extendedPass,
                                       BOOL) {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store || !home || !ext) return;
  // Each security added while this is the current view counts one event of the usage statistics.
  const bool current = g_ViewManager.m_pActiveView == this;
  auto add = [&](int index) {
    const StockInfo* s = index >= 0 ? store->GetStockByIndex(index) : nullptr;
    if (!s) return;
    bool added = false;
    if (index >= kExtIndexBase) {
      if (extendedPass) added = AddUnique(ext, s);
    } else if (!extendedPass && !IsLocalInstrument(s)) {
      added = AddUnique(home, s);
    }
    if (added && current) g_UsageStat.AddEvent(s->nMarket, s->Code);
  };
  // 1. The current security of each linked group in use; every sixth home pass also the
  // underlying of a warrant among them.
  const bool sixthHome = !extendedPass && g_nCollectCount % 6 == 0;
  for (int g = kGroupFirstLinked; g <= kGroupReserved; ++g) {
    if (!HasGroup(g)) continue;
    const int index = m_nGroupGp[g - kGroupFirstLinked];
    add(index);
    if (sixthHome && index >= 0 && index < kExtIndexBase)
      if (const StockInfo* under = GetWarrantUnderlying(store->GetStockByIndex(index)))
        add(store->GetIndexOf(under));
  }
  // 2. The fixed securities of the groups in use.
  if (extendedPass) {
    for (int g : {kFixHSI, kFixIFL8})
      if (HasGroup(g)) add(m_nFixedGp[g]);
  } else {
    for (int g : {kFixSHDP, kFixSZDP, kFixHS300, kFixZXB, kFixCYB})
      if (HasGroup(g) && home->size() < kMaxListed) add(m_nFixedGp[g]);
  }
  // 3. The units that follow the security.
  for (int i = 0; i < m_Slots.nCount; ++i) {
    if (home->size() >= kMaxListed || ext->size() >= kMaxListed) break;
    if (!IsSlotUsable(i, kFollowMask)) continue;
    const int security = static_cast<int>(m_Slots.pUnit[i]->UnitProc(kUmGetSecurity, 0, 0));
    const StockInfo* s = security >= 0 ? store->GetStockByIndex(security) : nullptr;
    if (!s) continue;
    if (extendedPass && m_nUnitType[i] == kKindDetail && security < kExtIndexBase && IsIndexStock(s)) {
      AddUnique(ext, store->FindExtStock(27, "HSI"));
      AddUnique(ext, store->FindExtStock(71, "SHGGT"));
    }
    const int style = m_nUnitStyle[i];
    if (!IsViewSecurity(security) || style == 63 || style == 121) add(security);
  }
  // 4. The charts' other securities (the intraday overlays, the securities of the K-line
  // indicators): every extended pass and every sixth home pass.
  if (extendedPass || g_nCollectCount % 6 == 0) {
    for (int i = 0; i < m_Slots.nCount && m_Slots.pUnit[i]; ++i) {
      if (m_bRemoved[i] || (m_nUnitType[i] != 0 && m_nUnitType[i] != 1)) continue;
      int overlays[kMaxOverlaySecurities];
      const int n = m_Slots.pUnit[i]->GetOverlaySecurities(overlays, kMaxOverlaySecurities);
      for (int j = 0; j < n && home->size() < kMaxListed && ext->size() < kMaxListed; ++j) add(overlays[j]);
    }
  }
  if (!extendedPass) ++g_nCollectCount;
}

int CComView2::CollectStaleSecurities(int* list, int capacity, BOOL secondStamp) {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store || !list || capacity <= 0) return 0;
  const LONG now = SecondOfDayNow();
  int n = 0;
  auto keep = [&](int index) {
    if (n >= capacity || !IsSupplementStale(index, store->GetStockByIndex(index), secondStamp, now)) return;
    for (int i = 0; i < n; ++i)
      if (list[i] == index) return;
    list[n++] = index;
  };
  for (int g = kGroupFirstLinked; g <= kGroupReserved; ++g)
    if (HasGroup(g)) keep(m_nGroupGp[g - kGroupFirstLinked]);
  for (int g = 0; g < kFixCount; ++g)
    if (HasGroup(g)) keep(m_nFixedGp[g]);
  for (int i = 0; i < m_Slots.nCount; ++i) {
    if (!IsSlotUsable(i, kFollowMask)) continue;
    const int security = static_cast<int>(m_Slots.pUnit[i]->UnitProc(kUmGetSecurity, 0, 0));
    const int style = m_nUnitStyle[i];
    if (!IsViewSecurity(security) || style == 63 || style == 121) keep(security);
  }
  return n;
}

void CComView2::DescribeView(LayoutViewRecord* r) {
  if (!r) return;
  std::memset(r, 0, sizeof *r);
  std::snprintf(r->name, sizeof r->name, "%s", m_szName);
  std::snprintf(r->title, sizeof r->title, "%s", m_szShowName);
  std::snprintf(r->file, sizeof r->file, "%s", m_strLoadName.c_str());
  r->loadCount = g_nPadOpenCount;
  r->linkMode = m_nRelType == 2 && !HasLinkedFollower(0) ? 1 : m_nRelType;
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  const BOOL frameUp = main && main->GetSafeHwnd() && !main->IsIconic();
  r->current = frameUp && HasCurrentView() && g_ViewManager.m_pActiveView == this ? 1 : 0;
}

int CComView2::HasChartWithoutData() {
  for (int i = 0; i < m_Slots.nCount && m_Slots.pUnit[i]; ++i)
    if (m_nUnitType[i] == kKindIntraday && !m_Slots.pUnit[i]->HasRequestedData()) return 1;
  return 0;
}

void CComView2::GetUnitAreaRect(CRect* rect) {
  if (!rect) return;
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  // The market-page bar takes 28 pixels at the top, the left tab bar 80 at the left (with the
  // market pages when they are its own).
  const BOOL leftTabs = LeftTabsShown();
  const int marketMode = GetMarketBarMode();
  if (marketMode != 0 && !(marketMode == 2 && leftTabs) && m_pMarketBar)
    client.top = std::min(client.top + kMarketBarHeight, client.bottom);
  if (leftTabs) client.left = std::min(client.left + kLeftTabsWidth, client.right);
  const int mode = GetPadBarMode();
  const int h = std::min(m_nPadBarHeight, client.Height());
  if (mode == 1) client.top += h;
  else if (mode == 2) client.bottom -= h;
  *rect = client;
}

LRESULT CComView2::OnRefreshAll(WPARAM, LPARAM) {
  for (int c = 0; c < kHostConnectNum; ++c)
    if (CHostConnect* h = GetHostConnect(c)) h->ReArm();
  AllocCommId();
  for (int i = 0; i < m_Slots.nCount; ++i) {
    if (!IsSlotUsable(i, 1 | 4 | 1048576)) continue;
    m_Slots.pUnit[i]->UnitProc(kUmPaint, 1, 0);   // the grids ask their page again too
  }
  Invalidate(FALSE);   // the empty cells are drawn again
  return 0;
}
