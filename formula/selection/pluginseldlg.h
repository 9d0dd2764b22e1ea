// CPluginSelectDlg (dialog 458, "插件選股"), the modeless plug-in selection of the main frame:
// the allowed plug-ins of the plug-in folder, the chosen one's parameters, the period and data
// mode, the range and the run of its verdicts into the condition-stocks or a chosen sector.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "datastore/classify/categorylist.h"
#include "formula/selection/pluginsel.h"
#include "platform/ctl/dialog.h"

class CPluginSelectDlg : public CDialog {
 public:
  enum {
    IDD = 458, kList = 1367, kRescan = 1372, kRulesPage = 1376, kPeriod = 1106, kAllData = 1374,
    kDateRange = 1375, kFrom = 1237, kTo = 1238, kAdjust = 1336, kRange = 1605, kRun = 1109,
    kRunInto = 1113, kClose = 2, kStatus = 1114, kRangeText = 1370, kCount = 1111, kHits = 1112,
    kProgress = 1110, kFirstLabel = 1115, kFirstBox = 1121, kFirstSpin = 1127,
  };
  static constexpr UINT kMsgRelease = 167;
  static constexpr int kMaxRange = 100, kMaxStocks = 100000;

  explicit CPluginSelectDlg(CWnd* frame);
  ~CPluginSelectDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // The steps behind the controls, for the frame and the tests.
  void ScanPluginFolder();
  void SelectPlugin(int row);
  // Box k's number clamped to its parameter's bounds and written back (the step added first).
  void ReadParam(int k, int step = 0);
  // The period of the list's entry; the data mode follows it.
  void SelectPeriod(int entry);
  void SetDataMode(int mode);   // 0 all local data, 1 date range
  BOOL Run(int sectorCode, BOOL overwrite);   // -1: the condition-stocks sector
  const std::vector<PluginEntry>& Plugins() const { return m_plugins; }
  int SelectedPlugin() const { return m_nSel; }
  const std::vector<int>& Result() const { return m_result; }
  std::vector<GroupRecord>& Range() { return m_range; }
  void ShowRange();
  BOOL IsRunning() const { return m_running; }
  // The parameter block the last run sent.
  const std::array<int32_t, kMaxPluginParams>& LastParams() const { return m_params; }
  // user.ini [Plugin] RulesURL, the page of the rules a plug-in follows ("插件規范").
  static std::string RulesPageUrl();

  afx_msg void OnListChange(NMHDR*, LRESULT* result);
  afx_msg void OnRescan() { ScanPluginFolder(); }
  afx_msg void OnRulesPage();
  afx_msg void OnPeriodChange();
  afx_msg void OnAllData() { SetDataMode(0); }
  afx_msg void OnDateRange() { SetDataMode(1); }
  afx_msg void OnBoxKillFocus(UINT id);
  afx_msg void OnChangeRange();
  afx_msg void OnRunTjg() { Run(-1, TRUE); }
  afx_msg void OnRunInto();
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  int CurrentPeriod() const;
  void SetRunning(bool running);
  void Message(const char* gb, UINT icon);

  CWnd* m_pFrame = nullptr;
  std::vector<PluginEntry> m_plugins;
  int m_nSel = -1;
  std::vector<GroupRecord> m_range;
  std::vector<int> m_stocks, m_result;
  std::array<int32_t, kMaxPluginParams> m_params{};
  int m_nDataMode = 0;
  bool m_running = false, m_idle = true;
};
