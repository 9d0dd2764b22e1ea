// The broker simulator's functions over the database.
#include "extlibs/jelk/sim/brokerservice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "extlibs/jelk/sim/optionlist.h"

namespace {

using jobwire::Answer;
using jobwire::Request;

// Upper bound ParseWhole gets for option order and exercise quantities. OrderInfo also cuts its
// opening maxima at this number, so the form does not offer an opening quantity that Order would
// then refuse as out of range.
constexpr long long kMaxQuantity = 1000000;
constexpr long long kMaxPrice = 999999999;   // 99999.9999 yuan
// Fifteen digits, the largest order number that Cancel and StockCancel accept in field 146. It
// stays far below the limit of long long.
constexpr long long kMaxOrderNo = 999999999999999LL;

// A field set again replaces the earlier text (a market order's price "1.00" after the text).
std::string FieldOf(const Request& r, uint32_t id) {
  for (auto f = r.fields.rbegin(); f != r.fields.rend(); ++f)
    if (f->id == id) return f->text;
  // A field that is absent and one sent empty both come back as an empty string. Code that must
  // tell them apart asks HasField first.
  return std::string();
}

// Whole days from one yyyymmdd to another (negative when `to` is earlier), 0 for a bad date.
long DaysUntil(const std::string& from, const std::string& to) {
  // Reads the first eight characters as year, month and day, so a stamp with a time after the date
  // works as well. Digits are not checked against the calendar: timegm carries a day past the end
  // of a month into the next one.
  auto day = [](const std::string& t, long* out) {
    if (t.size() < 8) return false;
    std::tm d = {};
    d.tm_year = std::atoi(t.substr(0, 4).c_str()) - 1900;
    d.tm_mon = std::atoi(t.substr(4, 2).c_str()) - 1;
    d.tm_mday = std::atoi(t.substr(6, 2).c_str());
    d.tm_hour = 12;
    // timegm takes the fields as UTC, so no daylight saving change can make a day shorter or
    // longer than 86400 seconds. 20240131 to 20240201 therefore comes out as exactly 1.
    std::time_t v = timegm(&d);
    // -1 is also a valid time, one second before 1970, but a time set to noon cannot land on it.
    // With tm_hour at 12 a -1 here means failure and nothing else.
    if (v == (std::time_t)-1) return false;
    *out = (long)(v / 86400);
    return true;
  };
  long a = 0, b = 0;
  // A bad date on either side gives 0, the same value as two equal dates, so the result alone does
  // not tell the two cases apart.
  return day(from, &a) && day(to, &b) ? b - a : 0;
}
constexpr long kNearExpiryDays = 7;   // an expiry this close is reported as near (250 "1")
// True for a field that was sent, even with empty text. The dispatch in Handle and the optional
// fields of many jobs rest on this difference from FieldOf.
bool HasField(const Request& r, uint32_t id) {
  for (const auto& f : r.fields)
    if (f.id == id) return true;
  return false;
}

// Builds a refusal with its text and no rows. Function and sequence number stay unset here; Handle
// stamps them on whatever answer a job method returns, so those methods can return this directly.
Answer Error(const char* text) {
  Answer a;
  a.error = true;
  a.errorText = text;
  return a;
}

// Yuan with two places, rounded half away from zero.
std::string Money(long long v) {
  char b[64];
  // Amounts are kept in ten-thousandths of a yuan, so 100 of them make a cent and adding 50
  // rounds. 12349 gives 123 cents, printed 1.23, and 12350 gives 124, printed 1.24. Working on the
  // absolute value makes negative amounts round the same way.
  long long cents = (std::llabs(v) + 50) / 100;
  // The sign is left off when the amount rounds to nothing: -49 gives 0 cents and prints as 0.00,
  // not -0.00.
  std::snprintf(b, sizeof b, "%s%lld.%02lld", v < 0 && cents ? "-" : "", cents / 100, cents % 100);
  return b;
}
std::string Price(long long v) {
  char b[64];
  // Four places show a price in full, so nothing is rounded: 12345 prints as 1.2345. The sign is
  // written apart from the digits because the whole part of a small negative value is 0 and would
  // lose it, as with -5, which prints as -0.0005.
  std::snprintf(b, sizeof b, "%s%lld.%04lld", v < 0 ? "-" : "", std::llabs(v) / kUnit, std::llabs(v) % kUnit);
  return b;
}
// A quoted price in units; 0 for none (a quote is a positive float of at most 4 places).
long long ToUnits(double v) { return v > 0 && v < 1e9 ? std::llround(v * kUnit) : 0; }
// A stored integer column.
long long Num(const std::string& s) { return std::atoll(s.c_str()); }

// Accepts letters, digits, minus and underscore up to the protocol's length. An empty reference is
// invalid too, but the callers test only when the field was sent: no reference is fine, a
// reference sent empty is refused.
bool ValidRef(const std::string& s) {
  if (s.empty() || s.size() > jobwire::kMaxOrderRef) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_'))
      return false;
  return true;
}

// Price types (field 166): 0 limit for the day, 1 limit fill-or-kill, 7 limit at the own best
// price, the others market orders filled at once at the other side's best price or cancelled.
bool IsLimitType(int t) { return t == 0 || t == 1 || t == 7; }
// Type 1 belongs to both groups. TryFill holds it to its limit price as IsLimitType says, and
// Order then cancels it when that first try leaves it waiting. Types 0 and 7 may wait for a later
// pass.
bool FillsAtOnceOrNot(int t) { return t != 0 && t != 7; }

// One row of the contracts table. Type 0 is a call and 1 a put; strike is in price units; unit is
// the number of shares in one contract. market goes out to clients and finds the shareholder code,
// while quoteMarket is the one used to ask for quotes.
struct Contract {
  std::string code, tradingCode, name, underlying, underlyingName, expiry;
  int type = 0, market = 0, quoteMarket = 0;
  long long strike = 0, unit = 0;
  bool listed = false;
};

// Returns false and leaves *c untouched when the code is unknown. A contract no longer listed is
// still found, so that holders can see and exercise it; a caller that takes orders must test
// c->listed itself, as Order and OrderInfo do.
bool LoadContract(CBrokerStore* s, const std::string& code, Contract* c) {
  bool found = false;
  s->Exec("SELECT code, trading_code, name, underlying, underlying_name, type, market, strike,"
          " expiry, unit, quote_market, listed FROM contracts WHERE code=?",
          {code}, [&](const std::vector<std::string>& r) {
            // The struct is filled by position: six strings first, then type, market and
            // quoteMarket, then strike, unit and listed. The columns of the query stand in another
            // order, so expiry is r[8] and quote_market r[10]. A change to the members or to the
            // SELECT has to be carried over here.
            found = true;
            *c = Contract{r[0], r[1], r[2], r[3], r[4], r[8], (int)Num(r[5]), (int)Num(r[6]),
                          (int)Num(r[10]), Num(r[7]), Num(r[9]), Num(r[11]) != 0};
          });
  return found;
}

// The account's money in units. margin is held against short positions, frozen against waiting
// opening orders and call exercises not yet settled; what is left of the balance can be spent.
// Members of CBrokerService write ::Funds because their own method Funds hides this name.
struct Funds {
  long long balance = 0, margin = 0, frozen = 0;
  long long Available() const { return balance - margin - frozen; }
};
// An account without a funds row reads as zeros, so Available is 0 and whatever costs money is
// refused without a special case.
Funds LoadFunds(CBrokerStore* s, const std::string& account) {
  Funds f;
  s->Exec("SELECT balance, margin, frozen FROM funds WHERE account=?", {account},
          [&](const std::vector<std::string>& x) { f = {Num(x[0]), Num(x[1]), Num(x[2])}; });
  return f;
}

// side 0 long, 1 short.
struct Position {
  // cost is the average price of one share of the underlying in price units, while margin is the
  // total held for the whole row, not for one contract. today counts the contracts opened today
  // and does not exceed qty after a close.
  long long qty = 0, today = 0, cost = 0, margin = 0;
};
// No row reads as an empty position. TryFill relies on that for the first open of a contract: it
// adds to zeros and writes the result back with an upsert.
Position LoadPosition(CBrokerStore* s, const std::string& account, const std::string& code, int side) {
  Position p;
  s->Exec("SELECT qty, today, cost, margin FROM option_positions WHERE account=? AND contract=? AND side=?",
          {account, code, std::to_string(side)},
          [&](const std::vector<std::string>& x) { p = {Num(x[0]), Num(x[1]), Num(x[2]), Num(x[3])}; });
  return p;
}
// The side an order acts on: an opening buy the long side, an opening sell the short side; a
// closing buy takes the short side back, a closing sell the long side.
int SideOf(int op, int direction) { return op == 1 ? direction : 1 - direction; }

// Side 2 holds covered shorts: calls sold against locked underlying shares, without margin.
const int kCoveredSide = 2;

// What a position can still be closed by: its quantity less the closing orders waiting on it.
long long Closable(CBrokerStore* s, const std::string& account, const std::string& code, int side) {
  long long waiting = 0;
  bool covered = side == kCoveredSide;
  // A closing order has the opposite direction to the side it closes, hence 1 - side. Closes of
  // the short side and of the covered side are both buys, direction 0, and just the covered flag
  // keeps them apart. COALESCE turns the sum over no rows into 0.
  s->Exec("SELECT COALESCE(SUM(qty), 0) FROM orders WHERE account=? AND contract=? AND op=2 AND"
          " direction=? AND covered=? AND status=0",
          {account, code, covered ? "0" : std::to_string(1 - side), covered ? "1" : "0"},
          [&](const std::vector<std::string>& x) { waiting = Num(x[0]); });
  // With 10 contracts held and closing orders for 4 waiting, 6 can still be closed. Without the
  // subtraction two waiting orders could be promised the same contracts. The callers that show the
  // number to a client clamp it at 0.
  return LoadPosition(s, account, code, side).qty - waiting;
}

// Locked shares held back for pending put exercises (the delivery): not free to unlock.
long long ExerciseFrozen(CBrokerStore* s, const std::string& account, const std::string& code) {
  // Exercise adds a put's shares to the locked count, and SettleExercises takes them out again.
  // Between the two they look like locked cover, so FreeCover has to subtract this sum.
  long long frozen = 0;
  s->Exec("SELECT COALESCE(SUM(unit * qty), 0) FROM exercises WHERE account=? AND underlying=?"
          " AND type=1 AND status=0", {account, code},
          [&](const std::vector<std::string>& x) { frozen = std::atoll(x[0].c_str()); });
  return frozen;
}

// Locked shares that cover short calls: the covered positions and the covered opens waiting.
long long CoverInUse(CBrokerStore* s, const std::string& account, const std::string& underlying) {
  // Counts shares, not contracts: unit times quantity. A covered open counts from the moment it
  // waits; when it fills, its quantity moves from the orders sum to the positions sum and the
  // total stays the same. Waiting closes are not deducted, since their position still needs its
  // cover until they fill.
  long long held = 0, waiting = 0;
  s->Exec("SELECT COALESCE(SUM(c.unit * p.qty), 0) FROM option_positions p JOIN contracts c ON"
          " c.code=p.contract WHERE p.account=? AND p.side=2 AND c.underlying=?", {account, underlying},
          [&](const std::vector<std::string>& x) { held = Num(x[0]); });
  s->Exec("SELECT COALESCE(SUM(c.unit * o.qty), 0) FROM orders o JOIN contracts c ON c.code=o.contract"
          " WHERE o.account=? AND o.covered=1 AND o.op=1 AND o.status=0 AND c.underlying=?",
          {account, underlying}, [&](const std::vector<std::string>& x) { waiting = Num(x[0]); });
  return held + waiting;
}

// Locked shares not yet covering anything nor held for a delivery.
long long FreeCover(CBrokerStore* s, const std::string& account, const std::string& underlying) {
  long long locked = 0;
  s->Exec("SELECT locked FROM stock_positions WHERE account=? AND code=?", {account, underlying},
          [&](const std::vector<std::string>& x) { locked = Num(x[0]); });
  // With 30000 shares locked, 10000 of them for a put exercise and one covered contract of 10000
  // shares, 10000 remain free. The floor at 0 keeps a negative number out of the divisions and
  // comparisons of the callers.
  return std::max(0LL, locked - ExerciseFrozen(s, account, underlying) - CoverInUse(s, account, underlying));
}

// Whether the free cover takes qty more covered contracts.
bool CoverFits(CBrokerStore* s, const std::string& account, const Contract& c, long long qty) {
  // Integer division counts whole contracts: 25000 free shares at 10000 a contract cover 2, and a
  // third does not fit. The test of the unit comes first because it also guards the division.
  return c.unit > 0 && qty <= FreeCover(s, account, c.underlying) / c.unit;
}

// The cover a covered order takes: an open the free locked shares, locking the unlocked rest
// when autoLock allows; a close its covered position.
bool TakeCover(CBrokerStore* s, const std::string& account, const Contract& c, long long op,
                long long qty, bool autoLock, std::string* refusal) {
  // Order calls this inside its transaction, so that shares locked here and the order that needs
  // them are kept or dropped together. On false, refusal holds the text for the client, or stays
  // empty when the database update failed.
  if (op == 2) {
    if (Closable(s, account, c.code, kCoveredSide) >= qty) return true;
    *refusal = "可平仓数量不足";
    return false;
  }
  long long need = 0;
  // MulMoney serves as a multiplication that reports a result out of range; the 1 stands in for
  // the factor not needed. A false is answered as a wrong quantity.
  if (!MulMoney(c.unit, 1, qty, &need)) { *refusal = "委托数量错误"; return false; }
  long long shortfall = need - FreeCover(s, account, c.underlying);
  if (shortfall <= 0) return true;
  if (autoLock) {
    // Locks what the account holds unlocked, as far as it reaches.
    long long unlocked = 0;
    s->Exec("SELECT qty - locked FROM stock_positions WHERE account=? AND code=?",
                  {account, c.underlying}, [&](const std::vector<std::string>& x) { unlocked = Num(x[0]); });
    // The whole shortfall is locked or nothing is. If 20000 shares are needed and 5000 are free
    // cover, the 15000 missing are locked when at least that many are unlocked. Cancelling the
    // order later returns no lock: EndOrder gives back money only, and the shares then count as
    // free cover.
    if (unlocked >= shortfall)
      return s->Exec("UPDATE stock_positions SET locked=locked+? WHERE account=? AND code=?",
                           {std::to_string(shortfall), account, c.underlying});
  }
  *refusal = "可用备兑券不足";
  return false;
}

// Margin of qty short contracts: (premium + 12% of the strike) x unit each.
bool ShortMargin(const Contract& c, long long premium, long long qty, long long* out) {
  // Example with a premium of 0.0500 (500 units), a strike of 3.0000 (30000 units) and 10000
  // shares: 500 + 3600 = 4100 units a share, or 4100 yuan for one contract. The strike's share is
  // cut to whole units. Freezing, filling and the form's maxima all use this one formula, so they
  // agree.
  return MulMoney(premium + c.strike * 12 / 100, c.unit, qty, out);
}

// The stored reason replaces the standard text for a cancelled or refused order, so a client
// learns why it ended. Pending and filled orders ignore it. A status not named here falls to the
// default and reads as refused.
std::string StatusText(int status, const std::string& reason) {
  switch (status) {
    case jobwire::kOrderPending: return "委托已提交";
    case jobwire::kOrderFilled: return "委托已成交";
    case jobwire::kOrderCancelled: return reason.empty() ? "委托已撤单" : reason;
    default: return reason.empty() ? "委托已拒绝" : reason;
  }
}

}  // namespace

// Handle does not consult this table; it decides by its own switch. A function added to the one
// does not appear in the other by itself.
const int kServedFunctions[] = {102,  322,  1290, 1292, 1294, 1296, 1300, 1302, 1304, 1306, 1308,
                                1310, 1312, 1314, 1318, 1320, 1322, 1324, 1332,
                                1380, 1382, 1384, 1386};
const size_t kServedFunctionCount = sizeof kServedFunctions / sizeof kServedFunctions[0];

// ---- Logins ----------------------------------------------------------------------------------

bool CLoginGuard::Locked(const std::string& account, std::time_t now) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_entries.find(account);
  // The lock is over at lockedUntil itself, since the comparison is strict. The expired entry
  // stays in the map until the next Failed resets it, Succeeded erases it or a new name pushes it
  // out.
  return it != m_entries.end() && now < it->second.lockedUntil;
}

// Gives 0 for an account that is not locked, so one call under one lock answers both whether and
// until when. Login needs the time too, for the ticket that can unlock the account.
std::time_t CLoginGuard::LockedUntil(const std::string& account, std::time_t now) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_entries.find(account);
  return it != m_entries.end() && now < it->second.lockedUntil ? it->second.lockedUntil : 0;
}

// Counts one failed login and returns true when this one starts a lock; *until is written in that
// case only and may be null. If maxFailures were 3, the first two failures would return false and
// the third true, with the lock ending lockSeconds after now.
bool CLoginGuard::Failed(const std::string& account, std::time_t now, std::time_t* until) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_entries.find(account);
  if (it == m_entries.end()) {
    // Login reports failures for names that do not exist as well, so the map would grow with
    // whatever names clients send. One entry goes out before a new one comes in, which keeps the
    // size at kMaxEntries at the most.
    if (m_entries.size() >= kMaxEntries) {
      // Room for the new name: the entry failed longest ago that is not locked, else the oldest.
      auto drop = m_entries.end();
      // A plain scan over the entries, run only when a new name fails while the map is full. The
      // first entry becomes the candidate because drop still equals end().
      for (auto e = m_entries.begin(); e != m_entries.end(); ++e) {
        bool locked = now < e->second.lockedUntil;
        bool dropLocked = drop != m_entries.end() && now < drop->second.lockedUntil;
        // An entry that is not locked beats a locked one whatever their ages, so that filling the
        // map with other names does not lift a lock while an unlocked entry remains. Between two
        // entries in the same state the one whose last failure is older goes.
        if (drop == m_entries.end() || (dropLocked && !locked) ||
            (dropLocked == locked && e->second.last < drop->second.last))
          drop = e;
      }
      m_entries.erase(drop);
    }
    it = m_entries.emplace(account, Entry()).first;
  }
  Entry& e = it->second;
  if (e.lockedUntil && now >= e.lockedUntil) e = Entry();   // a lock that ran out starts anew
  e.last = now;
  if (++e.failures >= m_policy.maxFailures) {
    e.lockedUntil = now + m_policy.lockSeconds;
    // The count restarts together with the lock. Otherwise the first failure after the lock ended
    // would start from the full count.
    e.failures = 0;
    if (until) *until = e.lockedUntil;
    return true;
  }
  return false;
}

// Drops the whole entry, so failures before a successful login do not add up with later ones.
// Erasing an account that has no entry does nothing.
void CLoginGuard::Succeeded(const std::string& account) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_entries.erase(account);
}

// Returns the account when the login holds and an empty string when it does not; *answer is filled
// either way. The order is lock check, password check, then recording the outcome in the guard,
// and m_lock is taken just for the short stretches that use the store.
std::string CBrokerService::Login(const Request& login, Answer* answer) {
  std::string account = FieldOf(login, 121);
  std::string password = FieldOf(login, 1217);
  std::time_t now = Clock();
  std::time_t lockedUntil = m_guard.LockedUntil(account, now);
  bool locked = lockedUntil != 0;
  bool ok = false;
  // A locked account skips the password check altogether, so even the right password is refused
  // until the lock ends, and attempts made meanwhile are not counted.
  if (!locked) {
    // The same derivation for an unknown account as for a known one; outside the job lock.
    StoredSecret secret;
    bool known;
    {
      std::lock_guard<std::mutex> hold(m_lock);
      known = m_store->LoadSecret(account, false, &secret);
    }
    // Verify has to stand first: && stops at the first false, so testing known before it would
    // skip the derivation for an unknown account and make that answer come faster. The job lock is
    // already released here, so a slow derivation does not hold up other sessions.
    ok = CBrokerStore::Verify(secret, password) && known && !account.empty();
    if (ok) m_guard.Succeeded(account);
    else locked = m_guard.Failed(account, now, &lockedUntil);   // the failure that locks says so
  }
  // Wiped before the branches, so that the refusal and the success both go on without the
  // password. Nothing below reads it.
  jobwire::Wipe(&password);
  if (!ok) {
    *answer = Error(locked ? "登录失败次数过多，账号已暂时锁定，请稍后再试" : "账号或密码错误");
    // A refusal that carries a row: the answer keeps its error text and gains the ticket and the
    // masked number. lockedUntil is set on both ways here, by LockedUntil for a lock already
    // running and by Failed for one that has just begun.
    if (locked) {
      // A bound phone may unlock it: its ticket and masked number for the SMS requests.
      std::string phone;
      {
        std::lock_guard<std::mutex> hold(m_lock);
        phone = m_store->PhoneOf(account);
      }
      std::string masked;
      if (!phone.empty()) {
        std::string ticket = m_sms.Ticket(account, phone, lockedUntil, &masked);
        answer->AddRow({{jobwire::kFieldPhoneTicket, ticket}, {jobwire::kFieldMaskedPhone, masked}});
      }
    }
    // The empty string marks the failed login for the caller. This is also why an empty account
    // name is refused above even if its password were to match.
    return std::string();
  }
  // Taken again because the password was checked without the lock. It stays held to the end, so
  // the name and the shareholder rows are read together.
  std::lock_guard<std::mutex> hold(m_lock);
  *answer = Answer();
  std::string name;
  m_store->Exec("SELECT name FROM accounts WHERE account=?", {account},
                [&](const std::vector<std::string>& r) { name = r[0]; });
  // One row for each shareholder code, with the account and the name repeated in it. An account
  // that has none still logs in, with an answer that has no rows.
  m_store->Exec("SELECT code, market FROM shareholders WHERE account=? ORDER BY market", {account},
                [&](const std::vector<std::string>& r) {
                  answer->AddRow({{121, account}, {124, name}, {123, r[0]}, {125, r[1]}});
                });
  return account;
}

// ---- Jobs ------------------------------------------------------------------------------------

std::string CBrokerService::Now() const {
  // Produces local time such as 20240131 09:30:00. The first eight characters are the day, and the
  // text sorts in time order; the queries that cut substr(stamp, 1, 8) and FillPending's
  // comparison of days depend on this form.
  char b[32];
  std::time_t t = Clock();
  std::tm local;
  localtime_r(&t, &local);
  std::strftime(b, sizeof b, "%Y%m%d %H:%M:%S", &local);
  return b;
}

// Answers without an account and without taking m_lock, as it touches neither the store nor the
// job state here. Since it does not pass through Handle, it sets the function and the sequence
// number itself.
Answer CBrokerService::Service(const Request& r) {
  Answer a;
  const std::string category = FieldOf(r, jobwire::kFieldServiceCategory);
  std::string params = FieldOf(r, jobwire::kFieldServiceParams);
  a.AddRow({{jobwire::kFieldServiceResult,
             COutsideSignIn::Serves(category) ? m_outside.Call(category, params) : m_sms.Call(category, params)}});
  // The parameters are a copy made by FieldOf and are wiped as soon as the call that needs them
  // has returned.
  jobwire::Wipe(&params);
  a.function = r.function;
  a.seq = r.seq;
  return a;
}

// Makes the next count jobs of one function fail with the given text; function 0 stands for any. A
// new call replaces the earlier rule, and a count of 0 or less ends it. Handle counts it down
// under the same lock.
void CBrokerService::RefuseJobs(int function, int count, std::string text) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_refuseFunction = function;
  m_refuseCount = count > 0 ? count : 0;
  m_refuseText = std::move(text);
}

void CBrokerService::DelayJobs(int function, int count, int ms) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_delayFunction = function;
  // Either value at 0 or below switches the delay off, so TakeDelay hands out positive waits or 0
  // and nothing else.
  m_delayCount = count > 0 && ms > 0 ? count : 0;
  m_delayMs = ms;
}

// Takes one delay from the count and returns how long to wait, 0 for no wait. It does not sleep
// itself: the lock is released on return, so a wait made by the caller does not hold up the jobs
// of other sessions.
int CBrokerService::TakeDelay(int function) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_delayCount <= 0 || (m_delayFunction != 0 && m_delayFunction != function)) return 0;
  --m_delayCount;
  return m_delayMs;
}

// One lock spans the whole job, so jobs from different sessions run one after another. Job methods
// that check first and write afterwards without a transaction, such as StockOrder, count on this.
// They must not take m_lock themselves, nor call methods that do, such as FillPending or
// RefuseJobs, because a std::mutex cannot be locked twice by one thread.
Answer CBrokerService::Handle(const std::string& account, const Request& r) {
  std::lock_guard<std::mutex> hold(m_lock);
  Answer a;
  // A job speaks for the session's own account only (the one exception sends no fields at all).
  if (HasField(r, 121) && FieldOf(r, 121) != account) {
    a = Error("资金账号与登录账号不符");
  } else if (m_refuseCount > 0 && (m_refuseFunction == 0 || m_refuseFunction == r.function)) {
    // Counted down only for a job that passed the account test, so a request for another account
    // does not use up one of the refusals.
    --m_refuseCount;
    a = Error(m_refuseText.c_str());
  } else {
    switch (r.function) {
      case 102: a = QuoteOf(r); break;
      case 322: a = Notices(account); break;
      // With an order number and no code: the cancel of a waiting stock order.
      case 1290: a = HasField(r, 146) && !HasField(r, 140) ? StockCancel(account, r) : StockOrder(account, r); break;
      case 1292: a = StockOrders(account); break;
      // One function number carries many jobs, and the order of the tests matters. An order number
      // without a contract is a cancel whatever 113 says; then 113 picks the job. Whatever is left
      // goes to Order, which refuses a category other than 1 or 2.
      case 1294:
        a = HasField(r, 146) && !HasField(r, 391) ? Cancel(account, r)
            : FieldOf(r, 113) == "3"             ? Exercise(account, r)
            : FieldOf(r, 113) == "6"             ? Transfer(account, r)
            : FieldOf(r, 113) == "7"             ? AccountTransfer(account, r)
            : FieldOf(r, 113) == "10" || FieldOf(r, 113) == "11" ? SignAgreement(account, r)
            : FieldOf(r, 113) == "4" || FieldOf(r, 113) == "5" ? CoverLock(account, r)
                                                 : Order(account, r);
        break;
      case 1296: a = Contracts(""); break;
      // The question that goes before the matching 1294 job, split by the same field 113. The
      // rest, an empty 113 included, is taken as a question about an order.
      case 1300:
        a = FieldOf(r, 113) == "3"   ? ExerciseInfo(account, r)
            : FieldOf(r, 113) == "10" ? AgreementStatus(account)
            : FieldOf(r, 113) == "6" ? BankInfo(account, r)
            : FieldOf(r, 113) == "4" || FieldOf(r, 113) == "5" ? CoverInfo(account, r)
                                     : OrderInfo(account, r);
        break;
      case 1302: a = Funds(account); break;
      // The list asks with an operation (113) or a kind (234); the ordinary-account password
      // comes alone.
      case 1306:
        a = HasField(r, 1217) && !HasField(r, 113) && !HasField(r, 234)
                ? OrdinaryPassword(account, r)
                : Unlockable(account, r);
        break;
      case 1308: a = TodayOrders(account, r); break;   // the order window's order list
      case 1310: a = OpenOrders(account); break;
      case 1324: a = OpenOrders(account); break;   // the cancel page's extended list
      case 1312: a = TodayOrders(account, r); break;
      case 1314: a = Deals(account, r); break;
      case 1298: a = Contracts(""); break;
      // The password is checked only when field 1217 came with the request; without it the list is
      // answered directly. Unlockable follows the same rule for its list.
      case 1304:
        a = HasField(r, 1217) && !m_store->CheckPassword(account, FieldOf(r, 1217), true)
                ? Error("交易密码错误")
                : Lockable(account);
        break;
      case 1316: a = Deals(account, r); break;
      // All four share one method. It reads the function number again to limit 1328 to settled
      // exercises.
      case 1326: case 1328: case 1334: case 1344: a = Exercises(account, r); break;
      case 1336: a = Transfers(account, r); break;
      case 1338: case 1350: a = Statements(account, r); break;
      case 1342: case 1346: case 1348: a = Notices(account); break;
      case 1352: a = Answer{}; break;   // covered shortfalls: the simulator locks no covered stock
      case 1318: a = Shareholders(account); break;
      case 1320: a = Positions(account, r); break;
      case 1322: a = Contracts(FieldOf(r, 140)); break;
      case 1332: a = ExerciseSettings(account); break;
      case 1330: a = SetExercise(account, r); break;
      case 172: a = IndicatorTypes(r); break;
      case jobwire::kFnPutMyStocks: a = PutMyStocks(account, r); break;
      case jobwire::kFnGetMyStocks: a = GetMyStocks(account, r); break;
      // The futures jobs run under the same lock and are handed the current time as a stamp, so
      // both halves of the simulator date their records from one clock.
      case jobwire::kFnFuturesContracts: case jobwire::kFnFuturesMargin: case jobwire::kFnFuturesOrder:
      case jobwire::kFnFuturesFunds:
        a = m_futures.Handle(account, r, Now());
        break;
      default: {
        char t[64];
        std::snprintf(t, sizeof t, "功能%d暂不支持", r.function);
        a = Error(t);
      }
    }
  }
  // Set at the end for errors and results alike, because the methods above return fresh answers
  // that do not know which request they belong to.
  a.function = r.function;
  a.seq = r.seq;
  return a;
}

Answer CBrokerService::Shareholders(const std::string& account) {
  Answer a;
  m_store->Exec("SELECT code, market FROM shareholders WHERE account=? ORDER BY market", {account},
                [&](const std::vector<std::string>& r) {
                  a.AddRow({{123, r[0]}, {125, r[1]}, {100, r[1]}});
                });
  return a;
}

Answer CBrokerService::Contracts(const std::string& underlying) {
  Answer a;
  // An empty underlying switches the filter off and lists each listed contract, which is why the
  // parameter is bound twice: once for the test and once for the comparison.
  m_store->Exec("SELECT code, trading_code, name, underlying, underlying_name, type, market,"
                " strike, expiry, unit FROM contracts WHERE listed=1 AND (?='' OR underlying=?)"
                " ORDER BY code",
                {underlying, underlying}, [&](const std::vector<std::string>& r) {
                  a.AddRow({{391, r[0]}, {510, r[1]}, {511, r[2]}, {140, r[3]}, {141, r[4]},
                            {333, r[5]}, {125, r[6]}, {145, Price(Num(r[7]))}, {540, r[8]},
                            {542, r[9]}});
                });
  return a;
}

Answer CBrokerService::QuoteOf(const Request& r) {
  Contract c;
  // Here field 140 carries the contract code, where most other jobs use 391 for it. A contract
  // that is no longer listed is accepted, and a side of the quote without a price goes out as
  // 0.0000.
  if (!LoadContract(m_store, FieldOf(r, 140), &c)) return Error("合约不存在");
  SimQuote q;
  if (!m_quotes || !m_quotes->Quote(c.quoteMarket, c.code, &q)) return Error("行情暂不可用");
  Answer a;
  a.AddRow({{140, c.code}, {910, Price(ToUnits(q.bid))}, {930, Price(ToUnits(q.ask))},
            {949, Price(ToUnits(q.last))}});
  return a;
}

namespace {
// The store of a my-stocks job: "0" or "1", "" for anything else.
std::string MyStocksSite(const Request& r) {
  const std::string site = FieldOf(r, jobwire::kFieldMyStocksSite);
  // Anything but the two known values becomes empty, which both callers refuse. The CAST in their
  // queries therefore sees 0 or 1 and nothing else.
  return site == "0" || site == "1" ? site : std::string();
}
}  // namespace

Answer CBrokerService::PutMyStocks(const std::string& account, const Request& r) {
  const std::string site = MyStocksSite(r);
  if (site.empty()) return Error("自选股分组错误");
  const std::string content = FieldOf(r, jobwire::kFieldMyStocks);
  // An empty list is refused just like one that is too long, so a put cannot be used to clear a
  // stored list.
  if (content.empty() || content.size() > jobwire::kMaxMyStocks) return Error("自选股数据大小不合法");
  if (!m_store->Exec("INSERT OR REPLACE INTO my_stocks(account, site, content, stamp)"
                     " VALUES(?, CAST(? AS INTEGER), ?, ?)",
                     {account, site, content, Now()}))
    return Error("自选股保存失败");
  return Answer{};
}

Answer CBrokerService::GetMyStocks(const std::string& account, const Request& r) {
  const std::string site = MyStocksSite(r);
  if (site.empty()) return Error("自选股分组错误");
  Answer a;
  // A list that was not stored yet gives an answer without rows, not an error, so a client can
  // tell nothing saved from a failed request.
  m_store->Exec("SELECT content FROM my_stocks WHERE account=? AND site=CAST(? AS INTEGER)", {account, site},
                [&](const std::vector<std::string>& row) { a.AddRow({{jobwire::kFieldMyStocks, row[0]}}); });
  return a;
}

Answer CBrokerService::Funds(const std::string& account) {
  Answer a;
  ::Funds f = LoadFunds(m_store, account);
  // The positions at their last prices: long ones add to the value, short and covered ones take.
  long long value = 0;
  m_store->Exec("SELECT p.contract, p.side, p.qty, c.unit, c.quote_market FROM option_positions p JOIN contracts c"
                " ON c.code=p.contract WHERE p.account=? AND p.qty>0", {account},
                [&](const std::vector<std::string>& r) {
                  SimQuote q;
                  long long one = 0;
                  // A position without a quote, or with a value out of range, is left out of the
                  // total instead of failing the whole answer. The equity below then simply lacks
                  // it.
                  if (!m_quotes || !m_quotes->Quote((int)Num(r[4]), r[0], &q)) return;
                  if (!MulMoney(ToUnits(q.last), Num(r[3]), Num(r[2]), &one)) return;
                  // Example: 2 long contracts at 0.0500 with 10000 shares each are 500 x 10000 x 2
                  // = 10000000 units, 1000.00 yuan. A short or covered position of that size takes
                  // the same amount away, as buying it back would cost that much.
                  value += r[1] == "0" ? one : -one;
                });
  char ratio[32] = "", risk[32] = "0.00";
  // The balance in percent of the margin: 10000 yuan against 4000 gives 250.00. Without margin the
  // field stays empty instead of dividing by zero.
  if (f.margin > 0) std::snprintf(ratio, sizeof ratio, "%.2f", (double)f.balance * 100.0 / (double)f.margin);
  // The risk degree: the margin in percent of the equity (the simulator prices margin once).
  long long equity = f.balance + value;
  // Runs the other way from the ratio above: margin 4000 on an equity of 16000 gives 25.00. When
  // the equity is zero or below, the division is skipped and the text stays 0.00.
  if (equity > 0) std::snprintf(risk, sizeof risk, "%.2f", (double)f.margin * 100.0 / (double)equity);
  // The same figure goes out under several field numbers: the balance in 300, 251 and 531, the
  // margin in 541, 1174, 530 and 525, the equity in 350 and 532. A change to one of these figures
  // has to reach its whole group.
  a.AddRow({{300, Money(f.balance)}, {301, Money(f.Available())}, {541, Money(f.margin)},
            {251, Money(f.balance)}, {252, Money(value)}, {302, Money(f.Available())},
            {350, Money(equity)}, {546, ratio}, {1174, Money(f.margin)},
            {532, Money(equity)}, {531, Money(f.balance)}, {530, Money(f.margin)}, {525, Money(f.margin)},
            {654, Money(value)}, {700, risk}, {1290, risk}});
  return a;
}

Answer CBrokerService::StockOrder(const std::string& account, const Request& r) {
  const std::string code = FieldOf(r, 140), market = FieldOf(r, 125), side = FieldOf(r, 130);
  if (code.size() != 6 || code.find_first_not_of("0123456789") != std::string::npos) return Error("证券代码错误");
  if (market != "37" && market != "42") return Error("市场代码错误");
  if (side != "0" && side != "1") return Error("买卖方向错误");
  long long quantity = 0, price = 0, amount = 0;
  if (!ParseWhole(FieldOf(r, 144), 1, 1000000, &quantity)) return Error("委托数量错误");
  // Stock prices take up to three decimals where option prices take four, but both are stored in
  // the same units: 3.5 becomes 35000. Zero passes the parser and is therefore refused separately.
  if (!ParseUnits(FieldOf(r, 145), 3, kMaxPrice, &price) || price <= 0) return Error("委托价格错误");
  if (!MulMoney(price, quantity, &amount)) return Error("委托金额超出范围");
  // A buy is measured against the available money and a sale against the unlocked shares. This
  // method then writes the order row and nothing else: funds and stock_positions stay as they
  // were.
  if (side == "0") {
    if (amount > LoadFunds(m_store, account).Available()) return Error("可用资金不足");
  } else {
    long long free = 0;
    // Locked shares serve as cover or wait for a delivery and cannot be sold. Without a matching
    // row free stays 0, so a stock the account does not hold, or holds in another market, is
    // refused.
    m_store->Exec("SELECT qty - locked FROM stock_positions WHERE account=? AND code=? AND market=CAST(? AS INTEGER)",
                  {account, code, market}, [&](const std::vector<std::string>& row) { free = std::atoll(row[0].c_str()); });
    if (quantity > free) return Error("可卖数量不足");
  }
  if (!m_store->Exec("INSERT INTO stock_orders(account, code, market, direction, qty, price, stamp)"
                     " VALUES(?,?,CAST(? AS INTEGER),CAST(? AS INTEGER),CAST(? AS INTEGER),CAST(? AS INTEGER),?)",
                     {account, code, market, side, std::to_string(quantity), std::to_string(price), Now()}))
    return Error("委托失败");
  Answer a;
  a.AddRow({{146, std::to_string(m_store->LastInsertId())}, {149, "委托已提交"}});
  return a;
}

Answer CBrokerService::StockCancel(const std::string& account, const Request& r) {
  long long orderNo = 0;
  if (!ParseWhole(FieldOf(r, 146), 1, kMaxOrderNo, &orderNo)) return Error("委托编号错误");
  const std::string no = std::to_string(orderNo);
  bool mine = false;
  // Finds the order only if it belongs to this account and still waits. The update that follows
  // goes by number and status alone, so the ownership test rests on this query. There is no frozen
  // amount to give back as there is in EndOrder.
  m_store->Exec("SELECT 1 FROM stock_orders WHERE order_no=? AND account=? AND status=0", {no, account},
                [&](auto&) { mine = true; });
  if (!mine || !m_store->Exec("UPDATE stock_orders SET status=? WHERE order_no=? AND status=0",
                              {std::to_string(jobwire::kOrderCancelled), no}))
    return Error("该委托不可撤销");
  Answer a;
  a.AddRow({{146, no}, {149, "撤单操作已提交"}});
  return a;
}

Answer CBrokerService::StockOrders(const std::string& account) {
  Answer a;
  // Column names are set before the query so that a day without orders still describes its table.
  // The rows below use the same field numbers.
  for (uint32_t id : {146u, 140u, 125u, 130u, 144u, 145u, 234u, 235u, 149u}) a.columns.push_back(id);
  m_store->Exec("SELECT order_no, code, market, direction, qty, price, status, stamp FROM stock_orders"
                " WHERE account=? AND substr(stamp, 1, 8)=? ORDER BY order_no",
                {account, Now().substr(0, 8)}, [&](const std::vector<std::string>& x) {
                  a.AddRow({{146, x[0]}, {140, x[1]}, {125, x[2]}, {130, x[3]}, {144, x[4]},
                            {145, Price(Num(x[5]))}, {234, x[6]}, {235, x[7]},
                            {149, StatusText((int)Num(x[6]), "")}});
                });
  return a;
}

Answer CBrokerService::OrderInfo(const std::string& account, const Request& r) {
  Contract c;
  if (!LoadContract(m_store, FieldOf(r, 391), &c) || !c.listed) return Error("合约不存在");
  // Empty open/close and direction fields ask for an opening buy.
  std::string opText = FieldOf(r, 113), dirText = FieldOf(r, 130), typeText = FieldOf(r, 166);
  // An empty field passes and counts as an opening buy. The answer lists the maxima of all six
  // kinds anyway, so these fields only affect the price that is used.
  if (!opText.empty() && opText != "1" && opText != "2") return Error("暂不支持该委托类别");
  if (!dirText.empty() && dirText != "0" && dirText != "1") return Error("买卖方向错误");
  long long priceType = 0, given = 0;
  if (!typeText.empty() && !ParseWhole(typeText, 0, 9, &priceType)) return Error("报价方式错误");
  std::string priceText = FieldOf(r, 145);
  if (!priceText.empty() && !ParseUnits(priceText, 4, kMaxPrice, &given)) return Error("委托价格错误");
  bool open = opText != "2";
  bool buy = dirText != "1";
  SimQuote q;
  bool quoted = m_quotes && m_quotes->Quote(c.quoteMarket, c.code, &q);
  // The price the order would be checked at: a market order's is the other side's best.
  long long price = given;
  // A market type takes the best price of the side it would trade against, even if the client sent
  // one. A limit type keeps the price sent and falls back to the last price when none came. With
  // no quote the sent price stands, or 0.
  if (!IsLimitType((int)priceType) && quoted) price = ToUnits(buy ? q.ask : q.bid);
  else if (price <= 0 && quoted) price = ToUnits(q.last);
  ::Funds f = LoadFunds(m_store, account);
  long long available = f.Available();
  // The most that could be ordered of each kind at that price: sell open, sell close, buy open,
  // buy close, covered open, covered close.
  auto opening = [&](bool buying) {
    long long per = 0;
    bool fits = buying ? MulMoney(price, c.unit, &per) : ShortMargin(c, price, 1, &per);
    // With 10000 yuan available (100000000 units), a buy at 0.0500 costs 5000000 units a contract,
    // so 20 fit. A price of 0 can make the cost of a buy 0, and the test of per keeps it out of
    // the division.
    return fits && per > 0 && available > 0 ? std::min(available / per, kMaxQuantity) : 0LL;
  };
  auto closing = [&](bool buying) {
    // The operation 2 makes SideOf name the side being closed: a closing buy looks at the short
    // positions, a closing sale at the long ones.
    return std::max(0LL, Closable(m_store, account, c.code, SideOf(2, buying ? 0 : 1)));
  };
  // Calls only, as Order refuses a covered open of a put. Shares that could still be locked
  // automatically are not counted here.
  long long coverable = c.type == 0 && c.unit > 0 ? FreeCover(m_store, account, c.underlying) / c.unit : 0;
  long long maxima[6] = {opening(false), closing(false), opening(true), closing(true), coverable,
                         std::max(0LL, Closable(m_store, account, c.code, kCoveredSide))};
  std::string list;
  for (int i = 0; i < 6; ++i) list += (i ? "," : "") + std::to_string(maxima[i]);
  (void)open;
  long left = DaysUntil(Now().substr(0, 8), c.expiry);
  // An expiry today counts, with 0 days left, and so does one exactly 7 days off: 20240320 to
  // 20240327 is near, 20240328 is not. A date already past gives a negative number and is not
  // near.
  bool near = left >= 0 && left <= kNearExpiryDays;
  Answer a;
  // A missing quote does not turn the answer into an error. The contract's data and the limits
  // still go out, and the text in 149 says that no price could be had.
  a.AddRow({{391, c.code}, {511, c.name}, {510, c.tradingCode}, {201, list},
            {301, Money(available)}, {145, Price(price)}, {542, std::to_string(c.unit)},
            {226, "0.0001"}, {125, std::to_string(c.market)}, {234, std::to_string(c.type)},
            {538, Price(c.strike)}, {140, c.underlying},
            {250, near ? "1" : "0"},
            // The underlying's price is not in the option host: 949 empty, 251 unknown ("0").
            {949, ""}, {251, "0"},
            {149, quoted ? "" : "行情暂不可用"}});
  return a;
}

// Works in stages: a repeated reference returns its earlier order, the fields are checked, one
// transaction checks the means and stores the order as waiting, and TryFill then tries to fill it
// at once. An order that ends in this last stage still has its row and number, so it is answered
// with a status text, not as an error.
Answer CBrokerService::Order(const std::string& account, const Request& r) {
  std::string ref = FieldOf(r, jobwire::kFieldOrderRef);
  if (HasField(r, jobwire::kFieldOrderRef) && !ValidRef(ref)) return Error("委托引用有误");
  const std::string today = Now().substr(0, 8);
  if (!ref.empty()) {
    // The same reference again (a client that lost the answer): the order it made.
    Answer same;
    // The search is bound to the account and to today, so the same reference on another day makes
    // a new order. It comes before the other checks: a repeat gets its order back in its present
    // state even when the contract or the money would no longer allow a new one.
    m_store->Exec("SELECT order_no, status, reason FROM orders WHERE account=? AND ref=? AND"
                  " substr(stamp, 1, 8)=?", {account, ref, today},
                  [&](const std::vector<std::string>& x) {
                    same.AddRow({{146, x[0]}, {149, StatusText((int)Num(x[1]), x[2])},
                                 {jobwire::kFieldOrderRef, ref}});
                  });
    if (!same.rows.empty()) return same;
  }
  Contract c;
  if (!LoadContract(m_store, FieldOf(r, 391), &c) || !c.listed) return Error("合约不存在");
  long long qty = 0, op = 0, priceType = 0, price = 0;
  if (!ParseWhole(FieldOf(r, 144), 1, kMaxQuantity, &qty)) return Error("委托数量错误");
  if (!ParseWhole(FieldOf(r, 113), 0, 99, &op)) return Error("委托类别错误");
  if (op != 1 && op != 2) return Error("暂不支持该委托类别");
  // Covered orders (1217 "1"): an open sells calls against locked cover, a close buys them back.
  const bool covered = FieldOf(r, 1217) == "1";
  // Field 333 has an effect on covered orders alone. A plain order that sends it is not changed by
  // it.
  const bool autoLock = covered && FieldOf(r, 333) == "1";
  if (covered) {
    if (op == 1 && c.type != 0) return Error("备兑开仓仅限认购期权");
    // With automatic locking, an open beyond the locked cover first asks (1223 "2") unless the
    // client confirmed it (1223 "1").
    if (op == 1 && autoLock && FieldOf(r, 1223) != "1" && !CoverFits(m_store, account, c, qty)) {
      Answer risk;
      risk.AddRow({{1223, "2"},
                   {149, "备兑开仓数量超过已锁定标的可备兑的数量，存在备兑不足风险，是否继续委托?"}});
      // Nothing has been stored yet, so the client can send the same order again with its
      // confirmation. The reference does not stand in the way either, because no row carries it.
      return risk;
    }
  }
  // The direction of a covered order follows from its operation, an open sells and a close buys,
  // so whatever the client put in 130 is not read.
  std::string dirText = covered ? (op == 1 ? "1" : "0") : FieldOf(r, 130);
  if (dirText != "0" && dirText != "1") return Error("买卖方向错误");
  int direction = dirText == "1" ? 1 : 0;
  // An order without a price type (the quick order's) is a limit order.
  if (HasField(r, 166) && !ParseWhole(FieldOf(r, 166), 0, 9, &priceType)) return Error("报价方式错误");
  std::string priceText = FieldOf(r, 145);
  // Type 7 is missing here although IsLimitType counts it as a limit. It behaves as a limit once
  // stored, but its price is taken from the quote below and not from the client.
  bool limit = priceType == 0 || priceType == 1;
  // Types 0 and 1 need a price above zero. For the others the field may be empty, and a price that
  // is sent must still be readable although the quote then replaces it.
  if (limit ? !ParseUnits(priceText, 4, kMaxPrice, &price) || price <= 0
            : !priceText.empty() && !ParseUnits(priceText, 4, kMaxPrice, &price))
    return Error("委托价格错误");
  if (!limit) {
    // A market order is checked at the other side's best price, an own-best order is a limit
    // at its own side's.
    SimQuote q;
    if (!m_quotes || !m_quotes->Quote(c.quoteMarket, c.code, &q)) return Error("行情暂不可用");
    bool buy = direction == 0;
    // With a bid of 0.0500 and an ask of 0.0510, a market buy is checked at 0.0510 and an own-best
    // buy at 0.0500; for a sale the two are swapped. For a market order this price sizes the
    // freeze, and TryFill uses the quote it finds itself.
    price = ToUnits(priceType == 7 ? (buy ? q.bid : q.ask) : (buy ? q.ask : q.bid));
    if (price <= 0) return Error("行情暂不可用");
  }
  long long orderNo = 0;
  std::string refusal;
  // Check, freeze and insert belong together: the order's frozen amount and the account's total
  // must rise as one, since EndOrder and TryFill later subtract the first from the second. A false
  // from the lambda has to undo what was done before it, such as the shares TakeCover locked.
  bool ok = m_store->Transaction([&] {
    ::Funds f = LoadFunds(m_store, account);
    // Stays 0 for closes and covered orders, which are backed by contracts or shares. An opening
    // buy freezes its full premium, an opening sale its margin at the order's price.
    long long freeze = 0;
    if (covered) {
      if (!TakeCover(m_store, account, c, op, qty, autoLock, &refusal)) return false;
    } else if (op == 2) {
      if (Closable(m_store, account, c.code, SideOf(2, direction)) < qty) { refusal = "可平仓数量不足"; return false; }
    } else {
      bool fits = direction == 0 ? MulMoney(price, c.unit, qty, &freeze) : ShortMargin(c, price, qty, &freeze);
      if (!fits) { refusal = "委托金额超出范围"; return false; }
      if (freeze > f.Available()) { refusal = "可用资金不足"; return false; }
    }
    if (!m_store->Exec("INSERT INTO orders(account, contract, op, direction, qty, price, price_type,"
                       " status, stamp, frozen, ref, covered) VALUES(?,?,?,?,?,?,?,0,?,?,?,?)",
                       {account, c.code, std::to_string(op), std::to_string(direction),
                        std::to_string(qty), std::to_string(price), std::to_string(priceType),
                        Now(), std::to_string(freeze), ref, covered ? "1" : "0"}))
      return false;
    orderNo = m_store->LastInsertId();
    return m_store->Exec("UPDATE funds SET frozen=frozen+? WHERE account=?", {std::to_string(freeze), account});
  });
  // An empty refusal means that no rule was broken and a database step failed, which gets the
  // general text.
  if (!ok) return Error(refusal.empty() ? "委托失败" : refusal.c_str());
  std::string reason;
  // Called after the transaction has ended, because TryFill and EndOrder open transactions of
  // their own.
  Fill fill = TryFill(orderNo, &reason);
  // Fill-or-kill and market orders get this single attempt. A result of Waiting ends them here,
  // which also gives back their frozen money; the other types stay for FillPending.
  if (fill == Fill::Waiting && FillsAtOnceOrNot((int)priceType)) {
    reason = "未能即时成交，已撤单";
    EndOrder(orderNo, jobwire::kOrderCancelled, reason);
  }
  // A filled order reports that, one that ended reports its reason, and one still waiting has no
  // reason and reads as submitted.
  std::vector<std::pair<uint32_t, std::string>> row = {
      {146, std::to_string(orderNo)},
      {149, fill == Fill::Filled ? "委托已成交" : reason.empty() ? "委托已提交" : reason}};
  if (!ref.empty()) row.push_back({jobwire::kFieldOrderRef, ref});
  Answer a;
  a.AddRow(row);
  return a;
}

// Ends a waiting order and returns its frozen amount to the account. The status test in the query
// makes a second call find nothing and return false, so the money cannot come back twice. It runs
// its own transaction; the callers here invoke it after theirs has finished.
bool CBrokerService::EndOrder(long long orderNo, int status, const std::string& reason) {
  std::string no = std::to_string(orderNo);
  return m_store->Transaction([&] {
    std::string account;
    long long frozen = 0;
    m_store->Exec("SELECT account, frozen FROM orders WHERE order_no=? AND status=0", {no},
                  [&](const std::vector<std::string>& x) { account = x[0]; frozen = Num(x[1]); });
    return !account.empty() &&
           m_store->Exec("UPDATE orders SET status=?, reason=?, frozen=0 WHERE order_no=?",
                         {std::to_string(status), reason, no}) &&
           m_store->Exec("UPDATE funds SET frozen=frozen-? WHERE account=?", {std::to_string(frozen), account});
  });
}

// Filled means the trade is booked, Waiting that nothing changed and a later pass may succeed,
// Ended that the order is not open any more. An order fills in full or not at all. The caller must
// hold m_lock and must not be inside a transaction.
CBrokerService::Fill CBrokerService::TryFill(long long orderNo, std::string* reason) {
  std::string account, code;
  int op = 0, direction = 0, priceType = 0, status = -1;
  long long qty = 0, price = 0, frozen = 0;
  bool covered = false;
  std::string no = std::to_string(orderNo);
  m_store->Exec("SELECT account, contract, op, direction, qty, price, price_type, status, frozen,"
                " covered FROM orders WHERE order_no=?", {no}, [&](const std::vector<std::string>& r) {
                  account = r[0]; code = r[1]; op = (int)Num(r[2]); direction = (int)Num(r[3]);
                  qty = Num(r[4]); price = Num(r[5]); priceType = (int)Num(r[6]);
                  status = (int)Num(r[7]); frozen = Num(r[8]); covered = r[9] == "1";
                });
  // status starts at -1, so an order number without a row leaves here too, together with orders
  // that were filled or cancelled before.
  if (status != jobwire::kOrderPending) return Fill::Ended;
  Contract c;
  if (!LoadContract(m_store, code, &c) || !c.listed) {
    *reason = "合约已停止交易，已撤单";
    EndOrder(orderNo, jobwire::kOrderCancelled, *reason);
    return Fill::Ended;
  }
  SimQuote q;
  if (!m_quotes || !m_quotes->Quote(c.quoteMarket, c.code, &q)) return Fill::Waiting;
  bool limit = IsLimitType(priceType);
  long long at = 0;
  // The trade happens at the quote, not at the limit: a buy limited to 0.0520 meets an ask of
  // 0.0510 and pays 0.0510. An equal price fills. A market order skips the comparison and needs
  // just a price on the other side.
  if (direction == 0) {
    long long ask = ToUnits(q.ask);
    if (ask <= 0 || (limit && price < ask)) return Fill::Waiting;
    at = ask;
  } else {
    long long bid = ToUnits(q.bid);
    if (bid <= 0 || (limit && price > bid)) return Fill::Waiting;
    at = bid;
  }
  std::string refusal;
  bool filled = m_store->Transaction([&] {
    ::Funds f = LoadFunds(m_store, account);
    const int side = covered ? kCoveredSide : SideOf(op, direction);
    Position p = LoadPosition(m_store, account, code, side);
    long long premium = 0;
    if (!MulMoney(at, c.unit, qty, &premium)) { refusal = "委托金额超出范围"; return false; }
    // The account's frozen total still contains this order's own freeze, which is about to be
    // replaced by the real cost. With 8000 frozen in all and 5000 of it for this order, 3000 must
    // remain untouched.
    const long long others = f.frozen - frozen;   // what the account's other orders hold
    Position n = p;
    if (op == 1) {
      n.qty = p.qty + qty;
      n.today = p.today + qty;
      // The average weighted by quantity, with half the divisor added to round to the nearest
      // unit: 1 contract at 500 and 2 at 501 make 1502, plus 1 is 1503, over 3 is 501. The 128-bit
      // products keep price times quantity from overflowing.
      n.cost = (long long)(((__int128)p.cost * p.qty + (__int128)at * qty + n.qty / 2) / n.qty);
      if (direction == 0) {
        f.balance -= premium;
      } else if (covered) {
        f.balance += premium;   // the locked shares stand in for margin
      } else {
        long long m = 0;
        if (!ShortMargin(c, at, qty, &m)) { refusal = "委托金额超出范围"; return false; }
        f.balance += premium;
        f.margin += m;
        n.margin = p.margin + m;
      }
      // Tested on the state after the trade, so the premium of a sale already counts as money and
      // a fill at a worse price than the one frozen for is caught. What other orders have frozen
      // must stay covered as well.
      if (f.balance - f.margin - others < 0) { refusal = "可用资金不足"; return false; }
    } else {
      // Checked against the position only: a close frees margin and never needs it.
      if (p.qty < qty) { refusal = "可平仓数量不足"; return false; }
      n.qty = p.qty - qty;
      // Older contracts are used up first. Of 5 held with 3 from today, closing 1 leaves 4 with 3
      // from today, and closing 4 leaves 1 that counts as today's.
      n.today = std::min(p.today, n.qty);
      if (n.qty == 0) n.cost = 0;
      // A covered close pays the premium and has no margin to return. Its shares need no update
      // either: the position row shrinks, CoverInUse therefore counts less, and the shares are
      // free cover while remaining locked.
      if (side == kCoveredSide) {
        f.balance -= premium;
      } else if (side == 1) {
        // Margin comes back at what it was held at, never at the closing price.
        long long release = n.qty == 0 ? p.margin : ShareOf(p.margin, qty, p.qty);
        f.balance -= premium;
        // The account total and the position row fall by the same amount, so the total stays the
        // sum of its rows. A full close takes the row's whole margin, which leaves no remainder
        // from the rounding of earlier partial closes.
        f.margin -= release;
        n.margin = p.margin - release;
      } else {
        f.balance += premium;
      }
    }
    // Position, balance and margin are written as final values computed from what was read in this
    // same transaction; frozen is changed by this order's amount. A closed position keeps its row
    // with quantity 0, which the position queries filter out. The order's own frozen drops to 0 in
    // the same step.
    return m_store->Exec("INSERT INTO option_positions(account, contract, side, qty, today, cost, margin)"
                         " VALUES(?,?,?,?,?,?,?) ON CONFLICT(account, contract, side) DO UPDATE SET"
                         " qty=excluded.qty, today=excluded.today, cost=excluded.cost,"
                         " margin=excluded.margin",
                         {account, code, std::to_string(side), std::to_string(n.qty),
                          std::to_string(n.today), std::to_string(n.cost), std::to_string(n.margin)}) &&
           m_store->Exec("UPDATE funds SET balance=?, margin=?, frozen=frozen-? WHERE account=?",
                         {std::to_string(f.balance), std::to_string(f.margin), std::to_string(frozen), account}) &&
           m_store->Exec("UPDATE orders SET status=2, filled=qty, frozen=0 WHERE order_no=?", {no}) &&
           m_store->Exec("INSERT INTO fills(order_no, qty, price, stamp) VALUES(?,?,?,?)",
                         {no, std::to_string(qty), std::to_string(at), Now()});
  });
  if (filled) return Fill::Filled;
  if (refusal.empty()) return Fill::Waiting;   // the database was busy: the next pass tries again
  *reason = refusal;
  // Reached when the trade broke a rule at the price now quoted. The order ends as refused, and
  // EndOrder returns the freeze that the abandoned transaction left in place.
  EndOrder(orderNo, jobwire::kOrderRefused, refusal);
  return Fill::Ended;
}

void CBrokerService::FillPending() {
  // The background pass calls this from outside a job, so it takes the lock itself and competes
  // with the sessions for it.
  std::lock_guard<std::mutex> hold(m_lock);
  // An order is good for its day: what waits from an earlier day is cancelled.
  const std::string today = Now().substr(0, 8);
  // Order numbers are gathered first and worked through afterwards, so that no order changes its
  // status while the query is still walking the table. Days compare as text because they are
  // written yyyymmdd.
  std::vector<long long> stale, pending;
  m_store->Exec("SELECT order_no, substr(stamp, 1, 8) FROM orders WHERE status=0 ORDER BY order_no", {},
                [&](const std::vector<std::string>& r) {
                  (r[1] < today ? stale : pending).push_back(Num(r[0]));
                });
  for (long long o : stale) EndOrder(o, jobwire::kOrderCancelled, "当日未成交，已撤单");
  std::string reason;
  // Goes by order number, so earlier orders come first when several draw on the same account. The
  // reason is not read here; TryFill has already stored it with the order.
  for (long long o : pending) TryFill(o, &reason);
  m_futures.FillPending(today);
}

Answer CBrokerService::Cancel(const std::string& account, const Request& r) {
  long long orderNo = 0;
  if (!ParseWhole(FieldOf(r, 146), 1, kMaxOrderNo, &orderNo)) return Error("委托编号错误");
  bool mine = false;
  // EndOrder goes by the number alone and does not know who asks, so the test that the order
  // belongs to this account has to happen here.
  m_store->Exec("SELECT 1 FROM orders WHERE order_no=? AND account=? AND status=0",
                {std::to_string(orderNo), account}, [&](auto&) { mine = true; });
  if (!mine || !EndOrder(orderNo, jobwire::kOrderCancelled, "已撤单")) return Error("该委托不可撤销");
  Answer a;
  a.AddRow({{146, std::to_string(orderNo)}, {149, "撤单操作已提交"}});
  return a;
}

Answer CBrokerService::OpenOrders(const std::string& account) {
  Answer a;
  // There is no filter by day: an order from an earlier day shows here until FillPending cancels
  // it.
  m_store->Exec("SELECT o.order_no, o.contract, c.name, o.direction, o.op, o.qty, o.price, o.status"
                " FROM orders o JOIN contracts c ON c.code=o.contract WHERE o.account=? AND"
                " o.status=0 ORDER BY o.order_no", {account}, [&](const std::vector<std::string>& r) {
                  a.AddRow({{146, r[0]}, {391, r[1]}, {511, r[2]}, {130, r[3]}, {113, r[4]},
                            {144, r[5]}, {145, Price(Num(r[6]))}, {234, r[7]}, {1227, ""}});
                });
  return a;
}

Answer CBrokerService::TodayOrders(const std::string& account, const Request& r) {
  std::string ref = FieldOf(r, jobwire::kFieldOrderRef);
  if (HasField(r, jobwire::kFieldOrderRef) && !ValidRef(ref)) return Error("委托引用有误");
  Answer a;
  // Every column even without a row, so that an empty answer still says what it would hold.
  for (uint32_t id : {146u, 391u, 511u, 100u, 130u, 113u, 144u, 145u, 234u, 152u, 153u, 235u, 149u,
                      jobwire::kFieldOrderRef})
    a.columns.push_back(id);
  // Works in two ways. Without a reference it lists today's orders; with one it finds the orders
  // that carry it, whatever their day. The five parameters follow the question marks in order,
  // which is why the reference is bound three times.
  m_store->Exec("SELECT o.order_no, o.contract, c.name, c.quote_market, o.direction, o.op, o.qty,"
                " o.price, o.status, o.filled, o.stamp, (SELECT SUM(f.qty * f.price) FROM fills f"
                " WHERE f.order_no=o.order_no), o.reason, o.ref FROM orders o JOIN contracts c"
                " ON c.code=o.contract WHERE o.account=? AND (?='' AND substr(o.stamp, 1, 8)=? OR"
                " ?<>'' AND o.ref=?) ORDER BY o.order_no",
                {account, ref, Now().substr(0, 8), ref, ref}, [&](const std::vector<std::string>& x) {
                  long long filled = Num(x[9]);
                  // The inner query sums quantity times price over the fills, and this divides by
                  // the filled quantity, cutting off fractions of a unit. An order without fills
                  // has no sum and shows 0.0000.
                  long long average = filled > 0 ? Num(x[11]) / filled : 0;
                  a.AddRow({{146, x[0]}, {391, x[1]}, {511, x[2]}, {100, x[3]}, {130, x[4]},
                            {113, x[5]}, {144, x[6]}, {145, Price(Num(x[7]))}, {234, x[8]},
                            {152, x[9]}, {153, Price(average)}, {235, x[10]},
                            {149, StatusText((int)Num(x[8]), x[12])},
                            {jobwire::kFieldOrderRef, x[13]}});
                });
  return a;
}

namespace {
// The dates of a list request: 1001 and 1002, or 126 and 127 of the query pages (one date
// alone asks for that day, none for today).
bool DateRange(const Request& r, const std::string& today, long long* from, long long* to) {
  // The presence of 1001 decides which pair of fields is read; the two pairs are not mixed. A
  // missing end date takes the start date, and a missing start date takes today.
  int fromId = HasField(r, 1001) ? 1001 : 126, toId = HasField(r, 1001) ? 1002 : 127;
  std::string a = HasField(r, fromId) ? FieldOf(r, fromId) : today;
  std::string b = HasField(r, toId) ? FieldOf(r, toId) : a;
  // Checks the range of the numbers, not the calendar. It does ensure eight digits, on which the
  // text comparisons in the queries depend. A start later than the end is accepted and finds
  // nothing.
  return ParseWhole(a, 19000101, 99991231, from) && ParseWhole(b, 19000101, 99991231, to);
}
}  // namespace

Answer CBrokerService::Deals(const std::string& account, const Request& r) {
  long long from = 0, to = 0;
  if (!DateRange(r, Now().substr(0, 8), &from, &to)) return Error("查询日期错误");
  Answer a;
  // The range applies to the day of the fill, and the rows come in the order the fills were
  // booked.
  m_store->Exec("SELECT o.order_no, o.contract, c.quote_market, o.direction, f.qty, f.price, f.stamp"
                " FROM fills f JOIN orders o ON o.order_no=f.order_no JOIN contracts c ON"
                " c.code=o.contract WHERE o.account=? AND substr(f.stamp, 1, 8) BETWEEN ? AND ?"
                " ORDER BY f.id", {account, std::to_string(from), std::to_string(to)},
                [&](const std::vector<std::string>& x) {
                  a.AddRow({{146, x[0]}, {391, x[1]}, {100, x[2]}, {130, x[3]}, {152, x[4]},
                            {153, Price(Num(x[5]))}, {235, x[6]}});
                });
  return a;
}

// The floating profit of a position row at the last price: (last - cost) x qty x unit, the
// other way round for a short; "0.00" without a quote.
std::string CBrokerService::Floating(const std::vector<std::string>& r) {
  // Works on a row of the query in Positions and reads it by position: 0 contract, 7 side, 8
  // quantity, 10 cost, 13 unit, 14 quote market. Changing that SELECT means changing these
  // indexes.
  SimQuote q;
  if (!m_quotes || !m_quotes->Quote((int)Num(r[14]), r[0], &q)) return "0.00";
  // Example: a cost of 0.0500 and a last price of 0.0520 differ by 20 units, and 2 contracts of
  // 10000 shares make 400000 units. A long position shows 40.00, a short one -40.00.
  long long diff = ToUnits(q.last) - Num(r[10]), value = 0;
  if (!MulMoney(diff, Num(r[8]), Num(r[13]), &value)) return "0.00";
  return Money(r[7] != "0" ? -value : value);   // short and covered positions lose as it rises
}

Answer CBrokerService::Positions(const std::string& account, const Request& q) {
  Answer a;
  // The close pages ask for the positions their side closes: a buy (130 "0") closes shorts, a
  // sell (130 "1") longs; covered ones (1217 "1") the simulator keeps none of.
  std::string direction = FieldOf(q, 130);
  std::string side = direction == "0" ? "1" : direction == "1" ? "0" : "";
  // Covered positions are stored as side 2, so this selects exactly them and overrides the side
  // derived from 130. The next test overrides both. An empty side lets the rows of all sides
  // through.
  if (FieldOf(q, 1217) == "1") side = "2";
  if (FieldOf(q, 113) == "3") side = "0";   // exercisable: the long positions
  m_store->Exec("SELECT p.contract, c.name, c.trading_code, c.underlying, c.underlying_name, c.type,"
                " c.market, p.side, p.qty, p.today, p.cost, c.expiry, c.strike, c.unit, c.quote_market,"
                " p.margin FROM option_positions p JOIN contracts c ON c.code=p.contract WHERE p.account=?"
                " AND p.qty>0 ORDER BY p.contract, p.side", {account},
                [&](const std::vector<std::string>& r) {
                  if (!side.empty() && r[7] != side) return;
                  std::string shareholder;
                  m_store->Exec("SELECT code FROM shareholders WHERE account=? AND market=?",
                                {account, r[6]}, [&](const std::vector<std::string>& s) { shareholder = s[0]; });
                  // Clients see two sides: 660 is 0 for long and 1 for short, and a covered
                  // position counts as short there and is marked by 662. Floating is called twice
                  // for a row, for 204 and for the last item of 1227.
                  a.AddRow({{391, r[0]}, {511, r[1]}, {510, r[2]}, {140, r[3]}, {141, r[4]},
                            {333, r[5]}, {125, r[6]}, {123, shareholder}, {660, r[7] == "0" ? "0" : "1"},
                            {662, r[7] == "2" ? "1" : "0"},
                            {756, r[8]}, {755, r[9]}, {145, Price(Num(r[10]))}, {540, r[11]},
                            {100, r[14]}, {541, Money(Num(r[15]))}, {204, Floating(r)}, {232, "0.00"},
                            // cost, quantity, strike and the reference profit (the fourth item)
                            {1227, Price(Num(r[10])) + "," + r[8] + "," + Price(Num(r[12])) + "," + Floating(r)}});
                });
  return a;
}

namespace {
// Gives the shareholder code of the account in one market, or an empty string when it has none
// there.
std::string ShareholderOf(CBrokerStore* s, const std::string& account, const std::string& market) {
  std::string code;
  s->Exec("SELECT code FROM shareholders WHERE account=? AND market=CAST(? AS INTEGER)",
          {account, market}, [&](const std::vector<std::string>& x) { code = x[0]; });
  return code;
}
}  // namespace

Answer CBrokerService::Unlockable(const std::string& account, const Request& r) {
  if (HasField(r, 1217) && !m_store->CheckPassword(account, FieldOf(r, 1217), true))
    return Error("交易密码错误");
  Answer a;
  // Lists all locked shares of the account, including those that cover short calls or wait for a
  // delivery. CoverInfo and CoverLock work with the smaller number from FreeCover.
  m_store->Exec("SELECT code, name, market, locked FROM stock_positions WHERE account=? AND locked>0",
                {account}, [&](const std::vector<std::string>& x) {
                  a.AddRow({{140, x[0]}, {141, x[1]}, {125, x[2]}, {144, x[3]}, {200, x[3]},
                            {123, ShareholderOf(m_store, account, x[2])}});
                });
  return a;
}

// ---- Cover locks -----------------------------------------------------------------------------


Answer CBrokerService::Lockable(const std::string& account) {
  Answer a;
  // The rows are read to the end first, and the shareholder codes are looked up afterwards in
  // queries of their own.
  std::vector<std::vector<std::string>> rows;
  m_store->Exec("SELECT code, name, market, qty - locked FROM stock_positions WHERE account=?"
                " AND qty > locked ORDER BY code", {account},
                [&](const std::vector<std::string>& x) { rows.push_back(x); });
  for (const auto& x : rows)
    a.AddRow({{140, x[0]}, {141, x[1]}, {125, x[2]}, {123, ShareholderOf(m_store, account, x[2])},
              {200, x[3]}, {1227, ""}});
  return a;
}

Answer CBrokerService::CoverInfo(const std::string& account, const Request& r) {
  const std::string code = FieldOf(r, 140);
  bool lock = FieldOf(r, 113) == "4";
  std::vector<std::string> row;
  m_store->Exec("SELECT name, qty, locked, market FROM stock_positions WHERE account=? AND code=?",
                {account, code}, [&](const std::vector<std::string>& x) { row = x; });
  if (row.empty()) return Error("无该证券持仓");
  long long qty = Num(row[1]), locked = Num(row[2]);
  // Locking can take what is not locked yet, while unlocking can release just the locked shares
  // that neither cover a short call nor are held for a put exercise. With 30000 locked and 20000
  // in use, 10000 can be unlocked.
  long long free = lock ? qty - locked : FreeCover(m_store, account, code);
  Answer a;
  a.AddRow({{140, code}, {141, row[0]}, {125, row[3]}, {200, std::to_string(std::max(0LL, free))},
            {1227, FieldOf(r, 1227)}});
  return a;
}

Answer CBrokerService::CoverLock(const std::string& account, const Request& r) {
  const std::string code = FieldOf(r, 140);
  bool lock = FieldOf(r, 113) == "4";
  long long qty = 0;
  if (!ParseWhole(FieldOf(r, 144), 1, 100000000, &qty)) return Error(lock ? "锁定数量错误" : "解锁数量错误");
  std::string refusal;
  bool ok = m_store->Transaction([&] {
    // Reads the holding again inside the transaction instead of relying on what CoverInfo told the
    // client earlier, as orders or exercises may have used shares in between.
    std::vector<std::string> row;
    m_store->Exec("SELECT qty, locked FROM stock_positions WHERE account=? AND code=?", {account, code},
                  [&](const std::vector<std::string>& x) { row = x; });
    if (row.empty()) { refusal = "无该证券持仓"; return false; }
    long long held = Num(row[0]), locked = Num(row[1]);
    long long free = lock ? held - locked : FreeCover(m_store, account, code);
    if (qty > free) { refusal = lock ? "可锁定数量不足" : "可解锁数量不足"; return false; }
    // One statement serves both ways: unlocking adds a negative quantity. The number of shares
    // held does not change.
    return m_store->Exec("UPDATE stock_positions SET locked=locked+? WHERE account=? AND code=?",
                         {std::to_string(lock ? qty : -qty), account, code});
  });
  if (!ok) return Error(refusal.empty() ? (lock ? "锁定失败" : "解锁失败") : refusal.c_str());
  Answer a;
  a.AddRow({{146, ""}, {149, lock ? "备兑券锁定成功" : "备兑券解锁成功"}});
  return a;
}

Answer CBrokerService::OrdinaryPassword(const std::string& account, const Request& r) {
  Answer a;
  bool ok = m_store->CheckPassword(account, FieldOf(r, 1217), true);
  // A wrong password is a normal answer here: 1213 carries the message, and an empty 1213 means
  // that the password was right.
  a.AddRow({{1213, ok ? "" : "普通账户密码错误"}});
  return a;
}

// ---- Automatic exercise settings ------------------------------------------------------------

Answer CBrokerService::IndicatorTypes(const Request& r) {
  if (FieldOf(r, 1228) != "SOP_ZDXQZB") return Error("字典类型不存在");
  Answer a;
  a.AddRow({{1229, "实值金额(元)"}, {1227, "1"}});
  a.AddRow({{1229, "实值比例(%)"}, {1227, "2"}});
  return a;
}

// One setting a target: the account (method 1), an underlying (2) or a contract (3, also the
// default without 1228). 113 "0" sets, "1" changes an existing one, "2" deletes it.
Answer CBrokerService::SetExercise(const std::string& account, const Request& r) {
  long long method = 3, op = 0, strategy = 0, value = 0, qty = 0;
  if (HasField(r, 1228) && !ParseWhole(FieldOf(r, 1228), 1, 3, &method)) return Error("设置方式错误");
  if (!ParseWhole(FieldOf(r, 113), 0, 2, &op)) return Error("操作类别错误");
  std::string target = method == 2 ? FieldOf(r, 140) : method == 3 ? FieldOf(r, 391) : "";
  // An exclamation mark instead of a contract stands for the whole account, so the request becomes
  // method 1 with an empty target. ExerciseSettings sends the same mark back for such a row.
  if (method == 3 && target == "!") method = 1, target.clear();   // the default strategy
  if (method == 2) {
    bool listed = false;
    // Looks for a contract on this underlying whether or not it is still listed, as the query does
    // not test that column.
    m_store->Exec("SELECT 1 FROM contracts WHERE underlying=? LIMIT 1", {target},
                  [&](const std::vector<std::string>&) { listed = true; });
    if (!listed) return Error("标的证券不存在");
  } else if (method == 3) {
    Contract c;
    if (!LoadContract(m_store, target, &c)) return Error("合约不存在");
  }
  const std::string m = std::to_string(method);
  bool exists = false;
  // Account, method and target together identify a setting. A change or a deletion needs an
  // existing one, while setting one that exists goes through and replaces its values below.
  m_store->Exec("SELECT 1 FROM exercise_settings WHERE account=? AND method=? AND target=?", {account, m, target},
                [&](const std::vector<std::string>&) { exists = true; });
  if (op != 0 && !exists) return Error("该设置不存在");
  // A number sent names the agreement the operation is for: another one's is refused.
  std::string agreement = FieldOf(r, 377);
  if (agreement.size() > 32) return Error("协议编号错误");
  if (op != 0 && !agreement.empty()) {
    std::string stored;
    m_store->Exec("SELECT agreement FROM exercise_settings WHERE account=? AND method=? AND target=?",
                  {account, m, target}, [&](const std::vector<std::string>& x) { stored = x[0]; });
    if (stored != agreement) return Error("协议编号不符");
  }
  // Handled before the remaining fields are parsed, so a deletion needs the target and, if sent,
  // the matching agreement number, but no strategy or date.
  if (op == 2) {
    if (!m_store->Exec("DELETE FROM exercise_settings WHERE account=? AND method=? AND target=?", {account, m, target}))
      return Error("删除失败");
    Answer a;
    a.AddRow({{149, ""}});
    return a;
  }
  if (!ParseWhole(FieldOf(r, 234), 0, 99, &strategy)) return Error("行权策略错误");
  // An agreement signed for a contract comes without a value.
  if (HasField(r, 1227) && !ParseUnits(FieldOf(r, 1227), 4, kMaxPrice, &value)) return Error("策略值错误");
  // The exercise type the one-form page and the exercise-type form send; -1 for a form that sends
  // none (the indicator form), whose list row then reads the method in 333.
  long long type = -1;
  if (HasField(r, 333) && !ParseWhole(FieldOf(r, 333), 0, 1, &type)) return Error("行权类型错误");
  // The expiry the form sends is the day kept; without one, today.
  std::string day = FieldOf(r, 1199);
  long long ymd = 0;
  if (day.empty()) day = Now().substr(0, 8);
  else if (day.size() != 8 || !ParseWhole(day, 19000101, 99991231, &ymd) || ymd / 100 % 100 < 1 ||
           ymd / 100 % 100 > 12 || ymd % 100 < 1 || ymd % 100 > 31)
    return Error("到期日期错误");
  std::string qtyText = FieldOf(r, 144);
  if (!qtyText.empty() && !ParseWhole(qtyText, 0, kMaxQuantity, &qty)) return Error("行权数量错误");
  // Kept with the broker's number when it comes without one, in one step.
  bool kept = m_store->Transaction([&] {
    // The upsert keeps the stored agreement number when the request brings none; other fields left
    // out return to their defaults instead of keeping their old values. The second statement
    // numbers a row that still has none, so row id 12 becomes XY00000012. One transaction ensures
    // that no setting remains without a number.
    return m_store->Exec("INSERT INTO exercise_settings(account, method, target, strategy, value, qty, day,"
                         " agreement, type) VALUES(?,?,?,?,?,?,?,?,?) ON CONFLICT(account, method, target) DO"
                         " UPDATE SET strategy=excluded.strategy, value=excluded.value, qty=excluded.qty,"
                         " day=excluded.day, agreement=CASE WHEN excluded.agreement='' THEN agreement ELSE"
                         " excluded.agreement END, type=excluded.type",
                         {account, m, target, std::to_string(strategy), std::to_string(value),
                          std::to_string(qty), day, agreement, std::to_string(type)}) &&
           m_store->Exec("UPDATE exercise_settings SET agreement=printf('XY%08d', rowid)"
                         " WHERE account=? AND method=? AND target=? AND agreement=''", {account, m, target});
  });
  if (!kept) return Error("设置失败");
  Answer a;
  a.AddRow({{149, ""}});
  return a;
}

Answer CBrokerService::ExerciseSettings(const std::string& account) {
  std::vector<std::vector<std::string>> rows;
  m_store->Exec("SELECT method, target, strategy, value, qty, day, agreement, type FROM exercise_settings"
                " WHERE account=? ORDER BY method, target", {account},
                [&](const std::vector<std::string>& x) { rows.push_back(x); });
  Answer a;
  for (const auto& x : rows) {
    Contract c;
    // Only method 3 names a contract. If that contract is no longer known, the row still goes out
    // with its contract fields empty.
    bool contract = x[0] == "3" && LoadContract(m_store, x[1], &c);
    std::string underlying = contract ? c.underlying : x[0] == "2" ? x[1] : "", underlyingName;
    m_store->Exec("SELECT underlying_name FROM contracts WHERE underlying=? LIMIT 1", {underlying},
                  [&](const std::vector<std::string>& n) { underlyingName = n[0]; });
    // 333 carries the exercise type when one was stored, and the method when the stored type is
    // -1. The agreement number goes out twice, in 1227 and in 377.
    a.AddRow({{333, x[7] != "-1" ? x[7] : x[0]}, {140, underlying}, {141, underlyingName}, {391, x[0] == "1" ? "!" : contract ? x[1] : ""},
              {511, contract ? c.name : ""}, {510, contract ? c.tradingCode : ""}, {234, x[2]},
              {292, Price(Num(x[3]))}, {1227, x[6]}, {197, x[4]}, {1199, x[5]}, {377, x[6]}});
  }
  return a;
}

void CBrokerService::SetAgreementPage(std::string url) {
  std::lock_guard<std::mutex> hold(m_lock);
  // An empty address returns AgreementStatus to the built-in text below. The lock is needed
  // because jobs read this string under it.
  m_agreementPage = std::move(url);
}

// Goes into the descriptor that AgreementStatus builds, where # separates the parts and @ ends the
// entry. The text must therefore contain neither character.
const char kAgreementText[] =
    "自动行权协议书\r\n"
    "一、投资者委托期权经营机构在合约到期日对其持有的实值期权合约按约定的策略自动提交行权申报。\r\n"
    "二、自动行权以投资者账户中的可用资金和合约标的为限，不足部分不予申报。\r\n"
    "三、投资者可随时取消本协议，取消前已提交的申报仍然有效。";

Answer CBrokerService::AgreementStatus(const std::string& account) {
  // An account without a row has not signed, and 0 is what the client then sees.
  int signedFlag = 0;
  m_store->Exec("SELECT signed FROM exercise_agreement WHERE account=?", {account},
                [&](const std::vector<std::string>& x) { signedFlag = (int)Num(x[0]); });
  // The leading number tells the form of the last part: 1 is followed by the agreement text
  // itself, 2 by the address of a page that shows it.
  std::string descriptor = m_agreementPage.empty() ? std::string("1#自动行权协议书#") + kAgreementText + "@"
                                                   : "2#自动行权协议书#" + m_agreementPage + "@";
  Answer a;
  a.AddRow({{1223, std::to_string(signedFlag)}, {251, descriptor}});
  return a;
}

Answer CBrokerService::SignAgreement(const std::string& account, const Request& r) {
  bool sign = FieldOf(r, 113) == "10";
  int signedFlag = 0;
  m_store->Exec("SELECT signed FROM exercise_agreement WHERE account=?", {account},
                [&](const std::vector<std::string>& x) { signedFlag = (int)Num(x[0]); });
  // Signing twice and cancelling what was not signed are refused, so a success means that the
  // state has changed. Cancelling keeps the row and sets it to 0.
  if (sign && signedFlag) return Error("协议已签署");
  if (!sign && !signedFlag) return Error("协议未签署");
  if (!m_store->Exec("INSERT INTO exercise_agreement(account, signed) VALUES(?, ?) ON CONFLICT(account)"
                     " DO UPDATE SET signed=excluded.signed", {account, sign ? "1" : "0"}))
    return Error(sign ? "协议签署失败" : "协议取消失败");
  Answer a;
  a.AddRow({{149, ""}});
  return a;
}

Answer CBrokerService::Notices(const std::string& account) {
  Answer a;
  m_store->Exec("SELECT text FROM notices WHERE account=? ORDER BY id", {account},
                [&](const std::vector<std::string>& x) { a.AddRow({{149, x[0]}}); });
  return a;
}

// ---- Contracts -------------------------------------------------------------------------------

int CBrokerService::RefreshContracts() {
  // Held for the whole pass and guards m_listMd5. m_lock is taken later and just for the writes,
  // so a slow download does not stop the jobs. The two locks are taken in this order, and code
  // that needs both has to keep to it.
  std::lock_guard<std::mutex> refresh(m_refreshLock);
  if (!m_quotes) return -1;
  for (const OptionListFile& list : kOptionLists) {
    std::string& known = m_listMd5[list.name];
    std::string md5, bytes;
    IOptionSource::File got = m_quotes->FetchFile(list.name, known, &md5, &bytes);
    // Ends the pass with -1. Lists applied before this point stay applied, and the others keep
    // their earlier contents until the next pass.
    if (got == IOptionSource::File::Unreachable) return -1;
    if (got == IOptionSource::File::Unchanged) continue;
    if (got == IOptionSource::File::Missing) {
      // The dash marks a list whose absence has already been applied, so the table is not
      // rewritten on each pass while the host goes on without the file.
      if (known == "-") continue;
      md5 = "-";   // the host has no such list: none of its contracts is listed
      bytes.clear();
    }
    std::vector<ListedContract> contracts = ParseOptionList(bytes, list.exchangeMarket);
    std::lock_guard<std::mutex> hold(m_lock);
    // known refers to the entry in the map, so this assignment is what remembers the list. It
    // happens only after the contracts were stored; if that fails, the old mark stays and the next
    // pass fetches the list again.
    if (m_store->ApplyContractList(list.quoteMarket, contracts)) known = md5;
  }
  // The lock of the loop was released after each list, so it is taken again to count. The number
  // covers all lists, including those that did not change.
  std::lock_guard<std::mutex> hold(m_lock);
  int listed = 0;
  m_store->Exec("SELECT COUNT(*) FROM contracts WHERE listed=1", {},
                [&](const std::vector<std::string>& x) { listed = (int)Num(x[0]); });
  return listed;
}

// ---- Exercises -------------------------------------------------------------------------------

namespace {
long long StockAvailable(CBrokerStore* s, const std::string& account, const std::string& code) {
  long long free = 0;
  s->Exec("SELECT qty - locked FROM stock_positions WHERE account=? AND code=?", {account, code},
          [&](const std::vector<std::string>& x) { free = Num(x[0]); });
  // Shares held and not locked, that is, what a put exercise can still take. FreeCover answers a
  // different question, how much of the locked part is unused.
  return std::max(0LL, free);
}
}  // namespace

Answer CBrokerService::ExerciseInfo(const std::string& account, const Request& r) {
  Contract c;
  if (!LoadContract(m_store, FieldOf(r, 391), &c)) return Error("合约不存在");
  // Long contracts less those promised to waiting closing orders, the same measure that Exercise
  // applies.
  long long held = std::max(0LL, Closable(m_store, account, c.code, 0));
  Answer a;
  if (HasField(r, 144)) {
    // The put check: the underlying the exercise would deliver against what is free of it.
    long long qty = 0;
    if (!ParseWhole(FieldOf(r, 144), 1, kMaxQuantity, &qty)) return Error("行权数量错误");
    long long free = StockAvailable(m_store, account, c.underlying);
    // A call delivers no shares of the holder's and is enough at once. Exercising 2 puts of 10000
    // shares needs 20000 free ones. Too few is reported as text in 149 and not as an error, so the
    // form can still show the numbers.
    bool enough = c.type != 1 || free >= qty * c.unit;
    a.AddRow({{391, c.code}, {542, std::to_string(c.unit)}, {201, std::to_string(free)},
              {149, enough ? "" : "标的证券可用数量不足"}});
    return a;
  }
  a.AddRow({{391, c.code}, {510, c.tradingCode}, {511, c.name}, {140, c.underlying},
            {125, std::to_string(c.market)}, {201, std::to_string(held)}, {234, std::to_string(c.type)},
            {538, Price(c.strike)}, {542, std::to_string(c.unit)}, {1227, ""}, {949, ""}, {251, ""}});
  return a;
}

Answer CBrokerService::Exercise(const std::string& account, const Request& r) {
  Contract c;
  if (!LoadContract(m_store, FieldOf(r, 391), &c)) return Error("合约不存在");
  long long qty = 0;
  if (!ParseWhole(FieldOf(r, 144), 1, kMaxQuantity, &qty)) return Error("行权数量错误");
  long long amount = 0, shares = 0;
  // amount is the money due at the strike: 3.0000 x 10000 shares x 2 contracts are 600000000
  // units, 60000 yuan. shares is what changes hands. Both are checked for range before anything is
  // touched.
  if (!MulMoney(c.strike, c.unit, qty, &amount) || !MulMoney(c.unit, qty, 1, &shares))
    return Error("行权金额超出范围");
  std::string refusal;
  long long id = 0;
  bool ok = m_store->Transaction([&] {
    if (Closable(m_store, account, c.code, 0) < qty) { refusal = "可行权数量不足"; return false; }
    // A call sets aside the money to pay for the shares, a put locks the shares to deliver.
    // SettleExercises later takes exactly these amounts, so what is reserved here and what is
    // released there must stay the same.
    if (c.type == 0) {
      if (LoadFunds(m_store, account).Available() < amount) { refusal = "可用资金不足"; return false; }
      if (!m_store->Exec("UPDATE funds SET frozen=frozen+? WHERE account=?", {std::to_string(amount), account}))
        return false;
    } else {
      if (StockAvailable(m_store, account, c.underlying) < shares) { refusal = "标的证券可用数量不足"; return false; }
      if (!m_store->Exec("UPDATE stock_positions SET locked=locked+? WHERE account=? AND code=?",
                         {std::to_string(shares), account, c.underlying}))
        return false;
    }
    // The contracts leave the position at once, not at settlement, so they can be neither closed
    // nor exercised again in the meantime.
    if (!m_store->Exec("UPDATE option_positions SET qty=qty-? WHERE account=? AND contract=? AND side=0",
                       {std::to_string(qty), account, c.code}))
      return false;
    // Strike, unit, type, underlying and amount are copied into the row. Settlement works from
    // this copy and does not depend on the contract still being known.
    if (!m_store->Exec("INSERT INTO exercises(account, contract, qty, strike, unit, type, underlying,"
                       " amount, stamp) VALUES(?,?,?,?,?,?,?,?,?)",
                       {account, c.code, std::to_string(qty), std::to_string(c.strike),
                        std::to_string(c.unit), std::to_string(c.type), c.underlying,
                        std::to_string(amount), Now()}))
      return false;
    id = m_store->LastInsertId();
    return true;
  });
  if (!ok) return Error(refusal.empty() ? "行权委托失败" : refusal.c_str());
  Answer a;
  a.AddRow({{146, std::to_string(id)}, {149, ""}});
  return a;
}

int CBrokerService::SettleExercises() {
  // Takes m_lock itself, so it must be called from outside a job. The pending rows are collected
  // first and then settled one by one.
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<std::vector<std::string>> pending;
  m_store->Exec("SELECT id, account, type, underlying, unit * qty, amount FROM exercises WHERE status=0",
                {}, [&](const std::vector<std::string>& x) { pending.push_back(x); });
  int settled = 0;
  for (const auto& e : pending) {
    const std::string &id = e[0], &account = e[1], &underlying = e[3], &shares = e[4], &amount = e[5];
    bool call = e[2] == "0";
    bool ok = m_store->Transaction([&] {
      // The money was frozen when the exercise was ordered, so balance and frozen both fall by the
      // amount and the available sum stays the same. The shares arrive unlocked. A stock not held
      // before gets a new row with its code as the name.
      if (call) {
        return m_store->Exec("UPDATE funds SET balance=balance-?, frozen=frozen-? WHERE account=?",
                             {amount, amount, account}) &&
               m_store->Exec("INSERT INTO stock_positions(account, code, name, market, qty)"
                             " VALUES(?, ?, ?, 0, ?) ON CONFLICT(account, code) DO UPDATE SET"
                             " qty=qty+excluded.qty", {account, underlying, underlying, shares}) &&
               m_store->Exec("UPDATE exercises SET status=1 WHERE id=?", {id});
      }
      // The shares were locked at the order, so held and locked fall together and the free number
      // does not move; the strike money is added to the balance.
      return m_store->Exec("UPDATE stock_positions SET qty=qty-?, locked=locked-? WHERE account=? AND"
                           " code=?", {shares, shares, account, underlying}) &&
             m_store->Exec("UPDATE funds SET balance=balance+? WHERE account=?", {amount, account}) &&
             m_store->Exec("UPDATE exercises SET status=1 WHERE id=?", {id});
    });
    // Each exercise has its own transaction. A failure stops the run with -1, while those settled
    // before it stay settled, and the rest keep status 0 for the next call.
    if (!ok) return -1;
    ++settled;
  }
  return settled;
}

// ---- Journals --------------------------------------------------------------------------------

// Exercises by the day they were ordered: the allocations of today or a range (1326, 1344), the
// settled ones (1328) and the results with their state (1334).
Answer CBrokerService::Exercises(const std::string& account, const Request& r) {
  long long from = 0, to = 0;
  if (!DateRange(r, Now().substr(0, 8), &from, &to)) return Error("查询日期错误");
  Answer a;
  for (uint32_t id : {146u, 391u, 511u, 144u, 145u, 234u, 140u, 542u, 300u, 235u, 1227u}) a.columns.push_back(id);
  bool settledOnly = r.function == 1328;
  // The left join keeps an exercise in the list even when its contract has no row any more. The
  // last parameter opens the filter with 0 or limits the list to settled rows with 1. The range
  // goes by the day of the order.
  m_store->Exec("SELECT e.id, e.contract, c.name, e.qty, e.strike, e.type, e.underlying, e.unit,"
                " e.amount, e.stamp, e.status FROM exercises e LEFT JOIN contracts c ON c.code=e.contract"
                " WHERE e.account=? AND substr(e.stamp, 1, 8) BETWEEN ? AND ? AND (?='0' OR e.status=1)"
                " ORDER BY e.id", {account, std::to_string(from), std::to_string(to), settledOnly ? "1" : "0"},
                [&](const std::vector<std::string>& x) {
                  a.AddRow({{146, x[0]}, {391, x[1]}, {511, x[2]}, {144, x[3]}, {145, Price(Num(x[4]))},
                            {234, x[5]}, {140, x[6]}, {542, x[7]}, {300, Money(Num(x[8]))},
                            {235, x[9]}, {1227, x[10] == "1" ? "已交收" : "待交收"}});
                });
  return a;
}

// The bank transfers of a range, with a bank (1101) and a serial (169) when they are given.
Answer CBrokerService::Transfers(const std::string& account, const Request& r) {
  long long from = 0, to = 0;
  if (!DateRange(r, Now().substr(0, 8), &from, &to)) return Error("查询日期错误");
  Answer a;
  for (uint32_t id : {1106u, 1101u, 1102u, 1107u, 1108u, 235u, 149u, 300u}) a.columns.push_back(id);
  // 300: the bank's balance now, what a page polling for a transfer's result shows.
  m_store->Exec("SELECT t.serial, t.bank, b.name, t.direction, t.amount, t.stamp, t.note, b.balance FROM transfers t"
                " LEFT JOIN banks b ON b.account=t.account AND b.code=t.bank WHERE t.account=? AND"
                " substr(t.stamp, 1, 8) BETWEEN ? AND ? AND (?='' OR t.bank=?) AND (?='' OR t.serial=?)"
                " ORDER BY t.serial",
                {account, std::to_string(from), std::to_string(to), FieldOf(r, 1101), FieldOf(r, 1101),
                 FieldOf(r, 169), FieldOf(r, 169)},
                [&](const std::vector<std::string>& x) {
                  // In this answer 1107 is the direction and 1108 the amount, while the request
                  // read by Transfer has the direction in 1108 and the amount in 1107.
                  a.AddRow({{1106, x[0]}, {1101, x[1]}, {1102, x[2]}, {1107, x[3]},
                            {1108, Money(Num(x[4]))}, {235, x[5]}, {149, x[6]},
                            {300, x[7].empty() ? "" : Money(Num(x[7]))}});
                });
  return a;
}

// The statement rows of a range (the fund journal and the statement ask the same table).
Answer CBrokerService::Statements(const std::string& account, const Request& r) {
  long long from = 0, to = 0;
  if (!DateRange(r, Now().substr(0, 8), &from, &to)) return Error("查询日期错误");
  Answer a;
  for (uint32_t id : {235u, 149u, 300u}) a.columns.push_back(id);
  // The day column holds just the date, so it is compared directly without cutting it from a
  // stamp.
  m_store->Exec("SELECT day, text, amount FROM statements WHERE account=? AND day BETWEEN ? AND ?"
                " ORDER BY id", {account, std::to_string(from), std::to_string(to)},
                [&](const std::vector<std::string>& x) {
                  a.AddRow({{235, x[0]}, {149, x[1]}, {300, Money(Num(x[2]))}});
                });
  return a;
}

// ---- Bank side -------------------------------------------------------------------------------

namespace {
// One bank link of an account. The demand numbers say which passwords an action needs: 1 the fund
// password, 2 the bank's, 3 both, and any other value none, as CheckDemand reads them.
struct BankRow {
  bool found = false;
  std::string name, bankAccount;
  long long balance = 0;
  int demand[3] = {0, 0, 0};   // in, out, balance
};
BankRow LoadBank(CBrokerStore* s, const std::string& account, const std::string& code) {
  BankRow b;
  s->Exec("SELECT name, bank_account, balance, demand_in, demand_out, demand_balance FROM banks"
          " WHERE account=? AND code=?", {account, code}, [&](const std::vector<std::string>& x) {
            b.found = true;
            b.name = x[0], b.bankAccount = x[1], b.balance = Num(x[2]);
            b.demand[0] = (int)Num(x[3]), b.demand[1] = (int)Num(x[4]), b.demand[2] = (int)Num(x[5]);
          });
  return b;
}
std::string LatestSerial(CBrokerStore* s, const std::string& account) {
  std::string serial;
  // The highest serial over all banks of the account, so it need not belong to the bank that the
  // client is asking about.
  s->Exec("SELECT MAX(serial) FROM transfers WHERE account=?", {account},
          [&](const std::vector<std::string>& x) { serial = x[0]; });
  return serial;
}
}  // namespace

// The passwords a demand asks for, checked (both derivations run whatever the first gave).
std::string CBrokerService::CheckDemand(const std::string& account, const std::string& bank, int demand,
                                        const Request& r) {
  // Starts from true, so a password that is not demanded counts as right. When both are wrong, the
  // fund password is the one reported. An empty result means that the demand is met.
  bool fundOk = true, bankOk = true;
  if (demand == 1 || demand == 3) fundOk = m_store->CheckPassword(account, FieldOf(r, 135), true);
  if (demand == 2 || demand == 3) bankOk = m_store->CheckBankPassword(account, bank, FieldOf(r, 1104));
  if (!fundOk) return "资金密码错误";
  if (!bankOk) return "银行密码错误";
  return std::string();
}

// 113 "6": the banks (333 "1"), a bank's balance with the latest serial (333 "2"; the balance
// only when the passwords it demands came right) and the demands (333 "3", "4", "5").
Answer CBrokerService::BankInfo(const std::string& account, const Request& r) {
  std::string kind = FieldOf(r, 333);
  Answer a;
  if (kind == "1") {
    for (uint32_t id : {1101u, 1102u, 1103u, 132u, 121u, 1120u, 1121u}) a.columns.push_back(id);
    m_store->Exec("SELECT code, name, bank_account, demand_in, demand_out FROM banks WHERE account=?"
                  " ORDER BY code", {account}, [&](const std::vector<std::string>& x) {
                    a.AddRow({{1101, x[0]}, {1102, x[1]}, {1103, x[2]}, {132, "0"}, {121, account},
                              {1120, x[3]}, {1121, x[4]}});
                  });
    return a;
  }
  std::string code = FieldOf(r, 1101);
  BankRow bank = LoadBank(m_store, account, code);
  // The bank's account number is optional in these questions and compared only when it was sent.
  // Transfer is stricter and needs it to match.
  if (!bank.found || (HasField(r, 1103) && FieldOf(r, 1103) != bank.bankAccount)) return Error("银行账户不存在");
  if (kind == "2") {
    std::string balance;
    // When a password is demanded and none was sent, the answer still carries the latest serial
    // but leaves the balance empty, without an error. Once one is sent it must be right, or the
    // whole request is refused.
    bool asked = HasField(r, 135) || !FieldOf(r, 1104).empty();
    if (asked || bank.demand[2] == 0) {
      std::string refusal = CheckDemand(account, code, bank.demand[2], r);
      if (!refusal.empty()) return Error(refusal.c_str());
      balance = Money(bank.balance);
    }
    a.AddRow({{1106, LatestSerial(m_store, account)}, {1109, balance}, {250, ""}});
    return a;
  }
  if (kind == "3" || kind == "4" || kind == "5") {
    a.AddRow({{1120, std::to_string(bank.demand[0])}, {1121, std::to_string(bank.demand[1])},
              {1123, std::to_string(bank.demand[2])}});
    return a;
  }
  return Error("暂不支持该银行业务");
}

// 113 "6": a transfer between the bank (1108 "0", into the option account) and the option
// account (1108 "1"), after the passwords its direction demands; the serial in 1106.
Answer CBrokerService::AccountTransfer(const std::string& account, const Request& r) {
  std::string direction = FieldOf(r, 1108);
  if (direction != "0" && direction != "1") return Error("划拨方向错误");
  long long amount = 0;
  if (!ParseUnits(FieldOf(r, 1107), 4, kMaxMoney, &amount) || amount <= 0) return Error("划拨金额错误");
  bool in = direction == "0";
  std::string refusal;
  bool ok = m_store->Transaction([&] {
    long long stock = 0;
    m_store->Exec("SELECT balance FROM stock_funds WHERE account=?", {account},
                  [&](const std::vector<std::string>& x) { stock = Num(x[0]); });
    // Checks the side that gives: the stock account's money for a transfer in, the available
    // option money for one out, so frozen amounts and margin cannot leave. An account without a
    // stock_funds row has 0 there.
    if (in ? stock < amount : LoadFunds(m_store, account).Available() < amount) {
      refusal = in ? "证券账户可用资金不足" : "可取资金不足";
      return false;
    }
    // One signed number drives both updates. For 100 in, the stock side loses 100 and the option
    // side gains it; for 100 out the value is -100, so subtracting it adds to the stock side.
    std::string signedAmount = std::to_string(in ? amount : -amount);
    // Creates the stock side's row first if there is none. An UPDATE without a matching row
    // succeeds and changes nothing, so money moved out would otherwise disappear.
    return m_store->Exec("INSERT INTO stock_funds(account, balance) VALUES(?, 0) ON CONFLICT(account) DO NOTHING",
                         {account}) &&
           m_store->Exec("UPDATE stock_funds SET balance=balance-? WHERE account=?", {signedAmount, account}) &&
           m_store->Exec("UPDATE funds SET balance=balance+? WHERE account=?", {signedAmount, account});
  });
  if (!ok) return Error(refusal.empty() ? "资金划转失败" : refusal.c_str());
  Answer a;
  a.AddRow({{146, ""}, {149, ""}});
  return a;
}

Answer CBrokerService::Transfer(const std::string& account, const Request& r) {
  std::string direction = FieldOf(r, 1108), code = FieldOf(r, 1101);
  if (direction != "0" && direction != "1") return Error("转账方向错误");
  long long amount = 0;
  if (!ParseUnits(FieldOf(r, 1107), 4, kMaxMoney, &amount) || amount <= 0) return Error("转账金额错误");
  BankRow bank = LoadBank(m_store, account, code);
  if (!bank.found || FieldOf(r, 1103) != bank.bankAccount) return Error("银行账户不存在");
  bool in = direction == "0";
  // The demand goes by direction: the first entry for money coming in, the second for money going
  // out. The passwords are checked before the transaction starts, so the slow derivation does not
  // run inside it.
  std::string refusal = CheckDemand(account, code, bank.demand[in ? 0 : 1], r);
  if (!refusal.empty()) return Error(refusal.c_str());
  long long serial = 0;
  bool ok = m_store->Transaction([&] {
    // The bank balance was read before the transaction, which is sufficient because Handle keeps
    // other jobs out until this one ends. Money going out is limited to what is available, not to
    // the full balance.
    if (in && bank.balance < amount) { refusal = "银行余额不足"; return false; }
    if (!in && LoadFunds(m_store, account).Available() < amount) { refusal = "可用资金不足"; return false; }
    std::string n = std::to_string(amount);
    // The bank side, the option side and the journal row go through together or not at all; the
    // first step that fails ends the chain. The row's number becomes the serial in 1106, by which
    // Transfers can find it again.
    if (!m_store->Exec(in ? "UPDATE banks SET balance=balance-? WHERE account=? AND code=?"
                          : "UPDATE banks SET balance=balance+? WHERE account=? AND code=?", {n, account, code}) ||
        !m_store->Exec(in ? "UPDATE funds SET balance=balance+? WHERE account=?"
                          : "UPDATE funds SET balance=balance-? WHERE account=?", {n, account}) ||
        !m_store->Exec("INSERT INTO transfers(account, bank, direction, amount, stamp) VALUES(?,?,?,?,?)",
                       {account, code, direction, n, Now()}))
      return false;
    serial = m_store->LastInsertId();
    return true;
  });
  if (!ok) return Error(refusal.empty() ? "转账失败" : refusal.c_str());
  Answer a;
  a.AddRow({{1106, std::to_string(serial)}, {149, ""}});
  return a;
}
