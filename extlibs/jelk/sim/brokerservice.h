// The broker simulator's job functions: each request of a logged-in account answered from and
// into the database, orders filled against the extended host's option quotes.
#pragma once

#include <mutex>
#include <string>

#include "extlibs/jelk/jobwire.h"
#include "extlibs/jelk/sim/brokerstore.h"
#include "extlibs/jelk/quotefeed.h"

class CBrokerService {
 public:
  CBrokerService(CBrokerStore* store, CQuoteFeed* quotes) : m_store(store), m_quotes(quotes) {}
  // A login: the account when the password is right, "" otherwise.
  std::string Login(const jobwire::Request& login, jobwire::Answer* answer);
  // One job of the session's account.
  jobwire::Answer Handle(const std::string& account, const jobwire::Request& job);
  // Tries to fill the pending orders of every account against the current quotes.
  void FillPending();

 private:
  using Answer = jobwire::Answer;
  Answer Shareholders(const std::string& a);
  Answer Contracts(const std::string& underlying);
  Answer Funds(const std::string& a);
  Answer OrderInfo(const std::string& a, const jobwire::Request& r);
  Answer Order(const std::string& a, const jobwire::Request& r);
  Answer Cancel(const std::string& a, const jobwire::Request& r);
  Answer OpenOrders(const std::string& a);
  // Every order of today, with its filled quantity, average fill price and stamp.
  Answer TodayOrders(const std::string& a);
  // The fills whose day (yyyymmdd) lies from..to.
  Answer Deals(const std::string& a, const std::string& from, const std::string& to);
  Answer Positions(const std::string& a);
  Answer Unlockable(const std::string& a, const jobwire::Request& r);
  Answer Agreements(const std::string& a);
  Answer Notices(const std::string& a);
  // Fills one pending order when the quote allows; the whole fill in one transaction.
  bool TryFill(long long orderNo);

  CBrokerStore* m_store;
  CQuoteFeed* m_quotes;
  std::mutex m_lock;   // one job at a time against the database
};

// Functions the simulator serves.
extern const int kServedFunctions[];
extern const size_t kServedFunctionCount;
