// CHostSink: where a host connection hands its answers and notices. The window layer's sink
// (hostwndsink.h) turns them into messages 4045, 2334, 4044 and 6913; tests implement it directly.
#pragma once

#include "comm/wire/wireformat.h"
#include "platform/win/wintypes.h"

class CHostSink {
 public:
  virtual ~CHostSink() = default;
  // Receive thread: the answer of connection nConnect is current (CHostConnect::AnswerBody);
  // returns when the UI thread has handled it. No further answer of that connection arrives
  // meanwhile.
  virtual void DeliverAnswer(int nConnect, const wire::AnswerHead& head) = 0;
  // Connect thread: the outcome of CHostConnect::Connect (kConnectOk or a failure code).
  virtual void PostConnectResult(int nConnect, int nCode) = 0;
  // The main (quote) connection is gone: from Close on the UI thread (bSync, handled before
  // Close returns) or from the receive thread when the host dropped it (posted).
  virtual void MainConnectionLost(BOOL bSync) = 0;
  // The quote host dropped the connection because it initialises the day's data (posted).
  virtual void HostInitialising(int nConnect) = 0;
};
