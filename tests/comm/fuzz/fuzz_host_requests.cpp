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

// A small market of ASCII texts (the fuzz build keeps literals in UTF-8), written once.
const CMarketFolder* Market() {
  static CMarketFolder* market = [] {
    char tmpl[] = "/tmp/qel_fuzz_market_XXXXXX";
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
    write("market.ini", "[Host]\nName=fuzz\n[Flags]\nFeatures=01 02\n[Hosts]\nH1=127.0.0.1,7709,1,0\n");
    write("sz.txt", "000001,A,2,100,1.5,10,1,1\n000002,B,2,100,2.5,10,1,1\n");
    write("sh.txt", "600000,C,2,100,3.5,10,1,1\n");
    write("gbbq.txt", "0,000001,20200101,1,1,0,0,0\n1,600000,20200101,11,0,0,2,0\n");
    write("notice.txt", "notice");
    write("files/a.txt", "some file content");
    auto* m = new CMarketFolder;
    std::string error;
    if (!m->Load(dir, &error)) __builtin_trap();
    return m;
  }();
  return market;
}

CHostStats g_stats;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuoteHostConfig withUsers;
  withUsers.users = &Users();
  QuoteHostConfig open;
  open.openLogins = true;
  open.compressAbove = 0;
  open.market = Market();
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
