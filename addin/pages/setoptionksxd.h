// The quick order's contract rows in the host's settings tree ("SysSubSet_KSXD", 快速下单): nine
// rows of a contract (from the contract list, 1296) and a quantity base, and the confirmation.
#pragma once

#include "addin/core/pagebase.h"
#include "platform/ctl/controls.h"

class CSetOptionKSXD : public CSettingDlg {
 public:
  static constexpr int kRows = 9;
  struct Row {
    int label, combo, edit;
  };
  static const Row kRowIds[kRows];
  CSetOptionKSXD();

  int m_confirm = 0;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  int Apply(int code) override;
  LRESULT OnAnswer(WPARAM handle);
  void OnContractChosen(int row);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CComboBox m_combos[kRows];
  bool m_attached = false;
};

CFeatureObject* CreateSetOptionKSXD();
