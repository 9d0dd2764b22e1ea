// The sub-tab strip of the quote grid: its items and links by list type, rebuilt at every list
// switch, and the clicks on them, which change a program-wide filter and reload the list.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "grid/columns/colcatalog.h"
#include "grid/engine/gridlists.h"
#include "grid/engine/gridsubtabs.h"
#include "grid/engine/hqgrid.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "sectors/dialogs/blockindexsetdlg.h"
#include "toolkit/tradedatepickdlg.h"
#include "trade/optmodules.h"

GridSubTabFilters g_GridSubTabFilters;

namespace {

// The industry flavours of the sector-index strip.
const char* const kIndustryNames[3] = {"行业板块", "细分行业", "申万行业"};
// The main window's commands of the option-tool links 0..5.
constexpr UINT kOptToolCmds[6] = {9270, 916, 915, 914, 913, 912};
// Edition switches the strip reads: the forced industry flavour and the multi-day fund days.
constexpr int kMultiDayFundDays = 5;

void PostToMain(UINT id) {
  if (CWnd* main = AfxGetMainWnd())
    if (main->GetSafeHwnd()) ::PostMessage(main->GetSafeHwnd(), WM_COMMAND, id, 0);
}

}  // namespace

int CHqGrid::AddSubTab(const char* name, int index, int value, BOOL selected) {
  if (m_nSubTabCount >= 8) return m_nSubTabCount;
  GridSubTab& t = m_SubTabs[m_nSubTabCount++];
  t = GridSubTab{};
  std::snprintf(t.name, sizeof t.name, "%s", name);
  t.nIndex = static_cast<BYTE>(index);
  t.nValue = value;
  t.bSelected = selected ? 1 : 0;
  return m_nSubTabCount;
}

BOOL CHqGrid::ShortSubTabs() const { return IsInComposite() && m_rcUnit.Width() < 500; }

int CHqGrid::FillHkUsSubTabs(BOOL bShort, int first) {
  int n = first;
  if (g_UZMarketFlag == 1) {
    UserSettings.CurSpecialIndex2 = 0;
    AddSubTab(bShort ? "港股" : "港股板块", 0, 0, TRUE);
    ++n;
  } else if (g_UZMarketFlag == 2) {
    if (UserSettings.CurSpecialIndex2 > 2) UserSettings.CurSpecialIndex2 = 0;
    const char* const kLong[3] = {"港股板块", "美股板块", "中美联动"};
    const char* const kShort[3] = {"港股", "美股", "中美"};
    for (int i = 0; i < 3; ++i, ++n)
      AddSubTab(bShort ? kShort[i] : kLong[i], i, 0, UserSettings.CurSpecialIndex2 == i);
  }
  return n;
}

void CHqGrid::BuildSubTabs() {
  const BOOL bShort = ShortSubTabs();
  const int t = m_nListType;
  GridSubTabFilters& f = g_GridSubTabFilters;
  switch (t) {
    case 18: {
      if (!g_bHas880Code) break;
      const int cur = UserSettings.CurSpecialIndex;
      const int hy = UserSettings.SpecialUseHY > 2 ? 0 : UserSettings.SpecialUseHY;
      const char* industry = bShort ? "行业" : kIndustryNames[hy];
      const char* stats = bShort ? "统计" : g_UZMarketFlag ? "沪深统计" : "统计指数";
      const char* names[6] = {bShort ? "全部" : "全部板块", industry,
                              bShort ? "概念" : "概念板块", bShort ? "风格" : "风格板块",
                              bShort ? "地区" : "地区板块", stats};
      for (int i = 0; i < 6; ++i) AddSubTab(names[i], i, 0, cur == i);
      m_strSubBtn1 = "设置";
      if (IsOptModulePresent(kOptSectorMap) && cur < 5 && !IsInComposite()) m_strSubBtn2 = "板块地图";
      break;
    }
    case 23: {
      const struct { const char* name; int value; } items[] = {
          {"短线决策", 1}, {"中线决策", 2}, {"大势决策", 4}, {"战略决策", 5}};
      for (int i = 0; i < 4; ++i) AddSubTab(items[i].name, i, items[i].value, f.decision[items[i].value]);
      break;
    }
    case 24: {
      const char* const names[6] = {"下跌,资金净流入", "下跌,大宗净流入", "上涨,资金净流出",
                                    "上涨,大宗净流出", "大宗流入,非大宗流出", "大宗流出,非大宗流入"};
      for (int i = 0; i < 6; ++i) AddSubTab(names[i], i, i, f.fund[i]);
      break;
    }
    case 26: {
      const char* const names[3] = {"当日资金强势", "当日大宗资金强势", "当日非大宗资金强势"};
      for (int i = 0; i < 3; ++i) AddSubTab(names[i], i, 6 + i, f.fund[6 + i]);
      if (HasMultiDayFundFlow()) {
        const char* const kinds[3] = {"资金强势", "大宗资金强势", "非大宗资金强势"};
        for (int i = 0; i < 3; ++i) {
          char name[41];
          std::snprintf(name, sizeof name, "近%d日%s", kMultiDayFundDays, kinds[i]);
          AddSubTab(name, 3 + i, 9 + i, f.fund[9 + i]);
        }
      }
      break;
    }
    case 32: {
      const char* const names[5] = {"买入信号", "卖出信号", "1号策略", "2号策略", "3号策略"};
      for (int i = 0; i < 5; ++i) AddSubTab(names[i], i, i, f.signal[i]);
      m_strSubBtn1 = "选择交易日";
      break;
    }
    case 33: FillHkUsSubTabs(bShort, 0); break;
    case 35: {
      const char* const names[7] = {"新上市认股证", "即将到期认股证", "新上市牛熊证", "即将到牛熊证",
                                    "高危牛熊证",   "已收回牛熊证",   "股本权证"};
      for (int i = 0; i < 7; ++i) AddSubTab(names[i], i, 0, f.warrantFilter == i);
      break;
    }
    default:
      if (!IsInComposite() && IsExtMarketList(t) && GetExtMarketKind(t - 50) == 12) {
        const char* const tools[6] = {"定价计算", "期权筛选", "卖方分析",
                                      "波动设置", "模型分析", "进入Ｔ型报价"};
        for (int i = 0; i < 6; ++i) m_strOptTools[i] = tools[i];
      }
      break;
  }
}

BOOL CHqGrid::OnSubTabClick(int lx, int ly) {
  if (ly < 0 || ly >= m_nBandH) return FALSE;
  const CPoint p(lx, ly);
  const int t = m_nListType;
  GridSubTabFilters& f = g_GridSubTabFilters;
  for (int i = 0; i < m_nSubTabCount && i < 8; ++i) {
    GridSubTab& tab = m_SubTabs[i];
    if (tab.rcHit.IsRectEmpty() || !tab.rcHit.PtInRect(p)) continue;
    auto only = [&] {
      for (int k = 0; k < m_nSubTabCount; ++k) m_SubTabs[k].bSelected = k == i;
    };
    switch (t) {
      case 18:
        only();
        if (tab.nIndex == UserSettings.CurSpecialIndex) return TRUE;
        UserSettings.CurSpecialIndex = tab.nIndex;
        break;
      case 33:
        only();
        if (tab.nIndex == UserSettings.CurSpecialIndex2) return TRUE;
        UserSettings.CurSpecialIndex2 = tab.nIndex;
        break;
      case 35:
        only();
        if (tab.nIndex == f.warrantFilter) return TRUE;
        f.warrantFilter = tab.nIndex;
        break;
      case 32:
        if (i < 2) {
          tab.bSelected = !tab.bSelected;
        } else {
          for (int k = 2; k < m_nSubTabCount; ++k) m_SubTabs[k].bSelected = k == i;
        }
        for (int k = 0; k < m_nSubTabCount; ++k)
          if (m_SubTabs[k].nValue >= 0 && m_SubTabs[k].nValue < 5)
            f.signal[m_SubTabs[k].nValue] = m_SubTabs[k].bSelected;
        break;
      case 23:
        tab.bSelected = !tab.bSelected;
        if (tab.nValue >= 0 && tab.nValue < 10) f.decision[tab.nValue] = tab.bSelected;
        break;
      case 26:
        tab.bSelected = !tab.bSelected;
        if (tab.nValue >= 0 && tab.nValue < 12) f.fund[tab.nValue] = tab.bSelected;
        break;
      case 24:
        only();
        for (int k = 0; k < m_nSubTabCount; ++k)
          if (m_SubTabs[k].nValue >= 0 && m_SubTabs[k].nValue < 12)
            f.fund[m_SubTabs[k].nValue] = m_SubTabs[k].bSelected;
        break;
      default: return TRUE;
    }
    if (m_pOwner) m_pOwner->RunUnitCommand(GridSubTabCommand(t));
    return TRUE;
  }
  if (!m_rcSubBtn1.IsRectEmpty() && m_rcSubBtn1.PtInRect(p)) {
    if (t == 18 || t == 33) {
      CBlockIndexSetDlg dlg(m_pOwnerWnd);
      dlg.m_nIndustry = UserSettings.SpecialUseHY > 2 ? 0 : UserSettings.SpecialUseHY;
      dlg.m_nRiseMode = UserSettings.SpecIndexUseJZAF ? 1 : 0;
      if (dlg.DoModal() != IDOK) return TRUE;
      const int hy = std::clamp(dlg.m_nIndustry, 0, 2);
      UserSettings.SpecialUseHY = static_cast<BYTE>(hy);
      UserSettings.SpecIndexUseJZAF = dlg.m_nRiseMode ? 1 : 0;
      if (t == 18 && m_nSubTabCount > 1)
        std::snprintf(m_SubTabs[1].name, sizeof m_SubTabs[1].name, "%s", kIndustryNames[hy]);
      if (m_pOwner) m_pOwner->RunUnitCommand(t == 18 ? 32863 : 32878);
      return TRUE;
    }
    CTradeDatePickDlg dlg(m_pOwnerWnd);
    dlg.m_lDate1 = f.signalDay ? f.signalDay : CTradeDatePickDlg::Today();
    if (dlg.DoModal() == IDOK) {
      f.signalDay = dlg.m_lDate1;
      if (m_pOwner) m_pOwner->RunUnitCommand(GridSubTabCommand(32));
    }
    return TRUE;
  }
  if (!m_rcSubBtn2.IsRectEmpty() && m_rcSubBtn2.PtInRect(p)) {
    PostToMain(9287);
    return TRUE;
  }
  for (int i = 0; i < 6; ++i)
    if (!m_rcOptBtn[i].IsRectEmpty() && m_rcOptBtn[i].PtInRect(p)) {
      PostToMain(kOptToolCmds[i]);
      return TRUE;
    }
  return FALSE;
}
