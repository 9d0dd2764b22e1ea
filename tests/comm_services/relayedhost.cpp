// The relayed live-host fixture: the connection moved behind the relay and the protocol login.
#include "tests/comm_services/relayedhost.h"

#include "comm/commmsg.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "platform/wnd/winapi.h"

// Builds the fixture in dependency order: frame window, live host, relay on the host's port, then
// the quote connection reopened through the relay and logged in. A failed ASSERT leaves only this
// function, so later steps are skipped.
void RelayedHostTest::StartRelayed(const char* tag) {
  EnsureQApp();
  WNDCLASS wc{};
  wc.lpfnWndProc = &DefWindowProc;
  wc.lpszClassName = "QelServicesFrame";
  // The result is ignored because a repeat registration in one process fails while the class stays
  // usable; CreateEx is what gets checked.
  RegisterClass(&wc);
  ASSERT_TRUE(m_frame.CreateEx(0, "QelServicesFrame", "frame", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr));
  StartLiveHost(tag, kDate, kTime);
  m_relay = std::make_unique<TestRelay>(m_host->Port());
  // The fixture's own login went straight to the host: the connection goes through the relay.
  m_conn->Close();
  ASSERT_EQ(kConnectOk, ConnectAndStart(m_conn.get(), &m_sink, m_relay->Port()));
  ASSERT_TRUE(ConnectHostKind(kQuoteHost, kConnectOk));
  ASSERT_EQ(1, LogInWithProtocol());
}

void RelayedHostTest::StopRelayed() {
  StopLiveHost();
  m_relay.reset();
  if (m_frame.m_hWnd) m_frame.DestroyWindow();
  QelTest::Pump();
}

int RelayedHostTest::LogInWithProtocol() {
  // Stays 0xFF unless a login answer is decoded, so a missing answer cannot pass for the 1
  // StartRelayed expects.
  BYTE result = 0xFF;
  m_decode = [&](const wire::AnswerHead& h) {
    BYTE auth = 0;
    char msg[50];
    if (h.function == wire::kFuncLoginAlt) m_proto.GetLoginAltAns(&result, msg, &auth);
  };
  // Counted before sending, so a quick answer is not missed.
  size_t before = m_sink.AnswerCount();
  g_CurRequest.answerKind = wire::kKindLogin;
  EXPECT_TRUE(m_proto.ReqLoginAlt("alice", "s3cret"));
  EXPECT_TRUE(m_sink.WaitAnswers(before + 1, kMustComeMs));
  // The lambda refers to this call's locals and must not outlive it.
  m_decode = nullptr;
  return result;
}

std::vector<LPARAM> RelayedHostTest::TakeReconnectMessages() {
  std::vector<LPARAM> out;
  MSG msg;
  // Only UM_RECONNECT is removed; other messages stay queued.
  while (PeekMessage(&msg, m_frame.m_hWnd, UM_RECONNECT, UM_RECONNECT, PM_REMOVE))
    out.push_back(msg.lParam);
  return out;
}
