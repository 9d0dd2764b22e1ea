// The simulator's quote client over the extended host protocol.
#include "extlibs/jelk/quotefeed.h"

#include <nettle/md5.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "comm/wire/wiredata.h"
#include "comm/wire/wireext.h"
#include "comm/wire/wireformat.h"
#include "platform/net/tcp.h"

namespace {
// Keeps one blocking TCP connection to the quote host, opened on the first request and again after
// a failure. Quote and FetchFile each take m_lock, encode a request and pass it to Ask, which
// connects if needed, sends one frame and reads one answer. Connect and Ask take no lock
// themselves and count on the caller's, since the socket and the request number are shared.
constexpr unsigned kWaitMs = 5000;
constexpr long kMaxFile = 4L << 20;   // an option list

// Reads the fixed-size head, then the wireLen bytes it announces, and inflates them. After a false
// the position in the stream is unknown, so both callers close the connection.
bool ReadAnswer(int s, wire::AnswerHead* h, std::vector<BYTE>* body) {
  BYTE head[wire::kAnswerHeadSize];
  if (QelRecvAll(s, head, sizeof head, kWaitMs) != 0) return false;
  if (wire::DecodeAnswerHead(head, sizeof head, h) != wire::Fault::None) return false;
  std::vector<BYTE> raw(h->wireLen);
  if (h->wireLen && QelRecvAll(s, raw.data(), raw.size(), kWaitMs) != 0) return false;
  return wire::InflateAnswerBody(*h, raw.data(), raw.size(), body) == wire::Fault::None;
}

std::string Md5Text(const std::string& data) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, data.size(), (const uint8_t*)data.data());
  uint8_t d[MD5_DIGEST_SIZE];
  md5_digest(&ctx, sizeof d, d);
  char text[2 * MD5_DIGEST_SIZE + 1];
  // Each step writes two digits and a terminator that the next step overwrites; the last
  // terminator takes the extra byte of the buffer.
  for (size_t i = 0; i < sizeof d; ++i) std::snprintf(text + 2 * i, 3, "%02x", d[i]);
  return text;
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
  // The host speaks first: its hello must be read here, or it would be taken for the login's
  // answer.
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

bool CQuoteFeed::Ask(unsigned short kind, const std::vector<BYTE>& body, std::vector<BYTE>* answer,
                     bool* refused) {
  *refused = false;
  // A kept connection may have been dropped since the last call, which shows when it is used,
  // hence the second round. A refusal is not repeated: the host has answered, and the connection
  // stays open.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (m_sock < 0 && !Connect()) return false;
    std::vector<BYTE> frame;
    wire::BuildRequest(&frame, m_nextId, kind, 1, body.data(), body.size());
    // 1022 is followed by 1023, and 1023 by 1.
    m_nextId = (unsigned short)(m_nextId % 1023 + 1);
    wire::AnswerHead h;
    if (QelSendAll(m_sock, frame.data(), frame.size(), kWaitMs) != 0 || !ReadAnswer(m_sock, &h, answer)) {
      Close();   // the host went away: one new connection, then give up
      continue;
    }
    *refused = h.IsError();
    return !*refused;
  }
  return false;
}

bool CQuoteFeed::Quote(int market, const std::string& code, SimQuote* out) {
  std::lock_guard<std::mutex> hold(m_lock);
  wire::DsKey key;
  key.market = (BYTE)market;
  std::snprintf(key.code, sizeof key.code, "%s", code.c_str());
  std::vector<BYTE> req, answer;
  wire::EncodeDsQuotesRequest(wire::kFuncDsQuotes, &key, 1, 1, &req);
  bool refused = false;
  if (!Ask(1, req, &answer, &refused)) return false;
  std::vector<wire::DsQuoteEntry> entries;
  if (wire::DecodeDsQuotesAnswer(wire::kFuncDsQuotes, answer.data(), answer.size(), &entries) !=
          wire::Fault::None ||
      entries.empty())
    return false;
  const CurrQuote& c = entries[0].quote;
  out->last = c.fNow;
  out->bid = c.fBuyPrice[0];
  out->ask = c.fSellPrice[0];
  out->prevClose = c.fPrevClose;
  return true;
}

// Holds the lock for the whole transfer, so quotes wait meanwhile. *bytes changes only on Fetched,
// while *md5 is set once the host has named it, even if the transfer then fails.
IOptionSource::File CQuoteFeed::FetchFile(const std::string& name, const std::string& known,
                                          std::string* md5, std::string* bytes) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<BYTE> req, answer;
  bool refused = false;
  if (!wire::EncodeDsFileInfoRequest(name.c_str(), &req)) return File::Missing;
  if (!Ask(wire::kKindFileInfo, req, &answer, &refused)) return refused ? File::Missing : File::Unreachable;
  wire::FileInfoAnswer info;
  if (wire::DecodeFileInfoAnswer(answer.data(), answer.size(), &info) != wire::Fault::None)
    return File::Unreachable;
  if (info.length <= 0 || info.length > kMaxFile || !info.md5Flag) return File::Missing;
  *md5 = info.md5;
  // md5 and known must be different strings: the new value is already written, so a shared one
  // would always compare equal.
  if (*md5 == known) return File::Unchanged;
  std::string data;
  while ((long)data.size() < info.length) {
    // The count of bytes gathered is the next offset. With 70000 announced and 60000 read, the
    // next chunk must start at 60000 and bring 1 to 10000 bytes; accepting an empty one could keep
    // the loop going forever.
    req.clear();
    wire::EncodeDsFileChunkRequest(name.c_str(), (LONG)data.size(), &req);
    if (!Ask(wire::kKindFileChunk, req, &answer, &refused)) return File::Unreachable;
    LONG off = -1;
    const BYTE* p = nullptr;
    size_t n = 0;
    if (wire::DecodeFileChunkAnswer(answer.data(), answer.size(), &off, &p, &n) != wire::Fault::None ||
        off != (LONG)data.size() || n == 0 || (long)(data.size() + n) > info.length)
      return File::Unreachable;   // the file changed under the reading, or a broken answer
    data.append((const char*)p, n);
  }
  // Chunks from two versions of a file can still fit together by offset and length; the digest
  // tells them apart.
  if (Md5Text(data) != *md5) return File::Unreachable;
  bytes->swap(data);
  return File::Fetched;
}
