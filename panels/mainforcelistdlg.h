// CMainForceListDlg (dialog 11047, "主力監控總覽"): the day's main-force events counted by category
// for the domestic and the extended markets, the events of one category newest first, the exports
// and the listed securities saved as a sector. Modeless, one at a time (main frame command 32163).
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"
#include "records/quoterecs.h"

struct StockInfo;

constexpr int kMainForceCategories = 23;
// The category of an event, -1 when it is neither counted nor listed.
int MainForceCategory(const DeepWarnEvent& e);
const char* MainForceCategoryName(int category);
// Market group of an event: 0 Shenzhen and Shanghai, 1 the extended markets.
inline int MainForceGroup(const DeepWarnEvent& e) { return e.nMarket == 0 || e.nMarket == 1 ? 0 : 1; }
// The counters of both groups over the events.
struct MainForceCounts {
  int n[2][kMainForceCategories] = {};
};
MainForceCounts CountMainForceEvents(const std::vector<DeepWarnEvent>& events);
// Whether an event of a known security is listed on the tab (0 domestic, 1 extended): domestic
// codes beginning with "880" only when they are a system sector's index.
bool MainForceListed(const DeepWarnEvent& e, const StockInfo* stock, int tab);
// The positions of the category's listed events on the tab, newest (highest position) first.
std::vector<int> MainForceCategoryRows(const std::vector<DeepWarnEvent>& events, int category, int tab);
// The distinct security indices of rows in row order, at most 19,900.
std::vector<int> DistinctSecurities(const std::vector<int>& indices);
// One line of the export of all records ("%02d:%02d\t%-8s(%s)\t%-10s\t%s\r\n", GB).
std::string MainForceExportLine(const DeepWarnEvent& e, const StockInfo* stock);

class CMainForceListDlg : public CDialog {
 public:
  enum {
    IDD = 11047, kTabs = 1875, kCategories = 1026, kEvents = 1303, kExportAll = 1593,
    kExportCounts = 1594, kExportRows = 1595, kSaveSector = 18
  };
  static constexpr UINT kTimerId = 256, kTimerMs = 10000;
  explicit CMainForceListDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void PostNcDestroy() override {}

  // Counts afresh and refills both lists (the timer's work when the events changed).
  void Recount();
  void FillCategories();
  void FillEvents();
  // The export of all records to a path: FALSE when the file cannot be created.
  BOOL ExportAllTo(const char* path) const;
  // The save as a sector of the listed securities (the dialogs of the sector choice).
  void SaveAsSector();

  MainForceCounts m_counts;
  size_t m_nCounted = 0;
  int m_nCategory = -1;
  int m_nTab = 0;
  std::vector<int> m_rowSecurities;   // the event list's item data, in row order

 protected:
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnTabChanged(NMHDR* hdr, LRESULT* result);
  afx_msg void OnCategoryClick(NMHDR* hdr, LRESULT* result);
  afx_msg void OnEventDblClk(NMHDR* hdr, LRESULT* result);
  afx_msg void OnExportAll();
  afx_msg void OnExportCounts();
  afx_msg void OnExportRows();
  afx_msg void OnSaveSector();
  DECLARE_MESSAGE_MAP()

 private:
  void AskOpen(const std::string& path);
  CImageList m_icons;
};
