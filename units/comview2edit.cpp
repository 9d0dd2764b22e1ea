// CComView2's layout editing: the editing mode and its end, inserting and stacking cells, unit
// kinds, deleting units and areas, groups, size locks, the per-unit properties, the unit
// identifiers and the commands on the layout as a whole, with their enabling.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/sync/postlogin.h"
#include "datastore/classify/names.h"
#include "platform/docview/frame.h"
#include "platform/docview/winapp.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "toolkit/inputdlg.h"
#include "toolkit/switchex.h"
#include "trade/optmodules.h"
#include "units/comview2.h"
#include "units/frameservices.h"
#include "units/hostunit.h"
#include "units/padeditdlgs.h"
#include "units/padlist.h"
#include "units/unitmsg.h"
#include "units/unittypes.h"
#include "units/viewmanager.h"

int g_bUnitStackMode = 0;

namespace {

LayoutChartModeHook g_pfnLayoutChartMode = nullptr;

const CRect kNoRect(-1, -1, 0, 0);

constexpr char kNewPadNotice[] =
    "Qel(R)提示:\r\n\r\n新建版面时,请点右键进行操作,\r\n新建完毕后,选择右键[保存并退出设置]";

// The group and lock of the fixed and multi-security sub-styles; FALSE for the others.
BOOL FixedStyleGroup(int type, int style, int* group) {
  if ((type == 0 && style == 63) || (type == 1 && style == 121)) {
    *group = kGroupIndependent;
    return TRUE;
  }
  static const struct { int zst, fxt, group; } kRows[] = {
      {53, 102, 5}, {54, 103, 6}, {55, 104, 1}, {56, 105, 2},
      {57, 106, 3}, {58, 107, 4}, {59, 108, 0},
  };
  for (const auto& r : kRows)
    if (style == r.zst || style == r.fxt) {
      *group = r.group;
      return TRUE;
    }
  return FALSE;
}

// The file of a layout being deleted or renamed: the layout's own folder by its kind and group.
std::string PadFileOf(int kind, int group, const char* stem) {
  return LayoutFilePath(kind, group, stem, FALSE);
}

// The unit-kind items whose enabling the edition or the user's rights decide; -1 for the
// others (enabled with a live active unit).
int EditionEnablesKind(UINT id) {
  const BOOL hk = g_UserRight.bHKRight != 0;
  if ((id >= 33351 && id <= 33359) || (id >= 33396 && id <= 33403) || id == 33870)
    return g_HasQQMarket != 0;
  if (id == 33362) return g_HasGLWeb != 0;
  if (id == 33363 || id == 33450) return hk;
  if (id >= 33436 && id <= 33443) return IsLevel2Mode() || ((id == 33436 || id == 33443) && hk);
  if (id == 33454 || id == 33455) return IsFundFlowOn() != 0;
  // The research items: the edition's company-data switches.
  if (id == 33458 || id == 33459) return g_HasQELF11 || g_HasQELInfoMore;
  if (id >= 33586 && id <= 33590) return g_HasQELInfoMore || IsFuturesEdition();
  if (id == 33801) return g_HasCloudCalc != 0;
  if (id == 33802) return IsOptModuleLoaded(kOptBigData) != 0;
  if (id >= 33811 && id <= 33816) return g_HasFlatJY != 0;
  if (id >= 33841 && id <= 33850)
    return g_CTPWTVersion && IsOptModuleLoaded(kOptFutures) && g_HasQQMarket >= 3;
  return -1;
}

BOOL IsUnitKindCommand(UINT id) {
  return (id >= 33321 && id <= 33630) || (id >= 33800 && id <= 33871);
}

}  // namespace

void SetLayoutChartModeHook(LayoutChartModeHook hook) { g_pfnLayoutChartMode = hook; }

int CComView2::LiveUnitCount() const {
  int n = 0;
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i)
    if (!m_bRemoved[i]) ++n;
  return n;
}

int CComView2::StepNumberOfUnit(int position) {
  if (m_Tree.Empty()) return -1;
  m_Tree.FlattenAreaTree(0);
  int n = 0;
  for (const LayoutStep& st : m_Tree.Steps()) {
    const LayoutArea* a = m_Tree.Area(st.leafSlot);
    if (!a) continue;
    for (int j = 0; j < a->unitCount; ++j, ++n)
      if (a->units[j].position == position) return n;
  }
  return -1;
}

// ---------------------------------------------------------------- cells and units

void CComView2::OnInsertCell(UINT id) {
  if (m_Slots.nCount >= kLayoutMaxUnits) {
    TreeInfoBox(kTooManyUnitsText);
    return;
  }
  const int slot = FindAreaOfUnit(m_nActiveUnit);
  if (slot < 0 || m_nActiveUnit < 0) return;
  const int dir = id == kCmdInsertLeft || id == kCmdInsertRight ? 1 : -1;
  if (!m_Tree.SplitArea(slot, -1, -1, dir, 50.0f, 0, 0, 0, "")) return;
  const int added = m_Slots.nCount - 1;
  // The new cell is the second child; left and up put it first.
  if ((id == kCmdInsertLeft || id == kCmdInsertUp) &&
      m_Tree.FindAreaOfPosition(added) != m_Tree.FindAreaOfPosition(m_nActiveUnit)) {
    const int first = 2 * slot + 1, second = 2 * slot + 2;
    m_Tree.SwapAreas(first, second);
    TreeUpdateSwitchBar(*m_Tree.Area(first));
    TreeUpdateSwitchBar(*m_Tree.Area(second));
  }
  m_nActiveUnit = added;
  Relayout(1);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CComView2::OnSetUnitKind(UINT id) {
  if (InsertUnitMap.empty()) BuildInsertUnitMap();
  if (m_Slots.nCount >= kLayoutMaxUnits) {
    TreeInfoBox(kTooManyUnitsText);
    return;
  }
  const int code = LookupInsertUnit(static_cast<int>(id));
  if (code < 0) return;
  const int type = code / 1000, style = code % 1000;
  const int slot = FindAreaOfUnit(m_nActiveUnit);
  LayoutArea* area = m_Tree.Area(slot);
  if (!area || m_nActiveUnit < 0) return;
  BOOL add = FALSE;
  int k = area->current;
  if (g_bUnitStackMode) {
    if (area->unitCount >= kAreaMaxUnits) {
      TreeInfoBox(kTooManyStackedText);
      return;
    }
    add = area->units[0].type != -1;
    k = add ? area->unitCount : 0;
  }
  int p = add ? m_Slots.nCount : area->units[k].position;
  if (p < 0 || p >= kMaxUnits) return;
  int group = kGroupFirstLinked;
  if (add && m_nGroup[p] >= kGroupFirstLinked && m_nGroup[p] <= kGroupReserved) group = m_nGroup[p];
  const int security = m_nGroupGp[group - kGroupFirstLinked];

  m_nUnitType[p] = static_cast<short>(type);
  m_nUnitStyle[p] = static_cast<short>(style);
  m_bRemoved[p] = 0;
  m_byMarkA[p] = m_byMarkB[p] = 0;
  m_nGroup[p] = group;
  // The new kind starts with the layout defaults of a unit.
  m_nGPType[p] = m_nBlockFlag[p] = -1;
  m_bGridFlag[p] = m_nZAFMode[p] = m_nLineSelMode[p] = m_nGridNoSwitch[p] = 0;
  m_nZstYAxisEmpty[p] = m_nFxtYAxisEmpty[p] = m_nGlhqToZst[p] = m_bSecuritySubstituted[p] = 0;
  m_szCfgName[p][0] = m_szFeatureId[p][0] = 0;
  CreateUnit(security, type, style, p, m_Slots.pUnit[p]);
  if (add) m_Slots.nCount = static_cast<short>(std::min(p + 1, kLayoutMaxUnits));

  AreaUnit& e = area->units[k];
  if (add) e = AreaUnit();
  e.type = type;
  e.style = static_cast<short>(style);
  e.unit = m_Slots.pUnit[p];
  e.position = p;
  e.group = static_cast<short>(group);
  e.locked = 0;
  CopyAreaTitle(e.title, GetUnitTitle(type, style));
  int fixedGroup = 0;
  if (FixedStyleGroup(type, style, &fixedGroup)) {
    m_nGroup[p] = fixedGroup;
    e.group = static_cast<short>(fixedGroup);
    e.locked = 1;
  }
  if (add) {
    area->unitCount = k + 1;
    area->current = k;
  }
  m_nActiveUnit = p;
  TreeUpdateSwitchBar(*area);
  Relayout(3);
  SetUnitRect(p, m_rcUnit[p], 1);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CComView2::RemoveUnit(int index) {
  const int slot = FindAreaOfUnit(index);
  LayoutArea* area = m_Tree.Area(slot);
  if (!area || index < 0 || index >= m_Slots.nCount) return;
  const BOOL only = area->unitCount <= 1;
  int from = -1;
  if (only) {
    if (slot == 0) return;
    from = m_Tree.CollapseArea(slot);
  }
  m_bRemoved[index] = 1;
  m_rcUnit[index] = kNoRect;
  if (CUnitBase* u = m_Slots.pUnit[index]) u->UnitProc(kUmSetRect, 0, 0);
  m_nActiveUnit = -1;
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (!m_bRemoved[i]) {
      m_nActiveUnit = i;
      break;
    }
  if (only) {
    m_Tree.LayoutAreaTree(std::max(from, 0), 3, -1);
    return;
  }
  int j = 0;
  while (j < area->unitCount && area->units[j].position != index) ++j;
  for (; j + 1 < area->unitCount; ++j) area->units[j] = area->units[j + 1];
  area->units[--area->unitCount] = AreaUnit();
  area->current = std::min(area->current, area->unitCount - 1);
  m_nActiveUnit = area->units[area->current].position;
  TreeUpdateSwitchBar(*area);
}

void CComView2::OnDeleteUnit() {
  const int a = m_nActiveUnit;
  if (a < 0 || a >= m_Slots.nCount || m_bRemoved[a] || LiveUnitCount() < 2) return;
  if (AppMessageBox(GetSafeHwnd(), "您确定删除本单元吗？", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  RemoveUnit(ShownUnitOfArea(a));
  Relayout(3);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CComView2::OnDeleteArea() {
  const int a = m_nActiveUnit;
  if (a < 0 || a >= m_Slots.nCount) return;
  const int shown = ShownUnitOfArea(a);
  if (shown < 0 || shown >= m_Slots.nCount || m_bRemoved[shown] || LiveUnitCount() < 2) return;
  if (AppMessageBox(GetSafeHwnd(), "你确定删除本区域吗？\n(本区域上的所有单元将被删除)",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  const int slot = FindAreaOfUnit(shown);
  const LayoutArea* area = m_Tree.Area(slot);
  const int count = area ? area->unitCount : 0;
  for (int n = 0; n < count; ++n) {
    area = m_Tree.Area(slot);
    if (!area || area->unitCount < 1) break;
    const int u = area->units[area->current].position;
    if (u < 0 || u >= m_Slots.nCount || m_bRemoved[u] || LiveUnitCount() < 2) break;
    RemoveUnit(u);
  }
  Relayout(3);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CComView2::OnStackSettings() {
  const int slot = FindAreaOfUnit(m_nActiveUnit);
  LayoutArea* area = m_Tree.Area(slot);
  if (!area) return;
  AreaUnit* e = nullptr;
  for (int j = 0; j < area->unitCount; ++j)
    if (area->units[j].position == m_nActiveUnit) e = &area->units[j];
  if (!e) return;
  CUnitTabDlg dlg(this);
  dlg.m_strTitle = e->title;
  dlg.m_nSwitchBarPos = area->switchBarPos;
  dlg.m_nSwitchBarStyle = area->switchBarStyle;
  dlg.m_bOneCanShow = area->oneCanShowSwitch;
  if (dlg.DoModal() != IDOK) return;
  CString title = dlg.m_strTitle;
  title.Trim();
  if (!title.IsEmpty()) CopyAreaTitle(e->title, title);
  const BOOL restyle = area->switchBarStyle != dlg.m_nSwitchBarStyle ||
                       area->switchBarPos != dlg.m_nSwitchBarPos;
  area->switchBarPos = dlg.m_nSwitchBarPos;
  area->switchBarStyle = dlg.m_nSwitchBarStyle;
  area->oneCanShowSwitch = dlg.m_bOneCanShow;
  // A bar of another look is made anew.
  if (restyle) TreeDestroySwitchBar(*area);
  TreeUpdateSwitchBar(*area);
  Relayout(3);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CComView2::OnSetGroup(UINT id) {
  const int a = m_nActiveUnit;
  if (a < 0 || a >= m_Slots.nCount || !IsSlotUsable(a, 2069)) return;
  const int group = static_cast<int>(id) - 33623;
  if (group < kGroupFirstLinked || group > kGroupReserved) return;
  m_nGroup[a] = group;
  LayoutArea* area = m_Tree.Area(FindAreaOfUnit(a));
  if (area)
    for (int j = 0; j < area->unitCount; ++j)
      if (area->units[j].position == a) area->units[j].group = static_cast<short>(group);
  SetUnitSecurity(m_Slots.pUnit[a], m_nGroupGp[group - kGroupFirstLinked], 0);
  if (CUnitBase* u = m_Slots.pUnit[ShownUnitOfArea(a)]) u->UnitProc(kUmPaint, 1, 0);
}

void CComView2::OnToggleAutoSize() {
  m_nAutoSize = !m_nAutoSize;
  for (int k = 0; k < kLayoutSlots; ++k)
    if (LayoutArea* a = m_Tree.Area(k)) a->fixedWidth = a->fixedHeight = 0;
  RecalcLayout();
}

void CComView2::OnLockWidth() { ToggleSizeLock(TRUE); }
void CComView2::OnLockHeight() { ToggleSizeLock(FALSE); }

void CComView2::ToggleSizeLock(BOOL width) {
  const int slot = FindAreaOfUnit(m_nActiveUnit);
  LayoutArea* a = m_Tree.Area(slot);
  if (!a || m_nAutoSize) return;
  int& fixed = width ? a->fixedWidth : a->fixedHeight;
  fixed = fixed ? 0 : (width ? a->rect.Width() : a->rect.Height());
  m_Tree.PropagateFixedSize(slot);
}

// ---------------------------------------------------------------- per-unit properties

void CComView2::OnGridSortMode(UINT id) {
  IListUnit* grid = GetGridObject();
  if (!grid) return;
  const int a = m_nActiveUnit;
  m_nZAFMode[a] = static_cast<int>(id - kCmdGridSortFirst);
  ReloadGridWithModes(grid, a);
}

void CComView2::ReloadGridWithModes(IListUnit* grid, int a) {
  int type = 0, code = 0;
  grid->GetListSource(&type, &code);
  grid->SetLayoutModes(m_nZAFMode[a], m_nLineSelMode[a]);
  grid->LoadList(type, code, FALSE);
  m_Slots.pUnit[a]->UnitProc(kUmPaint, 0, 0);
}

void CComView2::OnGridRowMode(UINT id) {
  IListUnit* grid = GetGridObject();
  if (!grid) return;
  const int a = m_nActiveUnit;
  if (id == kCmdGridNoSwitch) {
    m_nGridNoSwitch[a] = m_nGridNoSwitch[a] ? 0 : 1;
    grid->SetSwitchBarHidden(m_nGridNoSwitch[a]);
    Relayout(3);
    return;
  }
  m_nLineSelMode[a] = static_cast<int>(id - kCmdGridRowFirst);
  ReloadGridWithModes(grid, a);
}

void CComView2::OnIntradayAxisMode(UINT id) {
  const int a = m_nActiveUnit;
  if (a < 0 || a >= m_Slots.nCount || m_nUnitType[a] != 0 || !m_Slots.pUnit[a]) return;
  m_nZstYAxisEmpty[a] = static_cast<int>(id - kCmdZstAxisFirst);
  if (g_pfnLayoutChartMode) g_pfnLayoutChartMode(m_Slots.pUnit[a], 0, m_nZstYAxisEmpty[a]);
  m_Slots.pUnit[a]->UnitProc(kUmPaint, 0, 0);
}

void CComView2::OnKlineAxisMode(UINT id) {
  const int a = m_nActiveUnit;
  if (a < 0 || a >= m_Slots.nCount || m_nUnitType[a] != 1 || !m_Slots.pUnit[a]) return;
  m_nFxtYAxisEmpty[a] = static_cast<int>(id - kCmdFxtAxisFirst);
  if (g_pfnLayoutChartMode) g_pfnLayoutChartMode(m_Slots.pUnit[a], 1, m_nFxtYAxisEmpty[a]);
  m_Slots.pUnit[a]->UnitProc(kUmPaint, 0, 0);
}

void CComView2::OnRelatedListDblClick() {
  const int a = m_nActiveUnit;
  if (a < 0 || a >= m_Slots.nCount || m_nUnitType[a] != 22) return;
  // The flag is kept and saved with the layout, and the list is told.
  m_nGlhqToZst[a] = m_nGlhqToZst[a] ? 0 : 1;
  if (m_Slots.pUnit[a]) m_Slots.pUnit[a]->UnitProc(kUmSetGlhqToZst, static_cast<WPARAM>(m_nGlhqToZst[a]), 0);
}

void CComView2::OnSetUnitIdentifier() {
  const int a = m_nActiveUnit;
  if (IsTempPadNow() || a < 0 || a >= m_Slots.nCount) return;
  const BOOL bigData = m_nUnitType[a] == 61;
  const BOOL feature = m_nUnitType[a] == 70 && m_nUnitStyle[a] == 706;
  if (!bigData && !feature) return;
  CInputDlg dlg(this);
  if (bigData) {
    dlg.m_strCaption = "请输入bigdata配置文件名";
    dlg.m_strPrompt = "请输入bigdata配置文件(不写扩展名),此文件应该存在于K0002/cloud_cfg/目录下:";
    dlg.m_strText = m_szCfgName[a];
  } else {
    dlg.m_strCaption = "请输入交易功能FeatureID";
    dlg.m_strPrompt = "请输入交易功能FeatureID";
    dlg.m_strText = m_szFeatureId[a];
  }
  if (dlg.DoModal() != IDOK) return;
  // The identifier names a file or a component: a plain name or nothing.
  const char* typed = dlg.m_strText;
  if (typed[0] && !IsPlainFileName(typed)) {
    TreeInfoBox("名字为空或存在特殊字符,请重新输入!");
    return;
  }
  if (bigData) {
    std::snprintf(m_szCfgName[a], 128, "%s", typed);
    if (auto* host = dynamic_cast<CHostUnit*>(m_Slots.pUnit[a])) host->SetContentText(m_szCfgName[a]);
    return;
  }
  std::snprintf(m_szFeatureId[a], 128, "%s", typed);
  // Written at once into the unit's own section of the layout file.
  const int n = StepNumberOfUnit(a);
  if (n < 0 || m_strLoadName.empty()) return;
  const std::string file = PadFileOf(m_nPadKind, m_byPadGroup, m_strLoadName.c_str());
  WritePrivateProfileString(StepSection(n).c_str(), "JelkFeatureID", m_szFeatureId[a], file.c_str());
}

// ---------------------------------------------------------------- the layout as a whole

void CComView2::OnStartEditing() {
  if (IsSystemPad()) {
    TreeInfoBox(kSystemPadFixedText);
    return;
  }
  if (m_bEditMode) {
    FinishEditing(-1);
  } else {
    m_bEditMode = 1;
    // The hosted units show their placeholders while the layout is edited.
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (IsLiveSlot(i) && IsHostedUnitType(m_nUnitType[i]))
        m_Slots.pUnit[i]->UnitProc(kUmSetRect, 0, 0);
    Relayout(1);
  }
  UpdateTitle();
  if (GetSafeHwnd()) {
    SendMessage(kMsgRefreshPadBars, 0, 0);
    Invalidate(FALSE);
  }
}

void CComView2::FinishEditing(int flag) {
  if (g_bMainFrameCreated && IsTempPadNow()) {
    CSavePadDlg dlg(this);
    dlg.m_strName = std::strcmp(m_szName, "tmp") == 0 ? "" : m_szName;
    dlg.m_strShowName = m_szShowName;
    dlg.m_nUnitCount = LiveUnitCount();
    dlg.m_nKeyGuyToExtern = m_nKeyGuyToExtern;
    dlg.m_nUnsizeMode = m_nUnsizeMode;
    dlg.m_nAutoFitMode = m_nAutoFitMode;
    dlg.m_nRelType = m_nRelType;
    dlg.m_nGroup = m_byPadGroup;
    if (dlg.DoModal() != IDOK) {
      // The unnamed layout is dropped and its view closes.
      m_bEditMode = 0;
      m_bNoSave = 1;
      if (!m_bDestroying)
        if (CWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
      return;
    }
    std::snprintf(m_szName, sizeof m_szName, "%s", static_cast<const char*>(dlg.m_strName));
    std::snprintf(m_szShowName, sizeof m_szShowName, "%s", static_cast<const char*>(dlg.m_strShowName));
    m_strLoadName = static_cast<const char*>(dlg.m_strStem);
    m_nKeyGuyToExtern = dlg.m_nKeyGuyToExtern;
    m_nUnsizeMode = dlg.m_nUnsizeMode;
    m_nAutoFitMode = dlg.m_nAutoFitMode;
    m_nRelType = dlg.m_nRelType;
    m_byPadGroup = static_cast<BYTE>(dlg.m_nGroup);
    m_nPadKind = 0;
    m_bTempPad = 0;
    flag = dlg.m_nCmdNum;
  }
  m_bEditMode = 0;
  SaveLayout(flag);
  LoadPadList();
  if (!IsTempPadNow() || !m_bTempPad) {
    const int i = LayoutFindByName(m_szName, m_nPadKind == 1 ? 1 : m_nPadKind == 2 ? 2 : 0);
    if (i >= 0) m_nCurPadIndex = i;
  }
  if (g_bMainFrameCreated) {
    UpdateTitle();
    // Waits for the home-page views: they are told the list changed. The frame's layout menus
    // are filled from the list each time they open.
  }
  Relayout(1);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CComView2::UpdateTitle() {
  const char* text = m_bEditMode ? "正在设置..." : (m_szShowName[0] ? m_szShowName : m_szName);
  if (m_pPadBar && m_pPadBar->GetSafeHwnd()) {
    // The tab of the layout: its place among the shown layouts of its kind and group, after the
    // "设置版面" tab of the default group.
    int pos = m_nPadKind == 0 && m_byPadGroup == 0 ? 1 : 0;
    BOOL found = FALSE;
    for (const PadInfo& p : PadList) {
      if (!p.showShortCut || p.kind != m_nPadKind || p.group != m_byPadGroup) continue;
      if (m_strLoadName == p.stem) {
        found = TRUE;
        break;
      }
      ++pos;
    }
    m_pPadBar->SetCurSel(found ? pos : kSwitchNoSel);
    m_pPadBar->Invalidate(FALSE);
  }
  g_ViewManager.SetViewName(text, this);
  if (CDocument* doc = GetDocument()) doc->SetTitle(ToTradStr((std::string("版面-") + text).c_str()));
  NotifyFrameCurFunc("Com2", "版面");
}

void CComView2::OnNewBlankLayout() {
  if (IsTempPadNow()) return;
  const std::string file = std::string(g_UserDir) + "pad\\tmp.spo";
  {
    FILE* f = std::fopen(QelOsPath(file.c_str()).c_str(), "wb");
    if (!f) return;
    std::fclose(f);
  }
  QelFlushProfileCache();
  WritePrivateProfileString(kLayoutHeaderSection, "UnitNum", "1", file.c_str());
  SendMessage(kMsgOpenPad, kTempPadIndexOfView, 1);
  if (m_bEditMode == 0) TreeInfoBox(kNewPadNotice);
}

void CComView2::OnDeleteLayout() {
  if (m_szName[0] && std::strcmp(m_szName, UserSettings.UserDef_CudPad) == 0) {
    TreeInfoBox("您设置的初始版面不能删除!");
    return;
  }
  if (m_szName[0] && std::strcmp(m_szName, UserSettings.GPVip_CudPad) == 0) {
    TreeInfoBox("您设置的全局关联版面不能删除!");
    return;
  }
  if (IsSystemPad()) {
    TreeInfoBox("系统版面不能删除!");
    return;
  }
  char ask[128];
  std::snprintf(ask, sizeof ask, "您确定删除当前版面[%s]吗?", m_szName);
  if (AppMessageBox(GetSafeHwnd(), ask, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  if (!m_strLoadName.empty()) {
    const std::string file = IsTempLayoutStem(m_strLoadName.c_str())
                                 ? LayoutFilePath(0, 0, "tmp", TRUE)
                                 : PadFileOf(0, m_byPadGroup, m_strLoadName.c_str());
    DeleteFileA(file.c_str());
    QelFlushProfileCache();
  }
  LoadPadList();
  m_szName[0] = m_szShowName[0] = 0;
  m_strLoadName.clear();
  m_bNoSave = 1;
  // Waits for the home-page views: they are told the list changed. The frame's layout menus are
  // filled from the list each time they open.
  if (GetSafeHwnd()) SendMessage(kMsgRefreshPadBars, 0, 0);
  const int initial = UserSettings.UserDef_CudPad[0] ? LayoutFindByName(UserSettings.UserDef_CudPad, 0) : -1;
  if (initial >= 0) {
    if (GetSafeHwnd()) SendMessage(kMsgOpenPad, static_cast<WPARAM>(initial), 1);
    return;
  }
  // The first view frame of the start-up stays open.
  CWnd* frame = GetParentFrame();
  const BOOL firstFrame = !g_ViewManager.m_views.empty() && g_ViewManager.m_views.front() == this;
  if (frame && !firstFrame) frame->PostMessage(WM_CLOSE, 0, 0);
}

void CComView2::OnEditLayoutInfo() {
  if (IsSystemPad()) {
    TreeInfoBox(kSystemPadFixedText);
    return;
  }
  CSavePadDlg dlg(this);
  dlg.m_strName = std::strcmp(m_szName, "tmp") == 0 ? "" : m_szName;
  dlg.m_strShowName = m_szShowName;
  dlg.m_strStem = IsTempLayoutStem(m_strLoadName.c_str()) ? "" : m_strLoadName.c_str();
  dlg.m_nUnitCount = LiveUnitCount();
  dlg.m_nKeyGuyToExtern = m_nKeyGuyToExtern;
  dlg.m_nUnsizeMode = m_nUnsizeMode;
  dlg.m_nAutoFitMode = m_nAutoFitMode;
  dlg.m_nRelType = m_nRelType;
  dlg.m_nGroup = m_byPadGroup;
  if (!IsTempPadNow()) dlg.m_nEditIndex = m_nCurPadIndex;
  if (dlg.DoModal() != IDOK) return;
  const std::string stem = static_cast<const char*>(dlg.m_strStem);
  if (!m_strLoadName.empty() && !IsTempLayoutStem(m_strLoadName.c_str()) && stem != m_strLoadName) {
    DeleteFileA(PadFileOf(m_nPadKind, m_byPadGroup, m_strLoadName.c_str()).c_str());
    QelFlushProfileCache();
  }
  std::snprintf(m_szName, sizeof m_szName, "%s", static_cast<const char*>(dlg.m_strName));
  std::snprintf(m_szShowName, sizeof m_szShowName, "%s", static_cast<const char*>(dlg.m_strShowName));
  m_strLoadName = stem;
  m_nKeyGuyToExtern = dlg.m_nKeyGuyToExtern;
  m_nUnsizeMode = dlg.m_nUnsizeMode;
  m_nAutoFitMode = dlg.m_nAutoFitMode;
  m_nRelType = dlg.m_nRelType;
  m_byPadGroup = static_cast<BYTE>(dlg.m_nGroup);
  if (m_nPadKind < 0) m_nPadKind = 0;
  m_bTempPad = 0;
  m_bNoSave = 0;
  // The layout is written under its new name, and becomes an entry of the list.
  SaveLayout(dlg.m_nCmdNum);
  LoadPadList();
  const int i = LayoutFindByName(m_szName, 0);
  if (i >= 0 && m_nPadKind == 0) m_nCurPadIndex = i;
  UpdateTitle();
  if (GetSafeHwnd()) SendMessage(kMsgRefreshPadBars, 0, 0);
}

void CComView2::OnSendLayout() {
  if (m_nPadKind != 0 || m_strLoadName.empty()) return;
  BYTE record[kImSwapRecordSize] = {};
  const std::string path = std::string(g_UserDir) + "pad\\" + m_strLoadName + ".sp";
  // Kind 4: a file, its path and the path's length.
  const int32_t kind = 4;
  const int32_t len = static_cast<int32_t>(std::min(path.size(), sizeof record - 9));
  std::memcpy(record, &kind, 4);
  std::memcpy(record + 4, &len, 4);
  std::memcpy(record + 8, path.data(), static_cast<size_t>(len));
  SendImSwapData(record);
}

// ---------------------------------------------------------------- dispatch and enabling

void CComView2::OnEditCommand(UINT id) {
  if (id >= kCmdInsertLeft && id <= kCmdInsertDown) return OnInsertCell(id);
  if (IsUnitKindCommand(id)) return OnSetUnitKind(id);
  if (id >= kCmdGroupFirst && id <= kCmdGroupLast) return OnSetGroup(id);
  if (id >= kCmdGridSortFirst && id <= kCmdGridSortLast) return OnGridSortMode(id);
  if (id >= kCmdGridRowFirst && id <= kCmdGridNoSwitch) return OnGridRowMode(id);
  if (id >= kCmdZstAxisFirst && id <= kCmdZstAxisLast) return OnIntradayAxisMode(id);
  if (id >= kCmdFxtAxisFirst && id <= kCmdFxtAxisLast) return OnKlineAxisMode(id);
  switch (id) {
    case kCmdDeleteUnit: return OnDeleteUnit();
    case kCmdDeleteArea: return OnDeleteArea();
    case kCmdStackSettings: return OnStackSettings();
    case kCmdAutoSize: return OnToggleAutoSize();
    case kCmdLockWidth: return OnLockWidth();
    case kCmdLockHeight: return OnLockHeight();
    case kCmdRelatedDblClick: return OnRelatedListDblClick();
    case kCmdSetUnitId: return OnSetUnitIdentifier();
    case kCmdStartEditing: return OnStartEditing();
    case kCmdNewBlankPad: return OnNewBlankLayout();
    case kCmdDeletePad: return OnDeleteLayout();
    case kCmdEditPadInfo: return OnEditLayoutInfo();
    case kCmdSendPad: return OnSendLayout();
    case kCmdStackMode:
      g_bUnitStackMode = !g_bUnitStackMode;
      return;
    default: return;
  }
}

BOOL CComView2::IsEditCommandId(UINT id) {
  if ((id >= kCmdInsertLeft && id <= kCmdGroupLast) || IsUnitKindCommand(id)) return TRUE;
  if ((id >= kCmdGridSortFirst && id <= kCmdGridSortLast) || (id >= kCmdGridRowFirst && id <= kCmdGridNoSwitch) ||
      (id >= kCmdZstAxisFirst && id <= kCmdZstAxisLast) || (id >= kCmdFxtAxisFirst && id <= kCmdFxtAxisLast))
    return TRUE;
  switch (id) {
    case kCmdDeleteArea: case kCmdStackSettings: case kCmdAutoSize: case kCmdLockWidth:
    case kCmdLockHeight: case kCmdRelatedDblClick: case kCmdSetUnitId: case kCmdStartEditing:
    case kCmdNewBlankPad: case kCmdDeletePad: case kCmdEditPadInfo: case kCmdSendPad:
    case kCmdStackMode:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CComView2::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (RunRankCommand(nID, nCode, pHandlerInfo)) return TRUE;
  if (IsEditCommandId(nID) && !pHandlerInfo) {
    if (nCode == static_cast<int>(CN_COMMAND)) {
      OnEditCommand(nID);
      return TRUE;
    }
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra &&
        UpdateEditCommand(static_cast<CCmdUI*>(pExtra)))
      return TRUE;
  }
  if (IsRoutedCommandId(nID) && !pHandlerInfo) {
    if (nCode == static_cast<int>(CN_COMMAND) && RouteCommand(nID)) return TRUE;
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra &&
        UpdateRoutedCommand(static_cast<CCmdUI*>(pExtra)))
      return TRUE;
  }
  return CUnitView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CComView2::UpdateEditCommand(CCmdUI* ui) {
  const UINT id = ui->m_nID;
  const int a = m_nActiveUnit;
  const BOOL valid = a >= 0 && a < m_Slots.nCount && a < kMaxUnits;
  const BOOL live = valid && !m_bRemoved[a];
  const int type = valid ? m_nUnitType[a] : -1;
  const BOOL grid = live && GetGridObject() != nullptr;
  const LayoutArea* area = valid ? m_Tree.Area(FindAreaOfUnit(a)) : nullptr;
  if (id >= kCmdInsertLeft && id <= kCmdInsertDown) {
    ui->Enable(TRUE);
  } else if (IsUnitKindCommand(id)) {
    const int edition = EditionEnablesKind(id);
    ui->Enable(edition >= 0 ? edition : live);
  } else if (id == kCmdDeleteUnit || id == kCmdDeleteArea) {
    ui->Enable(live && LiveUnitCount() >= 2);
  } else if (id == kCmdStackSettings) {
    ui->Enable(area != nullptr);
  } else if (id >= kCmdGroupFirst && id <= kCmdGroupLast) {
    const BOOL usable = valid && IsSlotUsable(a, 2069);
    ui->Enable(usable);
    ui->SetRadio(usable && m_nGroup[a] == static_cast<int>(id) - 33623);
  } else if (id == kCmdAutoSize) {
    ui->Enable(TRUE);
    ui->SetCheck(m_nAutoSize ? 1 : 0);
  } else if (id == kCmdLockWidth || id == kCmdLockHeight) {
    ui->Enable(!m_nAutoSize && area != nullptr);
    const int fixed = !area ? 0 : id == kCmdLockWidth ? area->fixedWidth : area->fixedHeight;
    ui->SetCheck(fixed ? 1 : 0);
  } else if (id >= kCmdGridSortFirst && id <= kCmdGridSortLast) {
    ui->Enable(grid);
    ui->SetRadio(grid && m_nZAFMode[a] == static_cast<int>(id - kCmdGridSortFirst));
  } else if (id >= kCmdGridRowFirst && id < kCmdGridNoSwitch) {
    ui->Enable(grid);
    ui->SetRadio(grid && m_nLineSelMode[a] == static_cast<int>(id - kCmdGridRowFirst));
  } else if (id == kCmdGridNoSwitch) {
    ui->Enable(grid);
    ui->SetCheck(grid && m_nGridNoSwitch[a] ? 1 : 0);
  } else if (id >= kCmdZstAxisFirst && id <= kCmdZstAxisLast) {
    ui->Enable(live && type == 0);
    ui->SetRadio(live && type == 0 && m_nZstYAxisEmpty[a] == static_cast<int>(id - kCmdZstAxisFirst));
  } else if (id >= kCmdFxtAxisFirst && id <= kCmdFxtAxisLast) {
    ui->Enable(live && type == 1);
    ui->SetRadio(live && type == 1 && m_nFxtYAxisEmpty[a] == static_cast<int>(id - kCmdFxtAxisFirst));
  } else if (id == kCmdRelatedDblClick) {
    ui->Enable(live && type == 22);
    ui->SetCheck(live && type == 22 && m_nGlhqToZst[a] ? 1 : 0);
  } else if (id == kCmdSetUnitId) {
    const BOOL feature = live && type == 70 && m_nUnitStyle[a] == 706;
    ui->Enable(!IsTempPadNow() && live && (type == 61 || feature));
    if (feature) ui->SetText(ToTradStr("设置交易FeatureID"));
    else if (live && type == 61) ui->SetText(ToTradStr("设置bigdata配置文件"));
  } else if (id == kCmdStartEditing) {
    ui->Enable(!IsSystemPad());
    ui->SetText(ToTradStr(m_bEditMode ? "保存并退出设置" : "开始设置版面"));
    ui->SetCheck(m_bEditMode ? 1 : 0);
  } else if (id == kCmdNewBlankPad) {
    ui->Enable(!IsTempPadNow());
  } else if (id == kCmdDeletePad || id == kCmdEditPadInfo) {
    ui->Enable(!IsSystemPad());
  } else if (id == kCmdStackMode) {
    ui->Enable(TRUE);
    ui->SetCheck(g_bUnitStackMode ? 1 : 0);
  } else if (id == kCmdSendPad) {
    ui->Enable(IsOptModuleLoaded(kOptIm) && m_nPadKind == 0);
  } else {
    return FALSE;
  }
  return TRUE;
}
