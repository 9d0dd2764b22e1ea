// CCustomSelectDlg (dialog 383, "定制選股"), the modeless custom selection of the main frame: up
// to 50 conditions on the figures of the data-item table, AND or OR, .cus files, the run into a
// sector; and CCustomCondDlg (dialog 429), the editor of one condition.
#pragma once

#include <string>
#include <vector>

#include "datastore/classify/categorylist.h"
#include "formula/selection/customselect.h"
#include "platform/ctl/dialog.h"

class CCustomCondDlg : public CDialog {
 public:
  enum { IDD = 429, kName = 1001, kCompare = 1002, kValue = 1003, kUnit = 1004 };
  explicit CCustomCondDlg(CWnd* parent = nullptr);
  BOOL m_bAdd = TRUE;
  const SelectDataItem* m_pItem = nullptr;
  CustomCond* m_pCond = nullptr;   // filled on OK
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CCustomSelectDlg : public CDialog {
 public:
  enum {
    IDD = 383, kTabs = 1296, kFigures = 1302, kList = 1105, kAdd = 1100, kModify = 1104, kDelete = 1101,
    kLoad = 1107, kSave = 1108, kRange = 1605, kAdjust = 1336, kAnd = 1102, kOr = 1103, kRun = 1109,
    kRunInto = 1113, kClose = 2, kCount = 1111, kHits = 1112, kStatus = 1114, kRangeText = 1370,
    kProgress = 1110,
  };
  static constexpr UINT kMsgRelease = 167;
  static constexpr int kMaxRange = 100, kMaxStocks = 100000;

  explicit CCustomSelectDlg(CWnd* frame);
  ~CCustomSelectDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;

  // The steps behind the buttons, for the frame and the tests.
  void ShowTab(int tab);
  // Appends (or replaces the selected one with) a condition already filled.
  BOOL AppendCondition(const CustomCond& cond);
  BOOL ReplaceCondition(int pos, const CustomCond& cond);
  void DeleteCondition(int pos);
  BOOL Run(int sectorCode, BOOL overwrite);   // -1: the condition-stocks sector
  BOOL LoadPlan(const char* fileName);        // a file of the user folder
  BOOL SavePlan(const char* answer);
  const std::vector<CustomCond>& Conditions() const { return m_conds; }
  const std::vector<int>& Result() const { return m_result; }
  std::vector<GroupRecord>& Range() { return m_range; }
  void ShowRange();
  BOOL IsRunning() const { return m_running; }
  // Whether the stock passes `cond` now; the indicator figures through the formula engine.
  BOOL TestCustomCond(int index, const CustomCond& cond);
  BOOL GetIndicatorValue(int index, int id, float* value);

  afx_msg void OnTabChange(NMHDR*, LRESULT* result);
  afx_msg void OnFigureDblClk(NMHDR*, LRESULT* result);
  afx_msg void OnAdd();
  afx_msg void OnModify();
  afx_msg void OnDelete();
  afx_msg void OnLoad();
  afx_msg void OnSave();
  afx_msg void OnChangeRange();
  afx_msg void OnRunTjg() { Run(-1, TRUE); }
  afx_msg void OnRunInto();
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  bool FillInput(int index, CustomFigureInput* in, CurrQuote* quote);
  void RefreshList(int select);
  void SetRunning(bool running);
  void Message(const char* gb, UINT icon);
  int SelectedFigure() const;

  CWnd* m_pFrame = nullptr;
  CCalcBase* m_calc = nullptr;
  std::vector<GroupRecord> m_range;
  std::vector<int> m_stocks, m_result;
  std::vector<CustomCond> m_conds;
  int m_tab = 0;
  bool m_running = false, m_idle = true;
  BOOL m_adjust = TRUE;
};
