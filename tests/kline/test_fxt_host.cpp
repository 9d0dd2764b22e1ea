// The K-line chart of 600000 against the project's quote host with its live demo market over the
// loopback: the day bars are the host's, page by page, and the chart's MACD is MACD(12, 26, 9)
// of their closes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "kline/fxtchart.h"
#include "app/util/tradstr.h"
#include "kline/fxttext.h"
#include "tests/comm/livehost.h"
#include "tests/kline/fxttest.h"

namespace {

constexpr LONG kDate = 20240105;
constexpr int kPage = 100;

class FxtHostTest : public LiveHostTest {
 protected:
  void SetUp() override {
    ServerDate = kDate;
    SetKLinePageSize(kPage);
    StartLiveHost("fxthost", kDate, 143000, {"cache", "vandel"}, 0, true);
    g_bHostOnline[0] = TRUE;
    std::filesystem::create_directories(m_root + "/vandel");
    std::filesystem::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml",
                               m_root + "/vandel/system.fml");
    ResetPeriodTable();
    ASSERT_EQ(1, InitCalcInterface());
    ft::SetClass(ft::kNoViewClass, "MA", {"VOL", "MACD"});
  }
  void TearDown() override {
    ExitCalcInterface();
    StopLiveHost();
    g_bHostOnline[0] = FALSE;
    SetKLinePageSize(0);
  }
};

TEST_F(FxtHostTest, DayBarsAreTheHostsAndMacdIsTheEnginesOverThem) {
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  ASSERT_NE(nullptr, s);
  std::vector<BarRecord> host;
  ASSERT_TRUE(m_live.DayBars(1, "600000", &host));
  ASSERT_GT(host.size(), (size_t)(2 * kPage));

  ft::TestChart c(kFxtPlainKind, 1);
  c.view = [](UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg == 4050) g_CurRequest.requesterId = 0x0401;
    return 0;
  };
  c.SetSecurity(g_pHqDataMgr->GetIndexOf(s));
  c.SetRect(RECT{0, 0, 1051, 700});
  m_decode = [&c](const wire::AnswerHead& h) {
    int unit = 0, sub = 0;
    SplitUnitAnswerKind(h.answerKind, &unit, &sub);
    if (unit == 1) c.OnAnswer(sub);
  };
  // The chart takes its answers on the receive thread (the decoder above): while the test thread
  // asks or looks, it holds the decoder, so that a later answer waits.
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    size_t before = m_sink.AnswerCount();
    {
      auto hold = m_decode.Hold();
      c.LoadBars(FALSE);
    }
    ASSERT_TRUE(m_sink.WaitAnswers(before + 1, 5000));
    auto hold = m_decode.Hold();
    const int n = page * kPage;
    ASSERT_EQ(n, c.m_nLoaded);
    ASSERT_NO_FATAL_FAILURE(ft::ExpectHostBarsAndMacd(c, 2, host));
  }
  m_decode = nullptr;
  EXPECT_EQ(0, c.m_bNoMore);
  // The lines the unit shows: the newest bar, and each window's newest values.
  std::vector<std::string> lines = FxtLastValueLines(c);
  ASSERT_GE(lines.size(), 5u);
  char close[32];
  std::snprintf(close, sizeof close, "%s %.2f", ToTradStr("收"), host.back().fClose);
  EXPECT_NE(std::string::npos, lines[1].find(close)) << lines[1];
  EXPECT_EQ(0u, lines[4].find("MACD ")) << lines[4];
  char dif[32];
  std::snprintf(dif, sizeof dif, " %.3f", ft::Find(c, 2, "MACD")->out[0][2 * kPage - 1]);
  EXPECT_NE(std::string::npos, lines[4].find(dif)) << lines[4];
  EXPECT_EQ(2 * kPage - 1, c.m_nLast);
}

}  // namespace
