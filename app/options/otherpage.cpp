// COtherPage: its fields and checks, the enabling rules, the paging edit's bounds, the notices of
// three switches and the reset buttons.
#include "app/options/otherpage.h"

#include "app/editions.h"
#include "app/embui.h"
#include "app/options/pagecommon.h"
#include "app/settings/usersettings.h"
#include "comm/configreaders.h"
#include "datastore/basedata/extralists.h"
#include "extlibs/vandel/vandel.h"
#include "formula/formulaglue.h"
#include "grid/columns/colcatalog.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ddx.h"

namespace {

struct MultiLayout {
  int cells;
  const char* text;
};
const MultiLayout kMultiLayouts[kMultiLayoutNum] = {
    {4, "4图（2行×2列）"},   {9, "9图（3行×3列）"},   {16, "16图（4行×4列）"},
    {25, "25图（5行×5列）"}, {6, "6图（2行×3列）"},   {12, "12图（3行×4列）"},
    {20, "20图（4行×5列）"}, {24, "24图（4行×6列）"}, {8, "8图（2行×4列）"},
    {10, "10图（5行×2列）"}, {18, "18图（6行×3列）"}, {3, "3图（1行×3列）"}};
const char* const kToolModes[4] = {"固定方式,小工具栏", "自动隐藏方式,小工具栏",
                                   "自动隐藏方式,大工具栏", "固定方式,大工具栏"};
const char* const kToolSides[4] = {"左边", "右边", "上边", "下边"};
const char* const kTQModes[3] = {"不复权", "前复权", "后复权"};
constexpr int kResetValueCount = 12;

}  // namespace

int GetMultiGpCellCount(int position) {
  return position > 0 && position < kMultiLayoutNum ? kMultiLayouts[position].cells : 4;
}

int CellCountToChoice(int cells) {
  for (int i = 0; i < kMultiLayoutNum; ++i)
    if (kMultiLayouts[i].cells == cells) return i;
  return 0;
}

bool IndicatorParamsAreDefault() {
  if (!g_pCalcInterface) return true;
  for (BYTE kind = 0; kind <= 3; ++kind) {
    tag_INDEXINFO* infos = (*g_pCalcInterface)[kind];
    const int n = g_pCalcInterface->GetIndexNum(kind);
    for (int i = 0; infos && i < n; ++i)
      for (int p = 0; p < infos[i].nParamNum && p < VANDEL_MAX_PARAMS; ++p) {
        const INDEXPARAM& par = infos[i].aParam[p];
        for (int v = 0; v < VANDEL_PERIODS; ++v)
          if (par.afValue[v] != par.fDefault) return false;
      }
  }
  return true;
}

void ResetIndicatorParams() {
  if (!g_pCalcInterface) return;
  for (BYTE kind = 0; kind <= 3; ++kind) {
    tag_INDEXINFO* infos = (*g_pCalcInterface)[kind];
    const int n = g_pCalcInterface->GetIndexNum(kind);
    for (int i = 0; infos && i < n; ++i)
      for (int p = 0; p < infos[i].nParamNum && p < VANDEL_MAX_PARAMS; ++p) {
        INDEXPARAM& par = infos[i].aParam[p];
        for (int v = 0; v < kResetValueCount; ++v) par.afValue[v] = par.fDefault;
      }
  }
}

BEGIN_MESSAGE_MAP(COtherPage, CPropertyPage)
  ON_BN_CLICKED(COtherPage::kHligtVol, OnHligtType)
  ON_BN_CLICKED(COtherPage::kHligtVol + 1, OnHligtType)
  ON_BN_CLICKED(COtherPage::kHligtVol + 2, OnHligtType)
  ON_BN_CLICKED(COtherPage::kXHidden, OnXHidden)
  ON_BN_CLICKED(COtherPage::kFixedX, OnXHidden)
  ON_CBN_SELCHANGE(COtherPage::kToolMode, OnToolModeChange)
  ON_EN_KILLFOCUS(COtherPage::kAutoPage, OnAutoPageKillFocus)
  ON_BN_CLICKED(COtherPage::kVOLTQ, OnVolTQ)
  ON_BN_CLICKED(COtherPage::kOnlyDownAG, OnOnlyDownAG)
  ON_BN_CLICKED(COtherPage::kLocalData, OnLocalData)
  ON_BN_CLICKED(COtherPage::kResetOrder, OnResetOrder)
  ON_BN_CLICKED(COtherPage::kResetWidth, OnResetWidth)
  ON_BN_CLICKED(COtherPage::kResetParams, OnResetParams)
  ON_BN_CLICKED(COtherPage::kClearJoin, OnClearJoin)
END_MESSAGE_MAP()

COtherPage::COtherPage() : CPropertyPage(kOtherPageId) {
  const UserSettingsRec& s = UserSettings;
  m_nAutoPageTime = s.AutoPageTime;
  m_nZFPeriod = s.ZFPeriod;
  m_nHligtType = s.HligtType;
  m_nHligtNowVol = s.HligtNowVol;
  m_nHligtAmount = s.HligtAmount;
  m_fHligtHSL = s.HligtHSL;
  m_nMulPos = CellCountToChoice(s.MulNum);
  m_nToolBarMode = s.AutoHideToolBar;
  m_nToolBarPos = s.ToolBarPos;
  m_nHisViewTQ = s.HisViewTQ;
  m_bHasIFAxis = s.HasIFAxis;
  m_bXHidden = s.XHidden;
  m_bYHidden = s.YHidden;
  m_bFixedXAxis = s.BeFixedXAxis;
  m_nFixedXAxisNum = s.FixedXAxisNum;
  m_bVOLTQ = s.VOLTQ;
  m_bDBTQ = s.DBTQ;
  m_bDuiqiCWCL = s.DuiqiCWCL;
  m_bNotifyDownLoad = s.NotifyDownLoad;
  m_bHasPopTip = s.HasPopTip;
  m_bOnlyDownAG = s.OnlyDownAGData;
  m_bLocalData = s.LocalData;
  m_bDrawBlue = s.DrawBlue;
  m_bVerticalSel = s.VerticalSelLine;
  m_bSolidSel = s.LongHighLine ? 0 : 1;
  m_nLockLineNum = s.LockLineNum;
  m_bShowSelStock = s.ShowSelStockInGrid;
  m_bShowZAF = s.ShowZAFInGrid;
  m_bLockHQSort = s.LockHQSort;
  m_bNoVScroll = s.NoVScroll;
  m_bNoXHCol = s.NoXHCol;
}

void COtherPage::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kAutoPage, m_nAutoPageTime);
  DDX_Text(pDX, kZFPeriod, m_nZFPeriod);
  DDV_MinMaxInt(pDX, m_nZFPeriod, 1, 240);
  DDX_Radio(pDX, kHligtVol, m_nHligtType);
  DDX_Text(pDX, kEditVol, m_nHligtNowVol);
  DDV_MinMaxInt(pDX, m_nHligtNowVol, 10, 100000);
  DDX_Text(pDX, kEditAmount, m_nHligtAmount);
  DDV_MinMaxInt(pDX, m_nHligtAmount, 1, 1000000);
  DDX_Text(pDX, kEditHSL, m_fHligtHSL);
  DDX_Check(pDX, kIFAxis, m_bHasIFAxis);
  DDX_Check(pDX, kXHidden, m_bXHidden);
  DDX_Check(pDX, kYHidden, m_bYHidden);
  DDX_Check(pDX, kFixedX, m_bFixedXAxis);
  DDX_Text(pDX, kFixedXNum, m_nFixedXAxisNum);
  DDV_MinMaxInt(pDX, m_nFixedXAxisNum, 1, 999);
  DDX_Check(pDX, kVOLTQ, m_bVOLTQ);
  DDX_Check(pDX, kDBTQ, m_bDBTQ);
  DDX_Check(pDX, kDuiqi, m_bDuiqiCWCL);
  DDX_Check(pDX, kNotifyDown, m_bNotifyDownLoad);
  DDX_Check(pDX, kPopTip, m_bHasPopTip);
  DDX_Check(pDX, kOnlyDownAG, m_bOnlyDownAG);
  DDX_Check(pDX, kLocalData, m_bLocalData);
  DDX_Check(pDX, kDrawBlue, m_bDrawBlue);
  DDX_Check(pDX, kVertSel, m_bVerticalSel);
  DDX_Check(pDX, kSolidSel, m_bSolidSel);
  DDX_Text(pDX, kLockLine, m_nLockLineNum);
  DDV_MinMaxInt(pDX, m_nLockLineNum, 2, 20);
  DDX_Check(pDX, kSelStock, m_bShowSelStock);
  DDX_Check(pDX, kShowZAF, m_bShowZAF);
  DDX_Check(pDX, kLockSort, m_bLockHQSort);
  DDX_Check(pDX, kNoVScroll, m_bNoVScroll);
  DDX_Check(pDX, kNoXHCol, m_bNoXHCol);
}

BOOL COtherPage::OnInitDialog() {
  const char* layouts[kMultiLayoutNum];
  for (int i = 0; i < kMultiLayoutNum; ++i) layouts[i] = kMultiLayouts[i].text;
  FillComboGb(this, kMulList, layouts, kMultiLayoutNum, m_nMulPos);
  FillComboGb(this, kToolMode, kToolModes, 4, m_nToolBarMode >= 0 && m_nToolBarMode < 4 ? m_nToolBarMode : 0);
  FillComboGb(this, kToolPos, kToolSides, 4, m_nToolBarPos >= 0 && m_nToolBarPos < 4 ? m_nToolBarPos : 1);
  FillComboGb(this, kTQList, kTQModes, 3, m_nHisViewTQ >= 0 && m_nHisViewTQ < 3 ? m_nHisViewTQ : 1);
  CPropertyPage::OnInitDialog();
  if (EmbUiSettings.NoToolBar) {
    ShowItem(this, kToolLabel, false);
    ShowItem(this, kToolMode, false);
    ShowItem(this, kToolPos, false);
  }
  if (IsExtMarketEdition()) {
    ShowItem(this, kLocalData, false);
    ShowItem(this, kVOLTQ, false);
  }
  if (g_HasCL) ShowItem(this, kLocalData, false);
  if (!g_bCanDown) {
    ShowItem(this, kOnlyDownAG, false);
    ShowItem(this, kNotifyDown, false);
  }
  EnableItem(this, kResetOrder, !IsDefaultColumnOrder());
  EnableItem(this, kResetWidth, !IsDefaultColumnWidths());
  EnableItem(this, kResetParams, !IndicatorParamsAreDefault());
  EnableItem(this, kClearJoin, g_pExtraDataLists && g_pExtraDataLists->GetMyStockExtraCount() > 0);
  EnableByState();
  return TRUE;
}

void COtherPage::EnableByState() {
  int type = 0;
  for (int i = 0; i < 3; ++i)
    if (IsChecked(this, kHligtVol + i)) type = i;
  EnableItem(this, kEditVol, type == 0);
  EnableItem(this, kEditAmount, type == 1);
  EnableItem(this, kEditHSL, type == 2);
  const bool x = IsChecked(this, kXHidden);
  EnableItem(this, kFixedX, x);
  EnableItem(this, kIFAxis, x);
  EnableItem(this, kFixedXNum, x && IsChecked(this, kFixedX));
  EnableItem(this, kToolPos, ComboSel(this, kToolMode) == 0);
}

void COtherPage::OnHligtType() { EnableByState(); }
void COtherPage::OnXHidden() { EnableByState(); }

void COtherPage::OnToolModeChange() {
  m_nToolBarMode = ComboSel(this, kToolMode);
  EnableByState();
}

void COtherPage::OnAutoPageKillFocus() {
  BOOL ok = FALSE;
  const int v = static_cast<int>(GetDlgItemInt(kAutoPage, &ok, TRUE));
  if (!ok) return;
  if (v < 2) SetDlgItemInt(kAutoPage, 2);
  else if (v > 600) SetDlgItemInt(kAutoPage, 60);   // 60, as the page has always done
}

void COtherPage::OnVolTQ() {
  PageBox(this,
          "成交量复权的含义是:\r\n当进行复权时,成交量也进行相应的复权折算.\r\n成交量复权对于使用某些"
          "成本类画线指标有意义,但可能会造成历史当日的换手率不正确.",
          MB_OK | MB_ICONINFORMATION);
}

void COtherPage::OnOnlyDownAG() {
  PageBox(this, "如果仅下载A股类数据的话,则只下载A股,主要指数和板块指数,可交易基金等",
          MB_OK | MB_ICONINFORMATION);
}

void COtherPage::OnLocalData() {
  if (!IsChecked(this, kLocalData)) return;
  if (PageBox(this,
              "使用本地日线数据模式时,沪深品种的分析图中的日/周/月/季/年线数据将直接使用盘后下载的"
              "数据,\r\n请注意保持本地数据的正确完整.\r\n\r\n确认打开此选项吗?[不推荐使用]",
              MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2) != IDYES)
    SetCheck(this, kLocalData, false);
}

void COtherPage::OnResetOrder() {
  if (ResetGridColumnOrder(GetSafeHwnd(), TRUE)) EnableItem(this, kResetOrder, false);
}

void COtherPage::OnResetWidth() {
  if (ResetGridColumnWidths(GetSafeHwnd(), TRUE)) EnableItem(this, kResetWidth, false);
}

void COtherPage::OnResetParams() {
  if (PageBox(this, "您确定将所有的指标的参数重置为缺省参数吗?",
              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  ResetIndicatorParams();
  EnableItem(this, kResetParams, false);
}

void COtherPage::OnClearJoin() {
  if (PageBox(this, "您确定清除所有的自选股加入信息(包括加入日期和当时价格等)吗?",
              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  if (g_pExtraDataLists) g_pExtraDataLists->ClearMyStockExtras(TRUE);
  EnableItem(this, kClearJoin, false);
}

void COtherPage::OnOK() {
  if (m_nAutoPageTime < 2) {
    PageBox(this, "您设置的自动换页时间太小,系统自动恢复成2秒钟!", MB_OK | MB_ICONINFORMATION);
    m_nAutoPageTime = 2;
  }
  const int mul = ComboSel(this, kMulList), tq = ComboSel(this, kTQList);
  if (mul < 0 || tq < 0) return;
  m_nMulPos = mul;
  m_nHisViewTQ = tq;
  m_nToolBarMode = ComboSel(this, kToolMode);
  m_nToolBarPos = ComboSel(this, kToolPos);
  m_bAccepted = TRUE;
  CPropertyPage::OnOK();
}

void COtherPage::StoreRest() const {
  UserSettingsRec& s = UserSettings;
  s.ZFPeriod = m_nZFPeriod;
  s.HligtType = static_cast<BYTE>(m_nHligtType < 0 ? 0 : m_nHligtType);
  s.HligtNowVol = m_nHligtNowVol;
  s.HligtAmount = m_nHligtAmount;
  s.HligtHSL = m_fHligtHSL;
  s.MulNum = GetMultiGpCellCount(m_nMulPos);
  s.HisViewTQ = m_nHisViewTQ;
  s.HasIFAxis = m_bHasIFAxis;
  s.XHidden = m_bXHidden;
  s.YHidden = m_bYHidden;
  s.BeFixedXAxis = m_bFixedXAxis;
  s.FixedXAxisNum = static_cast<short>(m_nFixedXAxisNum);
  s.VOLTQ = m_bVOLTQ;
  s.DBTQ = m_bDBTQ;
  s.DuiqiCWCL = m_bDuiqiCWCL;
  s.NotifyDownLoad = m_bNotifyDownLoad;
  s.HasPopTip = m_bHasPopTip;
  s.OnlyDownAGData = m_bOnlyDownAG;
  s.LocalData = m_bLocalData;
  s.DrawBlue = m_bDrawBlue;
  s.VerticalSelLine = m_bVerticalSel;
  s.LongHighLine = m_bSolidSel ? 0 : 1;
  s.LockLineNum = m_nLockLineNum;
  s.ShowSelStockInGrid = m_bShowSelStock;
  s.ShowZAFInGrid = m_bShowZAF;
  s.NoVScroll = m_bNoVScroll;
  s.NoXHCol = m_bNoXHCol;
}
