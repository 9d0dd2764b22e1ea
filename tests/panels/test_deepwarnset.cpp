// The main-force monitor settings: a kind unchecked leaves the lists, kind 3 needs a chosen user
// sector and stores its stem, the picker and hint follow the radios, and Cancel keeps
// everything while the lists are still told to rebuild.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/settings/globalobjects.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "panels/deepwarn.h"
#include "panels/deepwarnsetdlg.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "units/unitmsg.h"

namespace {

// Drives the monitor settings dialog through real modal runs. Each test first registers an answer
// with a QelCtlTest::Scope, which acts on the dialog while DoModal or RunDeepWarnSettings is
// waiting, and then checks what was left in UserSettings, the stored sector stem and the BigVol
// section of user.ini. The fixture resets these globals and uses a temporary folder. This vector
// collects the texts of message boxes caught by the fixture's hook.
std::vector<std::string> g_boxes;

class DeepWarnSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestRoot("dwset", {"K0002"});
    SetTestFolders(root_);
    // A fatal failure in SetUp skips the test body, so no dialog is tried without its template.
    ASSERT_TRUE(UseTestResourceLibrary());
    for (BYTE& k : UserSettings.WarnCheck) k = 1;
    UserSettings.HasZDG = 0;
    UserSettings.Area = 0;
    UserSettings.MoreBigVol = 0;
    g_strZDGBlockFileName = "";
    g_nBlockNum = 0;
    g_boxes.clear();
    // Answers every box with OK at once, so nothing waits for a user. A null text is stored as an
    // empty string.
    QelSetMessageBoxHook([](HWND, LPCSTR text, LPCSTR, UINT) {
      g_boxes.emplace_back(text ? ToSimpStr(text) : "");
      return IDOK;
    });
  }
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    g_nBlockNum = 0;
    // A test may have pointed this at its own local window.
    g_pMainForceWizard = nullptr;
    std::filesystem::remove_all(root_);
  }
  // Appends at g_nBlockNum, which SetUp sets to zero. The entry is cleared first because the table
  // outlives each test.
  void AddSector(const char* name, const char* stem) {
    BlockCfgEntry& e = g_BlockCfg[g_nBlockNum++];
    e = BlockCfgEntry{};
    std::snprintf(e.Name, sizeof e.Name, "%s", name);
    std::snprintf(e.Stem, sizeof e.Stem, "%s", stem);
  }
  std::string Ini() const { return std::string(g_UserDir) + "user.ini"; }
  // The default of -1 tells a key that was never written from a stored 0.
  int IniInt(const char* key) { return (int)GetPrivateProfileInt("BigVol", key, -1, Ini().c_str()); }
  std::string root_;
};

TEST_F(DeepWarnSetTest, UncheckingAKindWritesItsKeyAndTheListsDropIt) {
  {
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kDeepWarnSetTemplate, [](CWnd* dlg) {
      auto* d = static_cast<CDeepWarnSetDlg*>(dlg);
      auto* list = static_cast<CListCtrl*>(d->GetDlgItem(kIdcDwsKinds));
      ASSERT_NE(nullptr, list);
      ASSERT_EQ(16, list->GetItemCount());
      EXPECT_STREQ("区间放量", ToSimpStr(list->GetItemText(11, 0).GetString()));
      // Rows count from 0 and the keys from 1, so row 11 is WarnCheck12, and WarnCheck11 belongs
      // to the untouched row 10.
      d->ToggleKind(11);
      QelCtlTest::Press(d, IDOK);
    });
    CDeepWarnSetDlg dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
  }
  EXPECT_EQ(0, IniInt("WarnCheck12"));
  EXPECT_EQ(1, IniInt("WarnCheck11"));
  EXPECT_FALSE(IsDeepWarnKindShown(11));
  EXPECT_TRUE(IsDeepWarnKindShown(10));
  // OK writes the unchanged settings too: a 0 here, not the -1 of a missing key.
  EXPECT_EQ(0, IniInt("HasZDG"));
  EXPECT_EQ(0, IniInt("Area"));
}

TEST_F(DeepWarnSetTest, AUserSectorMustBeChosenAndItsStemIsStored) {
  AddSector("我的板块", "MYBK");
  AddSector("第二", "SECOND");
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kDeepWarnSetTemplate, [](CWnd* dlg) {
    auto* d = static_cast<CDeepWarnSetDlg*>(dlg);
    CWnd* picker = d->GetDlgItem(kIdcDwsSector);
    EXPECT_FALSE(picker->IsWindowEnabled());   // kind 0 at first
    d->CheckRadioButton(1373, 1378, 1374);      // "用戶自定義板塊", value 3
    // CheckRadioButton only moves the mark and sends no click, so the command is sent by hand to
    // make the dialog react.
    d->SendMessage(WM_COMMAND, MAKEWPARAM(1374, BN_CLICKED), 0);
    EXPECT_TRUE(picker->IsWindowEnabled());
    EXPECT_FALSE(d->GetDlgItem(kIdcDwsHint)->IsWindowVisible());   // sectors exist
    QelCtlTest::Press(d, IDOK);                 // none picked: refused, still open
    // Index 1 is the second sector added, whose stem is SECOND.
    static_cast<CComboBox*>(picker)->SetCurSel(1);
    QelCtlTest::Press(d, IDOK);
  });
  CDeepWarnSetDlg dlg;
  EXPECT_EQ(IDOK, dlg.DoModal());
  // Exactly one box: the first OK was refused and the second went through.
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(u8"請選擇正確的用戶自定義板塊")),
            scope.Last(QelCtlTest::Kind::MessageBox)->text);
  EXPECT_STREQ("SECOND", g_strZDGBlockFileName.GetString());
  // The stored value is not the button's position: the second radio stands for 3, and the last one
  // for 5.
  EXPECT_EQ(3, IniInt("HasZDG"));
  char stem[64] = {};
  GetPrivateProfileString("BigVol", "ZDGBlockFileName", "", stem, sizeof stem, Ini().c_str());
  EXPECT_STREQ("SECOND", stem);
}

TEST_F(DeepWarnSetTest, TheHintShowsForKindThreeWithoutSectorsAndGoesWithTheNextRadio) {
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kDeepWarnSetTemplate, [](CWnd* dlg) {
    auto* d = static_cast<CDeepWarnSetDlg*>(dlg);
    // No sector was added, so the choice that needs one brings up the hint.
    d->CheckRadioButton(1373, 1378, 1374);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(1374, BN_CLICKED), 0);
    EXPECT_TRUE(d->GetDlgItem(kIdcDwsHint)->IsWindowVisible());
    d->CheckRadioButton(1373, 1378, 1378);      // "滬股通中的滬深股票", value 5
    d->SendMessage(WM_COMMAND, MAKEWPARAM(1378, BN_CLICKED), 0);
    EXPECT_FALSE(d->GetDlgItem(kIdcDwsHint)->IsWindowVisible());
    EXPECT_FALSE(d->GetDlgItem(kIdcDwsSector)->IsWindowEnabled());
    static_cast<CComboBox*>(d->GetDlgItem(kIdcDwsArea))->SetCurSel(2);
    d->CheckDlgButton(kIdcDwsMore, 1);
    QelCtlTest::Press(d, IDOK);
  });
  CDeepWarnSetDlg dlg;
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(5, UserSettings.HasZDG);
  EXPECT_EQ(2, UserSettings.Area);
  EXPECT_EQ(1, UserSettings.MoreBigVol);
  EXPECT_EQ(2, IniInt("Area"));
}

TEST_F(DeepWarnSetTest, CancelKeepsEverythingButTheListsAreStillRebuilt) {
  CLogWnd monitor;
  ASSERT_TRUE(monitor.CreateEx(0, AfxRegisterWndClass(0), "monitor", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Only this message is logged, so other window traffic cannot change the count below.
  monitor.watch = {kMsgMainForceEvents};
  g_pMainForceWizard = &monitor;
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kDeepWarnSetTemplate, [](CWnd* dlg) {
    auto* d = static_cast<CDeepWarnSetDlg*>(dlg);
    d->ToggleKind(3);
    d->ToggleKind(4);
    QelCtlTest::Press(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, RunDeepWarnSettings(nullptr));
  // The two toggles lived in the dialog alone; Cancel drops them before they reach the settings.
  for (BYTE k : UserSettings.WarnCheck) EXPECT_EQ(1, k);
  // Cancel does not even create the file.
  EXPECT_FALSE(std::filesystem::exists(QelOsPath(Ini())));
  // Queued messages have to be delivered before the log is counted.
  QelTest::Pump();
  EXPECT_EQ(1u, monitor.log.size());
  monitor.DestroyWindow();
}

}  // namespace
