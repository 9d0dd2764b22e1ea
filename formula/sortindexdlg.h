// CSortIndexDlg (dialog 328): the technical indicator, its parameters and three display options
// of the indicator-sort columns; OK writes the choice into the caller's indicator slot and the
// options back into the caller's settings.
#pragma once

#include <vector>

#include "formula/descformdlg.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

class CMainCalcInterface;

class CSortIndexDlg : public CDialog {
 public:
  enum { IDD = 328, kList = 1254, kPanel = 1409, kDataNum = 1366, kOnlyNamed = 1895, kColorBySign = 1896,
         kMaxDataNum = 30000 };
  // slot: the formula number, the period type, then up to 16 parameters.
  CSortIndexDlg(CWnd* parent, CMainCalcInterface* engine, int* slot, int* dataNum, int* onlyNamed,
                int* colorBySign);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int ChosenPosition() const { return m_nChosen; }

 protected:
  afx_msg void OnItemChanged(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CMainCalcInterface* m_engine;
  int* m_slot;
  int *m_pDataNum, *m_pOnlyNamed, *m_pColorBySign;
  CImageList m_images;
  CDescFormDlg m_panel;
  int m_nChosen = -1;
  tag_INDEXINFO* m_info = nullptr;
  std::vector<int> m_numbers;   // list position to formula number
};
