// CSpecialPadDlg (dialog 136 "設置特定版面"): the initial layout opened at start and the global
// linked layout, each chosen from the custom layouts and kept by name.
#pragma once

#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

constexpr UINT kSpecialPadDlgId = 136;
constexpr UINT kCmdSpecialPads = 32805;

class CSpecialPadDlg : public CDialog {
 public:
  enum { kInitialList = 1007, kInitialBox = 1008, kLinkedList = 1009, kLinkedBox = 1011 };

  explicit CSpecialPadDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CListCtrl& InitialList() { return m_initial; }
  CListCtrl& LinkedList() { return m_linked; }
  int m_bInitial = 0, m_bLinked = 0;

 protected:
  afx_msg void OnCheckChanged();
  afx_msg void OnInitialListDblClk(NMHDR*, LRESULT* result);
  afx_msg void OnLinkedListClick(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // kind 0 the initial list, 1 the linked list.
  void FillList(CListCtrl& list, int kind);
  void EnableLists();
  // The layout name of the list's selected row; null when none is selected.
  const char* SelectedName(CListCtrl& list, bool* isTmp) const;

  CListCtrl m_initial, m_linked;
  CImageList m_images;
};
