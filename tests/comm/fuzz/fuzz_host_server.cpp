// libFuzzer target: the quote host's server itself (CQuoteHost) driven through a socket pair: its
// greeting, reads in pieces of every size, framing, the bounded runs of answers, the session
// with a small market, and the close. The input's first byte chooses how it is written (the
// piece size, and whether the rest is raw bytes or requests built from it); a login comes first.
// Nothing may crash or hang, and the bytes the host sent must be whole, valid answer frames.
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wirelogin.h"
#include "platform/net/tcp.h"
#include "quotehost/hoststats.h"
#include "quotehost/hostsession.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "tests/comm/fuzz/fuzzframes.h"
#include "tests/comm/fuzz/fuzzhost.h"

namespace {

CHostStats g_stats;

std::vector<BYTE> LoginFrame() {
  wire::LoginRequest q;
  q.function = wire::kFuncLoginAlt;
  std::snprintf(q.user, sizeof q.user, "fuzz");
  std::vector<BYTE> body, frame;
  wire::EncodeLoginRequest(q, &body);
  wire::BuildRequest(&frame, 1, 101, 1, body.data(), body.size());
  return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::vector<WORD> routes = CHostSession::RoutedFunctions(false);
  const BYTE mode = data[0];
  const size_t piece = 1 + (mode >> 1) % 97 * 23;   // 1 to 2209 bytes a write
  std::vector<BYTE> stream = LoginFrame();
  if (mode & 1) {
    stream.insert(stream.end(), data + 1, data + size);
  } else {
    AppendFuzzRequests(routes, data, size, 1, &stream);
  }

  QuoteHostConfig config;
  config.openLogins = true;
  config.iterations = wire::kMinLoginIterations;
  config.compressAbove = 64;
  config.market = SmallFuzzMarket();
  config.stats = &g_stats;
  config.clock = [](LONG* d, LONG* t) {
    *d = 20261228;
    *t = 103000;
  };
  HostLimits limits;
  limits.answerQueue = 8192;   // small runs: the host stops reading behind its unsent answers
  limits.cpuMsPerSecond = 0;
  limits.stallMs = 5000;
  CQuoteHost host(config);
  host.SetLimits(limits);
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) __builtin_trap();
  if (!host.ServeSocket(sv[0], "127.0.0.1:40000")) __builtin_trap();
  // The client's side: one thread writes the stream in pieces and ends it; this one reads
  // everything the host sends until it closes.
  std::thread writer([&] {
    for (size_t at = 0; at < stream.size(); at += piece) {
      const size_t n = std::min(piece, stream.size() - at);
      if (QelSendAll(sv[1], stream.data() + at, n, 5000) != 0) break;   // closed by the host
    }
    ::shutdown(sv[1], SHUT_WR);
  });
  std::vector<BYTE> out;
  BYTE buf[16384];
  for (;;) {
    int n = QelRecvSome(sv[1], buf, sizeof buf, 20000);
    if (n < 0 && WSAGetLastError() == WSAETIMEDOUT) __builtin_trap();   // the host hung
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  writer.join();
  host.Stop();
  closesocket(sv[1]);
  CheckAnswerFrames(out);
  return 0;
}
