// The ex-rights text functions (kind 3, 801 and 802) open the configured company-data page of the
// markets that have one, for the current security.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/brokerpages.h"
#include "frame/infocmds.h"
#include "info/views/pendingpages.h"
#include "datastore/hqdatamgr.h"
#include "frame/mainframe.h"
#include "info/openers/urlopen.h"
#include "store2_fixture.h"
#include "units/frameservices.h"

namespace {

class CompanyPagesTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0, 10.0f)}, {Stock("600000", "浦发银行", 1, 8.0f)});
    LoadExtended({{0, 35, "LC0001", "理财一"},
                  {0, 45, "400001", "三板一"},
                  {0, 63, "QW0001", "全球一"},
                  {2, 31, "00700", "腾讯控股"},
                  {0, 31, "HSI", "恒生指数"},
                  {13, 74, "AAPL", "苹果"}});
    frame = std::make_unique<CMainFrame>();   // its commands need no window here
    SetBrowserOpeners([this](HWND, const std::string& url) { return opened.push_back(url), true; },
                      nullptr);
  }
  void TearDown() override {
    SetBrowserOpeners(nullptr, nullptr);
    g_nCurGpOverride = -1;
    for (char* url : {g_LCF10Url, g_OTCF10Url, g_QWF10Url, g_HKF10Url}) url[0] = 0;
    frame.reset();
    Store2Test::TearDown();
  }
  std::unique_ptr<CMainFrame> frame;
  std::vector<std::string> opened;
};

TEST_F(CompanyPagesTest, MarketsWithACompanyPageOpenItInsteadOfTheExRightsText) {
  std::snprintf(g_LCF10Url, sizeof g_LCF10Url, "https://lc.example/");
  std::snprintf(g_OTCF10Url, sizeof g_OTCF10Url, "https://otc.example/");
  std::snprintf(g_QWF10Url, sizeof g_QWF10Url, "https://qw.example/");
  std::snprintf(g_HKF10Url, sizeof g_HKF10Url, "https://hk.example/");
  const struct {
    int market;
    const char* code;
    int value;
    const char* url;   // null: nothing opens
  } cases[] = {
      {35, "LC0001", 801, "https://lc.example/"},  {35, "LC0001", 802, "https://lc.example/"},
      {45, "400001", 801, "https://otc.example/"}, {63, "QW0001", 802, "https://qw.example/"},
      {31, "00700", 801, "https://hk.example/"},   // type 2 of an extended market
      {31, "HSI", 801, nullptr},                   // another type of the same market
      {1, "600000", 801, nullptr},                 // a domestic security
      {35, "LC0001", 803, nullptr},                // not an ex-rights text function
  };
  for (const auto& c : cases) {
    opened.clear();
    g_nCurGpOverride = c.market <= 1 ? g_pHqDataMgr->GetIndexByMarketCode(c.code, c.market)
                                     : g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindExtStock(c.market, c.code));
    ASSERT_GE(g_nCurGpOverride, 0) << c.code;
    EXPECT_EQ(0, frame->OpenFuncByKind(3, c.value));
    EXPECT_EQ(c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{}, opened)
        << c.market << " " << c.code << " " << c.value;
  }
  // Without its page the market's security opens nothing here.
  g_LCF10Url[0] = 0;
  opened.clear();
  g_nCurGpOverride = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindExtStock(35, "LC0001"));
  frame->OpenFuncByKind(3, 801);
  EXPECT_TRUE(opened.empty());
}

// The graphic F10 of a Hong Kong security opens the configured Hong Kong company page first.
TEST_F(CompanyPagesTest, GraphicF10OfAHongKongSecurityOpensItsConfiguredPage) {
  struct Frame : CMainFrame {
    using CMainFrame::OnGraphicF10;
  } f;
  std::snprintf(g_HKF10Url, sizeof g_HKF10Url, "https://hk.example/f10");
  for (const char* code : {"00700", "HSI"}) {
    opened.clear();
    g_nCurGpOverride = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindExtStock(31, code));
    ASSERT_GE(g_nCurGpOverride, 0);
    f.OnGraphicF10();
    EXPECT_EQ(std::string(code) == "00700" ? std::vector<std::string>{"https://hk.example/f10"}
                                           : std::vector<std::string>{},
              opened)
        << code;
  }
  g_HKF10Url[0] = 0;
  opened.clear();
  g_nCurGpOverride = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindExtStock(31, "00700"));
  f.OnGraphicF10();
  EXPECT_TRUE(opened.empty()) << "without the page";
}

// Without the graphic F10 right 647 opens the broker's information address (2321); a topic page
// asked with the information service off (2258) is the page the F11 view gets from 647, only
// while that command runs; a US security opens its own company page.
TEST_F(CompanyPagesTest, GraphicF10TakesTheBrokerPageAndTheTopicPageName) {
  struct Frame : CMainFrame {
    using CMainFrame::OnGraphicF10;
    using CMainFrame::OnSecurityTopicPage;
  } f;
  const int savedF11 = g_HasQELF11;
  const BrokerPagesRec savedPages = g_BrokerPages;
  g_nCurGpOverride = g_pHqDataMgr->GetIndexByMarketCode("000001", 0);
  ASSERT_GE(g_nCurGpOverride, 0);

  g_HasQELF11 = 0;
  f.OnGraphicF10();
  EXPECT_TRUE(opened.empty()) << "no information address";
  std::snprintf(g_BrokerPages.ZXHomePage, sizeof g_BrokerPages.ZXHomePage, "https://zx.example/f11");
  f.OnGraphicF10();
  EXPECT_EQ(std::vector<std::string>{"https://zx.example/f11"}, opened);
  opened.clear();
  f.OnSecurityTopicPage(static_cast<WPARAM>(-3), 0);
  EXPECT_EQ(std::vector<std::string>{"https://zx.example/f11"}, opened) << "2258 runs 647";
  EXPECT_TRUE(g_strF11PageName.empty());

  g_HasQELF11 = 1;
  opened.clear();
  g_strF11PageName = "gg_ztfx";
  f.OnGraphicF10();
  EXPECT_EQ("gg_ztfx", PendingPages().f11OtherPage);
  EXPECT_EQ("gg_ztfx", PendingPages().f11IndexPage);
  EXPECT_EQ("000001", PendingPages().f11Code);
  g_strF11PageName.clear();
  f.OnGraphicF10();
  EXPECT_EQ("gg_zxts_sql", PendingPages().f11OtherPage);
  EXPECT_EQ("zs_jrts_sql", PendingPages().f11IndexPage);
  EXPECT_TRUE(opened.empty()) << "with the right the information address is not used";

  g_nCurGpOverride = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindExtStock(74, "AAPL"));
  ASSERT_GE(g_nCurGpOverride, 0);
  f.OnGraphicF10();
  ASSERT_EQ(1u, opened.size());
  EXPECT_NE(std::string::npos, opened[0].find("f9_usstock/index.htm?usstock=")) << opened[0];

  g_HasQELF11 = savedF11;
  g_BrokerPages = savedPages;
}

}  // namespace
