// libFuzzer target: requests to every function the host routes, on the quote port and on the
// extended port, against the demo market loaded once and standing at 10:30 of a trading day.
// The input is a list of requests, each a byte choosing the function (of the routed list) and
// a byte giving the body's length after the function code; the session takes them logged in,
// pipelined and answered in small runs. Nothing may crash, and every answer must be a frame
// whose body inflates.
#include <iconv.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "comm/wire/wireext.h"
#include "comm/wire/wirelogin.h"
#include "quotehost/demohistory.h"
#include "quotehost/extmarket.h"
#include "quotehost/hoststats.h"
#include "quotehost/hostsession.h"
#include "quotehost/livemarket.h"
#include "quotehost/marketfolder.h"
#include "tests/comm/fuzz/fuzzframes.h"
#include "tests/comm/fuzz/fuzzhost.h"

namespace {

void TenThirty(LONG* date, LONG* time) {
  *date = 20261228;
  *time = 103000;
}

// The demo's texts as the main build writes them: this build keeps its literals in UTF-8, the
// market folder holds GB texts (names must fit their fields in GB bytes).
void ToGb(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  if (cd == (iconv_t)-1) __builtin_trap();
  std::string out(text.size() * 2 + 16, '\0');
  char* src = text.data();
  char* dst = out.data();
  size_t srcLeft = text.size(), dstLeft = out.size();
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == (size_t)-1) __builtin_trap();
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
}

struct Market {
  CMarketFolder folder;
  CLiveMarket live;
  CExtMarket ext;
  ExtHostMode mode;
  CHostStats stats;
  std::vector<WORD> routes[2];
  Market() {
    std::string dir = MakeTestRoot("fuzz_demo"), error;
    if (dir.empty()) __builtin_trap();
    static std::string s_dir = dir;
    std::atexit([] { std::filesystem::remove_all(s_dir); });
    // The demo's texts are written, converted, then its history is drawn from them (the
    // builder's own reading of its UTF-8 texts fails here, as they do not fit in GB fields).
    BuildDemoMarket(dir, &error);
    for (const char* f : {"market.ini", "sz.txt", "sh.txt", "base.txt", "gbbq.txt", "notice.txt",
                          "remote.txt"})
      ToGb(dir + "/" + f);
    if (!folder.Load(dir, &error) || !WriteDemoHistory(folder, 1, 20261228, &error)) {
      std::fprintf(stderr, "fuzz_host_market: %s\n", error.c_str());
      __builtin_trap();
    }
    if (!folder.Load(dir, &error) ||
        !live.Build(folder, 1, &error) || !ext.Build(dir + "/ext", 1, 20261228, &error)) {
      std::fprintf(stderr, "fuzz_host_market: %s\n", error.c_str());
      __builtin_trap();
    }
    live.SetClock(TenThirty);
    live.Advance();
    mode.market = &ext;
    for (int port = 0; port < 2; ++port) routes[port] = CHostSession::RoutedFunctions(port == 1);
  }
};

Market& TheMarket() {
  static Market* m = new Market;
  return *m;
}

std::vector<BYTE> LoginFrame(bool ext) {
  std::vector<BYTE> body, frame;
  if (ext) {
    wire::DsLoginRequest q;
    std::snprintf(q.user, sizeof q.user, "fuzz");
    q.clientVersion = 7.0f;
    wire::EncodeDsLoginRequest(q, &body);
  } else {
    wire::LoginRequest q;
    q.function = wire::kFuncLoginAlt;
    std::snprintf(q.user, sizeof q.user, "fuzz");
    wire::EncodeLoginRequest(q, &body);
  }
  wire::BuildRequest(&frame, 1, 101, 1, body.data(), body.size());
  return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Market& m = TheMarket();
  for (int port = 0; port < 2; ++port) {
    const std::vector<WORD>& routes = m.routes[port];
    // The requests: a function of the routed list and the body after its code.
    std::vector<BYTE> stream = LoginFrame(port == 1);
    AppendFuzzRequests(routes, data, size, 0, &stream);
    QuoteHostConfig config;
    config.openLogins = true;
    config.iterations = wire::kMinLoginIterations;
    config.compressAbove = 64;
    config.market = &m.folder;
    config.live = &m.live;
    config.stats = &m.stats;
    config.clock = TenThirty;
    config.status = [](LONG* load, LONG* capacity) {
      *load = 1;
      *capacity = 16;
    };
    if (port == 1) config.ext = &m.mode;
    CHostSession s(config, "fuzz");
    std::vector<BYTE> out;
    s.Greeting(&out);
    bool keep = s.Feed(stream.data(), stream.size(), &out, 4096);
    CheckAnswerFrames(out);
    while (keep && s.HasWaiting()) {
      out.clear();
      keep = s.Feed(nullptr, 0, &out, 4096);
      CheckAnswerFrames(out);
    }
  }
  return 0;
}
