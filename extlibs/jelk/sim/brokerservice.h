// The broker simulator's job functions: each request of a logged-in account answered from and
// into the database, orders filled against the extended host's option quotes, logins checked
// with a lock after repeated failures, the contracts taken from the host's option lists.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "extlibs/jelk/jobwire.h"
#include "extlibs/jelk/quotefeed.h"
#include "extlibs/jelk/sim/brokerstore.h"
#include "extlibs/jelk/sim/futuresdesk.h"
#include "extlibs/jelk/sim/outsidesignin.h"
#include "extlibs/jelk/sim/smsservice.h"

// What a failed login costs (brokersim's options, docs/trading-host.md).
struct LoginPolicy {
  int maxFailures = 3;        // failed logins of one account in a row that lock it ...
  int lockSeconds = 300;      // ... for this long
  int failureDelayMs = 1000;  // a failed login is answered after this
};

// Failed logins by account name, known or not (so that a lock tells nothing of which exist).
class CLoginGuard {
 public:
  explicit CLoginGuard(const LoginPolicy& policy) : m_policy(policy) {}
  bool Locked(const std::string& account, std::time_t now);
  // Counts a failure; true when it locked the account (until *until).
  bool Failed(const std::string& account, std::time_t now, std::time_t* until = nullptr);
  // The end of the account's lock, 0 when it is not locked.
  std::time_t LockedUntil(const std::string& account, std::time_t now);
  void Succeeded(const std::string& account);

 private:
  struct Entry {
    int failures = 0;
    std::time_t lockedUntil = 0;
    std::time_t last = 0;
  };
  static constexpr size_t kMaxEntries = 10000;
  LoginPolicy m_policy;
  std::mutex m_lock;
  std::map<std::string, Entry> m_entries;
};

class CBrokerService {
 public:
  CBrokerService(CBrokerStore* store, IOptionSource* quotes, const LoginPolicy& policy = {},
                 const SmsPolicy& sms = {})
      : m_store(store), m_quotes(quotes), m_policy(policy), m_guard(policy),
        m_sms([this](const std::string& a) { m_guard.Succeeded(a); }, [this] { return Clock(); }, sms),
        m_outside(store, &m_lock, &m_guard, [this] { return Clock(); }), m_futures(store, quotes) {}
  // Where the SMS codes go (before the server starts).
  void SetSmsOutbox(CSmsService::Outbox outbox) { m_sms.SetOutbox(std::move(outbox)); }
  // The clock orders are stamped, days told and locks timed by (the system's by default).
  void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }
  const LoginPolicy& Policy() const { return m_policy; }
  // A refusal a test sets: for the jobs of `function` (0: every job) the next `count` ones are
  // answered with the error `text` and change nothing; a count of 0 takes it away.
  void RefuseJobs(int function, int count, std::string text);
  // A delay a test sets: the next `count` answers of `function` are sent `ms` late (what the job
  // did is done at once; only its answer waits).
  void DelayJobs(int function, int count, int ms);
  // Where the automatic-exercise agreement is read: an address the status query names (a page
  // served on the loopback), or empty for the agreement's text itself.
  void SetAgreementPage(std::string url);
  // The delay of the answer to a job of `function` just handled (0: none); counts it.
  int TakeDelay(int function);
  // A login: the account when the password is right, "" otherwise.
  std::string Login(const jobwire::Request& login, jobwire::Answer* answer);
  // A job before a login (kFnPreLoginService): the SMS requests of a locked account, the
  // outside-account sign-in of unified accounts and their cloud flags.
  jobwire::Answer Service(const jobwire::Request& job);
  // One job of the session's account.
  jobwire::Answer Handle(const std::string& account, const jobwire::Request& job);
  // Ends the pending orders of earlier days and tries to fill the others against the quotes.
  void FillPending();
  // Reads the host's option lists again when they changed; the number of contracts listed
  // after it, -1 when the host could not be reached (the table is kept then).
  int RefreshContracts();
  // The end-of-day step: settles the exercises still pending (a call pays the strike and takes
  // the underlying, a put delivers it and is paid); the number settled, -1 on a failure.
  int SettleExercises();

 private:
  using Answer = jobwire::Answer;
  enum class Fill { Filled, Waiting, Ended };
  Answer Shareholders(const std::string& a);
  Answer Contracts(const std::string& underlying);
  Answer Funds(const std::string& a);
  Answer OrderInfo(const std::string& a, const jobwire::Request& r);
  Answer Order(const std::string& a, const jobwire::Request& r);
  // A stock order (1290), checked against the available funds or the shares not locked and
  // recorded waiting: the simulator fills no stock orders.
  Answer StockOrder(const std::string& a, const jobwire::Request& r);
  Answer StockCancel(const std::string& a, const jobwire::Request& r);
  Answer StockOrders(const std::string& a);
  Answer Cancel(const std::string& a, const jobwire::Request& r);
  Answer OpenOrders(const std::string& a);
  // Every order of today, or those of a reference whatever their day (a client asking after
  // midnight for the order it sent before), with the filled quantity, average fill price, stamp
  // and reason.
  Answer TodayOrders(const std::string& a, const jobwire::Request& r);
  // The fills whose day (yyyymmdd) lies from..to.
  Answer Deals(const std::string& a, const jobwire::Request& r);
  Answer Positions(const std::string& a, const jobwire::Request& r);
  Answer Unlockable(const std::string& a, const jobwire::Request& r);
  // The securities that can be locked as cover (1304): held and not yet locked.
  Answer Lockable(const std::string& a);
  // What of a security can be locked (113 "4") or unlocked (113 "5") now, in field 200.
  Answer CoverInfo(const std::string& a, const jobwire::Request& r);
  // Locks (113 "4") or unlocks (113 "5") a quantity of a security as cover.
  Answer CoverLock(const std::string& a, const jobwire::Request& r);
  // The ordinary account's trading password (the account's trade password): 1213 empty when right.
  Answer OrdinaryPassword(const std::string& a, const jobwire::Request& r);
  Answer IndicatorTypes(const jobwire::Request& r);
  Answer SetExercise(const std::string& a, const jobwire::Request& r);
  Answer ExerciseSettings(const std::string& a);
  // The automatic-exercise agreement: signed or not (1223) and where it is read (251, "kind#
  // title#content@"), signed (113 "10") or cancelled (113 "11").
  Answer AgreementStatus(const std::string& a);
  Answer SignAgreement(const std::string& a, const jobwire::Request& r);
  // The exercise data of a held contract (113 "3"), with the put check when a quantity comes.
  Answer ExerciseInfo(const std::string& a, const jobwire::Request& r);
  // An exercise order: the long position held for it, a call's money or a put's underlying
  // frozen until the settlement.
  Answer Exercise(const std::string& a, const jobwire::Request& r);
  Answer Exercises(const std::string& a, const jobwire::Request& r);
  std::string Floating(const std::vector<std::string>& positionRow);
  Answer BankInfo(const std::string& a, const jobwire::Request& r);
  Answer Transfer(const std::string& a, const jobwire::Request& r);
  // Money between the option account and the securities account (1108 "0" in, "1" out).
  Answer AccountTransfer(const std::string& a, const jobwire::Request& r);
  // The refusal of the passwords a demand (0 to 3) asks for, empty when they are right.
  std::string CheckDemand(const std::string& a, const std::string& bank, int demand, const jobwire::Request& r);
  Answer Transfers(const std::string& a, const jobwire::Request& r);
  Answer Statements(const std::string& a, const jobwire::Request& r);
  // One option's bid, ask and last price (fields 910, 930, 949) by its code in 140.
  Answer QuoteOf(const jobwire::Request& r);
  Answer Notices(const std::string& a);
  // The account's my-stocks list stored (1360) or answered (1362).
  Answer PutMyStocks(const std::string& a, const jobwire::Request& r);
  Answer GetMyStocks(const std::string& a, const jobwire::Request& r);
  // Fills one pending order when the quote allows, the whole fill in one transaction; an order
  // that can no longer fill is ended (refused, or cancelled when its contract is delisted).
  Fill TryFill(long long orderNo, std::string* reason);
  // Ends a pending order with a status and a reason, its frozen funds freed.
  bool EndOrder(long long orderNo, int status, const std::string& reason);
  std::string Now() const;   // "yyyymmdd hh:mm:ss"
  std::time_t Clock() const { return m_clock ? m_clock() : std::time(nullptr); }

  CBrokerStore* m_store;
  IOptionSource* m_quotes;
  LoginPolicy m_policy;
  CLoginGuard m_guard;
  std::function<std::time_t()> m_clock;
  int m_refuseFunction = 0, m_refuseCount = 0;   // under m_lock
  std::string m_refuseText;
  std::string m_agreementPage;                  // under m_lock
  int m_delayFunction = 0, m_delayCount = 0, m_delayMs = 0;   // under m_lock
  CSmsService m_sms;
  COutsideSignIn m_outside;
  CFuturesDesk m_futures;                       // under m_lock
  std::mutex m_lock;                            // one job at a time against the database
  std::mutex m_refreshLock;                     // one refresh of the lists at a time
  std::map<std::string, std::string> m_listMd5; // the lists as last read (under m_refreshLock)
};

// Functions the simulator serves.
extern const int kServedFunctions[];
extern const size_t kServedFunctionCount;
