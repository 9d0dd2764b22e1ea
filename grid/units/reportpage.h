// CReportPageGrid, a report page of the report-analysis view whose grid is not built yet: it keeps
// the page's list and shows its title over an empty grid.
#pragma once

#include <string>

#include "grid/units/gridunit.h"

class CReportPageGrid : public CGridUnit {
 public:
  // title GB, e.g. "板块排行"; listed 0 for a page that ranks sectors and takes no list.
  CReportPageGrid(const char* title, int listed);

  // 15 repaints the host; 6041 refills the tab bar.
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The list is kept and named; the page lists no rows.
  void SetCategory(int code, int type) override;
  void Activate();
  void Paint(CDC* dc);
  const std::string& Title() const { return m_strTitle; }

 private:
  std::string m_strTitle;
  int m_bListed;
};
