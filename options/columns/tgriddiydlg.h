// CTGridDiyDlg: dialog 1051, the custom T-quote columns: the catalogue on the left, the chosen
// columns on the right, add, remove and move; OK saves the list to QQConfig.ini.
#pragma once

#include "options/columns/tgriddiy.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

class CTGridDiyDlg : public CDialog {
 public:
  enum { IDD = 1051 };
  static constexpr int kIdcCatalogue = 2219, kIdcChosen = 2220;
  static constexpr int kIdcAdd = 1610, kIdcUp = 1611, kIdcDown = 1612, kIdcRemove = 1613;
  static constexpr int kIconItem = 595;

  explicit CTGridDiyDlg(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 protected:
  afx_msg void OnAdd();
  afx_msg void OnRemove();
  afx_msg void OnUp();
  afx_msg void OnDown();
  afx_msg void OnCatalogueDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnChosenDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void SetUpList(CListCtrl& list);
  // The right list from the working list, the line at `select` focused and selected.
  void ShowChosen(int select);
  static int Selected(const CListCtrl& list);

  CListCtrl m_catalogue;
  CListCtrl m_chosen;
  CImageList m_images;
  CTGridDiyEdit m_edit;
};
