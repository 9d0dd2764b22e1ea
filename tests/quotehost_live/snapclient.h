// The load test's and the benchmark's pieces: a plain blocking client of the quote host (greeting,
// an anonymous login, one request answered at a time), the host they load and its snapshot keys.
#pragma once

#include <string>
#include <vector>

#include "comm/wire/wireformat.h"
#include "platform/net/tcp.h"
#include "quotehost/hostsession.h"
#include "quotehost/livemarket.h"
#include "quotehost/marketfolder.h"

class CSnapClient {
 public:
  ~CSnapClient() { Close(); }
  // Connects and reads the greeting; false when either fails.
  bool Connect(int port);
  // Logs in as an anonymous user of an open host; false unless accepted.
  bool Login();
  // Sends a request and reads its answer. 0, 1 for an error answer, -1 when the connection was
  // lost or the answer is malformed. *wireBytes: the bytes that came over the socket.
  int Ask(const std::vector<BYTE>& body, WORD answerKind, std::vector<BYTE>* answer,
          size_t* wireBytes = nullptr);
  // Sends bytes as they are (pipelined requests); false when the connection was lost.
  bool SendRaw(const std::vector<BYTE>& bytes);
  // Reads the next answer, inflated; false when the connection was lost or it is malformed.
  bool ReadAnswer(wire::AnswerHead* h, std::vector<BYTE>* body);
  void Close();
  // The port of the client's end ("127.0.0.1:port" is how the host names it), 0 when closed.
  int LocalPort() const { return m_sock == INVALID_SOCKET ? 0 : QelSocketPort(m_sock); }

 private:
  SOCKET m_sock = INVALID_SOCKET;
  WORD m_nextId = 1;
};

// The open-file limit raised to the system's hard limit (the clients and the host's sides of
// them in one process); the limit now.
unsigned long RaiseFileLimit();

// The load's market clock: 20261228 from 10:00:00 on, moving with real time from its first call.
void LoadClock(LONG* date, LONG* time);
// The folder's live market on LoadClock, brought to its time; false with *error when it cannot
// be built.
bool BuildLoadMarket(const CMarketFolder& folder, CLiveMarket* live, std::string* error);
// An open host (anonymous logins at the least iterations) of the folder and its live market, on
// LoadClock.
QuoteHostConfig LoadHostConfig(const CMarketFolder& folder, CLiveMarket* live);
// Every security of both markets of the live market as (market, code), for SnapshotBatch.
std::vector<std::pair<int, std::string>> AllSecurities(const CLiveMarket& live);

// The demo's securities for snapshot batches: `count` keys of both markets from position `from`.
std::vector<BYTE> SnapshotBatch(WORD function, const std::vector<std::pair<int, std::string>>& all,
                                size_t from, size_t count);
