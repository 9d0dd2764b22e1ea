// The reconnect road end to end against the project's quote host: the host's side of the
// connection is closed, the drop is seen, timer 5 closes and posts 6160, the reconnect step
// connects again, the login goes out again with the kept keys and the data comes again.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "comm/blockwait.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/reconnect.h"
#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wirequotes.h"
#include "datastore/hqdatamgr.h"
#include "records/quoterecs.h"
#include "app/rightsrecord.h"
#include "app/util/progresspopup.h"
#include "tests/comm_services/relayedhost.h"

namespace {

class ReconnectLiveTest : public RelayedHostTest {
 protected:
  void SetUp() override { StartRelayed("reconn"); }
  void TearDown() override { StopRelayed(); }

  // One snapshot of the first Shenzhen security asked and decoded: the entries decoded.
  int AskOneQuote() {
    const MarketSecurity& sec = m_folder.Securities(0).front();
    BYTE key[7] = {};
    std::memcpy(key + 1, sec.rec.code, 6);
    int n = -1;
    m_decode = [&](const wire::AnswerHead& h) {
      if (!h.IsError()) n = m_proto.GetQuotesAns(nullptr, 80);
    };
    size_t before = m_sink.AnswerCount();
    g_CurRequest.answerKind = 44;
    EXPECT_TRUE(m_proto.ReqQuotes(key, 1));
    EXPECT_TRUE(m_sink.WaitAnswers(before + 1, 5000));
    m_decode = nullptr;
    return n;
  }
};

TEST_F(ReconnectLiveTest, AConnectionTheHostClosesIsReconnectedAndServesAgain) {
  ASSERT_EQ(1, AskOneQuote());
  ASSERT_TRUE(g_bHostOnline[kQuoteHost]);

  m_relay->DropClient();
  ASSERT_TRUE(m_sink.WaitLost(5000));   // 4044, posted by the receive thread
  EXPECT_FALSE(m_conn->IsConnected());
  EXPECT_TRUE(m_conn->WasDropped());
  OnQuoteConnLost();                    // the frame's 4044
  EXPECT_EQ(kReconnectClose, m_conn->m_nReconnectState);
  EXPECT_EQ(1, m_conn->m_nAutoReconnectState);
  EXPECT_FALSE(g_bHostOnline[kQuoteHost]);

  // Timer 5: the first tick closes and sets 2, the next posts 6160 for the quote host.
  EXPECT_TRUE(OnReconnectStates(m_frame.m_hWnd));
  EXPECT_EQ(kReconnectPost, m_conn->m_nReconnectState);
  EXPECT_TRUE(TakeReconnectMessages().empty());
  EXPECT_TRUE(OnReconnectStates(m_frame.m_hWnd));
  std::vector<LPARAM> posted = TakeReconnectMessages();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(kQuoteHost, posted[0]);

  // The 6160 step connects; the connect result starts the threads and logs in again.
  EXPECT_EQ(kReconnectStepStarted, OnReconnectStep(kQuoteHost, ReconnectGates{}, m_frame.m_hWnd));
  EXPECT_EQ(1, GetReconnectAttempts());
  int code = m_sink.WaitResult(5000);
  ASSERT_EQ(kConnectOk, code);
  BOOL accepted = FALSE;
  m_decode = [&](const wire::AnswerHead& h) {
    if (h.answerKind == wire::kKindLogin) accepted = OnReloginAnswer();
  };
  size_t before = m_sink.AnswerCount();
  ASSERT_TRUE(OnReconnectResult(kQuoteHost, code));
  EXPECT_EQ(kReconnectNone, m_conn->m_nReconnectState);
  ASSERT_TRUE(m_sink.WaitAnswers(before + 1, 5000));
  m_decode = nullptr;
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(g_bHostOnline[kQuoteHost]);
  EXPECT_EQ(0, GetReconnectAttempts());
  EXPECT_EQ(0, m_conn->m_nAutoReconnectState);
  EXPECT_EQ(2, m_relay->Clients());

  // The data comes again.
  EXPECT_EQ(1, AskOneQuote());
}

// The tenth reconnect within 20 s is a burst: the connection is dropped without a login again.
TEST_F(ReconnectLiveTest, AReconnectBurstLogsInNoMore) {
  m_relay->DropClient();
  ASSERT_TRUE(m_sink.WaitLost(5000));
  OnQuoteConnLost();
  ResetReconnectBurst();
  for (int i = 0; i < 9; ++i) ASSERT_EQ(0, IsReconnectBurst()) << i;
  ASSERT_TRUE(ReconnectHost(kQuoteHost));
  int code = m_sink.WaitResult(5000);
  ASSERT_EQ(kConnectOk, code);
  size_t before = m_sink.AnswerCount();
  EXPECT_FALSE(TakeReconnectBurst());
  EXPECT_FALSE(OnReconnectResult(kQuoteHost, code));
  EXPECT_TRUE(TakeReconnectBurst());
  EXPECT_FALSE(TakeReconnectBurst());   // reported once
  EXPECT_FALSE(m_conn->IsConnected());
  EXPECT_EQ(kReconnectNone, m_conn->m_nReconnectState);
  EXPECT_FALSE(g_bHostOnline[kQuoteHost]);
  EXPECT_EQ(before, m_sink.AnswerCount());
  ResetReconnectBurst();
}

TEST_F(ReconnectLiveTest, AConnectionTheUserClosesStaysClosed) {
  m_conn->Close();
  OnQuoteConnLost();
  EXPECT_EQ(kReconnectNone, m_conn->m_nReconnectState);
  EXPECT_FALSE(OnReconnectStates(m_frame.m_hWnd));
  EXPECT_TRUE(TakeReconnectMessages().empty());
}

// The sector-data waits end with their loads and return at once when none runs.
TEST_F(ReconnectLiveTest, TheWaitsForTheSectorDataEndWithTheirLoads) {
  // A wait that runs shows the pop-up and closes it at its end; one that does not shows none.
  static int s_opened = 0, s_closed = 0;
  struct Popup : CProgressPopup {
    ~Popup() override { ++s_closed; }
    void SetRange(int, int) override {}
    void SetText(const char*) override {}
    void StepIt() override {}
    BOOL Pump() override { return FALSE; }
  };
  SetProgressPopupMaker([](HWND, const char*, const char*, BOOL) -> std::unique_ptr<CProgressPopup> {
    ++s_opened;
    return std::make_unique<Popup>();
  });
  const int ran = WaitBlockDataReady2(m_frame.m_hWnd);
  EXPECT_EQ(s_opened, ran);
  EXPECT_EQ(s_closed, s_opened);
  EXPECT_FALSE(g_pHqDataMgr->IsBaseInfoThreadRunning());
  EXPECT_FALSE(IsWaitingForBlockData());
  s_opened = s_closed = 0;
  EXPECT_EQ(0, WaitBlockDataReady2(m_frame.m_hWnd));
  EXPECT_EQ(0, WaitBlockDataReady(m_frame.m_hWnd));   // no base files are fetched
  EXPECT_EQ(s_opened, 0);
  SetProgressPopupMaker(nullptr);
}

}  // namespace
