// The trading dialogs from the resource library: the chart-order confirmation (1056), the outside
// order program (737) and its choice (637), and the strategy run windows (11043) of the slots;
// the pictures of the first and the last are left in the build folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/util/tradstr.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/winapi.h"
#include "records/stockrecs.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"
#include "trade/lineorderdlg.h"
#include "trade/strategyrunwnd.h"
#include "trade/strategystore.h"
#include "trade/wtprogseldlg.h"

namespace {

using QelCtlTest::Press;
using QelCtlTest::Scope;

// Drives the dialogs with scripted answers instead of a user. Each dialog test queues an answer
// for a dialog id in a Scope and then calls DoModal; a queued handler works on the live window, so
// checks inside it see the open dialog and checks after DoModal see what came back in the members.
// The run windows are not modal: that test goes through the process-wide strategy store and slot
// opener, and puts both back at its end.
class TradeDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQApp(); }
  // A fatal failure in SetUp keeps the test body from running, so no dialog is tried without its
  // resources.
  void SetUp() override { ASSERT_TRUE(UseTestResourceLibrary()) << QelLastModuleError(); }
};

TEST_F(TradeDlgTest, LineOrderTakesAWholePositiveNumberOfLots) {
  StockInfo sec{};
  std::strcpy(sec.Code, "IF2601");
  std::strcpy(sec.Name, "沪深2601");
  // The last argument picks the wording: 2 gives sell to open, 1 buy to open. 9 has none, which
  // leaves the name, the code and a trailing space.
  EXPECT_STREQ(CLineOrderDlg::Describe(&sec, 2), "沪深2601(IF2601) 卖出开仓");
  EXPECT_STREQ(CLineOrderDlg::Describe(&sec, 9), "沪深2601(IF2601) ");
  Scope scope;
  // Registered once, this answer serves every refusal below.
  scope.AnswerBox(u8"请输入正确的下单数量", IDOK);
  scope.AnswerDialog(CLineOrderDlg::IDD, [&](CWnd* w) {
    CString text;
    w->GetWindowText(text);
    EXPECT_STREQ(text, ToTradStr("画线下单确认"));
    EXPECT_EQ(CLineOrderDlg::OpenCount(), 1);
    w->GetDlgItemText(CLineOrderDlg::kText, text);
    EXPECT_STREQ(text, ToTradStr("沪深2601(IF2601) 买入开仓"));
    // Four refused inputs (zero, empty, negative, seven digits) give the four message boxes
    // counted at the end; the accepted 12 adds none.
    for (const char* bad : {"0", "", "-3", "1000000"}) {
      w->SetDlgItemText(CLineOrderDlg::kLots, bad);
      Press(w, IDOK);
      EXPECT_TRUE(w->IsWindowVisible()) << bad;   // refused, still open
    }
    w->SetDlgItemText(CLineOrderDlg::kLots, "12");
    // Taken before the press that closes the dialog.
    QelSaveWindowPicture(w->m_hWnd, QEL_PROGRAM_DIR "/../line-order.png");
    Press(w, IDOK);
  });
  CLineOrderDlg dlg(nullptr, &sec, 1);
  // The count follows the shown dialog, not the object: 0 once constructed, 1 inside the handler,
  // and 0 again after DoModal while dlg still exists.
  EXPECT_EQ(CLineOrderDlg::OpenCount(), 0);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nLots, 12);
  EXPECT_EQ(CLineOrderDlg::OpenCount(), 0) << "answered: no longer open";
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 4);
}

TEST_F(TradeDlgTest, ExternItemNeedsBothFields) {
  Scope scope;
  scope.AnswerBox(u8"请填写完整", IDOK);
  scope.AnswerDialog(CExternItemDlg::IDD, [&](CWnd* w) {
    CString text;
    w->GetWindowText(text);
    EXPECT_STREQ(text, ToTradStr("修改委托"));
    w->GetDlgItemText(CExternItemDlg::kDesc, text);
    // The member was set to the plain text; the control shows it through ToTradStr.
    EXPECT_STREQ(text, ToTradStr("旧程序"));
    // Only the path is emptied and the description stays filled, so one missing field is enough
    // for the refusal. The dialog stays open, and the same handler goes on to fill in both.
    w->SetDlgItemText(CExternItemDlg::kPath, "");
    Press(w, IDOK);
    w->SetDlgItemText(CExternItemDlg::kDesc, ToTradStr("新程序"));
    w->SetDlgItemText(CExternItemDlg::kPath, "/opt/wt/order.exe");
    Press(w, IDOK);
  });
  CExternItemDlg dlg;
  dlg.m_strCaption = "修改委托";
  dlg.m_strDesc = "旧程序";
  dlg.m_strPath = "/old.exe";
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.m_strDesc, "新程序");
  EXPECT_STREQ(dlg.m_strPath, "/opt/wt/order.exe");
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 1);
}

TEST_F(TradeDlgTest, OrderProgramChoiceStartsOnTheCurrentAndReturnsTheChosen) {
  {
    // The inner block ends this Scope before the next one gives the same dialog id a different
    // answer.
    Scope scope;
    scope.AnswerDialog(CWtProgSelDlg::IDD, [&](CWnd* w) {
      auto* list = static_cast<CListBox*>(w->GetDlgItem(CWtProgSelDlg::kList));
      ASSERT_EQ(list->GetCount(), 3);
      EXPECT_EQ(list->GetCurSel(), 1);
      CString text;
      list->GetText(2, text);
      EXPECT_STREQ(text, ToTradStr("期货委托"));
      list->SetCurSel(2);
      Press(w, IDOK);
    });
    CWtProgSelDlg dlg;
    std::strcpy(dlg.m_szNames[0], "证券委托");
    std::strcpy(dlg.m_szNames[1], "信用委托");
    std::strcpy(dlg.m_szNames[2], "期货委托");
    dlg.m_nCount = 3;
    dlg.m_nCurrent = 1;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // m_nCurrent goes both ways: 1 preselects the second row, and OK brings back the 2 selected in
    // the handler.
    EXPECT_EQ(dlg.m_nCurrent, 2);
  }
  // Cancelled: the choice stays.
  Scope scope;
  scope.AnswerDialog(CWtProgSelDlg::IDD, IDCANCEL);
  CWtProgSelDlg again;
  again.m_nCount = 9;   // more than it holds: three at most
  again.m_nCurrent = 2;
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(again.m_nCurrent, 2);
}

TEST_F(TradeDlgTest, RunWindowsOfTheSlotsResumeStopAndGiveTheirSlotBack) {
  namespace fs = std::filesystem;
  const fs::path user = MakeTestRoot("runwnd");
  ASSERT_FALSE(user.empty());
  // Points the global store at a fresh test folder, so the entries saved below stay out of any
  // other user folder.
  g_StrategyStore.SetUserDir((user.string() + "/").c_str());
  StrategyStoreEntry e{};
  std::strcpy(e.szName, "均线");
  e.cRunning = 1;
  e.cRunMode = 2;
  ASSERT_TRUE(g_StrategyStore.Put(e));
  std::strcpy(e.szName, "突破");
  // The entry is reused, so the second strategy keeps run mode 2 and differs only in its name and
  // in not running.
  e.cRunning = 0;
  ASSERT_TRUE(g_StrategyStore.Put(e));
  ASSERT_TRUE(g_StrategyStore.Save());
  SetStrategySlotOpener(&OpenStrategyRunWnd);

  // Only the first of the two stored strategies is marked running, so one is resumed, and it takes
  // slot 0.
  ASSERT_EQ(g_StrategyStore.ResumeRunning(FALSE), 1);
  CStrategyRunWnd* w = GetStrategyRunWnd(0);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsRunning());
  EXPECT_TRUE(w->IsWindowVisible());
  CString text;
  w->GetWindowText(text);
  EXPECT_STREQ(text, ToTradStr("策略交易方案"));
  w->GetDlgItemText(CStrategyRunWnd::kState, text);
  EXPECT_STREQ(text, ToTradStr("运行状态: 运行中"));
  QelSaveWindowPicture(w->m_hWnd, QEL_PROGRAM_DIR "/../strategy-run-window.png");
  // Stopped by its button: the store no longer marks it running.
  Press(w, CStrategyRunWnd::kStop);
  EXPECT_FALSE(w->IsRunning());
  char names[64];
  EXPECT_EQ(g_StrategyStore.GetRunningNames(names, sizeof names), 0);
  // The same name brings the same window; another name in its slot replaces it.
  EXPECT_TRUE(OpenStrategySlot("均线", 1));
  EXPECT_EQ(GetStrategyRunWnd(0), w);
  ASSERT_TRUE(OpenStrategyRunWnd(0, "突破", 1));
  ASSERT_NE(GetStrategyRunWnd(0), nullptr);
  // Fetched from the slot again, because w points to the window that was replaced.
  EXPECT_EQ(GetStrategyRunWnd(0)->Name(), "突破");
  // Closing gives the slot back.
  GetStrategyRunWnd(0)->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(GetStrategyRunWnd(0), nullptr);
  EXPECT_STREQ(GetStrategySlotName(0), "");
  // The windows go first, then the opener they were opened through; the store is pointed away from
  // the folder before the folder is deleted.
  DestroyAllStrategyRunWnds();
  SetStrategySlotOpener(nullptr);
  g_StrategyStore.SetUserDir("");
  fs::remove_all(user);
}

}  // namespace
