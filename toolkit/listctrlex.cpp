// CListCtrlEx: the sort state kept from header clicks.
#include "toolkit/listctrlex.h"

#include "platform/ctl/ctlmsgmap.h"

// Keeps sort column and direction up to date on header clicks, before the owner is notified and
// reads them.
IMPLEMENT_DYNAMIC(CListCtrlEx, CListCtrl)

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
  ON_NOTIFY_REFLECT_EX(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

CListCtrlEx::CListCtrlEx() = default;

void CListCtrlEx::SetSort(int column, BOOL ascending) {
  m_nSortColumn = column;
  m_bAscending = ascending;
}

BOOL CListCtrlEx::OnColumnClick(NMHDR* nm, LRESULT* result) {
  const int column = reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem;
  if (column == m_nSortColumn)
    m_bAscending = !m_bAscending;
  else
    SetSort(column, TRUE);
  *result = 0;
  // FALSE from a reflected handler lets the notification go on to the parent, which would
  // otherwise never see the click.
  return FALSE;   // the owner sorts
}
