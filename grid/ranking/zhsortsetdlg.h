// CZhSortSetDlg (dialog 631), the composite ranking's settings: the layout of the boxes, the item
// of each box (edited in place) and the rise shown in the second column.
#pragma once

#include "platform/ctl/dialog.h"

constexpr UINT kZhSortSetDlgId = 631;
constexpr UINT kIdcZhSortRadio0 = 1373, kIdcZhSortShowRise = 2209;
constexpr UINT kIdcZhSortItems = 1805, kIdcZhSortBoxes = 1755;
constexpr UINT kIdcZhSortAssign = 1806, kIdcZhSortDefault = 1807, kIdcZhSortLabel = 1381;

// Box slot s takes item code; when the code already sits at another position the two swap.
void ZhSortAssignItem(signed char* items, int code, int slot);
// The boxes a radio of the dialog shows.
int ZhSortBoxesOfRadio(int radio);

class CZhSortSetDlg : public CDialog {
 public:
  explicit CZhSortSetDlg(CWnd* parent = nullptr);

  signed char* m_pItems = nullptr;
  BOOL m_bPopupMode = FALSE;
  BOOL m_bHideColumns = FALSE;
  int m_nLayoutChoice = 1;
  BOOL m_bShowRise = FALSE;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  void ReadControls();
  void FillLists(int keepLeft, int keepRight);
  void AssignSelected();
  DECLARE_MESSAGE_MAP()
};
