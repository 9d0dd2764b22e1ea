// User files for the quote host's login tests.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "comm/wire/wirelogin.h"

// Writes the user file `path` (realm "qelw-test", the fewest iterations) for "alice" with the
// stored key of her password "s3cret" and the server key of another password: a host holding it
// takes her proof but signs its answer with a key she does not expect.
inline bool WriteUsersWithForeignServerKey(const std::string& path) {
  wire::LoginKeys right, wrong;
  if (!wire::DeriveLoginKeys("qelw-test", "alice", "s3cret", wire::kMinLoginIterations, &right) ||
      !wire::DeriveLoginKeys("qelw-test", "alice", "other", wire::kMinLoginIterations, &wrong))
    return false;
  auto hex = [](const BYTE* p) {
    std::string s;
    char b[3];
    for (size_t i = 0; i < wire::kLoginKeySize; ++i) {
      std::snprintf(b, sizeof b, "%02x", p[i]);
      s += b;
    }
    return s;
  };
  std::ofstream out(path);
  out << "qelw-users 1 qelw-test " << wire::kMinLoginIterations << "\nalice "
      << hex(right.storedKey) << " " << hex(wrong.serverKey) << "\n";
  return static_cast<bool>(out.flush());
}
