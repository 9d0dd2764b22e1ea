// CDdesupPage: the day-count list, the range checks, the level-2 group hidden without level-2
// mode, and the values stored on OK.
#include "app/options/ddesuppage.h"

#include "app/options/pagecommon.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ddx.h"

namespace {
// Edits the fund-flow settings through a set of page members. The constructor copies the settings
// in, DoDataExchange moves them between members and controls with range checks, and OnOK puts them
// back into UserSettings. The day count has no member: OnInitDialog selects it in the list and
// OnOK reads it from there.
const char* const kDayItems[3] = {"3", "5", "10"};
}  // namespace

void OrderSupPeriods(int& shortPeriod, int& longPeriod) {
  if (longPeriod < shortPeriod) {
    const int t = shortPeriod;
    shortPeriod = longPeriod;
    longPeriod = t;
  }
}

CDdesupPage::CDdesupPage() : CPropertyPage(kDdesupPageId) {
  const UserSettingsRec& s = UserSettings;
  m_nShort = s.ShortPeriod;
  m_nLong = s.LongPeriod;
  m_nFilterWTVol = s.FilterWTVol;
  m_nFilterCJVol = s.FilterCJVol;
  m_bB = s.FilterB;
  m_bS = s.FilterS;
  m_bOT = s.FilterOT;
  m_bErrorBS = s.FilterErrorBS;
  m_bBeep = s.BeepFromTick2;
  m_bShowZJLX = s.HQShowZJLX;
  m_bHotBlockZJLX = s.HotBlockStatZJLX;
}

void CDdesupPage::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kShort, m_nShort);
  // A range check has to follow the transfer of its own control directly, since a failed check
  // returns the focus to the control transferred last.
  DDV_MinMaxInt(pDX, m_nShort, 2, 1000);
  DDX_Text(pDX, kLong, m_nLong);
  DDV_MinMaxInt(pDX, m_nLong, 2, 1000);
  DDX_Text(pDX, kWTVol, m_nFilterWTVol);
  DDV_MinMaxInt(pDX, m_nFilterWTVol, 0, 1000000);
  DDX_Text(pDX, kCJVol, m_nFilterCJVol);
  DDV_MinMaxInt(pDX, m_nFilterCJVol, 0, 1000000);
  DDX_Check(pDX, kB, m_bB);
  DDX_Check(pDX, kS, m_bS);
  DDX_Check(pDX, kOT, m_bOT);
  DDX_Check(pDX, kErrorBS, m_bErrorBS);
  DDX_Check(pDX, kBeep, m_bBeep);
  DDX_Check(pDX, kZJLX, m_bShowZJLX);
  DDX_Check(pDX, kHotBlock, m_bHotBlockZJLX);
}

BOOL CDdesupPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const int day = UserSettings.Day_Choice;
  // A stored value other than 3 or 5 selects "10".
  FillListBoxGb(this, kDays, kDayItems, 3, day == 3 ? 0 : (day == 5 ? 1 : 2));
  if (auto* box = static_cast<CListBox*>(GetDlgItem(kDays))) box->SetItemHeight(0, 16);
  if (!IsLevel2Mode()) {
    // Hidden controls still take part in DoDataExchange, so their stored values pass through the
    // page.
    for (int id : {static_cast<int>(kL2Group), static_cast<int>(kL2Label1),
                   static_cast<int>(kL2Label2), static_cast<int>(kWTVol), static_cast<int>(kCJVol),
                   static_cast<int>(kB), static_cast<int>(kS), static_cast<int>(kOT),
                   static_cast<int>(kErrorBS)})
      ShowItem(this, id, false);
  }
  return TRUE;
}

void CDdesupPage::OnOK() {
  UserSettingsRec& s = UserSettings;
  // One of these four flags is always stored set: if all are clear, m_bB is turned on, even when
  // the group is hidden.
  if (!m_bB && !m_bS && !m_bOT && !m_bErrorBS) m_bB = 1;
  const int pos = ListBoxSel(this, kDays);
  // No selection falls into the last case and stores 10.
  s.Day_Choice = pos == 0 ? 3 : (pos == 1 ? 5 : 10);
  // The range checks look at each period alone; their order is settled only here, so 60 and 20 are
  // stored as 20 and 60.
  OrderSupPeriods(m_nShort, m_nLong);
  s.ShortPeriod = m_nShort;
  s.LongPeriod = m_nLong;
  s.FilterWTVol = m_nFilterWTVol;
  s.FilterCJVol = m_nFilterCJVol;
  s.FilterB = static_cast<BYTE>(m_bB);
  s.FilterS = static_cast<BYTE>(m_bS);
  s.FilterOT = static_cast<BYTE>(m_bOT);
  s.FilterErrorBS = static_cast<BYTE>(m_bErrorBS);
  s.BeepFromTick2 = static_cast<BYTE>(m_bBeep);
  s.HQShowZJLX = m_bShowZJLX;
  s.HotBlockStatZJLX = m_bHotBlockZJLX;
  CPropertyPage::OnOK();
}
