// CHqProtocol: the one protocol object. Request builders write a body into its buffer and send it
// through the host's connection with the next-request owner; decoders read the answer that
// connection is delivering.
#pragma once

#include <vector>

#include "comm/hostconnect.h"
#include "comm/requester.h"
#include "comm/wire/wirebodies.h"
#include "platform/win/wintypes.h"

// The current date (yyyymmdd) of the quote host, from the login and the server-date answers.
extern long ServerDate;

// The quote host's clock at the last answer that carried it: its time of day and the local time
// of day when the answer arrived, both in seconds.
struct HqServerClock {
  long lHostSeconds = 0;
  long lLocalSeconds = 0;
};
extern HqServerClock g_HqServerClock;

class CHqProtocol {
 public:
  CHqProtocol();
  // Nonzero when both connections exist and the buffers are ready; 0 ends the start-up.
  BOOL Init();

  // ---- The answer being delivered on a connection (valid while its 4045 is handled).
  const wire::AnswerHead* CurAnswerHead(int nConnect) const;
  // The answer body when the answer is for nFunction and not an error answer; else NULL.
  const BYTE* AnswerFor(int nConnect, WORD wFunction, int* pLen) const;
  // The error answer being delivered: TRUE and its code and text.
  BOOL GetErrorAns(int nConnect, wire::ErrorBody* pOut) const;

  // ---- Server date: the quote host's keep-alive (answer kind 40 from the frame's timer 1).
  BOOL ReqServerDate();
  // 2 when the answer's date differs from ServerDate, 1 when only the host's notice stamp is
  // new, else 0 (also for an answer that is not a server-date answer). The first answer after
  // start-up takes the stamp without reporting it. Sets ServerDate and the host clock.
  int GetServerDateAns();

 private:
  // Sends the nLen bytes of m_ReqBuf through the connection; FALSE when it is not connected or
  // the send rules dropped the request.
  BOOL SendToHost(int nConnect, size_t nLen);
  // A body that does not hold what its function says: log and close the connection.
  void DropBadAnswer(int nConnect, const char* szWhat) const;

  std::vector<BYTE> m_ReqBuf;
  DWORD m_dwNoticeStamp = 0;
  BOOL m_bHaveNoticeStamp = FALSE;
};

extern CHqProtocol* g_pHqProtocol;
