// The web units of the views: WEB_UNIT (type 17: an address, following the security or not, with
// refresh minutes), the page units WEBPAGE_UNIT (52 to 54, 56, 57), GLWEB_UNIT (58) and
// PJPAGE_UNIT (the related tabs' stock and industry pages); InstallWebUnits hands them to the
// views' factories.
// With weburldlg.*, one piece: the address dialog edits a WEB_UNIT, which opens it.
#pragma once

#include <memory>
#include <string>

#include "info/views/mywebbrowser.h"
#include "units/unitbase.h"

class QTimer;

class WEB_UNIT : public CUnitBase {
 public:
  explicit WEB_UNIT(const UnitCreateInfo* info);
  ~WEB_UNIT() override;

  // The address (file path or web address, GB; the security's macros are filled at each load);
  // loadNow loads it at once; followsSecurity reloads it when the security changes; zsCheck lets
  // indices and extended securities be taken too; autoRefreshMin reloads every so many minutes
  // (0 never).
  void SetURLInfo(const char* url, BOOL loadNow, BOOL followsSecurity, BOOL zsCheck,
                  int autoRefreshMin);
  const std::string& GetURL() const { return m_strUrl; }
  BOOL GetZSCheck() const { return m_bZSCheck; }
  int GetAutoRefreshMin() const { return m_nAutoRefreshMin; }
  BOOL GetFollowsSecurity() const { return m_bFollows; }
  // The options button a web unit shows in a custom layout (the address dialog).
  void SetOptionButton(BOOL show) { m_bOptionButton = show; }
  BOOL HasOptionButton() const { return m_bOptionButton; }
  // The address loaded last (macros filled), empty before the first load.
  const std::string& GetShownUrl() const { return m_strShown; }
  int GetLoadCount() const { return m_nLoads; }
  CMyWebBrowser* Browser() { return m_pBrowser.get(); }

  // Loads the address for the unit's security; FALSE when there is none or it is refused.
  BOOL Load();
  // The refresh timer's step (reloads the shown page).
  void Refresh();

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void Place();
  BOOL TakesThisSecurity() const;

  std::string m_strUrl, m_strShown;
  BOOL m_bFollows = FALSE, m_bZSCheck = TRUE, m_bOptionButton = TRUE;
  int m_nAutoRefreshMin = 0;
  int m_nLoads = 0;
  std::unique_ptr<CMyWebBrowser> m_pBrowser;
  QTimer* m_pTimer = nullptr;
};

class WEBPAGE_UNIT : public WEB_UNIT {
 public:
  explicit WEBPAGE_UNIT(const UnitCreateInfo* info) : WEB_UNIT(info) {}
  void SetPageKind(int kind) { m_nPageKind = kind; }
  int GetPageKind() const { return m_nPageKind; }

 private:
  int m_nPageKind = 0;
};

class GLWEB_UNIT : public WEB_UNIT {
 public:
  explicit GLWEB_UNIT(const UnitCreateInfo* info) : WEB_UNIT(info) {}
};

class PJPAGE_UNIT : public WEB_UNIT {
 public:
  explicit PJPAGE_UNIT(const UnitCreateInfo* info) : WEB_UNIT(info) {}
  // 0 the stock page, 1 the industry page.
  void SetPageFlag(int flag) { m_nPageFlag = flag; }
  int GetPageFlag() const { return m_nPageFlag; }

 private:
  int m_nPageFlag = 0;
};

// The views' factories make these units from now on.
void InstallWebUnits();
