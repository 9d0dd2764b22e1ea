// Loading and saving the quote host's user file, and adding users from their passwords.
#include "quotehost/userstore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "comm/wire/wireuser.h"

namespace {

// Keeps the host's login users as pairs of derived keys, never passwords, in a text file: one
// header line with magic, version, realm and iteration count, then one line a user with name, two
// hex keys and optional rights letters. Load checks the header through SetParams before it takes
// entries, and SetUser derives new keys from the same realm and iteration count. Entries sit in
// m_users under the folded name, so Find, SetRights and Load agree on who is the same user.
const char kMagic[] = "qelw-users";

// Folds ASCII letters only, independent of locale: "Li01" becomes "li01", while bytes above 0x7F
// stay as they are.
std::string Fold(const std::string& s) {
  std::string r = s;
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  }
  return r;
}

bool ValidName(const std::string& n) {
  if (n.empty() || n.size() > wire::kMaxLoginUser) return false;
  for (unsigned char c : n) {
    // Fields in the user file are split at whitespace, so a space or control byte in a name would
    // break its line. Bytes above 0x7F pass.
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool FromHex(const std::string& hex, BYTE* out, size_t n) {
  if (hex.size() != n * 2) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned v = 0;
    if (std::sscanf(hex.c_str() + i * 2, "%2x", &v) != 1) return false;
    // sscanf alone would also take a blank or sign before a single digit, such as " f" or "+f";
    // both characters must be hex digits.
    if (!std::isxdigit((unsigned char)hex[i * 2]) || !std::isxdigit((unsigned char)hex[i * 2 + 1]))
      return false;
    out[i] = (BYTE)v;
  }
  return true;
}

std::string ToHex(const BYTE* p, size_t n) {
  std::string s;
  char b[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

}  // namespace

bool ValidRealm(const std::string& realm) {
  if (realm.empty() || realm.size() > wire::kMaxRealm) return false;
  for (unsigned char c : realm) {
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

CUserStore::CUserStore() : m_realm("qelw"), m_iterations(wire::kDefaultLoginIterations) {}

// Changes both values or neither. Keys already stored are not derived again.
bool CUserStore::SetParams(const std::string& realm, DWORD iterations) {
  if (!ValidRealm(realm) || iterations < wire::kMinLoginIterations ||
      iterations > wire::kMaxLoginIterations)
    return false;
  m_realm = realm;
  m_iterations = iterations;
  return true;
}

bool CUserStore::Load(const char* path, std::string* error) {
  std::ifstream in(path ? path : "");
  if (!in) {
    *error = std::string("cannot read ") + (path ? path : "");
    return false;
  }
  std::string line;
  int lineNo = 0;
  bool haveHead = false;
  m_users.clear();
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    if (!haveHead) {
      std::string magic, realm;
      int version = 0;
      long long iterations = 0;
      if (!(ls >> magic >> version >> realm >> iterations) || magic != kMagic || version != 1 ||
          iterations <= 0 || !SetParams(realm, (DWORD)iterations)) {
        *error = "line " + std::to_string(lineNo) + ": not a user file header";
        return false;
      }
      haveHead = true;
      continue;
    }
    HostUser u;
    std::string stored, server, rest;
    // Rights are optional: when they are absent the stream has already failed, so the read of rest
    // fails too and the line passes. A fifth field makes the entry malformed.
    if (!(ls >> u.name >> stored >> server) || !ValidName(u.name) ||
        !FromHex(stored, u.storedKey, sizeof u.storedKey) ||
        !FromHex(server, u.serverKey, sizeof u.serverKey) ||
        ((ls >> u.rights) && !wire::ValidRightsLetters(u.rights.c_str())) || (ls >> rest)) {
      *error = "line " + std::to_string(lineNo) + ": malformed user entry";
      return false;
    }
    // For names that differ only in ASCII case, the later line wins.
    m_users[Fold(u.name)] = u;
  }
  if (!haveHead) {
    *error = "no user file header";
    return false;
  }
  return true;
}

bool CUserStore::Save(const char* path, std::string* error) const {
  std::string tmp = std::string(path) + ".tmp";
  // Written beside the target, so the rename stays within one directory and replaces the old file
  // in one step.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = "cannot write " + tmp;
    return false;
  }
  std::string text = std::string(kMagic) + " 1 " + m_realm + " " + std::to_string(m_iterations) + "\n";
  for (const auto& [key, u] : m_users) {
    text += u.name + " " + ToHex(u.storedKey, sizeof u.storedKey) + " " +
            ToHex(u.serverKey, sizeof u.serverKey) + (u.rights.empty() ? "" : " " + u.rights) +
            "\n";
  }
  bool ok = ::write(fd, text.data(), text.size()) == (ssize_t)text.size();
  // The data is flushed before the rename; && ok comes last so that fsync and close run even after
  // a failed write.
  ok = (::fsync(fd) == 0) && ok;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), path) != 0) {
    ::unlink(tmp.c_str());
    *error = std::string("cannot write ") + path;
    return false;
  }
  return true;
}

bool CUserStore::SetUser(const char* user, const char* password) {
  std::string name = user ? user : "";
  if (!ValidName(name)) return false;
  wire::LoginKeys keys;
  if (!wire::DeriveLoginKeys(m_realm.c_str(), name.c_str(), password, m_iterations, &keys))
    return false;
  HostUser u;
  u.name = name;
  // A new password keeps the user's rights; they are copied before the entry is overwritten below.
  if (const HostUser* old = Find(name.c_str())) u.rights = old->rights;
  std::memcpy(u.storedKey, keys.storedKey, sizeof u.storedKey);
  std::memcpy(u.serverKey, keys.serverKey, sizeof u.serverKey);
  wire::WipeBytes(&keys, sizeof keys);
  m_users[Fold(name)] = u;
  return true;
}

// The pointer refers into m_users, so a later Load, which clears the map, invalidates it.
const HostUser* CUserStore::Find(const char* user) const {
  auto it = m_users.find(Fold(user ? user : ""));
  return it == m_users.end() ? nullptr : &it->second;
}

bool CUserStore::SetRights(const char* user, const char* rights) {
  auto it = m_users.find(Fold(user ? user : ""));
  if (it == m_users.end() || !wire::ValidRightsLetters(rights)) return false;
  it->second.rights = rights ? rights : "";
  return true;
}
