// CPadManageDlg (dialog 9430 "版面管理器"): the custom layouts listed; open, import, export,
// delete, copy, move and the shortcut switch, and the two play intervals. The opener reads the
// two change flags afterwards.
#pragma once

#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"
#include "toolkit/iconlist.h"

constexpr UINT kPadManageDlgId = 9430;
constexpr UINT kCmdPadManager = 34393;
constexpr int kMaxCustomPads = 100;


// A play interval as it is kept: 2 to 3600 seconds.
int ClampPlaySeconds(int seconds);
// The name a layout file is imported under: the chosen file's own name, when it is a plain file
// name (no folder part, no "..", not empty); empty otherwise.
std::string ImportedPadName(const char* chosenPath);

class CPadManageDlg : public CDialog {
 public:
  enum {
    kList = 2230, kImport = 2231, kExport = 2232, kDelete = 35, kCopy = 37, kMoveUp = 6009,
    kMoveDown = 6010, kShortcut = 36, kPadPlay = 2046, kZxgPlay = 2047
  };

  explicit CPadManageDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;

  int m_bPadsChanged = 0;
  int m_bShortcutChanged = 0;
  CListCtrl& List() { return m_list; }

  void RefreshList();
  // Exchanges the shortcut numbers of the selected layout and its partner (the row above, or
  // below; round at the ends).
  void SwapPadOrder(BOOL up);

 protected:
  afx_msg void OnImport();
  afx_msg void OnExport();
  afx_msg void OnDelete();
  afx_msg void OnCopy();
  afx_msg void OnMoveUp();
  afx_msg void OnMoveDown();
  afx_msg void OnToggleShortcut();
  afx_msg void OnListItemChanged(NMHDR*, LRESULT* result);
  afx_msg void OnListDblClk(NMHDR*, LRESULT* result);
  afx_msg void OnPlayIntervalChange();
  DECLARE_MESSAGE_MAP()

 private:
  // The list index of the selected row's layout; -1 (after the notice) when none is selected.
  int SelectedPad(int* row = nullptr);
  bool TooManyPads();

  CListCtrl m_list;
  CImageList m_images;
  int m_nPadPlay = 0, m_nZxgPlay = 0;
  int m_nRemembered = -1;
};
