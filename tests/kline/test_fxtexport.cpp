// The K-line chart's text export: the title and header lines, one line per bar with the K-line's
// figures and every output value (blanks for invalid values), and a place that cannot be written;
// whether a chart reads the local history.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/util/tradstr.h"
#include "datastore/marketclock.h"
#include "tests/kline/fxttest.h"

namespace {

// Each test builds a chart over generated bars through the fixture, which first clears the shared
// chart state and the stored window splits left by earlier tests. Export warnings are collected by
// the chart, and the written file is read back in binary and compared line by line. The
// local-history test writes no file: it sets the chart's fields and the global settings for each
// table row and asks for the decision.
constexpr int kCls = ft::kNoViewClass;

class ExportChart : public ft::TestChart {
 public:
  ExportChart() : ft::TestChart(kFxtPlainKind, 1) {}
  void ShowExportWarning(const char* gbText) override { warnings.push_back(gbText); }
  std::vector<std::string> warnings;
};

// Binary reading and the kept '\n' let the tests check line ends: "a\r\nb" gives "a\r\n" and "b".
// A file that is empty or cannot be opened gives no lines.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at + 1));
    at = end + 1;
  }
  return lines;
}

}  // namespace

class FxtExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ft::StartEngine("fxtexport");
    ASSERT_FALSE(root_.empty());
    g_FxtShared = FxtSharedState{};
    std::memset(g_fFxtSplit, 0, sizeof g_fFxtSplit);
    UserSettings.InitKNum = UserSettings.InitKNum2 = -1;
    UserSettings.MainZb = 0;
    ft::SetClass(kCls, "MA", {"VOL", "MACD"});
    stock_ = StockInfo{};
    std::snprintf(stock_.Code, sizeof stock_.Code, "600000");
    std::snprintf(stock_.Name, sizeof stock_.Name, "浦发银行");
    stock_.nMarket = 1;
    stock_.nDecimals = 2;
    stock_.fVolUnit = 100;
  }
  // The charts are locals of the test bodies, so they are destroyed before the engine stops here.
  void TearDown() override { ft::StopEngine(root_); }
  std::unique_ptr<ExportChart> Chart(int bars) {
    auto c = std::make_unique<ExportChart>();
    c->m_pStock = &stock_;
    c->m_nGpIndex = 0;
    std::vector<BarRecord> b = ft::Bars(bars);
    c->SetBars(b.data(), bars);
    return c;
  }
  std::string root_;
  StockInfo stock_;
};

TEST_F(FxtExportTest, HeaderBarsAndValues) {
  auto c = Chart(6);
  const std::string path = root_ + "/bars.txt";
  ASSERT_TRUE(c->ExportBars(path.c_str()));
  const std::vector<std::string> lines = Lines(path);
  // Title, header, six bars and one closing line.
  ASSERT_EQ(lines.size(), 1u + 1u + 6u + 1u);
  EXPECT_EQ(lines[0], std::string("                  ") + ToTradStr("浦发银行") + " (600000)\r\n");
  char head[128];
  // snprintf pads by bytes, so the columns are padded on the unconverted text and the whole line
  // is converted afterwards.
  std::snprintf(head, sizeof head, "%10s\t%8s\t%8s\t%8s\t%8s\t%15s\t", "时间", "开盘", "最高", "最低", "收盘", "成交量");
  const std::string h = ToTradStr(head);
  ASSERT_EQ(lines[1].compare(0, h.size(), h), 0) << lines[1];
  EXPECT_NE(lines[1].find(" MACD.DIF   \t"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(" MACD.DEA   \t"), std::string::npos);
  EXPECT_EQ(lines[1].substr(lines[1].size() - 2), "\r\n");
  // The first bar: its date, the K-line's figures, MA5 still invalid (11 blanks).
  const std::string& row = lines[2];
  EXPECT_EQ(row.compare(0, 12, " 2023/01/02\t"), 0) << row;
  // Prices are 8 wide with the stock's two decimals, the volume 15 wide.
  EXPECT_NE(row.find("    9.95\t   10.20\t    9.80\t   10.00\t           1000\t"), std::string::npos) << row;
  // The tab matters: the volume column also holds eleven blanks, but digits follow them.
  EXPECT_NE(row.find("           \t"), std::string::npos);
  // MACD's first DIF is 0 with two decimals.
  EXPECT_NE(row.find("       0.00\t"), std::string::npos);
  // The bars are on consecutive days, so the sixth, at line index 7, is five days after the first.
  EXPECT_EQ(lines[7].compare(0, 12, " 2023/01/07\t"), 0);
  EXPECT_TRUE(c->warnings.empty());
}

TEST_F(FxtExportTest, APlaceThatCannotBeWrittenShowsTheReason) {
  auto c = Chart(3);
  // The parent folder does not exist, so the file cannot be created whatever the access rights.
  EXPECT_FALSE(c->ExportBars((root_ + "/missing/dir/bars.txt").c_str()));
  ASSERT_EQ(c->warnings.size(), 1u);
  // rfind from position 0 matches only at the start, which makes this a prefix test; of the reason
  // after it only the presence is checked.
  EXPECT_EQ(c->warnings[0].rfind("文件创建错误!\n", 0), 0u);
  EXPECT_GT(c->warnings[0].size(), std::strlen("文件创建错误!\n"));
}

TEST_F(FxtExportTest, LocalHistoryByHostLocalInstrumentAndSetting) {
  auto c = Chart(3);
  struct Case {
    BOOL online;
    int localIndex, period, localData, training;
    bool local;
  } cases[] = {{FALSE, 0, 4, 0, 0, true}, {TRUE, 1, 4, 0, 0, true}, {TRUE, 0, 4, 1, 0, true},
               {TRUE, 0, 4, 0, 0, false}, {TRUE, 0, 0, 1, 0, false},
               // Training mode reads the local day file of day-type periods only.
               {TRUE, 0, 4, 0, 1, true}, {TRUE, 0, 0, 0, 1, false}};
  // Every row sets all five inputs, so no row depends on the one before. Rows four and five show
  // that an online host needs the setting, and that the setting does not help period 0.
  for (const Case& k : cases) {
    g_bHostOnline[0] = k.online;
    c->m_bLocalIndex = k.localIndex;
    c->m_nPeriod = k.period;
    UserSettings.LocalData = k.localData;
    g_bTrainingMode = k.training;
    EXPECT_EQ(c->UsesLocalHistory(), k.local)
        << k.online << k.localIndex << k.period << k.localData << k.training;
  }
  // These globals outlive the chart; a failed EXPECT above does not return, so they are still put
  // back.
  g_bHostOnline[0] = FALSE;
  UserSettings.LocalData = 0;
  g_bTrainingMode = 0;
}
