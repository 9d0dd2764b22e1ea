// CPeriodRankDlg (dialog 547, "階段排行"): a date range, a ranking kind, a list and the price
// adjustment for the interval analysis; OK stores them and opens the report view "His" anew on
// the interval grid.
#pragma once

#include <vector>

#include "platform/ctl/dialog.h"
#include "toolkit/colorstatic.h"

class CPeriodRankDlg : public CDialog {
 public:
  enum {
    IDD = 547, kBgnDate = 1237, kEndDate = 1238, kKindFirst = 1373, kSourceFirst = 1377,
    kSourceExt = 1379, kList = 1742, kNote = 1224, kFqMode = 1976
  };
  explicit CPeriodRankDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Refills the list for the source: 0 the market categories, 1 the sectors, 2 the extended
  // markets.
  void FillList();

  int m_nKind = 0;
  int m_nSource = 0;
  long m_nBgnDate = 0, m_nEndDate = 0;
  int m_nFqMode = 1;
  int m_nItem = -1;   // the list item OK took
  // What each list item selects: a category number (sources 0 and 2) or a sector code (1).
  std::vector<int> m_ItemCodes;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowDate(int id, long date);
  long ReadDate(int id) const;
  CColorStatic m_note;
};

// The dates OK takes: years from 1980, none after today, the start not after the end.
BOOL PeriodRankAcceptsRange(long start, long end, long today);

// Runs the dialog from the main frame (command 33061); TRUE when OK reopened the report view.
BOOL RunPeriodRankDlg(CWnd* parent);
