// CMainPage, the home-page page of the system option sheet: the first screen after login, the
// top quick area and the trading window after login, read from and written to user.ini at once;
// they take effect at the next start.
#pragma once

#include "platform/ctl/propsheet.h"

constexpr UINT kMainPageId = 11028;

// The home pages of the interface-customisation file ([EMBUI] OtherHomePageNum and its names),
// offered after login: the count and a name by position ("" outside the list).
int GetHomePageCount();
const char* GetHomePageName(int index);

class CMainPage : public CPropertyPage {
 public:
  CMainPage();
  int m_nHomePage, m_nTopHomePage, m_nHideWTFace;
  BOOL OnInitDialog() override;
  void OnOK() override;
  enum { kHomeList = 2039, kTopList = 2040, kTopLabel = 2041, kOpenWT = 1373, kWTLabel = 2042 };
};
