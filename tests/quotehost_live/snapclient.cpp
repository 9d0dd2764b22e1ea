// The plain blocking quote-host client of the load test and the benchmark, the host's clock and
// configuration, and the snapshot keys.
#include "tests/quotehost_live/snapclient.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wirequotes.h"

namespace {
// Frames requests and answers over one blocking socket, and builds the market and host
// configuration that the load runs against. Connect has to come first because it consumes the
// hello frame, which Ask would otherwise take for the answer to its request. Login goes through
// Ask, and ReadFrame reads every incoming frame. The live market and the host configuration both
// use LoadClock, so they agree on the time.
constexpr DWORD kWaitMs = 10000;

// Reads the fixed-size head first, since its wireLen says how many body bytes follow. *bytes
// counts head and body as received, before inflation.
bool ReadFrame(SOCKET s, wire::AnswerHead* h, std::vector<BYTE>* body, size_t* bytes) {
  BYTE head[wire::kAnswerHeadSize];
  if (QelRecvAll(s, head, sizeof head, kWaitMs) != 0) return false;
  if (wire::DecodeAnswerHead(head, sizeof head, h) != wire::Fault::None) return false;
  std::vector<BYTE> raw(h->wireLen);
  if (h->wireLen && QelRecvAll(s, raw.data(), raw.size(), kWaitMs) != 0) return false;
  if (bytes) *bytes = sizeof head + raw.size();
  return wire::InflateAnswerBody(*h, raw.data(), raw.size(), body) == wire::Fault::None;
}
}  // namespace

// When the greeting fails the socket stays open until Close, the next Connect or the destructor.
bool CSnapClient::Connect(int port) {
  Close();
  int err = 0;
  m_sock = QelConnectTcp("127.0.0.1", port, 5000, nullptr, &err);
  if (m_sock == INVALID_SOCKET) return false;
  wire::AnswerHead h;
  std::vector<BYTE> body;
  return ReadFrame(m_sock, &h, &body, nullptr) && h.IsHello();
}

bool CSnapClient::Login() {
  wire::LoginRequest q;
  q.function = wire::kFuncLoginAlt;
  std::snprintf(q.user, sizeof q.user, "load");
  std::vector<BYTE> body, answer;
  wire::EncodeLoginRequest(q, &body);
  if (Ask(body, wire::kKindLogin, &answer) != 0) return false;
  wire::LoginAnswer a;
  return wire::DecodeLoginAnswer(answer.data(), answer.size(), &a) == wire::Fault::None &&
         a.result == 1;
}

int CSnapClient::Ask(const std::vector<BYTE>& body, WORD answerKind, std::vector<BYTE>* answer,
                     size_t* wireBytes) {
  if (m_sock == INVALID_SOCKET) return -1;
  std::vector<BYTE> frame;
  WORD id = m_nextId;
  // Ids run from 1 to 1023 and wrap past 0: 1022 gives 1023, and 1023 gives 1.
  m_nextId = (WORD)(m_nextId % 1023 + 1);
  wire::BuildRequest(&frame, id, answerKind, 1, body.data(), body.size());
  if (QelSendAll(m_sock, frame.data(), frame.size(), kWaitMs) != 0) return -1;
  wire::AnswerHead h;
  if (!ReadFrame(m_sock, &h, answer, wireBytes)) return -1;
  // An answer to an earlier SendRaw that is still unread would carry another id and end here as
  // -1.
  if (h.requesterId != id) return -1;
  return h.IsError() ? 1 : 0;
}

// The bytes must already be framed with their own ids; m_nextId is not advanced.
bool CSnapClient::SendRaw(const std::vector<BYTE>& bytes) {
  return m_sock != INVALID_SOCKET && QelSendAll(m_sock, bytes.data(), bytes.size(), kWaitMs) == 0;
}

bool CSnapClient::ReadAnswer(wire::AnswerHead* h, std::vector<BYTE>* body) {
  return m_sock != INVALID_SOCKET && ReadFrame(m_sock, h, body, nullptr);
}

void CSnapClient::Close() {
  if (m_sock != INVALID_SOCKET) closesocket(m_sock);
  m_sock = INVALID_SOCKET;
}

std::vector<BYTE> SnapshotBatch(WORD function, const std::vector<std::pair<int, std::string>>& all,
                                size_t from, size_t count) {
  std::vector<wire::SecKey> keys;
  for (size_t k = 0; k < count && !all.empty(); ++k) {
    // Wraps at the end of the list: with 5 securities, from 3 and count 4 take positions 3, 4, 0,
    // 1.
    const auto& [m, code] = all[(from + k) % all.size()];
    wire::SecKey key;
    key.market = (BYTE)m;
    std::snprintf(key.code, sizeof key.code, "%s", code.c_str());
    keys.push_back(key);
  }
  std::vector<BYTE> body;
  wire::EncodeQuotesRequest(function, keys.data(), keys.size(), &body);
  return body;
}

unsigned long RaiseFileLimit() {
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0) return 0;
  if (rl.rlim_cur < rl.rlim_max) {
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_NOFILE, &rl);
    // Read back so that the result is the limit in force even if raising it failed.
    getrlimit(RLIMIT_NOFILE, &rl);
  }
  return (unsigned long)rl.rlim_cur;
}

void LoadClock(LONG* d, LONG* t) {
  static const auto start = std::chrono::steady_clock::now();
  // 36000 is 10:00:00 in seconds. After 3725 s, s is 39725, which becomes 110205. The date does
  // not roll over at midnight.
  long s = 36000 + (long)std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::steady_clock::now() - start).count();
  *d = 20261228;
  *t = (LONG)(s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60);
}

bool BuildLoadMarket(const CMarketFolder& folder, CLiveMarket* live, std::string* error) {
  if (!live->Build(folder, 1, error)) return false;
  live->SetClock(LoadClock);
  live->Advance();
  return true;
}

QuoteHostConfig LoadHostConfig(const CMarketFolder& folder, CLiveMarket* live) {
  QuoteHostConfig config;
  config.openLogins = true;
  config.iterations = wire::kMinLoginIterations;
  // The configuration keeps pointers, so folder and live must outlive its use.
  config.market = &folder;
  config.live = live;
  config.clock = LoadClock;
  return config;
}

std::vector<std::pair<int, std::string>> AllSecurities(const CLiveMarket& live) {
  std::vector<std::pair<int, std::string>> all;
  for (int m = 0; m < 2; ++m)
    for (const LiveSecurity& s : live.Securities(m)) all.push_back({m, s.code});
  return all;
}
