// CIndexContribDlg (dialog 11005 "個股對指數的貢獻度(僅供參考)"): the eight main indices on tabs,
// each constituent's points of today in a sortable list, refreshed every 90 seconds, exported as
// text; modeless, owned by the main frame.
#pragma once

#include <string>
#include <vector>

#include "panels/indexcontrib.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

constexpr UINT kIndexContribTemplate = 11005;
constexpr UINT kIdcContribTab = 2101, kIdcContribList = 2102, kIdcContribExport = 1593;
constexpr UINT kMsgIndexContrib = 6043;     // wparam the tab 0 to 7
constexpr UINT kContribTimer = 256;

class CIndexContribDlg : public CDialog {
 public:
  explicit CIndexContribDlg(CWnd* parent = nullptr);

  // Selects the tab (0 to 7; others ignored) and fills the list.
  void ShowTab(int tab);
  // The tab's prices updated, its entries sorted by points and listed.
  void FillList();
  // A column click: the same column reverses, another sorts ascending.
  void SortByColumn(int column);
  // The export: a .txt file chosen over the dialog (forced to end in ".txt"), the list written,
  // and on OK to the question the file opened as a document.
  BOOL Export();
  // The save dialog's path; the tests replace it.
  virtual std::string ChooseExportPath();
  // The shell's open of the written document; the tests replace it.
  virtual void OpenDocument(const std::string& path);

  CIndexContribCalc m_Calcs[kIndexContribTabs];
  int m_nTab = 0;
  int m_nSortColumn = 2;
  BOOL m_bSortAscending = FALSE;
  LONG m_lToday = 0;   // the day the calculators were built for (0: the clock's)

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;       // "分析"
  void OnCancel() override;   // "關閉"
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CListCtrl* List();
  CImageList m_Icons;
};
