// The broker simulator's functions over the database.
#include "extlibs/jelk/sim/brokerservice.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using jobwire::Answer;
using jobwire::Request;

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

std::string Money(long long v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", (double)v / kUnit);
  return b;
}
std::string Price(long long v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.4f", (double)v / kUnit);
  return b;
}
long long ToUnits(double v) { return std::llround(v * kUnit); }
long long Num(const std::string& s) { return std::atoll(s.c_str()); }
std::string Now() {
  char b[32];
  std::time_t t = std::time(nullptr);
  std::strftime(b, sizeof b, "%Y%m%d %H:%M:%S", std::localtime(&t));
  return b;
}

struct Contract {
  std::string code, tradingCode, name, underlying, underlyingName, expiry;
  int type = 0, market = 0, quoteMarket = 0;
  long long strike = 0, unit = 0;
};

bool LoadContract(CBrokerStore* s, const std::string& code, Contract* c) {
  bool found = false;
  s->Exec("SELECT code, trading_code, name, underlying, underlying_name, type, market, strike,"
          " expiry, unit, quote_market FROM contracts WHERE code=?",
          {code}, [&](const std::vector<std::string>& r) {
            found = true;
            *c = Contract{r[0], r[1], r[2], r[3], r[4], r[8], (int)Num(r[5]), (int)Num(r[6]),
                          (int)Num(r[10]), Num(r[7]), Num(r[9])};
          });
  return found;
}

// Margin of one short contract: (premium + 12% of the strike) x unit.
long long ShortMargin(const Contract& c, long long premium) {
  return (premium + c.strike * 12 / 100) * c.unit;
}

}  // namespace

const int kServedFunctions[] = {322,  1294, 1296, 1300, 1302, 1306, 1310,
                                1312, 1314, 1318, 1320, 1322, 1332};
const size_t kServedFunctionCount = sizeof kServedFunctions / sizeof kServedFunctions[0];

std::string CBrokerService::Login(const Request& login, Answer* answer) {
  std::lock_guard<std::mutex> hold(m_lock);
  std::string account = FieldOf(login, 121);
  std::string password = FieldOf(login, 1217);
  bool ok = !account.empty() && m_store->CheckPassword(account, password, false);
  jobwire::Wipe(&password);
  if (!ok) {
    *answer = Error("账号或密码错误");
    return std::string();
  }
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

Answer CBrokerService::Handle(const std::string& account, const Request& r) {
  std::lock_guard<std::mutex> hold(m_lock);
  Answer a;
  // A job speaks for the session's own account only (the one exception sends no fields at all).
  if (HasField(r, 121) && FieldOf(r, 121) != account) {
    a = Error("资金账号与登录账号不符");
  } else {
    switch (r.function) {
      case 322: a = Notices(account); break;
      case 1294: a = HasField(r, 146) && !HasField(r, 391) ? Cancel(account, r) : Order(account, r); break;
      case 1296: a = Contracts(""); break;
      case 1300: a = OrderInfo(account, r); break;
      case 1302: a = Funds(account); break;
      case 1306: a = Unlockable(account, r); break;
      case 1310: a = OpenOrders(account); break;
      case 1312: a = TodayOrders(account); break;
      case 1314: a = Deals(account, FieldOf(r, 1001), FieldOf(r, 1002)); break;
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
                " strike, expiry, unit FROM contracts WHERE ?='' OR underlying=? ORDER BY code",
                {underlying, underlying}, [&](const std::vector<std::string>& r) {
                  a.AddRow({{391, r[0]}, {510, r[1]}, {511, r[2]}, {140, r[3]}, {141, r[4]},
                            {333, r[5]}, {125, r[6]}, {145, Price(Num(r[7]))}, {540, r[8]},
                            {542, r[9]}});
                });
  return a;
}

Answer CBrokerService::Funds(const std::string& account) {
  Answer a;
  m_store->Exec("SELECT balance, margin FROM funds WHERE account=?", {account},
                [&](const std::vector<std::string>& r) {
                  long long balance = Num(r[0]), margin = Num(r[1]);
                  a.AddRow({{300, Money(balance)}, {301, Money(balance - margin)}, {541, Money(margin)}});
                });
  return a;
}

Answer CBrokerService::OrderInfo(const std::string& account, const Request& r) {
  Contract c;
  if (!LoadContract(m_store, FieldOf(r, 391), &c)) return Error("合约不存在");
  SimQuote q;
  bool quoted = m_quotes && m_quotes->Quote(c.quoteMarket, c.code, &q);
  long long price = HasField(r, 145) && std::atof(FieldOf(r, 145).c_str()) > 0
                        ? ToUnits(std::atof(FieldOf(r, 145).c_str()))
                        : quoted ? ToUnits(q.last) : 0;
  long long balance = 0, margin = 0;
  m_store->Exec("SELECT balance, margin FROM funds WHERE account=?", {account},
                [&](const std::vector<std::string>& x) { balance = Num(x[0]); margin = Num(x[1]); });
  long long available = balance - margin;
  bool open = FieldOf(r, 113) != "2";
  bool buy = FieldOf(r, 130) != "1";
  long long maxQty = 0;
  if (open) {
    long long per = buy ? price * c.unit : ShortMargin(c, price);
    maxQty = per > 0 ? available / per : 0;
  } else {
    m_store->Exec("SELECT qty FROM option_positions WHERE account=? AND contract=? AND side=?",
                  {account, c.code, buy ? "1" : "0"},
                  [&](const std::vector<std::string>& x) { maxQty = Num(x[0]); });
  }
  Answer a;
  a.AddRow({{391, c.code}, {511, c.name}, {510, c.tradingCode}, {201, std::to_string(maxQty)},
            {301, Money(available)}, {145, Price(price)}, {542, std::to_string(c.unit)},
            {149, quoted ? "" : "行情暂不可用"}});
  return a;
}

Answer CBrokerService::Order(const std::string& account, const Request& r) {
  Contract c;
  if (!LoadContract(m_store, FieldOf(r, 391), &c)) return Error("合约不存在");
  long long qty = Num(FieldOf(r, 144));
  if (qty <= 0 || qty > 1000000) return Error("委托数量错误");
  int op = (int)Num(FieldOf(r, 113));
  if (op != 1 && op != 2) return Error("暂不支持该委托类别");
  if (FieldOf(r, 1217) == "1") return Error("暂不支持备兑委托");
  int direction = FieldOf(r, 130) == "1" ? 1 : 0;
  int priceType = (int)Num(FieldOf(r, 166));
  long long price = ToUnits(std::atof(FieldOf(r, 145).c_str()));
  bool limit = priceType == 0 || priceType == 1;
  if (limit && price <= 0) return Error("委托价格错误");
  long long orderNo = 0;
  std::string refusal;
  bool ok = m_store->Transaction([&] {
    long long balance = 0, margin = 0;
    m_store->Exec("SELECT balance, margin FROM funds WHERE account=?", {account},
                  [&](const std::vector<std::string>& x) { balance = Num(x[0]); margin = Num(x[1]); });
    if (op == 2) {
      long long held = 0;
      m_store->Exec("SELECT qty FROM option_positions WHERE account=? AND contract=? AND side=?",
                    {account, c.code, direction == 0 ? "1" : "0"},
                    [&](const std::vector<std::string>& x) { held = Num(x[0]); });
      if (held < qty) { refusal = "可平仓数量不足"; return false; }
    } else if (direction == 0 && limit && price * c.unit * qty > balance - margin) {
      refusal = "可用资金不足";
      return false;
    }
    if (!m_store->Exec("INSERT INTO orders(account, contract, op, direction, qty, price, price_type,"
                       " status, stamp) VALUES(?,?,?,?,?,?,?,0,?)",
                       {account, c.code, std::to_string(op), std::to_string(direction),
                        std::to_string(qty), std::to_string(price), std::to_string(priceType), Now()}))
      return false;
    orderNo = m_store->LastInsertId();
    return true;
  });
  if (!ok) return Error(refusal.empty() ? "委托失败" : refusal.c_str());
  bool filled = TryFill(orderNo);
  Answer a;
  a.AddRow({{146, std::to_string(orderNo)}, {149, filled ? "委托已成交" : "委托已提交"}});
  return a;
}

bool CBrokerService::TryFill(long long orderNo) {
  std::string account, code;
  int op = 0, direction = 0, priceType = 0, status = -1;
  long long qty = 0, price = 0;
  m_store->Exec("SELECT account, contract, op, direction, qty, price, price_type, status FROM orders"
                " WHERE order_no=?", {std::to_string(orderNo)}, [&](const std::vector<std::string>& r) {
                  account = r[0]; code = r[1]; op = (int)Num(r[2]); direction = (int)Num(r[3]);
                  qty = Num(r[4]); price = Num(r[5]); priceType = (int)Num(r[6]); status = (int)Num(r[7]);
                });
  Contract c;
  if (status != 0 || !LoadContract(m_store, code, &c)) return false;
  SimQuote q;
  if (!m_quotes || !m_quotes->Quote(c.quoteMarket, c.code, &q)) return false;
  bool limit = priceType == 0 || priceType == 1;
  long long at = 0;
  if (direction == 0) {
    long long ask = ToUnits(q.ask);
    if (ask <= 0 || (limit && price < ask)) return false;
    at = ask;
  } else {
    long long bid = ToUnits(q.bid);
    if (bid <= 0 || (limit && price > bid)) return false;
    at = bid;
  }
  long long premium = at * c.unit * qty;
  return m_store->Transaction([&] {
    long long balance = 0, margin = 0;
    m_store->Exec("SELECT balance, margin FROM funds WHERE account=?", {account},
                  [&](const std::vector<std::string>& x) { balance = Num(x[0]); margin = Num(x[1]); });
    // side 0 long, 1 short; open buy adds long, open sell adds short, close buy takes short back.
    int side = op == 1 ? direction : (direction == 0 ? 1 : 0);
    long long sign = op == 1 ? 1 : -1;
    long long cash = direction == 0 ? -premium : premium;
    long long marginChange = side == 1 ? sign * ShortMargin(c, at) * qty : 0;
    if (direction == 0 && balance + cash - margin < 0) return false;
    long long held = 0;
    bool exists = false;
    m_store->Exec("SELECT qty FROM option_positions WHERE account=? AND contract=? AND side=?",
                  {account, code, std::to_string(side)},
                  [&](const std::vector<std::string>& x) { held = Num(x[0]); exists = true; });
    if (held + sign * qty < 0) return false;
    bool ok = exists ? m_store->Exec("UPDATE option_positions SET qty=qty+?, today=today+? WHERE account=?"
                                     " AND contract=? AND side=?",
                                     {std::to_string(sign * qty), std::to_string(op == 1 ? qty : 0),
                                      account, code, std::to_string(side)})
                     : m_store->Exec("INSERT INTO option_positions VALUES(?,?,?,?,?,?)",
                                     {account, code, std::to_string(side), std::to_string(qty),
                                      std::to_string(qty), std::to_string(at)});
    return ok &&
           m_store->Exec("UPDATE funds SET balance=balance+?, margin=margin+? WHERE account=?",
                         {std::to_string(cash), std::to_string(marginChange), account}) &&
           m_store->Exec("UPDATE orders SET status=2, filled=qty WHERE order_no=?",
                         {std::to_string(orderNo)}) &&
           m_store->Exec("INSERT INTO fills(order_no, qty, price, stamp) VALUES(?,?,?,?)",
                         {std::to_string(orderNo), std::to_string(qty), std::to_string(at), Now()});
  });
}

void CBrokerService::FillPending() {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<long long> pending;
  m_store->Exec("SELECT order_no FROM orders WHERE status=0", {},
                [&](const std::vector<std::string>& r) { pending.push_back(Num(r[0])); });
  for (long long o : pending) TryFill(o);
}

Answer CBrokerService::Cancel(const std::string& account, const Request& r) {
  std::string orderNo = FieldOf(r, 146);
  bool done = false;
  m_store->Transaction([&] {
    bool pending = false;
    m_store->Exec("SELECT 1 FROM orders WHERE order_no=? AND account=? AND status=0", {orderNo, account},
                  [&](auto&) { pending = true; });
    done = pending && m_store->Exec("UPDATE orders SET status=3 WHERE order_no=?", {orderNo});
    return done;
  });
  if (!done) return Error("该委托不可撤销");
  Answer a;
  a.AddRow({{146, orderNo}, {149, "撤单操作已提交"}});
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

Answer CBrokerService::TodayOrders(const std::string& account) {
  Answer a;
  m_store->Exec("SELECT o.order_no, o.contract, c.name, c.quote_market, o.direction, o.op, o.qty,"
                " o.price, o.status, o.filled, o.stamp, (SELECT SUM(f.qty * f.price) FROM fills f"
                " WHERE f.order_no=o.order_no) FROM orders o JOIN contracts c ON c.code=o.contract"
                " WHERE o.account=? AND substr(o.stamp, 1, 8)=? ORDER BY o.order_no",
                {account, Now().substr(0, 8)}, [&](const std::vector<std::string>& r) {
                  long long filled = Num(r[9]);
                  long long average = filled > 0 ? Num(r[11]) / filled : 0;
                  a.AddRow({{146, r[0]}, {391, r[1]}, {511, r[2]}, {100, r[3]}, {130, r[4]},
                            {113, r[5]}, {144, r[6]}, {145, Price(Num(r[7]))}, {234, r[8]},
                            {152, r[9]}, {153, Price(average)}, {235, r[10]}});
                });
  return a;
}

Answer CBrokerService::Deals(const std::string& account, const std::string& from,
                             const std::string& to) {
  Answer a;
  m_store->Exec("SELECT o.order_no, o.contract, c.quote_market, o.direction, f.qty, f.price, f.stamp"
                " FROM fills f JOIN orders o ON o.order_no=f.order_no JOIN contracts c ON"
                " c.code=o.contract WHERE o.account=? AND substr(f.stamp, 1, 8) BETWEEN ? AND ?"
                " ORDER BY f.id", {account, from, to}, [&](const std::vector<std::string>& r) {
                  a.AddRow({{146, r[0]}, {391, r[1]}, {100, r[2]}, {130, r[3]}, {152, r[4]},
                            {153, Price(Num(r[5]))}, {235, r[6]}});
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
