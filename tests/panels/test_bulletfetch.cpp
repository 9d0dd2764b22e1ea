// The comment fetch: request 9571's layout, the answer stored under the list's lock (at most 50,
// cut to what the body holds, texts cut), and the fetcher against a scripted host: the next host
// after a refused one, the poll every 15 s, the last id and total carried, a new security at once,
// a body that would inflate past the buffer refused, and the thread stopped and joined.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "comm/wire/wireformat.h"
#include "panels/bulletfetch.h"

namespace {

// The bytes are combined one by one, lowest first, so fields at odd offsets such as 37 and 45 in
// the request can be read without an aligned pointer.
WORD Get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
// The top byte is widened to DWORD before the shift, since shifting a promoted int left by 24
// could run into its sign bit.
LONG Get32(const BYTE* p) { return static_cast<LONG>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24); }

// The header is 6 bytes, a 16-bit count and a 32-bit total, followed by the records. count and
// records are separate so that a header can promise more than the body holds, as in AnswerBody(70,
// 3, ...). Ids rise by one from firstId, and every other record byte is 'x', so a zero found later
// in a stored text must have been written by the store.
std::vector<BYTE> AnswerBody(int count, int records, LONG total, LONG firstId) {
  std::vector<BYTE> b(6 + static_cast<size_t>(records) * kBulletCommentSize, 'x');
  b[0] = static_cast<BYTE>(count);
  b[1] = static_cast<BYTE>(count >> 8);
  std::memcpy(&b[2], &total, 4);
  for (int i = 0; i < records; ++i) {
    const LONG id = firstId + i;
    std::memcpy(&b[6 + static_cast<size_t>(i) * kBulletCommentSize], &id, 4);
  }
  return b;
}

TEST(BulletRequest, LayoutOf9571) {
  BYTE r[kBulletRequestSize];
  // Filled with a nonzero pattern so that the checks for zero bytes prove BuildBulletRequest wrote
  // them.
  std::memset(r, 0xEE, sizeof r);
  BuildBulletRequest(r, 1, "600000", 4321, 9600, "QELBROKER1");
  EXPECT_EQ(68, kBulletRequestSize);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(0, r[i]) << i;
  // Both length fields hold 58, the 68 bytes of the request less the 10 that end with these two
  // fields.
  EXPECT_EQ(58, Get16(r + 6));
  EXPECT_EQ(58, Get16(r + 8));
  EXPECT_EQ(9571, Get16(r + 10));
  EXPECT_EQ(1, Get16(r + 12));
  EXPECT_EQ(0, std::memcmp(r + 14, "600000\0\0", 8));
  EXPECT_EQ(0, Get32(r + 37));
  EXPECT_EQ(50, Get32(r + 41));
  EXPECT_EQ(4321, Get32(r + 45));
  EXPECT_EQ(9600, Get32(r + 49));
  EXPECT_EQ(0, std::memcmp(r + 57, "QELBROKER1", 10));
  EXPECT_EQ(0, r[67]);
  // A code longer than 8 is cut.
  BuildBulletRequest(r, 40, "ABCDEFGHIJK", 0, 0, "");
  EXPECT_EQ(0, std::memcmp(r + 14, "ABCDEFGH", 8));
  // The code occupies offsets 14 to 21, so the byte after it must stay zero even when the code is
  // cut.
  EXPECT_EQ(0, r[22]);
}

TEST(BulletAnswer, StoredUnderTheLockAtMostFiftyAndCut) {
  BulletCommentList list;
  LONG total = 0, lastId = 0;
  std::vector<BYTE> seventy = AnswerBody(70, 70, 16800, 100);
  // Ids run from 100 to 169 in the body, but only the first 50 records are stored. The last id is
  // therefore 149, that of the last record kept, while the total is taken from the header
  // unchanged.
  EXPECT_EQ(50, StoreBulletAnswer(seventy.data(), static_cast<int>(seventy.size()), 7, FALSE, &list, &total, &lastId));
  EXPECT_EQ(50, list.count);
  EXPECT_EQ(7, list.security);
  EXPECT_EQ(16800, total);
  EXPECT_EQ(16800, list.total);
  EXPECT_EQ(149, lastId);
  // The filler would leave 'x' at both offsets, so these zeros are the ends of cut texts in the
  // first record.
  EXPECT_EQ(0, list.comments[227]);
  EXPECT_EQ(0, list.comments[37 + 48]);
  // A count beyond what the body holds stores what it holds.
  std::vector<BYTE> short3 = AnswerBody(70, 3, 720, 500);
  EXPECT_EQ(3, StoreBulletAnswer(short3.data(), static_cast<int>(short3.size()), 7, FALSE, &list, &total, &lastId));
  EXPECT_EQ(502, lastId);
  // The first answer of a security in the "only later" mode: kept, not shown.
  EXPECT_EQ(3, StoreBulletAnswer(short3.data(), static_cast<int>(short3.size()), 8, TRUE, &list, &total, &lastId));
  EXPECT_EQ(0, list.count);
  // No records; too short a body.
  std::vector<BYTE> none = AnswerBody(0, 0, 720, 0);
  EXPECT_EQ(0, StoreBulletAnswer(none.data(), 6, 8, FALSE, &list, &total, &lastId));
  EXPECT_EQ(0, list.count);
  // A marker value: it shows that a body of 5 bytes, shorter than the header, returns -1 and
  // leaves count and security as they were. The 6-byte body before it is a valid empty answer and
  // does clear the list.
  list.count = 5;
  EXPECT_EQ(-1, StoreBulletAnswer(none.data(), 5, 9, FALSE, &list, &total, &lastId));
  EXPECT_EQ(5, list.count);
  EXPECT_EQ(8, list.security);
}

// A comment host on a port of its own: answers each request with the next scripted body.
class ScriptedHost {
 public:
  // The port stays 0 in the bind, so the system picks a free one and getsockname reports it. The
  // socket is listening before the constructor returns, so a client may connect before the thread
  // reaches accept.
  ScriptedHost() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listen, 4);
    socklen_t n = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  // The stop flag is set first, then the sockets are shut down to wake the thread from accept or
  // recv, so that join can return. The connection is only shut down here because Serve closes it
  // itself.
  ~ScriptedHost() {
    m_stop = true;
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    {
      std::lock_guard<std::mutex> hold(m_lock);
      if (m_conn >= 0) ::shutdown(m_conn, SHUT_RDWR);
    }
    m_thread.join();
  }
  // Replies go out in the order they were scripted. A claimedRaw of 0 leaves the header to
  // BuildAnswer, and another value is sent as the raw length whatever the body holds.
  void Script(std::vector<BYTE> body, BYTE flags = 0, DWORD claimedRaw = 0) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_bodies.push_back({std::move(body), flags, claimedRaw});
  }
  // Returns a copy made under the lock, because the serving thread may still be appending.
  std::vector<std::vector<BYTE>> Requests() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
  }
  int port = 0;

 private:
  struct Reply {
    std::vector<BYTE> body;
    BYTE flags;
    DWORD claimedRaw;
  };
  // Serves one connection at a time and accepts the next when it ends. A request is recorded
  // before the script is consulted, so one that arrives after the replies have run out still shows
  // in Requests, and its connection is closed unanswered.
  void Serve() {
    while (!m_stop) {
      const int c = ::accept(m_listen, nullptr, nullptr);
      if (c < 0) return;
      {
        std::lock_guard<std::mutex> hold(m_lock);
        m_conn = c;
      }
      for (;;) {
        BYTE req[kBulletRequestSize];
        size_t got = 0;
        // TCP may deliver a request in pieces, so reading goes on until a whole one is there. A
        // closed or failed connection leaves got short and ends the inner loop.
        while (got < sizeof req) {
          const ssize_t n = ::recv(c, req + got, sizeof req - got, 0);
          if (n <= 0) break;
          got += static_cast<size_t>(n);
        }
        if (got < sizeof req) break;
        Reply r;
        {
          std::lock_guard<std::mutex> hold(m_lock);
          m_requests.emplace_back(req, req + sizeof req);
          if (m_bodies.empty()) break;
          r = m_bodies.front();
          m_bodies.erase(m_bodies.begin());
        }
        std::vector<BYTE> frame;
        wire::AnswerHead h;
        h.function = kFuncBulletComments;
        if (r.claimedRaw) {
          // A header claiming a larger body than it carries.
          h.wireLen = static_cast<DWORD>(r.body.size());
          h.rawLen = r.claimedRaw;
          h.flags = wire::kFlagCompressed;
          BYTE head[wire::kAnswerHeadSize];
          wire::EncodeAnswerHead(head, h);
          frame.assign(head, head + sizeof head);
          frame.insert(frame.end(), r.body.begin(), r.body.end());
        } else {
          wire::BuildAnswer(&frame, h, r.body.data(), r.body.size());
        }
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process.
        if (::send(c, frame.data(), frame.size(), MSG_NOSIGNAL) < 0) break;
      }
      ::close(c);
      std::lock_guard<std::mutex> hold(m_lock);
      m_conn = -1;
    }
  }
  int m_listen = -1;
  int m_conn = -1;
  std::atomic<bool> m_stop{false};
  std::mutex m_lock;
  std::vector<Reply> m_bodies;
  std::vector<std::vector<BYTE>> m_requests;
  std::thread m_thread;
};

// A port that refuses: bound, never listened on.
int RefusingPort(int* fd) {
  *fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(*fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(*fd, reinterpret_cast<sockaddr*>(&a), &n);
  // The caller keeps the descriptor open while the port is in use, which stops the system from
  // handing that port to another socket, and closes it afterwards.
  return ntohs(a.sin_port);
}

// All entries share the loopback address and differ only by port; current is an index into ports.
HostList Hosts(std::initializer_list<int> ports, int current) {
  HostList l;
  for (int p : ports) {
    HostInfo& h = l.Hosts[l.nCount++];
    std::snprintf(h.Address, sizeof h.Address, "127.0.0.1");
    h.nPort = static_cast<WORD>(p);
  }
  l.nCurrent = static_cast<short>(current);
  return l;
}

BulletTarget Target(int index, const char* code) {
  BulletTarget t;
  t.index = index;
  t.market = 1;
  std::snprintf(t.code, sizeof t.code, "%s", code);
  return t;
}

TEST(BulletFetcher, NextHostAfterARefusalThenPollsEveryFifteenSeconds) {
  ScriptedHost host;
  int refusing = -1;
  const int bad = RefusingPort(&refusing);
  BulletCommentList list;
  BulletTarget target = Target(5, "600000");
  std::vector<int> chosen;
  int notified = 0;
  CBulletFetcher::Hooks hooks;
  // target and enabled are captured by reference, so assigning to them later in the test changes
  // what the next Turn sees.
  hooks.target = [&] { return target; };
  BOOL enabled = TRUE;
  hooks.enabled = [&] { return enabled; };
  hooks.hostOnline = [] { return TRUE; };
  hooks.hostChosen = [&](int n) { chosen.push_back(n); };
  hooks.notify = [&] { ++notified; };
  CBulletFetcher f(Hosts({bad, host.port, bad}, 0), hooks);
  f.list = &list;
  f.broker = "QEL";

  host.Script(AnswerBody(70, 70, 16800, 100));
  host.Script(AnswerBody(2, 2, 17280, 150));
  host.Script(AnswerBody(1, 1, 240, 900));
  // Time is passed to Turn as a number, so the intervals are tested without waiting.
  DWORD now = 1000000;
  EXPECT_EQ(0u, f.Turn(now));
  ASSERT_EQ(std::vector<int>{1}, chosen);   // the failed host made the next one current
  EXPECT_EQ(1, f.hosts.nCurrent);
  EXPECT_EQ(50, list.count);
  EXPECT_EQ(5, list.security);
  EXPECT_EQ(1, notified);
  // Within 15 s: no request.
  f.Turn(now + 14000);
  EXPECT_EQ(1, f.polls);
  // The interval is inclusive: 14000 ms after the poll is too early, 15000 ms is enough. The two
  // new comments replace the fifty in the list.
  f.Turn(now + 15000);
  EXPECT_EQ(2, f.polls);
  EXPECT_EQ(2, list.count);
  // Another security at once, with last id and total 0.
  target = Target(6, "600004");
  f.Turn(now + 16000);
  EXPECT_EQ(3, f.polls);
  EXPECT_EQ(6, list.security);
  const auto req = host.Requests();
  ASSERT_EQ(3u, req.size());
  EXPECT_EQ(0, Get32(req[0].data() + 45));
  EXPECT_EQ(0, Get32(req[0].data() + 49));
  // The second request carries what the first answer left, id 149 and total 16800. The third
  // carries zeros, although the second answer ended at id 151 with total 17280, because the
  // security changed.
  EXPECT_EQ(149, Get32(req[1].data() + 45));
  EXPECT_EQ(16800, Get32(req[1].data() + 49));
  EXPECT_EQ(0, Get32(req[2].data() + 45));
  EXPECT_EQ(0, Get32(req[2].data() + 49));
  EXPECT_EQ(0, std::memcmp(req[2].data() + 14, "600004", 6));
  EXPECT_EQ(0, std::memcmp(req[2].data() + 57, "QEL\0", 4));
  // Comments switched off: 40 s after the last poll the connection closes and the list is cleared.
  enabled = FALSE;
  // The last poll was at now + 16000. Exactly 40000 ms later the connection is still open, and one
  // millisecond more closes it.
  EXPECT_TRUE(f.connected);
  f.Turn(now + 16000 + 40000);
  EXPECT_TRUE(f.connected);
  f.Turn(now + 16000 + 40001);
  EXPECT_FALSE(f.connected);
  EXPECT_EQ(-1, list.security);
  EXPECT_EQ(3, f.polls);
  ::close(refusing);
}

TEST(BulletFetcher, IndicesOffByBreedAndAnOversizedAnswerRefused) {
  ScriptedHost host;
  BulletCommentList list;
  // Set to the target's index so that the change to -1 shows the list being cleared without any
  // request.
  list.security = 3;
  BulletTarget target = Target(3, "000300");
  target.isIndex = TRUE;
  CBulletFetcher::Hooks hooks;
  hooks.target = [&] { return target; };
  hooks.enabled = [] { return TRUE; };
  hooks.hostOnline = [] { return TRUE; };
  CBulletFetcher f(Hosts({host.port}, 0), hooks);
  f.list = &list;
  const int saved = g_BulletSettings.breedType;
  g_BulletSettings.breedType = 1;
  f.Turn(1000000);
  // The setting is global, so it is put back for the tests that follow.
  g_BulletSettings.breedType = saved;
  EXPECT_EQ(0, f.polls);
  EXPECT_EQ(-1, list.security);
  // A header claiming 40000 raw bytes is refused before inflating; the connection is dropped.
  target.isIndex = FALSE;
  host.Script(std::vector<BYTE>(100, 1), wire::kFlagCompressed, 40000);
  f.Turn(1000000);
  // The poll is counted although its answer was refused, and the list keeps its cleared state.
  EXPECT_EQ(1, f.polls);
  EXPECT_FALSE(f.connected);
  EXPECT_EQ(-1, list.security);
}

TEST(BulletFetcher, TheThreadPollsAndStopsJoined) {
  ScriptedHost host;
  host.Script(AnswerBody(1, 1, 240, 77));
  BulletCommentList list;
  // Atomic because the notify hook runs on the fetcher's thread while this one reads the count.
  std::atomic<int> notified{0};
  CBulletFetcher::Hooks hooks;
  hooks.target = [] { return Target(9, "600000"); };
  hooks.enabled = [] { return TRUE; };
  hooks.hostOnline = [] { return TRUE; };
  hooks.notify = [&] { ++notified; };
  CBulletFetcher f(Hosts({host.port}, 0), hooks);
  f.list = &list;
  f.Start();
  // Waits at most 600 x 100 ms, one minute, and leaves as soon as the first answer is reported.
  for (int i = 0; i < 600 && notified == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  f.Stop();
  EXPECT_EQ(1, notified.load());
  EXPECT_FALSE(f.connected);
  std::lock_guard<std::mutex> hold(list.lock);
  EXPECT_EQ(1, list.count);
  // A stored record begins with its id.
  EXPECT_EQ(77, Get32(reinterpret_cast<const BYTE*>(list.comments.data())));
}

}  // namespace
