// The broker simulator's futures desk: the futures contracts, the margin of one contract (a
// futures contract's value times its rate, an option's by the exchange formula), orders of the
// futures accounts filled against the quote host's best prices, their positions and funds.
#pragma once

#include <string>

#include "extlibs/jelk/jobwire.h"
#include "extlibs/jelk/quotefeed.h"
#include "extlibs/jelk/sim/brokerstore.h"

class CFuturesDesk {
 public:
  CFuturesDesk(CBrokerStore* store, IOptionSource* quotes) : m_store(store), m_quotes(quotes) {}
  // One job of the futures functions (jobwire::kFnFutures*) for the account; the caller holds
  // the service's lock.
  jobwire::Answer Handle(const std::string& account, const jobwire::Request& job, const std::string& now);
  // Tries to fill the waiting orders; those of an earlier day than today (yyyymmdd) are cancelled.
  void FillPending(const std::string& today);

  // The margin of one contract in 1/10000 units; false with the reason.
  bool MarginOf(int market, const std::string& code, long long* units, std::string* reason);

 private:
  jobwire::Answer Contracts();
  jobwire::Answer Margin(const jobwire::Request& r);
  jobwire::Answer Order(const std::string& account, const jobwire::Request& r, const std::string& now);
  jobwire::Answer Funds(const std::string& account);
  // Fills a waiting order when the quote allows; a market order without the other side is
  // cancelled, one that no longer has the money or the position is refused. Its status.
  int TryFill(long long orderNo);
  bool IsFuturesAccount(const std::string& account);

  CBrokerStore* m_store;
  IOptionSource* m_quotes;
};
