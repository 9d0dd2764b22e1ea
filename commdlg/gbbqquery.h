// The ex-rights query: the rows of the store's ex-rights and dividend events by tab (coming days,
// today, the past year, the latest dividend, all), their column order, and the modeless dialog
// 11032 that lists, sorts, opens and exports them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"
#include "platform/win/wintypes.h"

class CHqDataMgr;

constexpr int kGbbqColumns = 8;

struct GbbqRow {
  int index = -1;           // the security's index in the store
  bool myStock = false;
  std::string cells[kGbbqColumns];   // GB
};

// The rows of a tab (0..4) in the tab's order: category 1 events, and with includeFloat the
// share changes whose first and third figures are both at least 0.0001; securities the store
// does not hold are skipped.
std::vector<GbbqRow> BuildGbbqRows(const CHqDataMgr* store, int tab, bool includeFloat, bool myStocksOnly);
// The column comparison of the sort: columns 0..2 as text, the others as numbers, of which two
// equal ones are never reported equal (1).
int CompareGbbqCells(const GbbqRow& a, const GbbqRow& b, int column);
void SortGbbqRows(std::vector<GbbqRow>& rows, int column, bool ascending);

// Remembered between openings.
struct GbbqQueryState {
  int tab = 0;
  BOOL includeFloat = TRUE;
  BOOL myStocksOnly = FALSE;
};
extern GbbqQueryState g_GbbqQueryState;

class CGbbqQueryDlg : public CDialog {
 public:
  enum { IDD = 11032 };
  static constexpr int kIdcTab = 32954;
  static constexpr int kIdcList = 1220;
  static constexpr int kIdcFloat = 2050;
  static constexpr int kIdcMyStocks = 2051;
  static constexpr int kIdcOpen = 26;
  static constexpr int kIdcExport = 1594;
  static constexpr UINT kMsgRelease = 167;   // to the parent, wparam the dialog

  // Shows a security (market, code) in the current view: set by the main frame.
  static std::function<void(const char* code, int market)> s_showSecurity;
  // Makes a security (market, code) the current one and asks the main view to show it (OK): set
  // by the main frame.
  static std::function<void(const char* code, int market)> s_makeCurrent;

  explicit CGbbqQueryDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const std::vector<GbbqRow>& Rows() const { return m_rows; }
  int TabCount() const { return m_nTabs; }

  void Fill();
  void SortBy(int column);

 protected:
  afx_msg void OnTabChange(NMHDR*, LRESULT* pResult);
  afx_msg void OnColumnClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnDblClk(NMHDR*, LRESULT* pResult);
  afx_msg void OnChecks();
  afx_msg void OnOpen();
  afx_msg void OnExport();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowRows();
  void CloseAndRelease();
  int Selected() const;
  std::vector<GbbqRow> m_rows;
  int m_nTabs = 4;
  int m_sortColumn = -1;
  bool m_sortAscending = true;
  CImageList m_images;
};
