// The strategy screening dialog 998 from the resource library over two 510050 months: the
// strategy's legs and month boxes, the price targets after a product change, a run's counts and
// results, the bounds message, and a scheme written under another extension.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/screening/qqclfilterdlg.h"
#include "options_fixture.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/files.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// Each test gets a freshly created modeless dialog in dlg over the same market: one product, two
// months, ten strikes a month, a call and a put at each strike. The results list and the stored
// choices are globals shared between tests, so SetUp resets them before the dialog is created.
class FilterDlgTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    ASSERT_TRUE(UseTestResourceLibrary()) << QelLastModuleError();
    static char codes[40][9];
    std::vector<EtfContract> c;
    for (int m = 0; m < 2; ++m)
      for (int k = 0; k < 10; ++k)
        for (int side = 0; side < 2; ++side) {
          char* code = codes[(m * 10 + k) * 2 + side];
          // Month, strike and side make an eight-digit code, and the ninth byte holds the
          // terminator. Month 1, strike 3, call gives "10010300" in slot (1 * 10 + 3) * 2 = 26.
          std::snprintf(code, 9, "10%02d%02d%02d", m, k, side);
          c.push_back({code, side == 0 ? 'C' : 'P', 2.05f + 0.1f * k, 2606 + m, 'M', 0.05f, 0.05f});
        }
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(c));
    ASSERT_TRUE(CFuturesProducts::Build());
    ASSERT_EQ(GetFuturesProductCount(), 1);
    etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    // The strikes run from 2.05 to 2.95, so a price of 2.5 leaves five on either side. The price
    // bounds checked below also derive from it.
    ASSERT_NO_FATAL_FAILURE(SetQuote(etf, 2.5f, 2.5f, 1000));
    ServerDate = 20260602;
    g_QQClChoseLoaded = FALSE;
    ClChosePzList.clear();
    dlg = new CQQClFilterDlg;
    ASSERT_TRUE(dlg->Create(CQQClFilterDlg::IDD, nullptr));
  }
  void TearDown() override {
    // TearDown runs even when an assertion stops SetUp early, so dlg may still be null. The window
    // goes before the base class takes down the market data.
    if (dlg) {
      dlg->DestroyWindow();
      delete dlg;
    }
    OptionsTest::TearDown();
  }
  CComboBox* Box(int id) { return static_cast<CComboBox*>(dlg->GetDlgItem(id)); }
  std::string Shown(int id) {
    CString t;
    dlg->GetDlgItem(id)->GetWindowText(t);
    return t.GetString();
  }
  bool Enabled(int id) { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
  // Reads the control's own style bit; IsWindowVisible would also depend on the dialog being
  // shown.
  bool Visible(int id) { return (dlg->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
  CQQClFilterDlg* dlg = nullptr;
  int etf = -1;
};

}  // namespace

TEST_F(FilterDlgTest, StrategyLegsAndMonthBoxes) {
  EXPECT_EQ(Box(CQQClFilterDlg::kIdcProduct)->GetCount(), 1);
  EXPECT_EQ(Box(CQQClFilterDlg::kIdcType)->GetCount(), 6);
  // 铁鹰, second outlook: strategy 27, buy put, sell put, sell call, buy call.
  dlg->SelectType(5, 1);
  EXPECT_EQ(dlg->Strategy(), 27);
  // Box positions: 0 is buy and 1 sell in bs, 0 is call and 1 put in cp.
  const int bs[4] = {0, 1, 1, 0}, cp[4] = {1, 1, 0, 0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Box(CQQClFilterDlg::kIdcDir[k])->GetCurSel(), bs[k]) << k;
    EXPECT_EQ(Box(CQQClFilterDlg::kIdcSide[k])->GetCurSel(), cp[k]) << k;
    EXPECT_TRUE(Visible(CQQClFilterDlg::kIdcMonth[k]));
    // The later rows show their month but cannot change it; row 1 alone chooses.
    if (k > 0) EXPECT_FALSE(Enabled(CQQClFilterDlg::kIdcMonth[k])) << k;
  }
  // A consolidation strategy: only that group.
  EXPECT_FALSE(Enabled(CQQClFilterDlg::kIdcUnit[0]) || Enabled(CQQClFilterDlg::kIdcUnit[1]));
  EXPECT_TRUE(Enabled(CQQClFilterDlg::kIdcUnit[2]));
  // 复式 先涨再盘: row 2 offers the later month only, row 1 not the last month.
  dlg->SelectType(1, 6);
  EXPECT_EQ(dlg->Strategy(), 10);
  EXPECT_TRUE(Enabled(CQQClFilterDlg::kIdcMonth[1]));
  EXPECT_EQ(Box(CQQClFilterDlg::kIdcMonth[0])->GetCount(), 1);
  ASSERT_EQ(Box(CQQClFilterDlg::kIdcMonth[1])->GetCount(), 1);
  // The item data is the month's index in the product, not its position in the box: position 0
  // carries month 1 here.
  EXPECT_EQ(Box(CQQClFilterDlg::kIdcMonth[1])->GetItemData(0), 1u);
  EXPECT_FALSE(Visible(CQQClFilterDlg::kIdcMonth[2]));
  EXPECT_EQ(Shown(CQQClFilterDlg::kIdcMonth[0]), ToTradStr("2026年06月"));
}

TEST_F(FilterDlgTest, PriceUnitTakesItsBoundsFromTheUnderlying) {
  dlg->SelectType(0, 0);   // rise
  dlg->SetGroupUnit(0, 1);
  // In price units the bounds are 1% and 10% above the underlying: 2.5 * 1.01 = 2.525 and 2.5 *
  // 1.1 = 2.75.
  EXPECT_EQ(Shown(CQQClFilterDlg::kIdcLow[0]), "2.525");
  EXPECT_EQ(Shown(CQQClFilterDlg::kIdcHigh[0]), "2.75");
  EXPECT_FALSE(Visible(CQQClFilterDlg::kIdcSign1[0]));
  ASSERT_NO_FATAL_FAILURE(SetQuote(etf, 3.0f, 2.5f, 1000));
  // Selecting the same product again takes up the new price: 3.0 gives 3.03 and 3.3, and a target
  // 5% above, 3.15.
  dlg->SelectProduct(0);
  EXPECT_EQ(Shown(CQQClFilterDlg::kIdcLow[0]), "3.03");
  EXPECT_EQ(Shown(CQQClFilterDlg::kIdcHigh[0]), "3.3");
  EXPECT_EQ(Shown(CQQClFilterDlg::kIdcTarget), "3.15");
  // Back in unit 0 the low bound is the percentage itself, no longer a price.
  dlg->SetGroupUnit(0, 0);
  EXPECT_EQ(Shown(CQQClFilterDlg::kIdcLow[0]), "1");
}

TEST_F(FilterDlgTest, RunShowsItsCountsAndKeepsTheResults) {
  dlg->SelectType(1, 2);   // 复式 温涨
  ASSERT_EQ(dlg->Strategy(), 6);
  dlg->GetDlgItem(CQQClFilterDlg::kIdcWinThreshold)->SetWindowText("0");
  dlg->OnScreen();
  // Two legs from one month's ten strikes make 10 * 9 / 2 = 45 combinations. Nothing waits here,
  // so OnScreen must finish the run before it returns.
  EXPECT_EQ(Shown(CQQClFilterDlg::kIdcCount), "45");
  const std::string chosen = Shown(CQQClFilterDlg::kIdcChosen);
  char expect[32];
  // Passed count and its share of the 45, so 9 results would read "9/20.0%".
  std::snprintf(expect, sizeof expect, "%d/%.1f%%", (int)ClChosePzList.size(), ClChosePzList.size() * 100.0 / 45);
  EXPECT_EQ(chosen, expect);
  EXPECT_FALSE(ClChosePzList.empty());
  EXPECT_EQ(+g_QQClChose.typeSel, 1);
  EXPECT_EQ(+g_QQClChose.gpIndex, etf);
  EXPECT_STREQ(g_QQClChose.clName, "复式-温涨");
  EXPECT_TRUE(Enabled(CQQClFilterDlg::kIdcScreen));
  EXPECT_EQ(Shown(IDCANCEL), ToTradStr("关闭"));
  dlg->ShowWindow(SW_SHOW);
  const QImage shot = QelTest::RenderWholeWindow(dlg->m_hWnd);
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../qqclfilter-run.png"));
  EXPECT_GT(shot.width(), 300);

  // A rise bound of 0: the message, nothing run.
  QelCtlTest::Scope scope;
  scope.AnswerBox(u8"", IDOK, 1);
  // Emptied first, since results left from the run above would hide whether the refused run added
  // any.
  ClChosePzList.clear();
  dlg->GetDlgItem(CQQClFilterDlg::kIdcLow[0])->SetWindowText("0");
  dlg->OnScreen();
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 1);
  EXPECT_TRUE(ClChosePzList.empty());
}

TEST_F(FilterDlgTest, SchemeTakesTheQesExtension) {
  // The dot inside the name shows that just the last extension is replaced: "a.b.txt" becomes
  // "a.b.qes", not "a.qes".
  const std::string base = std::string(g_UserDir) + "a.b";
  ASSERT_TRUE(dlg->SaveScheme((base + ".txt").c_str()));
  EXPECT_TRUE(QelFileExists((base + ".qes").c_str()));
  EXPECT_FALSE(QelFileExists((base + ".txt").c_str()));
  // Moves away from the saved selection, so that type 0 and strategy 0 below can come only from
  // loading the file.
  dlg->SelectType(4, 1);
  ASSERT_TRUE(dlg->LoadScheme((base + ".qes").c_str()));
  EXPECT_EQ(Box(CQQClFilterDlg::kIdcType)->GetCurSel(), 0);
  EXPECT_EQ(dlg->Strategy(), 0);
}
