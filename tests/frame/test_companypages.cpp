// The ex-rights text functions (kind 3, 801 and 802) open the configured company-data page of the
// markets that have one, for the current security.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/embui.h"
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
                  {0, 31, "HSI", "恒生指数"}});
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

}  // namespace
