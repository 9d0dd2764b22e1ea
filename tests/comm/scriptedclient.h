// A client on a scripted host: both connections registered with the client, its protocol and
// the quote connection connected to the host; the registration undone at the end.
#pragma once

#include <gtest/gtest.h>

#include "comm/hqprotocol.h"
#include "tests/comm/commtest.h"
#include "tests/comm/fakehost.h"

struct ScriptedClient {
  ScriptedClient() {
    g_pHostConnect[kQuoteHost] = &quote;
    g_pHostConnect[kExtHost] = &ext;
  }
  ~ScriptedClient() {
    sink.onAnswer = nullptr;
    g_pHostConnect[kQuoteHost] = g_pHostConnect[kExtHost] = nullptr;
  }
  // Initialises the protocol and connects the quote connection (call under
  // ASSERT_NO_FATAL_FAILURE).
  void Start() {
    ASSERT_TRUE(protocol.Init());
    ASSERT_EQ(kConnectOk, ConnectAndStart(&quote, &sink, fake.Port()));
  }

  FakeHost fake;
  TestSink sink;
  CHostConnect quote{FALSE, &sink}, ext{TRUE, &sink};
  CHqProtocol protocol;
};
