// The simulator's quote client over the extended host protocol.
#include "extlibs/jelk/quotefeed.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "comm/wire/wireext.h"
#include "comm/wire/wireformat.h"
#include "platform/net/tcp.h"

namespace {
constexpr unsigned kWaitMs = 5000;

bool ReadAnswer(int s, wire::AnswerHead* h, std::vector<BYTE>* body) {
  BYTE head[wire::kAnswerHeadSize];
  if (QelRecvAll(s, head, sizeof head, kWaitMs) != 0) return false;
  if (wire::DecodeAnswerHead(head, sizeof head, h) != wire::Fault::None) return false;
  std::vector<BYTE> raw(h->wireLen);
  if (h->wireLen && QelRecvAll(s, raw.data(), raw.size(), kWaitMs) != 0) return false;
  return wire::InflateAnswerBody(*h, raw.data(), raw.size(), body) == wire::Fault::None;
}
}  // namespace

CQuoteFeed::~CQuoteFeed() { Close(); }

void CQuoteFeed::Close() {
  if (m_sock >= 0) closesocket(m_sock);
  m_sock = -1;
}

bool CQuoteFeed::Connect() {
  int err = 0;
  SOCKET s = QelConnectTcp(m_host.c_str(), m_port, kWaitMs, nullptr, &err);
  if (s == INVALID_SOCKET) return false;
  m_sock = (int)s;
  wire::AnswerHead h;
  std::vector<BYTE> body;
  if (!ReadAnswer(m_sock, &h, &body) || !h.IsHello()) {
    Close();
    return false;
  }
  wire::DsLoginRequest q;
  std::snprintf(q.user, sizeof q.user, "brokersim");
  q.clientVersion = 3.3f;
  std::vector<BYTE> req, frame, answer;
  wire::EncodeDsLoginRequest(q, &req);
  wire::BuildRequest(&frame, m_nextId++, wire::kKindDsLogin, 1, req.data(), req.size());
  wire::DsLoginAnswer a;
  if (QelSendAll(m_sock, frame.data(), frame.size(), kWaitMs) != 0 || !ReadAnswer(m_sock, &h, &answer) ||
      h.IsError() || wire::DecodeDsLoginAnswer(answer.data(), answer.size(), &a) != wire::Fault::None ||
      a.result != 1) {
    Close();
    return false;
  }
  return true;
}

bool CQuoteFeed::Quote(int market, const std::string& code, SimQuote* out) {
  std::lock_guard<std::mutex> hold(m_lock);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (m_sock < 0 && !Connect()) return false;
    wire::DsKey key;
    key.market = (BYTE)market;
    std::snprintf(key.code, sizeof key.code, "%s", code.c_str());
    std::vector<BYTE> req, frame, answer;
    wire::EncodeDsQuotesRequest(wire::kFuncDsQuotes, &key, 1, 1, &req);
    wire::BuildRequest(&frame, m_nextId, 1, 1, req.data(), req.size());
    m_nextId = (unsigned short)(m_nextId % 1023 + 1);
    wire::AnswerHead h;
    if (QelSendAll(m_sock, frame.data(), frame.size(), kWaitMs) != 0 || !ReadAnswer(m_sock, &h, &answer)) {
      Close();   // the host went away: one new connection, then give up
      continue;
    }
    if (h.IsError()) return false;
    std::vector<wire::DsQuoteEntry> entries;
    if (wire::DecodeDsQuotesAnswer(wire::kFuncDsQuotes, answer.data(), answer.size(), &entries) !=
            wire::Fault::None ||
        entries.empty())
      return false;
    CurrQuote c = entries[0].quote;
    out->last = c.fNow;
    out->bid = c.fBuyPrice[0];
    out->ask = c.fSellPrice[0];
    return true;
  }
  return false;
}
