// The fixture of the connection-service tests: the project's quote host with its live demo market,
// reached through a relay that can slow its answers down or drop the connection, the client
// logged in with the protocol object (which keeps the login's keys), and a frame window for the
// messages the connections post.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/comm/livehost.h"
#include "tests/comm/relay.h"
#include "tests/platform_wnd/testapp.h"

class RelayedHostTest : public LiveHostTest {
 protected:
  static constexpr LONG kDate = 20240105;   // a Friday
  static constexpr LONG kTime = 103000;

  // The live host (tag for its folder), the relay in front of it, the quote connection through
  // the relay logged in as alice with CHqProtocol::ReqLoginAlt.
  void StartRelayed(const char* tag);
  void StopRelayed();
  // Logs in through the protocol object on the current connection; the login's result byte.
  int LogInWithProtocol();
  // Messages UM_RECONNECT posted to the frame window, as their lparam.
  std::vector<LPARAM> TakeReconnectMessages();

  std::unique_ptr<TestRelay> m_relay;
  std::vector<LoggedMsg> m_frameLog;
  CLogWnd m_frame{&m_frameLog};
};
