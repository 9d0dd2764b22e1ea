// libFuzzer target: the quote host's server itself (CQuoteHost) driven through a socket pair: its
// greeting, reads in pieces of every size, framing, the bounded runs of answers, the session
// with a small market, and the close. The input's first byte chooses how it is written (the
// piece size, and whether the rest is raw bytes or requests built from it); a login comes first.
// Nothing may crash or hang, and the bytes the host sent must be whole, valid answer frames.
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

namespace {

// A small market of ASCII texts (the fuzz build keeps literals in UTF-8), written once.
const CMarketFolder* Market() {
  static CMarketFolder* market = [] {
    char tmpl[] = "/tmp/qel_fuzz_server_XXXXXX";
    if (!mkdtemp(tmpl)) __builtin_trap();
    std::string dir = tmpl;
    static std::string s_dir = dir;
    std::atexit([] { std::filesystem::remove_all(s_dir); });
    auto write = [&](const char* name, const char* text) {
      FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
      if (!f) __builtin_trap();
      std::fputs(text, f);
      std::fclose(f);
    };
    mkdir((dir + "/files").c_str(), 0700);
    write("market.ini", "[Host]\nName=fuzz\n[Hosts]\nH1=127.0.0.1,7709,1,0\n");
    write("sz.txt", "000001,A,2,100,1.5,10,1,1\n000002,B,2,100,2.5,10,1,1\n");
    write("sh.txt", "600000,C,2,100,3.5,10,1,1\n");
    write("notice.txt", "notice");
    std::string big(40000, 'x');
    for (size_t i = 0; i < big.size(); ++i) big[i] = (char)(i * 7919 % 251);
    write("files/big.bin", big.c_str());
    auto* m = new CMarketFolder;
    std::string error;
    if (!m->Load(dir, &error)) __builtin_trap();
    return m;
  }();
  return market;
}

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
    // Requests: a byte choosing the function of the routed list, a byte of body length.
    size_t at = 1;
    for (WORD id = 2; at + 2 <= size; ++id) {
      const WORD function = routes[data[at] % routes.size()];
      size_t len = data[at + 1];
      at += 2;
      if (len > size - at) len = size - at;
      std::vector<BYTE> body = {(BYTE)function, (BYTE)(function >> 8)};
      body.insert(body.end(), data + at, data + at + len);
      at += len;
      wire::BuildRequest(&stream, (WORD)(id % 1023 + 1), 44, 1, body.data(), body.size());
    }
  }

  QuoteHostConfig config;
  config.openLogins = true;
  config.iterations = wire::kMinLoginIterations;
  config.compressAbove = 64;
  config.market = Market();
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
