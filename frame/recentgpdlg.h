// CRecentGpDlg (dialog 264 "最近瀏覽品種"): the securities browsed on the last four days that have
// any, one tab a day, with the time of the last look and the time spent; shows one again, saves a
// day as a custom sector, refreshes or clears the list. Modeless, kept by the main frame.
#pragma once

#include <string>
#include <vector>

#include "app/usagestat.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"
#include "toolkit/listctrlex.h"

constexpr UINT kRecentGpDlgId = 264;
constexpr UINT kCmdRecentGp = 32162;

// The time spent as the list shows it: "%d秒" under a minute, "%d时%d分" from an hour, else "%d分".
std::string FormatStayTime(LONG ms);
// The list's order of two records by column; ascending as the header set it. Codes and names
// order by code, then by market; times by the time, then by code: a strict weak order.
bool RecentRecordBefore(const UsageViewRec& a, const UsageViewRec& b, int column, BOOL ascending);

class CRecentGpDlg : public CDialog {
 public:
  enum { kTab = 32954, kList = 1303, kSaveBlock = 1593, kRefresh = 1372, kClear = 1594 };
  static constexpr int kMaxTabs = 4;

  explicit CRecentGpDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The private copy, newest first; the tab dates.
  const std::vector<UsageViewRec>& Records() const { return m_records; }
  int TabCount() const { return m_nTabs; }
  LONG TabDate(int i) const { return i >= 0 && i < m_nTabs ? m_tabDates[i] : 0; }
  CListCtrlEx& List() { return m_list; }
  // The security index of a record (-1 when the code tables no longer hold it).
  static int FindRecordSecurity(const UsageViewRec& r);
  // The security indices of the selected day's records, in the copy's order (-1 for missing).
  std::vector<int> SelectedDaySecurities() const;
  void SortByColumn(int column);

 protected:
  afx_msg void OnSaveBlock();
  afx_msg void OnRefresh();
  afx_msg void OnClear();
  afx_msg void OnTabChange(NMHDR*, LRESULT* result);
  afx_msg void OnColumnClick(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildCopy();
  void BuildTabs();
  void FillRows();
  void Close();

  CListCtrlEx m_list;
  CImageList m_images;
  int m_nSelTab = 0;
  std::vector<UsageViewRec> m_records;
  LONG m_tabDates[kMaxTabs] = {};
  int m_nTabs = 0;
};
