// The custom strategy editor 974 from the resource library over 510050's standard and adjusted
// June series and a commodity product: leg rows by the leg count, month texts, call/put switch,
// the product locked while linking, months following leg 1 on a commodity exchange, and the
// record OK builds (names, missing quantities); the my-strategies unit adding it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dshelpers.h"
#include "options/screening/qqcleditdlg.h"
#include "options_fixture.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctltest.h"
#include "tests/common/resourcelib.h"
#include "tests/platform_wnd/testapp.h"

namespace {

class EditDlgTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    ASSERT_TRUE(UseTestResourceLibrary()) << QelLastModuleError();
    static char codes[20][9];
    std::vector<EtfContract> c;
    // Strikes listed in descending order: the boxes must sort them.
    for (int s = 0; s < 2; ++s)
      for (int k = 0; k < 4; ++k)
        for (int side = 0; side < 2; ++side) {
          char* code = codes[(s * 4 + k) * 2 + side];
          std::snprintf(code, 9, "10%02d%02d%02d", s, k, side);
          c.push_back({code, side == 0 ? 'C' : 'P', 2.8f - 0.1f * k, 2606, s == 0 ? 'M' : 'A', 0.05f, 0.05f});
        }
    // The underlying future of a commodity product (market 29) the test adds.
    ASSERT_NO_FATAL_FAILURE(LoadEtfContracts(c, {{3, 29, "m2609", "m2609"}}));
    ASSERT_TRUE(CFuturesProducts::Build());
    ASSERT_EQ(GetFuturesProductCount(), 1);
    etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    UserSettings.QQDiyGlbd = 0;
  }
  void TearDown() override {
    UserSettings.QQDiyGlbd = 0;
    OptionsTest::TearDown();
  }
  // A modeless editor for inspection.
  CQQClEditDlg* Open(int underlying = -1) {
    auto* d = new CQQClEditDlg;
    d->m_underlying = underlying;
    EXPECT_TRUE(d->Create(CQQClEditDlg::IDD, nullptr));
    dlgs.emplace_back(d);
    return d;
  }
  static CComboBox* Box(CWnd* d, int id) { return static_cast<CComboBox*>(d->GetDlgItem(id)); }
  static std::string Item(CWnd* d, int id, int pos) {
    CString t;
    Box(d, id)->GetLBText(pos, t);
    return t.GetString();
  }
  static bool Visible(CWnd* d, int id) { return (d->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
  static bool Enabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled(); }
  static std::string Name(int index) {
    char name[64];
    GetStockName(name, sizeof name, g_pHqDataMgr->GetStockByIndex(index));
    return ToTradStr(name);
  }
  static void Select(CWnd* d, int id, int pos) {
    Box(d, id)->SetCurSel(pos);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)d->GetDlgItem(id)->GetSafeHwnd());
  }
  std::vector<std::unique_ptr<CQQClEditDlg>> dlgs;
  int etf = -1;
};

}  // namespace

TEST_F(EditDlgTest, RowsMonthsAndContracts) {
  CQQClEditDlg* d = Open();
  // Two leg rows by default, four after "四腿".
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Visible(d, CQQClEditDlg::kIdcQty[k]), k < 2) << k;
    EXPECT_EQ(Visible(d, CQQClEditDlg::kIdcContract[k]), k < 2) << k;
  }
  Select(d, CQQClEditDlg::kIdcLegCount, 3);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Visible(d, CQQClEditDlg::kIdcTitle[k])) << k;
  // The standard series, then the adjusted one.
  ASSERT_EQ(Box(d, CQQClEditDlg::kIdcMonth[1])->GetCount(), 2);
  EXPECT_EQ(Item(d, CQQClEditDlg::kIdcMonth[1], 0), ToTradStr("2026年06月"));
  EXPECT_EQ(Item(d, CQQClEditDlg::kIdcMonth[1], 1), ToTradStr("2026年06月-A"));
  EXPECT_TRUE(Enabled(d, CQQClEditDlg::kIdcMonth[1]));
  // Buy/sell and call/put fillers; the calls of the first month by ascending strike.
  EXPECT_EQ(Item(d, CQQClEditDlg::kIdcBuySell[2], 1), ToTradStr("卖出"));
  EXPECT_EQ(Item(d, CQQClEditDlg::kIdcCallPut[2], 0), ToTradStr(GetOptionSideName(TRUE)));
  CComboBox* contracts = Box(d, CQQClEditDlg::kIdcContract[1]);
  ASSERT_EQ(contracts->GetCount(), 4);
  EXPECT_EQ((int)contracts->GetItemData(0), Ext(8, "10000300"));
  EXPECT_EQ((int)contracts->GetItemData(3), Ext(8, "10000000"));
  // Leg 2 to puts of the adjusted month: only that leg changes.
  Select(d, CQQClEditDlg::kIdcMonth[1], 1);
  Select(d, CQQClEditDlg::kIdcCallPut[1], 1);
  EXPECT_EQ(contracts->GetCurSel(), 0);
  EXPECT_EQ((int)contracts->GetItemData(0), Ext(8, "10010301"));
  EXPECT_EQ(Item(d, CQQClEditDlg::kIdcContract[1], 0), Name(Ext(8, "10010301")));
  EXPECT_EQ((int)Box(d, CQQClEditDlg::kIdcContract[0])->GetItemData(0), Ext(8, "10000300"));
}

TEST_F(EditDlgTest, OkBuildsTheRecord) {
  CQQClEditDlg* d = Open();
  Select(d, CQQClEditDlg::kIdcLegCount, 2);
  Select(d, CQQClEditDlg::kIdcBuySell[1], 1);
  Select(d, CQQClEditDlg::kIdcCallPut[2], 1);
  Box(d, CQQClEditDlg::kIdcContract[2])->SetCurSel(1);
  d->GetDlgItem(CQQClEditDlg::kIdcQty[1])->SetWindowText("3");
  d->OnOK();
  ASSERT_TRUE(d->m_accepted);
  const QQClRecord& r = d->m_result;
  EXPECT_EQ(+r.index, etf);
  EXPECT_EQ(+r.legNum, 3);
  EXPECT_EQ(+r.kind, 0);
  EXPECT_STREQ(r.name, "自定策略");
  EXPECT_EQ(r.setcode, 0);
  EXPECT_EQ(r.code[0], 0);
  const int bs[3] = {0, 1, 0}, cp[3] = {0, 0, 1}, vol[3] = {1, 3, 1};
  const int index[3] = {Ext(8, "10000300"), Ext(8, "10000300"), Ext(8, "10000201")};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(r.legs[k].bs, bs[k]) << k;
    EXPECT_EQ(r.legs[k].cp, cp[k]) << k;
    EXPECT_EQ(+r.legs[k].index, index[k]) << k;
    EXPECT_EQ(+r.legs[k].volume, vol[k]) << k;
    EXPECT_EQ(+r.legs[k].setcode, 0) << k;
  }
  const QQClLeg zero{};
  EXPECT_EQ(std::memcmp(&r.legs[3], &zero, sizeof zero), 0);

  // A name; a quantity of 0 keeps the dialog open with its message; no contract keeps it open
  // silently.
  CQQClEditDlg* e = Open();
  e->GetDlgItem(CQQClEditDlg::kIdcName)->SetWindowText("abc");
  e->GetDlgItem(CQQClEditDlg::kIdcQty[1])->SetWindowText("0");
  {
    QelCtlTest::Scope scope;
    e->OnOK();
    EXPECT_FALSE(e->m_accepted);
    ASSERT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 1);
    EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text, reinterpret_cast<const char*>(u8"數量不能為0"));
    e->GetDlgItem(CQQClEditDlg::kIdcQty[1])->SetWindowText("2");
    Box(e, CQQClEditDlg::kIdcContract[1])->SetCurSel(-1);
    e->OnOK();
    EXPECT_FALSE(e->m_accepted);
    EXPECT_EQ(scope.Count(QelCtlTest::Kind::MessageBox), 1);
  }
  Box(e, CQQClEditDlg::kIdcContract[1])->SetCurSel(0);
  e->OnOK();
  EXPECT_TRUE(e->m_accepted);
  EXPECT_STREQ(e->m_result.name, "自定-abc");
}

TEST_F(EditDlgTest, LinkingLocksTheProductAndCommodityMonthsFollowLegOne) {
  // A commodity option product of market 29 beside the ETF product; its underlying future.
  const int future = Ext(29, "m2609");
  ASSERT_GE(future, 0);
  FuturesProduct m{};
  std::strcpy(m.Code, "m");
  std::strcpy(m.Name, "soymeal");
  m.nMarket = 29;
  std::strcpy(m.MainCode, "m2609");
  m.nCount = 2;
  m.lMonthKey[0] = 2609;
  m.lMonthKey[1] = 2611;
  g_pExtraDataLists->Products().push_back(m);
  ASSERT_EQ(GetFuturesProductCount(), 2);

  // Linking on: the product of the caller's underlying, fixed.
  UserSettings.QQDiyGlbd = 1;
  CQQClEditDlg* d = Open(future);
  EXPECT_EQ(Box(d, CQQClEditDlg::kIdcProduct)->GetCurSel(), 1);
  EXPECT_FALSE(Enabled(d, CQQClEditDlg::kIdcProduct));
  EXPECT_EQ(d->m_singleMonth, 1);
  for (int k = 1; k < 4; ++k) EXPECT_FALSE(Enabled(d, CQQClEditDlg::kIdcMonth[k])) << k;
  Select(d, CQQClEditDlg::kIdcMonth[0], 1);
  EXPECT_EQ(Box(d, CQQClEditDlg::kIdcMonth[1])->GetCurSel(), 1);
  // An underlying no product has: the first product, still fixed.
  CQQClEditDlg* e = Open(-1);
  EXPECT_EQ(Box(e, CQQClEditDlg::kIdcProduct)->GetCurSel(), 0);
  EXPECT_FALSE(Enabled(e, CQQClEditDlg::kIdcProduct));
  EXPECT_TRUE(Enabled(e, CQQClEditDlg::kIdcMonth[1]));
  // Linking off: free, and a change to the ETF product lets the months go their own way.
  UserSettings.QQDiyGlbd = 0;
  CQQClEditDlg* f = Open(future);
  EXPECT_EQ(Box(f, CQQClEditDlg::kIdcProduct)->GetCurSel(), 0);
  EXPECT_TRUE(Enabled(f, CQQClEditDlg::kIdcProduct));
  Select(f, CQQClEditDlg::kIdcProduct, 1);
  EXPECT_FALSE(Enabled(f, CQQClEditDlg::kIdcMonth[2]));
  EXPECT_EQ(Box(f, CQQClEditDlg::kIdcContract[0])->GetCount(), 0);
  Select(f, CQQClEditDlg::kIdcProduct, 0);
  EXPECT_TRUE(Enabled(f, CQQClEditDlg::kIdcMonth[2]));
  EXPECT_EQ(Box(f, CQQClEditDlg::kIdcContract[0])->GetCount(), 4);
}
