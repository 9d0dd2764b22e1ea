// The fixture of the quotes and series tests: the project's quote host serving its live demo
// market over the loopback, the store holding the market's code tables, the client logged in.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "quotehost/livemarket.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "tests/comm/commtest.h"

class LiveHostTest : public ::testing::Test {
 protected:
  // A fresh root $TMPDIR/qel_<tag>_* with K0002/hq_cache and the K0002/ sub-folders `dirs`, set
  // as the program folder (SetTestFolders with `folders`); the demo market live at date and time
  // (seed 7) behind a host for the user alice; the store on the market's code tables (with an
  // empty .tfz directory each when `tfz`); the quote connection connected and logged in, whose
  // answers m_decode takes on delivery; then the market advanced once.
  void StartLiveHost(const char* tag, LONG date, LONG time,
                     std::initializer_list<const char*> dirs = {}, unsigned folders = 0,
                     bool tfz = false);
  // Closes the connection, stops the host, frees the store and removes the root.
  void StopLiveHost();
  // The logged-in exchange of the client's login builders, as alice.
  void Login();

  std::string m_root;
  CMarketFolder m_folder;
  CLiveMarket m_live;
  CUserStore m_users;
  QuoteHostConfig m_config;
  std::unique_ptr<CQuoteHost> m_host;
  TestSink m_sink;
  std::unique_ptr<CHostConnect> m_conn;
  CHqProtocol m_proto;
  GuardedHook<void(const wire::AnswerHead&)> m_decode;

 private:
  // The market folder's code tables as the store's .tnf files of the date (and the .tfz files).
  void WriteCodeTables(LONG date, bool tfz);
};
