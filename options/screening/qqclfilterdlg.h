// CQQClFilterDlg: dialog 998 "期權策略篩選", modeless: the option product, the strategy by type
// and outlook, the legs' months and moneyness, the target groups, the condition and ranking; the
// run over CQQClScreenRun with its counts and progress, stopped by the close button; schemes
// read and written as ".qes" files.
#pragma once

#include <vector>

#include "options/screening/qqclscreen.h"
#include "platform/ctl/dialog.h"

class CComboBox;

class CQQClFilterDlg : public CDialog {
 public:
  enum { IDD = 998 };
  static constexpr int kIdcProduct = 2111, kIdcType = 2207, kIdcOutlook = 2193;
  static constexpr int kIdcDesc = 2182, kIdcHint = 2183, kIdcCount = 2208, kIdcChosen = 1112;
  static constexpr int kIdcProgress = 1110, kIdcLoad = 2209, kIdcSave = 2205, kIdcScreen = 2206;
  static constexpr int kIdcModePrice = 1373, kIdcModeTarget = 1374, kIdcTarget = 1410;
  static constexpr int kIdcWinKind = 1383, kIdcWinThreshold = 1407, kIdcWinN = 1408;
  static constexpr int kIdcRetKind = 2198, kIdcRetThreshold = 1412, kIdcRetN = 1409;
  static constexpr int kIdcDir[4] = {1402, 1403, 1404, 1405};
  static constexpr int kIdcMonth[4] = {2113, 2114, 2119, 2121};
  static constexpr int kIdcSide[4] = {2122, 2123, 2124, 2126};
  static constexpr int kIdcItm[4] = {2125, 2128, 2130, 2132};
  static constexpr int kIdcAtm[4] = {2194, 2195, 2196, 2197};
  static constexpr int kIdcOtm[4] = {2127, 2129, 2131, 2133};
  static constexpr int kIdcGroup[3] = {2134, 2135, 2136};
  static constexpr int kIdcUnit[3] = {2137, 2138, 2139};
  static constexpr int kIdcSign1[3] = {2212, 2214, 2216};
  static constexpr int kIdcSign2[3] = {2213, 2215, 2217};
  static constexpr int kIdcLow[3] = {2200, 2201, 2202};
  static constexpr int kIdcHigh[3] = {2203, 2204, 1406};

  explicit CQQClFilterDlg(CWnd* parent = nullptr);

  // Item and selection field 16 pixels high.
  static void SetComboItemHeight(CComboBox* box);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void OnOK() override {}

  // The run of "篩選"; what it kept is in ClChosePzList.
  void OnScreen();
  BOOL IsRunning() const { return m_running; }
  // The main window closes: a run stops, and the dialog deletes itself once it has (TRUE: the
  // caller may delete it now).
  BOOL ReleaseWhenIdle();

  void SelectProduct(int pos);
  void SelectType(int type, int outlook);
  void OnStrategyChanged();
  void SetGroupUnit(int group, int unit);
  void ApplyChoices();
  void StoreChoices();
  BOOL LoadScheme(const char* path);
  BOOL SaveScheme(const char* path);

  int Strategy() const { return m_strategy; }
  const CQQClScreenRun& Run() const { return m_run; }
  float UnderlyingPrice() const { return m_S; }

 protected:
  afx_msg void OnSelchangeProduct();
  afx_msg void OnSelchangeType();
  afx_msg void OnSelchangeOutlook();
  afx_msg void OnSelchangeLeg1Month();
  afx_msg void OnSelchangeRiseUnit();
  afx_msg void OnSelchangeFallUnit();
  afx_msg void OnSelchangeRangeUnit();
  afx_msg void OnModeRadio();
  afx_msg void OnLoadScheme();
  afx_msg void OnSaveScheme();
  afx_msg void OnScreenButton();
  DECLARE_MESSAGE_MAP()

 private:
  void ReadPrice();
  float Rounded(float v) const;
  void FillMonths();
  void EnableMode();
  void ShowLegRows();
  void SetIdleButtons();
  void SetRunningButtons();
  int Combo(int id) const;
  void Text(int id, const char* gb);

  std::vector<QQClTemplate> m_templates;
  std::vector<std::string> m_descriptions;
  int m_product = -1, m_underlying = -1, m_strategy = 0, m_monthPos = 0;
  float m_S = 0;
  int m_decimals = 2;
  // The values of the controls.
  int m_group[3] = {}, m_itm[4] = {1, 1, 1, 1}, m_atm[4] = {1, 1, 1, 1}, m_otm[4] = {1, 1, 1, 1};
  float m_low[3] = {1, 1, 5}, m_high[3] = {10, 10, 5};
  float m_winThreshold = 60, m_target = 0, m_retThreshold = 10;
  int m_winN = 5, m_retN = 5, m_mode = 0, m_winKind = 0, m_retKind = 0;
  int m_units[3] = {};
  CQQClScreenRun m_run;
  BOOL m_running = FALSE, m_deletePending = FALSE;
};
