// CListCtrlEx, the list control that keeps its sorted column and sort direction for its owner's
// comparison: a header click on the sorted column turns the direction round, on another column
// sorts that one ascending; the owner still gets the click and sorts.
#pragma once

#include "platform/ctl/commonctl.h"

class CListCtrlEx : public CListCtrl {
  DECLARE_DYNAMIC(CListCtrlEx)
 public:
  CListCtrlEx();
  void SetSort(int column, BOOL ascending);
  int GetSortColumn() const { return m_nSortColumn; }
  BOOL IsAscending() const { return m_bAscending; }

  int m_nSortColumn = -1;
  BOOL m_bAscending = TRUE;

 protected:
  afx_msg BOOL OnColumnClick(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
