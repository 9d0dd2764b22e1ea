// A plain blocking client of the quote host for the load test and the benchmark: greeting, an
// anonymous login, and one request answered at a time over its own socket.
#pragma once

#include <string>
#include <vector>

#include "comm/wire/wireformat.h"
#include "platform/net/tcp.h"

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
  void Close();

 private:
  SOCKET m_sock = INVALID_SOCKET;
  WORD m_nextId = 1;
};

// The demo's securities for snapshot batches: `count` keys of both markets from position `from`.
std::vector<BYTE> SnapshotBatch(WORD function, const std::vector<std::pair<int, std::string>>& all,
                                size_t from, size_t count);
