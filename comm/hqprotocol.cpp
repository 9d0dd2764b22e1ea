// CHqProtocol: the request buffer, access to the delivered answers, and the server date.
#include "comm/hqprotocol.h"

#include <ctime>

#include "app/applogs.h"
#include "comm/wire/wirecodes.h"

// Finds the answer a host connection is delivering, hands its body to the decoder it belongs to,
// sends the request buffer, and follows the quote host's date and notice stamp. Decoders go
// through AnswerFor, where null means that the delivered answer is not theirs. When a body fails
// to decode, they call DropBadAnswer, which logs it and closes the connection. Builders clear
// m_ReqBuf, fill it and send it at once, since the requests share this one buffer.
CHqProtocol* g_pHqProtocol = nullptr;

CHqProtocol::CHqProtocol() = default;

BOOL CHqProtocol::Init() {
  if (!g_pHostConnect[kQuoteHost] || !g_pHostConnect[kExtHost]) return FALSE;
  m_ReqBuf.reserve(wire::kMaxRequestBody);
  m_dwNoticeStamp = 0;
  m_bHaveNoticeStamp = FALSE;
  return TRUE;
}

const wire::AnswerHead* CHqProtocol::CurAnswerHead(int nConnect) const {
  CHostConnect* c = GetHostConnect(nConnect);
  return c ? c->CurAnswerHead() : nullptr;
}

const BYTE* CHqProtocol::AnswerFor(int nConnect, WORD wFunction, int* pLen) const {
  CHostConnect* c = GetHostConnect(nConnect);
  const wire::AnswerHead* h = c ? c->CurAnswerHead() : nullptr;
  if (!h || h->IsError() || h->IsHello() || h->function != wFunction) return nullptr;
  // The length is written only on a match; a caller's variable is untouched when null is returned.
  if (pLen) *pLen = c->AnswerBodyLen();
  // An answer without a body is still this function's answer: its decoder sees a body of no
  // bytes (and refuses it where the function needs one).
  static const BYTE kNoBody[1] = {0};
  return c->AnswerBodyLen() > 0 && c->AnswerBody() ? c->AnswerBody() : kNoBody;
}

BOOL CHqProtocol::GetErrorAns(int nConnect, wire::ErrorBody* pOut) const {
  CHostConnect* c = GetHostConnect(nConnect);
  const wire::AnswerHead* h = c ? c->CurAnswerHead() : nullptr;
  if (!h || !h->IsError()) return FALSE;
  wire::ErrorBody e;
  if (wire::DecodeError(c->AnswerBody(), (size_t)c->AnswerBodyLen(), &e) != wire::Fault::None)
    return FALSE;
  if (pOut) *pOut = e;
  return TRUE;
}

BOOL CHqProtocol::SendToHost(int nConnect, size_t nLen) {
  CHostConnect* c = GetHostConnect(nConnect);
  if (!c || !c->IsConnected()) return FALSE;
  return c->Send(m_ReqBuf.data(), (int)nLen);
}

void CHqProtocol::DropBadAnswer(int nConnect, const char* szWhat) const {
  g_DebugLog.WriteLog("host %d: bad %s answer, closing the connection", nConnect, szWhat);
  if (CHostConnect* c = GetHostConnect(nConnect)) c->Close();
}

BOOL CHqProtocol::ReqServerDate() {
  CHostConnect* c = GetHostConnect(kQuoteHost);
  if (!c || !c->IsConnected()) return FALSE;
  m_ReqBuf.clear();
  wire::EncodeServerDateRequest(&m_ReqBuf);
  return SendToHost(kQuoteHost, m_ReqBuf.size());
}

int CHqProtocol::GetServerDateAns() {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncServerDate, &len);
  if (!body) return 0;
  wire::ServerDateBody d;
  if (wire::DecodeServerDateAnswer(body, (size_t)len, &d) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "server date");
    return 0;
  }
  int news = 0;
  // Both comparisons need the previous answer's values, so they come before the stamp is replaced
  // and the clock is set. A new date outranks a new stamp, and a ServerDate of 0 means there is
  // nothing to compare with.
  if (ServerDate != 0 && d.date != ServerDate) {
    news = 2;
  } else if (m_bHaveNoticeStamp && d.noticeStamp != m_dwNoticeStamp) {
    news = 1;
  }
  m_dwNoticeStamp = d.noticeStamp;
  m_bHaveNoticeStamp = TRUE;
  // The time is a number of the form hhmmss: 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215 seconds
  // of the day.
  NoteServerClock(d.date, d.time / 10000 * 3600 + d.time / 100 % 100 * 60 + d.time % 100);
  return news;
}
