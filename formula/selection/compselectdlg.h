// CCompSelectDlg (dialog 9020, "綜合選股"), the modeless comprehensive selection of the main
// frame: conditions from a tree of indicators, data items and formulas, the plan saved and loaded
// as .czs files, and the run over the chosen range into a sector.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datastore/classify/categorylist.h"
#include "formula/descformdlg.h"
#include "formula/selection/compselect.h"
#include "platform/ctl/dialog.h"

class CCompSelectDlg : public CDialog {
 public:
  enum {
    IDD = 9020, kTabs = 1875, kTree = 603, kUsage = 1594, kShowFormula = 1595, kAdd = 1100,
    kDelete = 1101, kLoad = 1107, kSave = 1108, kAnd = 1102, kOr = 1103, kProgress = 1110,
    kCount = 1111, kHits = 1112, kParamGroup = 9025, kDate = 1238, kLine = 9021, kOperator = 9022,
    kValue = 9023, kUnit = 9026, kRange = 1605, kRangeText = 1370, kPeriod = 1106, kAdjust = 1336,
    kList = 1105, kStatus = 1114, kRunInto = 1113, kRun = 1109, kClose = 2,
  };
  static constexpr UINT kMsgRelease = 167;
  static constexpr int kMaxRange = 100, kMaxStocks = 100000;

  explicit CCompSelectDlg(CWnd* frame);
  ~CCompSelectDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;

  // The steps behind the buttons, for the frame and the tests.
  // Selects the tree item of (kind, number) in the current view; FALSE when it is not there.
  BOOL SelectSource(int kind, int number);
  BOOL AddCondition();
  BOOL Run(int sectorCode, BOOL overwrite);   // -1: the condition-stocks sector
  BOOL LoadPlan(const char* fileName);        // a file of the user folder
  BOOL SavePlan(const char* name, BOOL resetDates);
  CCompSelectEngine* Engine() { return m_engine.get(); }
  const std::vector<int>& Result() const { return m_result; }
  std::vector<GroupRecord>& Range() { return m_range; }

  afx_msg void OnTabChange(NMHDR*, LRESULT* result);
  afx_msg void OnTreeSelect(NMHDR*, LRESULT* result);
  afx_msg void OnOperatorChange();
  afx_msg void OnLineChange();
  afx_msg void OnPeriodChange();
  afx_msg void OnAdd() { AddCondition(); }
  afx_msg void OnDelete();
  afx_msg void OnLoad();
  afx_msg void OnSave();
  afx_msg void OnChangeRange();
  afx_msg void OnRunTjg() { Run(-1, TRUE); }
  afx_msg void OnRunInto();
  afx_msg void OnUsage();
  afx_msg void OnShowFormula();
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildTree(int view);
  void ShowSourceBoxes();
  void FillValueBox(const std::string& previous);
  bool OffersPrices() const;
  int CurrentPeriod() const;
  LONG PickedDate() const;
  void ShowRange();
  void RefreshList();
  void EnableJoin();
  void SetRunning(bool running);
  void Message(const char* gb, UINT icon);

  CWnd* m_pFrame = nullptr;
  CDescFormDlg m_form;
  CCalcBase* m_calc = nullptr;
  std::unique_ptr<CCompSelectEngine> m_engine;
  std::vector<GroupRecord> m_range;
  std::vector<int> m_stocks, m_result;
  int m_kind = -1, m_number = -1;
  tag_INDEXINFO* m_info = nullptr;
  BOOL m_hasRanking = FALSE;
  bool m_running = false, m_idle = true, m_saved = false;
  static int s_tab;
};
