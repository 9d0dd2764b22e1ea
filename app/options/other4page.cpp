// COther4Page: the status-bar slots and their labels, the quote-information list, the enabling
// rules of the switches and the big status bar written at once.
#include "app/options/other4page.h"

#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/options/pagecommon.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ddx.h"
#include "platform/ctl/menu.h"
#include "records/stockrecs.h"
#include "toolkit/inputdlg.h"
#include "toolkit/securitypickdlg.h"

namespace {

const char* const kJunjItems[4] = {"显示委比,委差等(五档界面时)", "显示均价,现量等",
                                   "显示振幅,金额等", "显示总资产,总市值等"};
constexpr int kAreaLabels[3] = {1843, 1845, 1844};
constexpr int kMinLockedK = 20;
constexpr int kUnlockedKShown = 120;

}  // namespace

StatusSlotRef GetStatusSlot(int slot) {
  UserSettingsRec& s = UserSettings;
  switch (slot) {
    case 0: return {s.StatusGP1_Script, &s.StatusGP1_SetCode, s.StatusGP1_Code};
    case 1: return {s.StatusGP2_Script, &s.StatusGP2_SetCode, s.StatusGP2_Code};
    case 2: return {s.StatusGP3_Script, &s.StatusGP3_SetCode, s.StatusGP3_Code};
    case 3: return {s.StatusGP1_2_Script, &s.StatusGP1_2_SetCode, s.StatusGP1_2_Code};
    case 4: return {s.StatusGP2_2_Script, &s.StatusGP2_2_SetCode, s.StatusGP2_2_Code};
    case 5: return {s.StatusGP3_2_Script, &s.StatusGP3_2_SetCode, s.StatusGP3_2_Code};
    default: return {nullptr, nullptr, nullptr};
  }
}

void SetStatusSlot(int slot, const char* shownText, int market, const char* code) {
  StatusSlotRef r = GetStatusSlot(slot);
  if (!r.text) return;
  char text[64];
  std::snprintf(text, sizeof text, "%s", shownText);
  CutGb(text, kSlotTextBytes);
  std::memset(r.text, 0, sizeof UserSettings.StatusGP1_Script);
  std::memcpy(r.text, text, std::strlen(text));
  *r.market = static_cast<BYTE>(market);
  std::memset(r.code, 0, sizeof UserSettings.StatusGP1_Code);
  std::memcpy(r.code, code, strnlen(code, sizeof UserSettings.StatusGP1_Code - 1));
}

void ClearStatusSlot(int slot) {
  StatusSlotRef r = GetStatusSlot(slot);
  if (!r.text) return;
  std::memset(r.text, 0, sizeof UserSettings.StatusGP1_Script);
  *r.market = 0;
  std::memset(r.code, 0, sizeof UserSettings.StatusGP1_Code);
}

BEGIN_MESSAGE_MAP(COther4Page, CPropertyPage)
  ON_BN_CLICKED(COther4Page::kBigHQ, OnEnableRules)
  ON_BN_CLICKED(COther4Page::kPillar, OnEnableRules)
  ON_BN_CLICKED(COther4Page::kLock1, OnEnableRules)
  ON_BN_CLICKED(COther4Page::kLock2, OnEnableRules)
  ON_BN_CLICKED(COther4Page::kKGap, OnEnableRules)
  ON_BN_CLICKED(COther4Page::kShowAverage, OnEnableRules)
  ON_COMMAND_RANGE(COther4Page::kArea1Btn, COther4Page::kArea1Btn + 2, OnAreaButton)
  ON_COMMAND_RANGE(COther4Page::kSetFirst, COther4Page::kSetLast, OnSetSlot)
  ON_COMMAND_RANGE(COther4Page::kClearFirst, COther4Page::kClearLast, OnClearSlot)
END_MESSAGE_MAP()

COther4Page::COther4Page() : CPropertyPage(kOther4PageId) {
  const UserSettingsRec& s = UserSettings;
  m_nShowJUNJ = s.ShowJUNJ;
  m_bBigHQ = s.BigHQ;
  m_bPillarBS = s.PillarBSChart;
  m_bShowMmpChg = s.ShowMmpChg;
  m_bABMMPUseAmo = s.ABMMPUseAmo;
  m_bShowTPPrice = s.ShowTPPriceInZST;
  m_bShowComBar = s.ShowComBar;
  m_bZstGradient = s.ZstGradient;
  m_bZsShowAverage = s.ZsShowAverage;
  m_bBoldZST = s.BoldZSTLine;
  m_bBoldFXT = s.BoldFXTLine;
  m_bDenseZSTAxis = s.DenseZSTAxis;
  m_bZstNoAxis = s.ZstNoAxis;
  m_bDiffVolColor = s.DiffVolColor;
  m_bEmptyMulZSTLeft = s.EmptyMulZSTLeft;
  m_bShowAverage = s.ShowAverage;
  m_bZsShowLX = s.ZsShowLX;
  m_bUseQelL3HY = s.UseQelL3HY;
  m_bShowKGap = s.ShowKGap;
  m_nShowGapNum = s.ShowGapNum;
  m_bLockKNum = s.InitKNum >= kMinLockedK;
  m_nInitKNum = m_bLockKNum ? s.InitKNum : kUnlockedKShown;
  m_bLockKNum2 = s.InitKNum2 >= kMinLockedK;
  m_nInitKNum2 = m_bLockKNum2 ? s.InitKNum2 : kUnlockedKShown;
  m_bPinAssistPad = s.PinAssistPad;
  m_bShowBS = s.ShowBS;
  m_bMinuteDotLine = s.MinuteDotLine;
  m_bBigStatusBar = s.BigStatusBar;
  m_bStatusBarShowZCJ = s.StatusBarShowZCJ;
}

void COther4Page::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, kBigHQ, m_bBigHQ);
  DDX_Check(pDX, kPillar, m_bPillarBS);
  DDX_Check(pDX, kMmpChg, m_bShowMmpChg);
  DDX_Check(pDX, kAmo, m_bABMMPUseAmo);
  DDX_Check(pDX, kTPPrice, m_bShowTPPrice);
  DDX_Check(pDX, kComBar, m_bShowComBar);
  DDX_Check(pDX, kGradient, m_bZstGradient);
  DDX_Check(pDX, kZsAverage, m_bZsShowAverage);
  DDX_Check(pDX, kBoldZST, m_bBoldZST);
  DDX_Check(pDX, kBoldFXT, m_bBoldFXT);
  DDX_Check(pDX, kDenseAxis, m_bDenseZSTAxis);
  DDX_Check(pDX, kNoAxis, m_bZstNoAxis);
  DDX_Check(pDX, kDiffVol, m_bDiffVolColor);
  DDX_Check(pDX, kEmptyLeft, m_bEmptyMulZSTLeft);
  DDX_Check(pDX, kShowAverage, m_bShowAverage);
  DDX_Check(pDX, kZsLX, m_bZsShowLX);
  DDX_Check(pDX, kQelHY, m_bUseQelL3HY);
  DDX_Check(pDX, kKGap, m_bShowKGap);
  DDX_Text(pDX, kGapNum, m_nShowGapNum);
  DDX_Check(pDX, kLock1, m_bLockKNum);
  DDX_Text(pDX, kKNum1, m_nInitKNum);
  DDX_Check(pDX, kLock2, m_bLockKNum2);
  DDX_Text(pDX, kKNum2, m_nInitKNum2);
  DDX_Check(pDX, kPin, m_bPinAssistPad);
  DDX_Check(pDX, kShowBS, m_bShowBS);
  DDX_Check(pDX, kMinuteDot, m_bMinuteDotLine);
  DDX_Check(pDX, kBigStatus, m_bBigStatusBar);
  DDX_Check(pDX, kZCJ, m_bStatusBarShowZCJ);
}

BOOL COther4Page::OnInitDialog() {
  m_bBigStatusBar = ReadUserKeyInt("Other", "BigStatusBar", 0) ? 1 : 0;
  CPropertyPage::OnInitDialog();
  FillListBoxGb(this, kJunjList, kJunjItems, 4, m_nShowJUNJ >= 0 && m_nShowJUNJ < 4 ? m_nShowJUNJ : 0);
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kJunjList))) list->SetItemHeight(0, 16);
  RefreshAreaLabels();
  if (IsExtMarketEdition()) {
    static const int kHidden[] = {kHQGroup, kZsAverage, kZsLX, kJunjList, kBigHQ, kPillar,
                                  kMmpChg, kAmo, kTPPrice, kZCJ};
    for (int id : kHidden) ShowItem(this, id, false);
  }
  ShowItem(this, kQelHY, !IsExtMarketEdition() && !g_UseSWHY);
  OnEnableRules();
  return TRUE;
}

void COther4Page::OnEnableRules() {
  const bool big = IsChecked(this, kBigHQ), pillar = IsChecked(this, kPillar);
  EnableItem(this, kPillar, !big);
  EnableItem(this, kJunjList, !big && !pillar);
  EnableItem(this, kMmpChg, !big && !pillar);
  EnableItem(this, kKNum1, IsChecked(this, kLock1));
  EnableItem(this, kKNum2, IsChecked(this, kLock2));
  EnableItem(this, kGapNum, IsChecked(this, kKGap));
  EnableItem(this, kZsAverage, IsChecked(this, kShowAverage));
}

void COther4Page::RefreshAreaLabels() {
  for (int a = 0; a < 3; ++a) {
    char text[32];
    // The slot texts are held in display form already (the settings reader's defaults are).
    std::snprintf(text, sizeof text, "%s %s", GetStatusSlot(a).text, GetStatusSlot(a + 3).text);
    SetDlgItemText(kAreaLabels[a], text);
  }
}

void COther4Page::OnAreaButton(UINT id) {
  CMenu menu;
  if (!menu.LoadMenu(kSlotMenu)) return;
  CMenu* sub = menu.GetSubMenu(5 + static_cast<int>(id - kArea1Btn));
  if (!sub) return;
  CRect r;
  GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
  sub->TrackPopupMenu(TPM_LEFTALIGN, r.left, r.bottom, this);
}

BOOL COther4Page::PickSlot(int slot) {
  CSecurityPickDlg pick(this);
  if (pick.DoModal() != IDOK || !g_pHqDataMgr) return FALSE;
  const StockInfo* info = g_pHqDataMgr->GetStockByIndex(pick.GetFirstIndex());
  if (!info) return FALSE;
  char name[64];
  std::snprintf(name, sizeof name, "%s", ToSimpStr(info->Name));
  CutGb(name, 16);
  CInputDlg input(this);
  input.m_strCaption = "显示字串";
  input.m_strPrompt = "请输入显示字串:";
  input.m_strText = name;
  if (input.DoModal() != IDOK) return FALSE;
  // The input dialog gives GB text; the slot keeps it in display form like its defaults.
  SetStatusSlot(slot, ToTradStr(input.m_strText), info->nMarket, info->Code);
  RefreshAreaLabels();
  return TRUE;
}

void COther4Page::OnSetSlot(UINT id) { PickSlot(static_cast<int>(id - kSetFirst)); }

void COther4Page::OnClearSlot(UINT id) {
  ClearStatusSlot(static_cast<int>(id - kClearFirst));
  RefreshAreaLabels();
}

void COther4Page::OnOK() {
  const int junj = ListBoxSel(this, kJunjList);
  if (junj >= 0) UserSettings.ShowJUNJ = junj;
  if (m_nInitKNum < kMinLockedK) m_nInitKNum = kMinLockedK;
  if (m_nInitKNum2 < kMinLockedK) m_nInitKNum2 = kMinLockedK;
  WriteUserKey("Other", "BigStatusBar", m_bBigStatusBar ? "1" : "0");
  CPropertyPage::OnOK();
}

void COther4Page::StoreSwitches() const {
  UserSettingsRec& s = UserSettings;
  s.BigHQ = m_bBigHQ;
  s.PillarBSChart = m_bPillarBS;
  s.ShowMmpChg = m_bShowMmpChg;
  s.ABMMPUseAmo = m_bABMMPUseAmo;
  s.ShowTPPriceInZST = m_bShowTPPrice;
  s.ShowComBar = m_bShowComBar;
  s.ZstGradient = m_bZstGradient;
  s.ZsShowAverage = m_bZsShowAverage;
  s.BoldZSTLine = m_bBoldZST;
  s.BoldFXTLine = m_bBoldFXT;
  s.DenseZSTAxis = m_bDenseZSTAxis;
  s.ZstNoAxis = m_bZstNoAxis;
  s.DiffVolColor = m_bDiffVolColor;
  s.EmptyMulZSTLeft = m_bEmptyMulZSTLeft;
  s.ShowAverage = m_bShowAverage;
  s.ZsShowLX = m_bZsShowLX;
  s.ShowKGap = m_bShowKGap;
  s.ShowGapNum = m_nShowGapNum;
  s.InitKNum = m_bLockKNum ? m_nInitKNum : -1;
  s.InitKNum2 = m_bLockKNum2 ? m_nInitKNum2 : -1;
  s.PinAssistPad = m_bPinAssistPad;
  s.ShowBS = m_bShowBS;
  s.MinuteDotLine = m_bMinuteDotLine;
  s.StatusBarShowZCJ = m_bStatusBarShowZCJ;
}
