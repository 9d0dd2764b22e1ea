// CMainPage: the two lists and the trading radios from user.ini, the hiding rules, and the keys
// written on OK with the restart notice.
#include "app/options/mainpage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/editions.h"
#include "app/embui.h"
#include "app/options/externpage.h"
#include "app/options/pagecommon.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "platform/ctl/controls.h"

// Lets the user choose the home page, the top quick area and how trading opens, all three kept in
// user.ini. OnInitDialog reads the keys and builds the lists, whose positions are the stored
// values; OnOK writes the positions back and gives a restart notice when they differ from the
// running settings. The extra home pages come from EmbUiSettings, with their count clamped here so
// that it can serve as an array bound.
int GetHomePageCount() { return std::clamp(EmbUiSettings.OtherHomePageNum, 0, kMaxOtherHomePage); }

// The text stays in place after the call; a later call for the same index writes the same buffer.
// An index out of range gives an empty string.
const char* GetHomePageName(int index) {
  // One terminated copy per position: callers keep several names at once.
  static char s_names[kMaxOtherHomePage][sizeof EmbUiSettings.OtherHomePageName[0] + 1];
  if (index < 0 || index >= GetHomePageCount()) return "";
  const char* field = EmbUiSettings.OtherHomePageName[index];
  // The length is bounded because a name may fill its field with no terminator; the copy has one
  // byte more for it.
  const size_t n = strnlen(field, sizeof EmbUiSettings.OtherHomePageName[0]);
  std::memcpy(s_names[index], field, n);
  s_names[index][n] = 0;
  return s_names[index];
}

CMainPage::CMainPage() : CPropertyPage(kMainPageId), m_nHomePage(1), m_nTopHomePage(1), m_nHideWTFace(0) {}

BOOL CMainPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_nHomePage = ReadUserKeyInt("Other", "ShowHomePage", 1);
  m_nTopHomePage = ReadUserKeyInt("Other", "ShowTopHomePage", 1);
  m_nHideWTFace = ReadUserKeyInt("Other", "UserHideWTFace", 0);
  std::vector<const char*> items = {"不显示首页", "显示默认首页"};
  // Extra pages follow the two fixed entries, so a stored value of 3 means GetHomePageName(1).
  for (int i = 0; i < GetHomePageCount(); ++i) items.push_back(GetHomePageName(i));
  const int n = static_cast<int>(items.size());
  // A position beyond the list, as when there are fewer extra pages than before, falls back to
  // entry 0.
  FillListBoxGb(this, kHomeList, items.data(), n, m_nHomePage >= 0 && m_nHomePage < n ? m_nHomePage : 0);
  static const char* const kTop[2] = {"不显示顶行快捷区", "显示顶行快捷区"};
  FillListBoxGb(this, kTopList, kTop, 2, m_nTopHomePage ? 1 : 0);
  for (int id : {static_cast<int>(kHomeList), static_cast<int>(kTopList)})
    if (auto* box = static_cast<CListBox*>(GetDlgItem(id))) box->SetItemHeight(0, 16);
  // The list is filled even when hidden, because OnOK needs a selection in it.
  if (!g_HasTopHomePage) {
    ShowItem(this, kTopList, false);
    ShowItem(this, kTopLabel, false);
  }
  // The radios are set before they may be hidden, so OnOK still reads the saved choice from them.
  SetCheck(this, kOpenWT, m_nHideWTFace == 0);
  SetCheck(this, kOpenWT + 1, m_nHideWTFace != 0);
  if (!HasBuiltinTradeFunction() || EmbUiSettings.FirstHideWTFace || g_HasFlatJY) {
    ShowItem(this, kWTLabel, false);
    ShowItem(this, kOpenWT, false);
    ShowItem(this, kOpenWT + 1, false);
  }
  return TRUE;
}

void CMainPage::OnOK() {
  const int home = ListBoxSel(this, kHomeList), top = ListBoxSel(this, kTopList);
  if (home < 0 || top < 0) return;
  const int hide = IsChecked(this, kOpenWT + 1) ? 1 : 0;
  WriteUserKeyInt("Other", "ShowHomePage", home);
  WriteUserKeyInt("Other", "ShowTopHomePage", top);
  WriteUserKeyInt("Other", "UserHideWTFace", hide);
  const UserSettingsRec& s = UserSettings;
  // The comparison is with the settings in memory, which this page does not update. Going back to
  // the values the program is running with therefore brings no notice.
  if (home != s.ShowHomePage || top != s.ShowTopHomePage || hide != s.UserHideWTFace)
    PageBox(this, "提示:当前您的设置,需要重新进入系统才能生效!", MB_OK | MB_ICONINFORMATION);
  m_nHomePage = home;
  m_nTopHomePage = top;
  m_nHideWTFace = hide;
  CPropertyPage::OnOK();
}
