// CBlockCalcDlg (dialog 575): two security groups of the range chooser combined by union,
// difference or intersection; the result is listed and can be saved as a custom sector.
#pragma once

#include <vector>

#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"
#include "sectors/blocks/groupcalc.h"
#include "sectors/dialogs/selblockdlg.h"
#include "toolkit/colorstatic.h"

class CBlockCalcDlg : public CDialog {
 public:
  enum {
    IDD = 575, kChooseA = 28, kChooseB = 42, kCalc = 44, kSave = IDOK, kOp = 1761,
    kLabelA = 1762, kLabelB = 1763, kCount = 1764, kResult = 1220
  };
  explicit CBlockCalcDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // The result list (security indices) of the last calculation.
  const std::vector<int>& Result() const { return m_result; }
  // The groups as the chooser returned them (kind -1 while not chosen).
  BlockRangeItem m_groupA{}, m_groupB{};

 protected:
  afx_msg void OnChooseA();
  afx_msg void OnChooseB();
  afx_msg void OnCalc();
  afx_msg void OnResultDblClk(NMHDR*, LRESULT* result);
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  void Choose(BlockRangeItem* group, int labelId);
  CColorStatic m_labelA, m_labelB;
  CImageList m_images;
  std::vector<int> m_result;
};
