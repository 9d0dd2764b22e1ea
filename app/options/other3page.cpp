// COther3Page: the boss-key control and its key filter, the period, volume-area, Enter-cycle and
// tray lists, the bounds of the two axis values and the rates written at once.
#include "app/options/other3page.h"

#include <cstdlib>

#include "app/options/pagecommon.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "app/settings/periodtable.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ddx.h"
#include "platform/wnd/winapi.h"
#include "toolkit/menustyle.h"

namespace {

const char* const kTrayModes[3] = {"在托盘区不显示图标", "最小化后在托盘区显示图标",
                                   "一直在托盘区显示图标"};
const char* const kCycleModes[4] = {"分时、分析图之间循环", "分时、分析图、基本资料之间循环",
                                    "报价、分时、分析图之间循环",
                                    "报价、分时、分析图、基本资料之间循环"};
const char* const kVolScales[8] = {"7", "6", "5", "4", "3", "2", "1", "不显示"};

bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

HotKeyFilter FilterBossKey(UINT vk) {
  if (vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE || vk == VK_SPACE) return HotKeyFilter::Normal;
  if (vk == VK_RETURN || (vk >= VK_F1 && vk <= VK_F24)) return HotKeyFilter::AsIs;
  if (vk == VK_LWIN || vk == VK_RWIN || vk == VK_APPS) return HotKeyFilter::Swallow;
  return HotKeyFilter::WithCtrlAlt;
}

BEGIN_MESSAGE_MAP(COther3Page, CPropertyPage)
  ON_BN_CLICKED(COther3Page::kBossCheck, OnBossCheck)
  ON_CBN_SELCHANGE(COther3Page::kPeriodList, OnPeriodChange)
END_MESSAGE_MAP()

COther3Page::COther3Page() : CPropertyPage(kOther3PageId) {
  const UserSettingsRec& s = UserSettings;
  m_bBossKey = s.BOSSKEY;
  m_bInfo = s.INFO;
  m_nMenuMode = s.MenuMode;
  m_bAddBlockPrompt = s.AddBlockPrompt;
  m_bHasZBFlag = s.HasZBFlag;
  m_bNoUseMainZBMax = s.NoUseMainZBMax;
  m_bFxtShowInfoDlg = s.FxtShowInfoDlg;
  m_bFxtShowTab = s.FxtShowTab;
  m_fUsdRate = s.USD_RATE;
  m_fHkdRate = s.HKD_RATE;
  m_fNoRiskRate = s.NORISK_RATE;
  m_strPerScale.Format("%d", s.PerScale);
  m_strPerSect.Format("%d", s.PerSect);
}

void COther3Page::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, kBossCheck, m_bBossKey);
  DDX_Check(pDX, kInfo, m_bInfo);
  DDX_Radio(pDX, kMenuClassic, m_nMenuMode);
  DDX_Check(pDX, kAddBlock, m_bAddBlockPrompt);
  DDX_Check(pDX, kZBFlag, m_bHasZBFlag);
  DDX_Check(pDX, kNoMainMax, m_bNoUseMainZBMax);
  DDX_Check(pDX, kInfoDlg, m_bFxtShowInfoDlg);
  DDX_Check(pDX, kShowTab, m_bFxtShowTab);
  DDX_Text(pDX, kUsd, m_fUsdRate);
  DDX_Text(pDX, kHkd, m_fHkdRate);
  DDX_Text(pDX, kNoRisk, m_fNoRiskRate);
  DDX_Text(pDX, kPerScale, m_strPerScale);
  DDX_Text(pDX, kPerSect, m_strPerSect);
}

BOOL COther3Page::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const UserSettingsRec& s = UserSettings;
  if (auto* hk = static_cast<CHotKeyCtrl*>(GetDlgItem(kHotKey)))
    hk->SetHotKey(static_cast<WORD>(s.VIRTKEY & 0xFF), static_cast<WORD>(s.COMBOKEY & 0xFF));
  OnBossCheck();
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kPeriodList));
  periods->ResetContent();
  periods->AddString(ToTradStr("最近使用周期"));
  for (int i = 0; i < g_nPeriodCount; ++i) periods->AddString(ToTradStr(g_PeriodTable[i].name));
  int sel = 0;
  if (!s.LastUsePeriod) {
    const int at = FindPeriodIndex(s.DefaultPeriod, FALSE);
    sel = at >= 0 ? at + 1 : 0;
  }
  periods->SetCurSel(sel);
  FillComboGb(this, kVolList, kVolScales, 8, Clamp(7 - s.ZSTVolScale, 0, 7));
  FillComboGb(this, kCycleList, kCycleModes, 4, Clamp(s.CycleReturn, 0, 3));
  FillComboGb(this, kTrayList, kTrayModes, 3, Clamp(s.Min2Tray, 0, 2));
  return TRUE;
}

void COther3Page::OnBossCheck() {
  const bool on = IsChecked(this, kBossCheck);
  EnableItem(this, kHotKey, on);
  EnableItem(this, kInfo, on);
}

BOOL COther3Page::PreTranslateMessage(MSG* pMsg) {
  CWnd* hk = GetDlgItem(kHotKey);
  if (hk && pMsg->hwnd == hk->GetSafeHwnd() &&
      (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
      !Held(VK_MENU) && !Held(VK_CONTROL) && !Held(VK_SHIFT)) {
    const UINT vk = static_cast<UINT>(pMsg->wParam);
    auto* ctl = static_cast<CHotKeyCtrl*>(hk);
    switch (FilterBossKey(vk)) {
      case HotKeyFilter::Normal: break;
      case HotKeyFilter::AsIs: ctl->SetHotKey(static_cast<WORD>(vk), 0); return TRUE;
      case HotKeyFilter::Swallow: return TRUE;
      case HotKeyFilter::WithCtrlAlt:
        ctl->SetHotKey(static_cast<WORD>(vk), HOTKEYF_CONTROL | HOTKEYF_ALT);
        return TRUE;
    }
  }
  return CPropertyPage::PreTranslateMessage(pMsg);
}

void COther3Page::OnOK() {
  UserSettingsRec& s = UserSettings;
  if (m_bPeriodChanged) {
    const int pos = ComboSel(this, kPeriodList);
    if (pos == 0) {
      s.LastUsePeriod = 1;
    } else if (pos > 0 && pos - 1 < g_nPeriodCount) {
      s.LastUsePeriod = 0;
      s.DefaultPeriod = g_PeriodTable[pos - 1].type;
    }
  }
  const int vol = ComboSel(this, kVolList);
  if (vol >= 0) s.ZSTVolScale = 7 - vol;
  if (auto* hk = static_cast<CHotKeyCtrl*>(GetDlgItem(kHotKey))) {
    WORD vk = 0, mods = 0;
    hk->GetHotKey(vk, mods);
    s.VIRTKEY = static_cast<short>(vk);
    s.COMBOKEY = static_cast<short>(mods & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT));
  }
  s.BOSSKEY = m_bBossKey;
  s.PerScale = Clamp(static_cast<int>(std::atof(m_strPerScale)), 1, 10000);
  s.PerSect = Clamp(static_cast<int>(std::atof(m_strPerSect)), 1, 100);
  const int cycle = ComboSel(this, kCycleList), tray = ComboSel(this, kTrayList);
  if (cycle >= 0) s.CycleReturn = cycle;
  if (tray >= 0) s.Min2Tray = tray;
  s.INFO = m_bInfo;
  s.FxtShowInfoDlg = m_bFxtShowInfoDlg;
  s.FxtShowTab = m_bFxtShowTab;
  s.HasZBFlag = m_bHasZBFlag;
  s.NoUseMainZBMax = m_bNoUseMainZBMax;
  s.MenuMode = m_nMenuMode < 0 ? 1 : m_nMenuMode;
  s.AddBlockPrompt = m_bAddBlockPrompt;
  s.USD_RATE = m_fUsdRate;
  s.HKD_RATE = m_fHkdRate;
  s.NORISK_RATE = m_fNoRiskRate;
  WriteUserKey("RATE", "USD_RATE", FloatToStr(s.USD_RATE, 3));
  WriteUserKey("RATE", "HKD_RATE", FloatToStr(s.HKD_RATE, 3));
  WriteUserKey("RATE", "NORISK_RATE", FloatToStr(s.NORISK_RATE, 2));
  SetMenuDrawMode(s.MenuMode ? 3 : 1);
  CPropertyPage::OnOK();
}
