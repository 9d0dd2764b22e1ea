// CBulletHost: the seeded comment store and its listener.
#include "quotehost/bullethost.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "comm/wire/wireformat.h"

namespace {

constexpr int kRequestSize = 68;
constexpr WORD kFunction = 9571;
constexpr WORD kPostFunction = 9572;
constexpr int kPostSize = 12 + 240 + 20;   // header, record, broker id

WORD Get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
LONG Get32(const BYTE* p) {
  return static_cast<LONG>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24);
}

unsigned long long Mix(unsigned long long x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

const char* const kPhrases[] = {
    "今天量能放大了", "主力又在吸筹", "这个位置可以加仓", "短线先出来看看", "均线多头排列",
    "回踩支撑不破", "上方压力比较大", "尾盘拉升要注意", "板块整体走强", "耐心持有",
    "缩量整理中", "分时有大单进场", "看好中期走势", "跌破就止损", "等回调再进"};

bool RecvAll(int fd, BYTE* p, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::recv(fd, p + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

CBulletHost::CBulletHost(unsigned long long seed, std::function<long long()> clock)
    : m_seed(seed), m_clock(std::move(clock)) {
  m_start = Now();
}

CBulletHost::~CBulletHost() { Stop(); }

long long CBulletHost::Now() const {
  if (m_clock) return m_clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool CBulletHost::Answer(const BYTE* q, size_t length, std::vector<BYTE>* body) {
  body->clear();
  if (!q || length < 12 || Get16(q + 6) != length - 10 || Get16(q + 8) != length - 10) return false;
  if (Get16(q + 10) == kFunction && length == kRequestSize) return AnswerComments(q, body);
  if (Get16(q + 10) == kPostFunction && length == kPostSize) return AnswerPost(q, length, body);
  return false;
}

bool CBulletHost::AnswerComments(const BYTE* q, std::vector<BYTE>* body) {
  const int market = static_cast<short>(Get16(q + 12));
  char code[9] = {};
  std::memcpy(code, q + 14, 8);
  for (char c : std::string(code))
    if (c < '0' || c > '9') return false;   // codes only: nothing else names a store entry
  const LONG wanted = Get32(q + 41), lastId = Get32(q + 45);
  const long long held = kAtStart + std::max(0LL, Now() - m_start) / kEverySeconds;
  // The security's sequence: the seeded comments 1..held with the posted ones after the seeded
  // comment that was last when each came; the id of a comment is its place in the sequence.
  std::vector<const Posted*> posted;
  std::lock_guard<std::mutex> hold(m_storeLock);
  auto it = m_posted.find(std::to_string(market) + "_" + code);
  if (it != m_posted.end())
    for (const Posted& p : it->second) posted.push_back(&p);
  const long long all = held + static_cast<long long>(posted.size());
  const long long first = std::max<long long>({(long long)lastId + 1, all - kMost + 1, 1});
  const long long count = std::clamp<long long>(all - first + 1, 0, std::clamp<LONG>(wanted, 0, kMost));
  body->assign(6 + static_cast<size_t>(count) * kRecord, 0);
  const WORD n = static_cast<WORD>(count);
  const LONG total = static_cast<LONG>(all * kRecord);
  std::memcpy(body->data(), &n, 2);
  std::memcpy(body->data() + 2, &total, 4);
  unsigned long long key = m_seed ^ (static_cast<unsigned long long>(market) << 56);
  for (const char* c = code; *c; ++c) key = Mix(key ^ static_cast<unsigned char>(*c));
  // Walk the sequence up to first + count - 1.
  long long seeded = 0;
  size_t next = 0;
  for (long long id = 1, i = 0; id < first + count; ++id) {
    const bool isPosted = next < posted.size() && posted[next]->after <= seeded;
    const Posted* p = isPosted ? posted[next++] : nullptr;
    if (!isPosted) ++seeded;
    if (id < first) continue;
    BYTE* r = body->data() + 6 + static_cast<size_t>(i++) * kRecord;
    const LONG lid = static_cast<LONG>(id);
    if (p) {
      std::memcpy(r, p->record.data(), kRecord);
      std::memcpy(r, &lid, 4);
      continue;
    }
    const unsigned long long h = Mix(key ^ static_cast<unsigned long long>(seeded));
    std::memcpy(r, &lid, 4);
    std::memcpy(r + 6, code, std::strlen(code));
    std::snprintf(reinterpret_cast<char*>(r + 37), 48, "股友%04u", static_cast<unsigned>(h % 10000));
    std::snprintf(reinterpret_cast<char*>(r + 87), 140, "%s", kPhrases[(h >> 16) % (sizeof kPhrases / sizeof *kPhrases)]);
  }
  return true;
}

bool CBulletHost::AnswerPost(const BYTE* q, size_t length, std::vector<BYTE>* body) {
  (void)length;
  const BYTE* rec = q + 12;
  const int market = static_cast<short>(Get16(rec + 4));
  char code[23] = {};
  std::memcpy(code, rec + 6, 22);
  LONG id = 0;
  bool good = code[0] != 0 && std::strlen(code) <= 8 && rec[87] != 0;
  for (const char* c = code; good && *c; ++c) good = *c >= '0' && *c <= '9';
  if (good) {
    std::lock_guard<std::mutex> hold(m_storeLock);
    const std::string name = std::to_string(market) + "_" + code;
    if (m_posted.count(name) || (int)m_posted.size() < kMostSecurities) {
      std::vector<Posted>& list = m_posted[name];
      if ((int)list.size() >= kMostPosted) list.erase(list.begin());
      const long long held = kAtStart + std::max(0LL, Now() - m_start) / kEverySeconds;
      Posted p{held, std::vector<BYTE>(rec, rec + kRecord)};
      p.record[227] = 0;
      list.push_back(std::move(p));
      id = static_cast<LONG>(held + static_cast<long long>(list.size()));
    }
  }
  body->assign(4, 0);
  std::memcpy(body->data(), &id, 4);
  return true;
}

bool CBulletHost::Start(const char* bindAddr, int port, std::string* error) {
  m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
  if (m_listen < 0) {
    if (error) *error = "comment port: no socket";
    return false;
  }
  const int on = 1;
  ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bindAddr && *bindAddr && ::inet_pton(AF_INET, bindAddr, &a.sin_addr) != 1) {
    if (error) *error = "comment port: bad address";
    ::close(m_listen);
    m_listen = -1;
    return false;
  }
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 8) != 0) {
    if (error) *error = "comment port: cannot listen on " + std::to_string(port);
    ::close(m_listen);
    m_listen = -1;
    return false;
  }
  socklen_t len = sizeof a;
  ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
  m_port = ntohs(a.sin_port);
  m_stop = false;
  m_acceptor = std::thread([this] { Accept(); });
  return true;
}

void CBulletHost::Accept() {
  while (!m_stop) {
    const int fd = ::accept(m_listen, nullptr, nullptr);
    if (fd < 0) {
      if (m_stop) return;
      continue;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_stop || (int)m_open.size() >= kMaxConnections) {
      ::close(fd);
      continue;
    }
    // An idle client is dropped after a minute.
    timeval tv{60, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    m_open.push_back(fd);
    m_workers.emplace_back([this, fd] { Serve(fd); });
  }
}

void CBulletHost::Serve(int fd) {
  BYTE q[kPostSize];
  std::vector<BYTE> body, frame;
  while (!m_stop && RecvAll(fd, q, 10)) {
    const size_t length = 10 + Get16(q + 6);
    if (length < 12 || length > sizeof q || !RecvAll(fd, q + 10, length - 10)) break;
    if (!Answer(q, length, &body)) break;
    wire::AnswerHead h;
    h.function = Get16(q + 10);
    frame.clear();
    if (!wire::BuildAnswer(&frame, h, body.data(), body.size())) break;
    if (::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) break;
  }
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = std::find(m_open.begin(), m_open.end(), fd);
  if (it != m_open.end()) {
    m_open.erase(it);
    ::close(fd);
  }
}

void CBulletHost::Stop() {
  if (m_listen < 0) return;
  m_stop = true;
  ::shutdown(m_listen, SHUT_RDWR);
  if (m_acceptor.joinable()) m_acceptor.join();
  ::close(m_listen);
  m_listen = -1;
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    for (int fd : m_open) ::shutdown(fd, SHUT_RDWR);
    workers.swap(m_workers);
  }
  for (std::thread& t : workers) t.join();
}
