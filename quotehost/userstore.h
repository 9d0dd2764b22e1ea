// CUserStore: the quote host's users. It keeps, per user, only the stored and server keys derived
// from the password (wirelogin.h), never the password, in a text file readable by its owner.
#pragma once

#include <map>
#include <string>

#include "comm/wire/wirelogin.h"

struct HostUser {
  std::string name;
  BYTE storedKey[wire::kLoginKeySize] = {};
  BYTE serverKey[wire::kLoginKeySize] = {};
  std::string rights;   // the user's rights letters (capital letters), empty for none
};

// File: a first line "qelw-users 1 <realm> <iterations>", then one line per user
// "<name> <stored key, 64 hex digits> <server key, 64 hex digits> [<rights letters>]"; "#" starts a
// comment line.
class CUserStore {
 public:
  CUserStore();
  // False with *error for a missing file or a malformed line.
  bool Load(const char* path, std::string* error);
  // Written to a temporary file with owner-only rights, then renamed over path.
  bool Save(const char* path, std::string* error) const;

  // Realm and iteration count of a new store; false for values outside the protocol's limits.
  bool SetParams(const std::string& realm, DWORD iterations);
  const std::string& Realm() const { return m_realm; }
  DWORD Iterations() const { return m_iterations; }

  // Adds the user or replaces its keys; false for a name the file cannot hold.
  bool SetUser(const char* user, const char* password);
  // Sets the rights letters of a user in the store; false for an unknown user or letters that are
  // not capital letters (at most 32).
  bool SetRights(const char* user, const char* rights);
  const HostUser* Find(const char* user) const;
  size_t Count() const { return m_users.size(); }

 private:
  std::string m_realm;
  DWORD m_iterations;
  std::map<std::string, HostUser> m_users;   // keyed by the folded name
};

// A realm the protocol accepts: 1..32 printable ASCII characters.
bool ValidRealm(const std::string& realm);
