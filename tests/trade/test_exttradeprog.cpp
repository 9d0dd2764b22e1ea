// The outside trade program's notice: taken by a window that answers the folder's message, and
// the "run it first" message when none does.
#include <gtest/gtest.h>

#include <cstring>

#include "app/appdirs.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/wnd.h"
#include "records/stockrecs.h"
#include "tests/platform_wnd/testapp.h"
#include "trade/exttradeprog.h"

namespace {

class TradeProgWnd : public CWnd {
 public:
  UINT message = 0;
  WPARAM what = 99;
  LPARAM security = 0;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m != 0 && m == message) {
      what = w;
      security = l;
      return 1;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

TEST(ExtTradeProg, TheRunningProgramGetsTheSecurityElseTheUserIsTold) {
  EnsureQApp();
  std::strcpy(g_ProgramDir, "C:\\qelw\\");
  StockInfo sec{};
  std::strcpy(sec.Code, "600000");
  sec.nMarket = 1;
  QelCtlTest::Scope scope;
  scope.AnswerBox(u8"请先运行交易程序", IDOK);
  EXPECT_FALSE(NotifyExtTradeProg(nullptr, kExtTradeSecurity, &sec));
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 1);

  TradeProgWnd prog;
  ASSERT_TRUE(prog.CreateEx(0, nullptr, "trade", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Another folder's message is not this program's.
  prog.message = ExtTradeProgMessage("D:\\other\\");
  EXPECT_FALSE(NotifyExtTradeProg(nullptr, kExtTradeBuy, &sec));
  prog.message = ExtTradeProgMessage(g_ProgramDir);
  EXPECT_NE(prog.message, ExtTradeProgMessage("D:\\other\\"));
  ASSERT_TRUE(NotifyExtTradeProg(nullptr, kExtTradeSell, &sec));
  EXPECT_EQ(prog.what, static_cast<WPARAM>(kExtTradeSell));
  EXPECT_EQ(prog.security, 1600000);
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 2);
  // The quiet form tells the running program and says nothing when none runs.
  prog.what = 99;
  EXPECT_TRUE(TellRunningExtTradeProg(kExtTradeSecurity, &sec));
  EXPECT_EQ(prog.what, static_cast<WPARAM>(kExtTradeSecurity));
  prog.message = 0;
  EXPECT_FALSE(TellRunningExtTradeProg(kExtTradeSecurity, &sec));
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 2);
  prog.DestroyWindow();
  g_ProgramDir[0] = 0;
}

}  // namespace
