// The simulator's outside-account sign-in of unified accounts, served before a login: an account
// of another party (kind and login name) signs in the unified account it is bound to and gets a
// session token; the token checks the sign-in, gives the unified account's bound trade accounts
// and answers its cloud flags. Requests and results are JSON texts.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "extlibs/jelk/sim/brokerstore.h"

class CLoginGuard;

class COutsideSignIn {
 public:
  static constexpr int kSessionSeconds = 600;
  static constexpr size_t kMaxSessions = 10000;
  // The store is used under storeLock; failed passwords count against the guard.
  COutsideSignIn(CBrokerStore* store, std::mutex* storeLock, CLoginGuard* guard,
                 std::function<std::time_t()> clock)
      : m_store(store), m_storeLock(storeLock), m_guard(guard), m_clock(std::move(clock)) {}
  // Whether the category is one of this service's.
  static bool Serves(const std::string& category);
  // "TP:SignIn" {kind, login, password}: [[0, ""], [unified id, user id, token]];
  // "TP:Check" {kind, token}: [[0, ""], [unified id, user id], [account, kind, host type]...];
  // "ZXG.CLOUD_MESSAGE_QUERY" {token, query: [{QELID, GroupName, KeyName}]}:
  // [[0, ""], [group], [key], [value]]. A failure is [[status, reason]].
  std::string Call(const std::string& category, const std::string& params);

 private:
  struct Session {
    std::string unifiedId;
    int kind = 0;
    std::time_t until = 0;
  };
  std::string SignIn(int kind, const std::string& login, std::string password);
  std::string Check(int kind, const std::string& token);
  std::string Cloud(const std::string& token, const std::string& query);
  const Session* Find(const std::string& token, std::time_t now);   // under m_lock

  CBrokerStore* m_store;
  std::mutex* m_storeLock;
  CLoginGuard* m_guard;
  std::function<std::time_t()> m_clock;
  std::mutex m_lock;
  std::map<std::string, Session> m_sessions;   // token -> session
};
