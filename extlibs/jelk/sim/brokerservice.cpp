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

constexpr long long kMaxQuantity = 1000000;
constexpr long long kMaxPrice = 999999999;   // 99999.9999 yuan
constexpr long long kMaxOrderNo = 999999999999999LL;

std::string FieldOf(const Request& r, uint32_t id) {
  for (const auto& f : r.fields)
    if (f.id == id) return f.text;
  return std::string();
}
bool HasField(const Request& r, uint32_t id) {
  for (const auto& f : r.fields)
    if (f.id == id) return true;
  return false;
}

Answer Error(const char* text) {
  Answer a;
  a.error = true;
  a.errorText = text;
  return a;
}

// Yuan with two places, rounded half away from zero.
std::string Money(long long v) {
  char b[64];
  long long cents = (std::llabs(v) + 50) / 100;
  std::snprintf(b, sizeof b, "%s%lld.%02lld", v < 0 && cents ? "-" : "", cents / 100, cents % 100);
  return b;
}
std::string Price(long long v) {
  char b[64];
  std::snprintf(b, sizeof b, "%s%lld.%04lld", v < 0 ? "-" : "", std::llabs(v) / kUnit, std::llabs(v) % kUnit);
  return b;
}
// A quoted price in units; 0 for none (a quote is a positive float of at most 4 places).
long long ToUnits(double v) { return v > 0 && v < 1e9 ? std::llround(v * kUnit) : 0; }
// A stored integer column.
long long Num(const std::string& s) { return std::atoll(s.c_str()); }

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
bool FillsAtOnceOrNot(int t) { return t != 0 && t != 7; }

struct Contract {
  std::string code, tradingCode, name, underlying, underlyingName, expiry;
  int type = 0, market = 0, quoteMarket = 0;
  long long strike = 0, unit = 0;
  bool listed = false;
};

bool LoadContract(CBrokerStore* s, const std::string& code, Contract* c) {
  bool found = false;
  s->Exec("SELECT code, trading_code, name, underlying, underlying_name, type, market, strike,"
          " expiry, unit, quote_market, listed FROM contracts WHERE code=?",
          {code}, [&](const std::vector<std::string>& r) {
            found = true;
            *c = Contract{r[0], r[1], r[2], r[3], r[4], r[8], (int)Num(r[5]), (int)Num(r[6]),
                          (int)Num(r[10]), Num(r[7]), Num(r[9]), Num(r[11]) != 0};
          });
  return found;
}

struct Funds {
  long long balance = 0, margin = 0, frozen = 0;
  long long Available() const { return balance - margin - frozen; }
};
Funds LoadFunds(CBrokerStore* s, const std::string& account) {
  Funds f;
  s->Exec("SELECT balance, margin, frozen FROM funds WHERE account=?", {account},
          [&](const std::vector<std::string>& x) { f = {Num(x[0]), Num(x[1]), Num(x[2])}; });
  return f;
}

// side 0 long, 1 short.
struct Position {
  long long qty = 0, today = 0, cost = 0, margin = 0;
};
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

// What a position can still be closed by: its quantity less the closing orders waiting on it.
long long Closable(CBrokerStore* s, const std::string& account, const std::string& code, int side) {
  long long waiting = 0;
  s->Exec("SELECT COALESCE(SUM(qty), 0) FROM orders WHERE account=? AND contract=? AND op=2 AND"
          " direction=? AND status=0", {account, code, std::to_string(1 - side)},
          [&](const std::vector<std::string>& x) { waiting = Num(x[0]); });
  return LoadPosition(s, account, code, side).qty - waiting;
}

// Margin of qty short contracts: (premium + 12% of the strike) x unit each.
bool ShortMargin(const Contract& c, long long premium, long long qty, long long* out) {
  return MulMoney(premium + c.strike * 12 / 100, c.unit, qty, out);
}

std::string StatusText(int status, const std::string& reason) {
  switch (status) {
    case jobwire::kOrderPending: return "委托已提交";
    case jobwire::kOrderFilled: return "委托已成交";
    case jobwire::kOrderCancelled: return reason.empty() ? "委托已撤单" : reason;
    default: return reason.empty() ? "委托已拒绝" : reason;
  }
}

}  // namespace

const int kServedFunctions[] = {102,  322,  1290, 1294, 1296, 1300, 1302, 1306, 1308,
                                1310, 1312, 1314, 1318, 1320, 1322, 1332};
const size_t kServedFunctionCount = sizeof kServedFunctions / sizeof kServedFunctions[0];

// ---- Logins ----------------------------------------------------------------------------------

bool CLoginGuard::Locked(const std::string& account, std::time_t now) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_entries.find(account);
  return it != m_entries.end() && now < it->second.lockedUntil;
}

std::time_t CLoginGuard::LockedUntil(const std::string& account, std::time_t now) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_entries.find(account);
  return it != m_entries.end() && now < it->second.lockedUntil ? it->second.lockedUntil : 0;
}

bool CLoginGuard::Failed(const std::string& account, std::time_t now, std::time_t* until) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_entries.find(account);
  if (it == m_entries.end()) {
    if (m_entries.size() >= kMaxEntries) {
      // Room for the new name: the entry failed longest ago that is not locked, else the oldest.
      auto drop = m_entries.end();
      for (auto e = m_entries.begin(); e != m_entries.end(); ++e) {
        bool locked = now < e->second.lockedUntil;
        bool dropLocked = drop != m_entries.end() && now < drop->second.lockedUntil;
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
    e.failures = 0;
    if (until) *until = e.lockedUntil;
    return true;
  }
  return false;
}

void CLoginGuard::Succeeded(const std::string& account) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_entries.erase(account);
}

std::string CBrokerService::Login(const Request& login, Answer* answer) {
  std::string account = FieldOf(login, 121);
  std::string password = FieldOf(login, 1217);
  std::time_t now = Clock();
  std::time_t lockedUntil = m_guard.LockedUntil(account, now);
  bool locked = lockedUntil != 0;
  bool ok = false;
  if (!locked) {
    // The same derivation for an unknown account as for a known one; outside the job lock.
    StoredSecret secret;
    bool known;
    {
      std::lock_guard<std::mutex> hold(m_lock);
      known = m_store->LoadSecret(account, false, &secret);
    }
    ok = CBrokerStore::Verify(secret, password) && known && !account.empty();
    if (ok) m_guard.Succeeded(account);
    else locked = m_guard.Failed(account, now, &lockedUntil);   // the failure that locks says so
  }
  jobwire::Wipe(&password);
  if (!ok) {
    *answer = Error(locked ? "登录失败次数过多，账号已暂时锁定，请稍后再试" : "账号或密码错误");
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
    return std::string();
  }
  std::lock_guard<std::mutex> hold(m_lock);
  *answer = Answer();
  std::string name;
  m_store->Exec("SELECT name FROM accounts WHERE account=?", {account},
                [&](const std::vector<std::string>& r) { name = r[0]; });
  m_store->Exec("SELECT code, market FROM shareholders WHERE account=? ORDER BY market", {account},
                [&](const std::vector<std::string>& r) {
                  answer->AddRow({{121, account}, {124, name}, {123, r[0]}, {125, r[1]}});
                });
  return account;
}

// ---- Jobs ------------------------------------------------------------------------------------

std::string CBrokerService::Now() const {
  char b[32];
  std::time_t t = Clock();
  std::tm local;
  localtime_r(&t, &local);
  std::strftime(b, sizeof b, "%Y%m%d %H:%M:%S", &local);
  return b;
}

Answer CBrokerService::Service(const Request& r) {
  Answer a;
  const std::string category = FieldOf(r, jobwire::kFieldServiceCategory);
  std::string params = FieldOf(r, jobwire::kFieldServiceParams);
  a.AddRow({{jobwire::kFieldServiceResult,
             COutsideSignIn::Serves(category) ? m_outside.Call(category, params) : m_sms.Call(category, params)}});
  jobwire::Wipe(&params);
  a.function = r.function;
  a.seq = r.seq;
  return a;
}

Answer CBrokerService::Handle(const std::string& account, const Request& r) {
  std::lock_guard<std::mutex> hold(m_lock);
  Answer a;
  // A job speaks for the session's own account only (the one exception sends no fields at all).
  if (HasField(r, 121) && FieldOf(r, 121) != account) {
    a = Error("资金账号与登录账号不符");
  } else {
    switch (r.function) {
      case 102: a = QuoteOf(r); break;
      case 322: a = Notices(account); break;
      case 1290: a = StockOrder(account, r); break;
      case 1294: a = HasField(r, 146) && !HasField(r, 391) ? Cancel(account, r) : Order(account, r); break;
      case 1296: a = Contracts(""); break;
      case 1300: a = OrderInfo(account, r); break;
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
      case 1312: a = TodayOrders(account, r); break;
      case 1314: a = Deals(account, r); break;
      case 1318: a = Shareholders(account); break;
      case 1320: a = Positions(account); break;
      case 1322: a = Contracts(FieldOf(r, 140)); break;
      case 1332: a = Agreements(account); break;
      default: {
        char t[64];
        std::snprintf(t, sizeof t, "功能%d暂不支持", r.function);
        a = Error(t);
      }
    }
  }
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
  if (!LoadContract(m_store, FieldOf(r, 140), &c)) return Error("合约不存在");
  SimQuote q;
  if (!m_quotes || !m_quotes->Quote(c.quoteMarket, c.code, &q)) return Error("行情暂不可用");
  Answer a;
  a.AddRow({{140, c.code}, {910, Price(ToUnits(q.bid))}, {930, Price(ToUnits(q.ask))},
            {949, Price(ToUnits(q.last))}});
  return a;
}

Answer CBrokerService::Funds(const std::string& account) {
  Answer a;
  ::Funds f = LoadFunds(m_store, account);
  a.AddRow({{300, Money(f.balance)}, {301, Money(f.Available())}, {541, Money(f.margin)}});
  return a;
}

Answer CBrokerService::StockOrder(const std::string& account, const Request& r) {
  const std::string code = FieldOf(r, 140), market = FieldOf(r, 125), side = FieldOf(r, 130);
  if (code.size() != 6 || code.find_first_not_of("0123456789") != std::string::npos) return Error("证券代码错误");
  if (market != "37" && market != "42") return Error("市场代码错误");
  if (side != "0" && side != "1") return Error("买卖方向错误");
  long long quantity = 0, price = 0, amount = 0;
  if (!ParseWhole(FieldOf(r, 144), 1, 1000000, &quantity)) return Error("委托数量错误");
  if (!ParseUnits(FieldOf(r, 145), 3, kMaxPrice, &price) || price <= 0) return Error("委托价格错误");
  if (!MulMoney(price, quantity, &amount)) return Error("委托金额超出范围");
  if (side == "0") {
    if (amount > LoadFunds(m_store, account).Available()) return Error("可用资金不足");
  } else {
    long long free = 0;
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

Answer CBrokerService::OrderInfo(const std::string& account, const Request& r) {
  Contract c;
  if (!LoadContract(m_store, FieldOf(r, 391), &c) || !c.listed) return Error("合约不存在");
  // Empty open/close and direction fields ask for an opening buy.
  std::string opText = FieldOf(r, 113), dirText = FieldOf(r, 130), typeText = FieldOf(r, 166);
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
  if (!IsLimitType((int)priceType) && quoted) price = ToUnits(buy ? q.ask : q.bid);
  else if (price <= 0 && quoted) price = ToUnits(q.last);
  ::Funds f = LoadFunds(m_store, account);
  long long available = f.Available();
  // The most that could be ordered of each kind at that price: sell open, sell close, buy open,
  // buy close, covered open, covered close (covered orders are not taken).
  auto opening = [&](bool buying) {
    long long per = 0;
    bool fits = buying ? MulMoney(price, c.unit, &per) : ShortMargin(c, price, 1, &per);
    return fits && per > 0 && available > 0 ? std::min(available / per, kMaxQuantity) : 0LL;
  };
  auto closing = [&](bool buying) {
    return std::max(0LL, Closable(m_store, account, c.code, SideOf(2, buying ? 0 : 1)));
  };
  long long maxima[6] = {opening(false), closing(false), opening(true), closing(true), 0, 0};
  std::string list;
  for (int i = 0; i < 6; ++i) list += (i ? "," : "") + std::to_string(maxima[i]);
  (void)open;
  Answer a;
  a.AddRow({{391, c.code}, {511, c.name}, {510, c.tradingCode}, {201, list},
            {301, Money(available)}, {145, Price(price)}, {542, std::to_string(c.unit)},
            {226, "0.0001"}, {125, std::to_string(c.market)}, {234, std::to_string(c.type)},
            {538, Price(c.strike)}, {140, c.underlying}, {949, ""},
            {149, quoted ? "" : "行情暂不可用"}});
  return a;
}

Answer CBrokerService::Order(const std::string& account, const Request& r) {
  std::string ref = FieldOf(r, jobwire::kFieldOrderRef);
  if (HasField(r, jobwire::kFieldOrderRef) && !ValidRef(ref)) return Error("委托引用有误");
  const std::string today = Now().substr(0, 8);
  if (!ref.empty()) {
    // The same reference again (a client that lost the answer): the order it made.
    Answer same;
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
  if (FieldOf(r, 1217) == "1") {
    // A covered-first open (333 "1") beyond the locked cover is answered with a risk prompt
    // (1223 "2") unless the client confirmed it (1223 "1"); covered orders themselves are not
    // taken yet.
    if (op == 1 && FieldOf(r, 333) == "1" && FieldOf(r, 1223) != "1") {
      long long locked = 0;
      m_store->Exec("SELECT locked FROM stock_positions WHERE account=? AND code=?",
                    {account, c.underlying}, [&](const std::vector<std::string>& x) { locked = Num(x[0]); });
      long long cover = c.unit > 0 ? locked / c.unit : 0;
      if (qty > cover) {
        Answer risk;
        risk.AddRow({{1223, "2"},
                     {149, "备兑开仓数量超过已锁定标的可备兑的数量，存在备兑不足风险，是否继续委托?"}});
        return risk;
      }
    }
    return Error("暂不支持备兑委托");
  }
  std::string dirText = FieldOf(r, 130);
  if (dirText != "0" && dirText != "1") return Error("买卖方向错误");
  int direction = dirText == "1" ? 1 : 0;
  if (!ParseWhole(FieldOf(r, 166), 0, 9, &priceType)) return Error("报价方式错误");
  std::string priceText = FieldOf(r, 145);
  bool limit = priceType == 0 || priceType == 1;
  if (limit ? !ParseUnits(priceText, 4, kMaxPrice, &price) || price <= 0
            : !priceText.empty() && !ParseUnits(priceText, 4, kMaxPrice, &price))
    return Error("委托价格错误");
  if (!limit) {
    // A market order is checked at the other side's best price, an own-best order is a limit
    // at its own side's.
    SimQuote q;
    if (!m_quotes || !m_quotes->Quote(c.quoteMarket, c.code, &q)) return Error("行情暂不可用");
    bool buy = direction == 0;
    price = ToUnits(priceType == 7 ? (buy ? q.bid : q.ask) : (buy ? q.ask : q.bid));
    if (price <= 0) return Error("行情暂不可用");
  }
  long long orderNo = 0;
  std::string refusal;
  bool ok = m_store->Transaction([&] {
    ::Funds f = LoadFunds(m_store, account);
    long long freeze = 0;
    if (op == 2) {
      if (Closable(m_store, account, c.code, SideOf(2, direction)) < qty) { refusal = "可平仓数量不足"; return false; }
    } else {
      bool fits = direction == 0 ? MulMoney(price, c.unit, qty, &freeze) : ShortMargin(c, price, qty, &freeze);
      if (!fits) { refusal = "委托金额超出范围"; return false; }
      if (freeze > f.Available()) { refusal = "可用资金不足"; return false; }
    }
    if (!m_store->Exec("INSERT INTO orders(account, contract, op, direction, qty, price, price_type,"
                       " status, stamp, frozen, ref) VALUES(?,?,?,?,?,?,?,0,?,?,?)",
                       {account, c.code, std::to_string(op), std::to_string(direction),
                        std::to_string(qty), std::to_string(price), std::to_string(priceType),
                        Now(), std::to_string(freeze), ref}))
      return false;
    orderNo = m_store->LastInsertId();
    return m_store->Exec("UPDATE funds SET frozen=frozen+? WHERE account=?", {std::to_string(freeze), account});
  });
  if (!ok) return Error(refusal.empty() ? "委托失败" : refusal.c_str());
  std::string reason;
  Fill fill = TryFill(orderNo, &reason);
  if (fill == Fill::Waiting && FillsAtOnceOrNot((int)priceType)) {
    reason = "未能即时成交，已撤单";
    EndOrder(orderNo, jobwire::kOrderCancelled, reason);
  }
  std::vector<std::pair<uint32_t, std::string>> row = {
      {146, std::to_string(orderNo)},
      {149, fill == Fill::Filled ? "委托已成交" : reason.empty() ? "委托已提交" : reason}};
  if (!ref.empty()) row.push_back({jobwire::kFieldOrderRef, ref});
  Answer a;
  a.AddRow(row);
  return a;
}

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

CBrokerService::Fill CBrokerService::TryFill(long long orderNo, std::string* reason) {
  std::string account, code;
  int op = 0, direction = 0, priceType = 0, status = -1;
  long long qty = 0, price = 0, frozen = 0;
  std::string no = std::to_string(orderNo);
  m_store->Exec("SELECT account, contract, op, direction, qty, price, price_type, status, frozen"
                " FROM orders WHERE order_no=?", {no}, [&](const std::vector<std::string>& r) {
                  account = r[0]; code = r[1]; op = (int)Num(r[2]); direction = (int)Num(r[3]);
                  qty = Num(r[4]); price = Num(r[5]); priceType = (int)Num(r[6]);
                  status = (int)Num(r[7]); frozen = Num(r[8]);
                });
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
    const int side = SideOf(op, direction);
    Position p = LoadPosition(m_store, account, code, side);
    long long premium = 0;
    if (!MulMoney(at, c.unit, qty, &premium)) { refusal = "委托金额超出范围"; return false; }
    const long long others = f.frozen - frozen;   // what the account's other orders hold
    Position n = p;
    if (op == 1) {
      n.qty = p.qty + qty;
      n.today = p.today + qty;
      n.cost = (long long)(((__int128)p.cost * p.qty + (__int128)at * qty + n.qty / 2) / n.qty);
      if (direction == 0) {
        f.balance -= premium;
      } else {
        long long m = 0;
        if (!ShortMargin(c, at, qty, &m)) { refusal = "委托金额超出范围"; return false; }
        f.balance += premium;
        f.margin += m;
        n.margin = p.margin + m;
      }
      if (f.balance - f.margin - others < 0) { refusal = "可用资金不足"; return false; }
    } else {
      // Checked against the position only: a close frees margin and never needs it.
      if (p.qty < qty) { refusal = "可平仓数量不足"; return false; }
      n.qty = p.qty - qty;
      n.today = std::min(p.today, n.qty);
      if (n.qty == 0) n.cost = 0;
      if (side == 1) {
        // Margin comes back at what it was held at, never at the closing price.
        long long release = n.qty == 0 ? p.margin : ShareOf(p.margin, qty, p.qty);
        f.balance -= premium;
        f.margin -= release;
        n.margin = p.margin - release;
      } else {
        f.balance += premium;
      }
    }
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
  EndOrder(orderNo, jobwire::kOrderRefused, refusal);
  return Fill::Ended;
}

void CBrokerService::FillPending() {
  std::lock_guard<std::mutex> hold(m_lock);
  // An order is good for its day: what waits from an earlier day is cancelled.
  const std::string today = Now().substr(0, 8);
  std::vector<long long> stale, pending;
  m_store->Exec("SELECT order_no, substr(stamp, 1, 8) FROM orders WHERE status=0 ORDER BY order_no", {},
                [&](const std::vector<std::string>& r) {
                  (r[1] < today ? stale : pending).push_back(Num(r[0]));
                });
  for (long long o : stale) EndOrder(o, jobwire::kOrderCancelled, "当日未成交，已撤单");
  std::string reason;
  for (long long o : pending) TryFill(o, &reason);
}

Answer CBrokerService::Cancel(const std::string& account, const Request& r) {
  long long orderNo = 0;
  if (!ParseWhole(FieldOf(r, 146), 1, kMaxOrderNo, &orderNo)) return Error("委托编号错误");
  bool mine = false;
  m_store->Exec("SELECT 1 FROM orders WHERE order_no=? AND account=? AND status=0",
                {std::to_string(orderNo), account}, [&](auto&) { mine = true; });
  if (!mine || !EndOrder(orderNo, jobwire::kOrderCancelled, "已撤单")) return Error("该委托不可撤销");
  Answer a;
  a.AddRow({{146, std::to_string(orderNo)}, {149, "撤单操作已提交"}});
  return a;
}

Answer CBrokerService::OpenOrders(const std::string& account) {
  Answer a;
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
  m_store->Exec("SELECT o.order_no, o.contract, c.name, c.quote_market, o.direction, o.op, o.qty,"
                " o.price, o.status, o.filled, o.stamp, (SELECT SUM(f.qty * f.price) FROM fills f"
                " WHERE f.order_no=o.order_no), o.reason, o.ref FROM orders o JOIN contracts c"
                " ON c.code=o.contract WHERE o.account=? AND (?='' AND substr(o.stamp, 1, 8)=? OR"
                " ?<>'' AND o.ref=?) ORDER BY o.order_no",
                {account, ref, Now().substr(0, 8), ref, ref}, [&](const std::vector<std::string>& x) {
                  long long filled = Num(x[9]);
                  long long average = filled > 0 ? Num(x[11]) / filled : 0;
                  a.AddRow({{146, x[0]}, {391, x[1]}, {511, x[2]}, {100, x[3]}, {130, x[4]},
                            {113, x[5]}, {144, x[6]}, {145, Price(Num(x[7]))}, {234, x[8]},
                            {152, x[9]}, {153, Price(average)}, {235, x[10]},
                            {149, StatusText((int)Num(x[8]), x[12])},
                            {jobwire::kFieldOrderRef, x[13]}});
                });
  return a;
}

Answer CBrokerService::Deals(const std::string& account, const Request& r) {
  long long from = 0, to = 0;
  if (!ParseWhole(FieldOf(r, 1001), 19000101, 99991231, &from) ||
      !ParseWhole(FieldOf(r, 1002), 19000101, 99991231, &to))
    return Error("查询日期错误");
  Answer a;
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

Answer CBrokerService::Positions(const std::string& account) {
  Answer a;
  m_store->Exec("SELECT p.contract, c.name, c.trading_code, c.underlying, c.underlying_name, c.type,"
                " c.market, p.side, p.qty, p.today, p.cost, c.expiry, c.strike, c.unit, c.quote_market"
                " FROM option_positions p JOIN contracts c ON c.code=p.contract WHERE p.account=?"
                " AND p.qty>0 ORDER BY p.contract, p.side", {account},
                [&](const std::vector<std::string>& r) {
                  std::string shareholder;
                  m_store->Exec("SELECT code FROM shareholders WHERE account=? AND market=?",
                                {account, r[6]}, [&](const std::vector<std::string>& s) { shareholder = s[0]; });
                  a.AddRow({{391, r[0]}, {511, r[1]}, {510, r[2]}, {140, r[3]}, {141, r[4]},
                            {333, r[5]}, {125, r[6]}, {123, shareholder}, {660, r[7]}, {662, "0"},
                            {756, r[8]}, {755, r[9]}, {145, Price(Num(r[10]))}, {540, r[11]},
                            {100, r[14]}});
                });
  return a;
}

Answer CBrokerService::Unlockable(const std::string& account, const Request& r) {
  if (HasField(r, 1217) && !m_store->CheckPassword(account, FieldOf(r, 1217), true))
    return Error("交易密码错误");
  Answer a;
  m_store->Exec("SELECT code, name, market, locked FROM stock_positions WHERE account=? AND locked>0",
                {account}, [&](const std::vector<std::string>& x) {
                  a.AddRow({{140, x[0]}, {141, x[1]}, {125, x[2]}, {144, x[3]}});
                });
  return a;
}

Answer CBrokerService::OrdinaryPassword(const std::string& account, const Request& r) {
  Answer a;
  bool ok = m_store->CheckPassword(account, FieldOf(r, 1217), true);
  a.AddRow({{1213, ok ? "" : "普通账户密码错误"}});
  return a;
}

Answer CBrokerService::Agreements(const std::string& account) {
  Answer a;
  m_store->Exec("SELECT g.contract, c.name, g.status FROM agreements g JOIN contracts c ON"
                " c.code=g.contract WHERE g.account=?", {account},
                [&](const std::vector<std::string>& x) {
                  a.AddRow({{391, x[0]}, {511, x[1]}, {234, x[2]}});
                });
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
  std::lock_guard<std::mutex> refresh(m_refreshLock);
  if (!m_quotes) return -1;
  for (const OptionListFile& list : kOptionLists) {
    std::string& known = m_listMd5[list.name];
    std::string md5, bytes;
    IOptionSource::File got = m_quotes->FetchFile(list.name, known, &md5, &bytes);
    if (got == IOptionSource::File::Unreachable) return -1;
    if (got == IOptionSource::File::Unchanged) continue;
    if (got == IOptionSource::File::Missing) {
      if (known == "-") continue;
      md5 = "-";   // the host has no such list: none of its contracts is listed
      bytes.clear();
    }
    std::vector<ListedContract> contracts = ParseOptionList(bytes, list.exchangeMarket);
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_store->ApplyContractList(list.quoteMarket, contracts)) known = md5;
  }
  std::lock_guard<std::mutex> hold(m_lock);
  int listed = 0;
  m_store->Exec("SELECT COUNT(*) FROM contracts WHERE listed=1", {},
                [&](const std::vector<std::string>& x) { listed = (int)Num(x[0]); });
  return listed;
}
