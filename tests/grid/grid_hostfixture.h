// The grid tests against a scripted host: the quote-host connection to a fake host whose answers
// reach the owner window as message 4045, as the frame gets them (binaries with fakehost.cpp).
#pragma once

#include <memory>

#include "comm/hostconnect.h"
#include "comm/hostwndsink.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "tests/comm/fakehost.h"
#include "tests/grid/grid_fixture.h"

class GridHostTest : public GridTest {
 protected:
  // After MakeOwnerWindow: the connection made, its threads running and the host reached.
  void ConnectFakeHost() {
    g_HostWndSink.SetMainWnd(m_wnd->m_hWnd);
    m_conn = std::make_unique<CHostConnect>(FALSE, &g_HostWndSink);
    m_conn->SetHost("127.0.0.1", m_host.Port());
    ASSERT_TRUE(m_conn->Connect());
    ASSERT_TRUE(PumpUntil([&] { return ConnectResult() >= 0; }));
    ASSERT_EQ(kConnectOk, ConnectResult());
    ASSERT_TRUE(m_conn->StartReqThread());
    ASSERT_TRUE(m_host.WaitClient(2000));
    g_pHostConnect[kQuoteHost] = m_conn.get();
    g_pHqProtocol = &m_proto;
    g_bHostOnline[kQuoteHost] = TRUE;
    SendMode = 1;
  }
  void TearDown() override {
    m_onAnswer = nullptr;
    g_HostWndSink.SetMainWnd(nullptr);
    g_bHostOnline[kQuoteHost] = FALSE;
    m_conn.reset();
    g_pHostConnect[kQuoteHost] = nullptr;
    g_pHqProtocol = nullptr;
    GridTest::TearDown();
  }

  FakeHost m_host;
  std::unique_ptr<CHostConnect> m_conn;
  CHqProtocol m_proto;
};
