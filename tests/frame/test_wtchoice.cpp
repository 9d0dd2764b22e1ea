// Command 32922, the choice of the order program F12 opens: the configured names packed, the
// dialog shown again until a program is chosen, and the broker file's slot of the row stored.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings/brokerpages.h"
#include "app/settings/usersettings.h"
#include "frame/wtchoice.h"
#include "keyguyfixture.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/profile.h"
#include "trade/wtprogseldlg.h"

using QelCtlTest::Press;
using QelCtlTest::Scope;

namespace {

using WtChoice = KeyGuyWindow;

std::string UserComm() { return std::string(g_UserDir) + "usercomm.ini"; }

int StoredChoice() { return GetPrivateProfileInt("Other", "CurAddedWT", -9, UserComm().c_str()); }

void SetNames(const char* embedded, const char* first, const char* second) {
  std::snprintf(g_BrokerPages.addedWtName, sizeof g_BrokerPages.addedWtName, "%s", embedded);
  std::snprintf(g_BrokerPages.addedWt1Name, sizeof g_BrokerPages.addedWt1Name, "%s", first);
  std::snprintf(g_BrokerPages.addedWt2Name, sizeof g_BrokerPages.addedWt2Name, "%s", second);
}

TEST_F(WtChoice, TheRowChosenIsStoredAsItsSlot) {
  const struct {
    const char* names[3];
    int current;
    std::vector<int> answers;        // per showing: the row chosen with OK, -1 Cancel
    std::vector<std::string> rows;   // as listed
    int selectedFirst;               // the row selected when it first shows
    int want, stored;                // the choice after it, and usercomm.ini's (-9 none)
  } cases[] = {
      // No choice yet: Cancel shows it again; the second row stands for the second added program.
      {{"内嵌交易", "", "极速交易"}, -1, {-1, 1}, {"内嵌交易", "极速交易"}, 0, 2, 2},
      {{"内嵌交易", "快速交易", "极速交易"}, -1, {1}, {"内嵌交易", "快速交易", "极速交易"}, 0, 1, 1},
      // A choice made before is selected; Cancel keeps it and stores nothing.
      {{"内嵌交易", "", "极速交易"}, 2, {-1}, {"内嵌交易", "极速交易"}, 1, 2, -9},
      {{"", "快速交易", ""}, 1, {0}, {"快速交易"}, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SetNames(c.names[0], c.names[1], c.names[2]);
    std::remove(QelOsPath(UserComm()).c_str());
    UserSettings.CurAddedWT = c.current;
    size_t shown = 0;
    Scope scope;
    scope.AnswerDialog(CWtProgSelDlg::IDD, [&](CWnd* w) {
      auto* list = static_cast<CListBox*>(w->GetDlgItem(CWtProgSelDlg::kList));
      std::vector<std::string> rows;
      for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        rows.emplace_back(text.GetString());
      }
      std::vector<std::string> want;
      for (const std::string& r : c.rows) want.emplace_back(ToTradStr(r.c_str()));
      EXPECT_EQ(want, rows) << c.names[1];
      if (shown == 0) {
        EXPECT_EQ(c.selectedFirst, list->GetCurSel()) << c.names[1];
      }
      const int answer = shown < c.answers.size() ? c.answers[shown] : -1;
      ++shown;
      if (answer < 0) {
        Press(w, IDCANCEL);
      } else {
        list->SetCurSel(answer);
        Press(w, IDOK);
      }
    });
    frame->SendMessage(WM_COMMAND, kCmdChooseWtProgram, 0);
    EXPECT_EQ(c.answers.size(), shown) << c.names[1];
    EXPECT_EQ(c.want, UserSettings.CurAddedWT) << c.names[1];
    EXPECT_EQ(c.stored, StoredChoice()) << c.names[1];
  }
  // No program named: nothing to choose.
  SetNames("", "", "");
  UserSettings.CurAddedWT = -1;
  Scope scope;
  EXPECT_EQ(-1, ChooseWtProgram(frame, -1));
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::Dialog));
  SetNames("内嵌交易", "", "");
}

}  // namespace
