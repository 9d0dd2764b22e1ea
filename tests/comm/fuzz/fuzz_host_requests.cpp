// libFuzzer target: a byte stream as the quote host receives it from one client, fed whole and
// in two parts to its session (framing, dispatch, login, answers). Nothing may crash.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wirelogin.h"
#include "quotehost/hoststats.h"
#include "quotehost/hostsession.h"
#include "quotehost/marketfolder.h"
#include "quotehost/userstore.h"
#include "tests/comm/fuzz/fuzzframes.h"
#include "tests/comm/fuzz/fuzzhost.h"

namespace {

const CUserStore& Users() {
  static CUserStore* users = [] {
    auto* u = new CUserStore;
    u->SetParams("fuzz", wire::kMinLoginIterations);
    u->SetUser("alice", "s3cret");
    return u;
  }();
  return *users;
}

CHostStats g_stats;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuoteHostConfig withUsers;
  withUsers.users = &Users();
  QuoteHostConfig open;
  open.openLogins = true;
  open.compressAbove = 0;
  open.market = SmallFuzzMarket();
  open.stats = &g_stats;
  std::vector<BYTE> out;
  {
    CHostSession s(withUsers, "fuzz");
    s.Greeting(&out);
    s.Feed(data, size, &out);
  }
  {
    CHostSession s(open, "fuzz");
    size_t half = size / 2;
    out.clear();
    if (s.Feed(data, half, &out)) s.Feed(data + half, size - half, &out);
    CheckAnswerFrames(out);   // whatever the host answered must itself be well-formed
  }
  {
    // Again with every request header made valid (magic, flags, check byte), so that the routes,
    // the login decoder and the proof check see requests of every shape.
    std::vector<BYTE> fixed(data, data + size);
    for (size_t at = 0; at + wire::kRequestHeadSize <= fixed.size();) {
      BYTE* h = fixed.data() + at;
      h[0] = wire::kRequestMagic;
      h[1] = 0;
      if ((h[7] | h[8] << 8) < 2) h[7] = 2;
      h[9] = wire::Crc8(h, 9);
      at += wire::kRequestHeadSize + (size_t)(h[7] | h[8] << 8);
    }
    CHostSession s(withUsers, "fuzz");
    out.clear();
    s.Greeting(&out);
    s.Feed(fixed.data(), fixed.size(), &out);
  }
  return 0;
}
