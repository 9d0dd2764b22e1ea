// CCondSelectDlg (dialog 299, "條件選股"), the modeless condition stock selection of the main
// frame, and CCondFileDlg (dialog 301), the chooser of the selection files in the user folder.
#pragma once

#include <string>
#include <vector>

#include "datastore/classify/categorylist.h"
#include "formula/condselect.h"
#include "formula/descformdlg.h"
#include "platform/ctl/dialog.h"

// The program-wide selection-running flag: the formula manager command does nothing while it is set.
extern int g_bSelectionRunning;

// The default range: "上证Ａ股" (kind 0, number 0) and "深证Ａ股" (kind 0, number 2).
std::vector<GroupRecord> DefaultSelectionRange();
// The securities of the range as run targets (at most 100000, no duplicates).
std::vector<CondTarget> CollectCondTargets(const std::vector<GroupRecord>& range);

class CCondSelectDlg : public CDialog {
 public:
  enum { IDD = 299 };
  static constexpr UINT kMsgRelease = 167;   // to the main frame, wparam the dialog

  explicit CCondSelectDlg(CWnd* frame);
  ~CCondSelectDlg() override;
  // A kind-1 formula to show first (name compared ignoring the case of ASCII letters); chosen at
  // once when the dialog is open.
  void Preselect(const char* name);

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;

  // The steps behind the buttons, for the frame and the tests.
  BOOL AddCondition();
  BOOL Run(int sectorCode);   // -1: the condition-stocks sector
  const CondList& Conditions() const { return m_list; }
  const std::vector<int>& Result() const { return m_result; }

  afx_msg void OnFormulaChange();
  afx_msg void OnPeriodChange();
  afx_msg void OnAdd() { AddCondition(); }
  afx_msg void OnDelete();
  afx_msg void OnJoin();
  afx_msg void OnLoad();
  afx_msg void OnSave();
  afx_msg void OnRunTjg() { Run(-1); }
  afx_msg void OnDateWindow();
  afx_msg void OnUsage();
  afx_msg void OnShowFormula();
  afx_msg void OnChangeRange();
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  int CurrentFormula() const;
  int CurrentPeriod() const;
  void RebuildList();
  void EnableJoin();
  void SetRunning(bool running);
  void Message(const char* gb, UINT icon);

  CWnd* m_pFrame = nullptr;
  CDescFormDlg m_form;
  CondList m_list;
  std::vector<GroupRecord> m_range;
  void ShowRange();
  std::vector<int> m_result;
  std::string m_preselect;
  bool m_running = false;
  bool m_stopAsked = false;
  bool m_finished = false;
};

class CCondFileDlg : public CDialog {
 public:
  enum { IDD = 301 };
  explicit CCondFileDlg(CWnd* parent = nullptr);
  int m_nMode = 0;           // 0 "*.cos", 1 "*.cus", 2 "*.czs"
  std::string m_strFile;     // the chosen name with its extension
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDelete();
  afx_msg void OnDblClk() { OnOK(); }
  DECLARE_MESSAGE_MAP()

 private:
  void Fill(int select);
};
