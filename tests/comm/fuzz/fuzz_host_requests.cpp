// libFuzzer target: a byte stream as the quote host receives it from one client, fed whole and
// in two parts to its session (framing, dispatch, login, answers). Nothing may crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wirelogin.h"
#include "quotehost/hostsession.h"
#include "quotehost/userstore.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuoteHostConfig withUsers;
  withUsers.users = &Users();
  QuoteHostConfig open;
  open.openLogins = true;
  open.compressAbove = 0;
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
    // Whatever the host answered must itself be well-formed frames.
    size_t at = 0;
    while (at < out.size()) {
      wire::AnswerHead h;
      wire::Fault f;
      size_t n = wire::SplitAnswer(out.data() + at, out.size() - at, &h, &f);
      if (n == 0) __builtin_trap();
      at += n;
    }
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
