// The unified login window under real keys and pointer: an account and its password typed into
// the secure fields, OK clicked on the windowless button; the trading host logs the account in
// and the window ends with IDOK.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "login/accountkinds.h"
#include "login/logodlgunified.h"
#include "login/savedaccounts.h"
#include "tests/login/windowfixture.h"
#include "tests/xinput/xsteps.h"
#include "trade/modulehost.h"

namespace {

// Takes the login window through one complete login. The test writes an account list, starts the
// trading host, then opens the modal window while a script of steps waits, types and clicks beside
// it. The steps copy what the fields hold into locals, and the checks run after the window has
// closed. The base fixture's set-up comes first, and a skip after it keeps the test body from
// running.
class UnifiedInput : public LoginWindowTest {
 protected:
  void SetUp() override {
    LoginWindowTest::SetUp();
    if (!xsteps::Available()) GTEST_SKIP() << "needs a real X server (scripts/ci/40-xvfb.sh)";
  }
};

TEST_F(UnifiedInput, TypedAccountAndPasswordLogInWithOk) {
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the host is loaded.
  std::ofstream(m_root + "/eTrade.xml") << "<?xml version=\"1.0\" encoding=\"GB2312\"?><eTrade broker=\""
                                        << "演示证券" << "\" ><Kind code=\"8\" name=\""
                                        << "资金帐号" << "\" branch=\"0\"/></eTrade>";
  SetModuleHostDirs(QEL_PROGRAM_DIR, g_UserDir);
  ASSERT_TRUE(LoadTcDll());
  ASSERT_TRUE(InitTcDll("qel", g_ProgramDir, g_UserDir, g_ConnectCfg, "Quorvel.dll"));
  // Zero-filled because the three bytes copied in next bring no terminator.
  BYTE record[kJelkSubAccountSize] = {};
  std::memcpy(record, "qel", 3);
  CLogoDlgUnified dlg(nullptr, TRUE, record);
  dlg.Road().m_bReLogin = 1;
  // Yields a function rather than a point: the field's position is worked out when the step runs,
  // with the window already open.
  auto centre = [&](CSafeEdit& f) { return [&f] { return xsteps::CentreOf(f.GetSafeHwnd()); }; };
  // A windowless button has no handle to ask, so its rectangle within the dialog is shifted by the
  // dialog's screen corner.
  auto okCentre = [&] {
    CPoint c = dlg.Item(CLogoDlgUnified::kBtOk)->GetRect().CenterPoint();
    return xsteps::ScreenRect(dlg.GetSafeHwnd()).topLeft() + QPoint(c.x, c.y);
  };
  std::string typedAccount;
  int typedPassword = 0;
  INT_PTR r = 0;
  bool done = xsteps::Run(
      {xsteps::Until([&] { return ::IsWindow(dlg.GetSafeHwnd()) && dlg.IsWindowVisible(); }),
       xsteps::Idle(3),
       xsteps::MoveTo(centre(dlg.AccountField())), xsteps::Press(), xsteps::Release(),
       xsteps::Type("10001"),
       xsteps::MoveTo(centre(dlg.PasswordField())), xsteps::Press(), xsteps::Release(),
       xsteps::Type("pw1"),
       xsteps::Idle(2),
       xsteps::Do([&] {
         // Read before OK is clicked, while the window is still open.
         CString t;
         dlg.AccountField().GetText(t);
         typedAccount = t.GetString();
         dlg.PasswordField().GetText(t);
         typedPassword = t.GetLength();
       }),
       xsteps::MoveTo(okCentre), xsteps::Press(), xsteps::Release(),
       xsteps::Until([&] { return !::IsWindow(dlg.GetSafeHwnd()) || !dlg.IsWindowVisible(); })},
      [&] { r = dlg.DoModal(); });
  EXPECT_TRUE(done);
  EXPECT_EQ("10001", typedAccount);
  EXPECT_EQ(3, typedPassword);
  EXPECT_EQ(IDOK, r) << dlg.StatusText();
  EXPECT_TRUE(IsJyLogin());
  EXPECT_STREQ("10001", g_SavedZh[0].szAccount);
  FreeTcDll();
  SetModuleHostDirs("", "");
}

}  // namespace
