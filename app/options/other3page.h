// COther3Page, settings page 3 of the system option sheet: the boss key, menu style and tray
// icon, the exchange and risk-free rates, the Enter-key cycle, the default analysis period and
// K-line chart options. Its OK stores every value itself; the rates go to user.ini at once.
#pragma once

#include "platform/ctl/propsheet.h"

constexpr UINT kOther3PageId = 573;

// How the boss-key control takes a key pressed without alt, control or shift.
enum class HotKeyFilter { Normal, AsIs, Swallow, WithCtrlAlt };
HotKeyFilter FilterBossKey(UINT vk);

class COther3Page : public CPropertyPage {
 public:
  COther3Page();

  int m_bBossKey, m_bInfo, m_nMenuMode, m_bAddBlockPrompt, m_bHasZBFlag, m_bNoUseMainZBMax;
  int m_bFxtShowInfoDlg, m_bFxtShowTab;
  float m_fUsdRate, m_fHkdRate, m_fNoRiskRate;
  CString m_strPerScale, m_strPerSect;
  BOOL m_bPeriodChanged = FALSE;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  enum {
    kBossCheck = 1807, kHotKey = 1766, kInfo = 1413, kMenuClassic = 1767, kTrayList = 1948,
    kUsd = 7012, kHkd = 7013, kNoRisk = 7014, kAddBlock = 1874, kCycleList = 1946,
    kZBFlag = 1828, kNoMainMax = 1829, kInfoDlg = 1781, kShowTab = 1782, kVolList = 1947,
    kPeriodList = 1945, kPerScale = 1844, kPerSect = 1845
  };

 protected:
  afx_msg void OnBossCheck();
  afx_msg void OnPeriodChange() { m_bPeriodChanged = TRUE; }
  DECLARE_MESSAGE_MAP()
};

