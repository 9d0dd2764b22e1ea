// The futures desk: contracts, margins, orders, positions and funds of the futures accounts.
#include "extlibs/jelk/sim/futuresdesk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "extlibs/jelk/sim/simvalues.h"

using jobwire::Answer;
using jobwire::Request;

namespace {

// Caps one order, not a position. At this and the price limit below, price times quantity stays
// near 10^14, well inside 64 bits.
constexpr long long kMaxFuturesQty = 10000;
constexpr long long kMaxFuturesPrice = 9999999999LL;   // 999999.9999 yuan

// Searches from the back, so the last of several fields with the same id wins. An absent field
// reads as "", the same as an empty one.
std::string Field(const Request& r, uint32_t id) {
  for (auto f = r.fields.rbegin(); f != r.fields.rend(); ++f)
    if (f->id == id) return f->text;
  return std::string();
}

// Text that doesn't start with a number gives 0, so this is kept for database columns; numbers in
// a request go through ParseWhole and ParseUnits, which can refuse them.
long long Num(const std::string& s) { return std::atoll(s.c_str()); }

Answer Refused(const std::string& text) {
  Answer a;
  a.error = true;
  a.errorText = text;
  return a;
}

// 1/10000 units as yuan with four places.
std::string Yuan(long long v) {
  char t[40];
  // The magnitude is taken in unsigned arithmetic, where even the most negative value has one. The
  // sign is printed apart because a value such as -5000 has a whole part of 0 and would lose it:
  // "-0.5000".
  const unsigned long long m = v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v;
  std::snprintf(t, sizeof t, "%s%llu.%04llu", v < 0 ? "-" : "", m / kUnit, m % kUnit);
  return t;
}

// Rounds to the nearest unit, so a double held slightly below a whole unit doesn't lose one as it
// would by truncation.
long long ToUnits(double yuan) { return std::llround(yuan * (double)kUnit); }

struct FContract {
  std::string code, name;
  int market = 0;
  long long multiplier = 0, rate = 0;
};

// *c is left untouched when the code is unknown, so it may be read only after true.
bool LoadFContract(CBrokerStore* s, const std::string& code, FContract* c) {
  bool found = false;
  s->Exec("SELECT code, name, market, multiplier, margin_rate FROM futures_contracts WHERE code=?", {code},
          [&](const std::vector<std::string>& r) {
            found = true;
            *c = FContract{r[0], r[1], (int)Num(r[2]), Num(r[3]), Num(r[4])};
          });
  return found;
}

struct FPosition {
  // cost is the average price of one unit in 1/10000 yuan, not a total; margin is the sum held for
  // the whole quantity.
  long long qty = 0, cost = 0, margin = 0;
};
// side is 0 for long and 1 for short. Without a row all figures are 0, so a first opening and a
// close with nothing held need no special case.
FPosition LoadFPosition(CBrokerStore* s, const std::string& account, const std::string& code, int side) {
  FPosition p;
  s->Exec("SELECT qty, cost, margin FROM futures_positions WHERE account=? AND contract=? AND side=?",
          {account, code, std::to_string(side)},
          [&](const std::vector<std::string>& r) { p = {Num(r[0]), Num(r[1]), Num(r[2])}; });
  return p;
}

struct FFunds {
  // The margin is a part of the balance, not taken out of it: what can be spent is balance -
  // margin.
  long long balance = 0, margin = 0;
};
FFunds LoadFFunds(CBrokerStore* s, const std::string& account) {
  FFunds f;
  s->Exec("SELECT balance, margin FROM futures_funds WHERE account=?", {account},
          [&](const std::vector<std::string>& r) { f = {Num(r[0]), Num(r[1])}; });
  return f;
}

// The per-unit margin of a sold option: S the underlying's and F the option's previous close, K
// the strike; the ratios of a fund underlying (codes 51..., 159...) are lower, a put's high one
// 0.19 otherwise.
double OptionMargin(bool put, bool fund, double s, double f, double k) {
  const double low = fund ? 0.07 : 0.10;
  if (!put) {
    // The amount by which the call is out of the money lowers the high ratio's share, down to the
    // low ratio's floor. Fund, s 3.0, f 0.1, k 3.2: 0.36 - 0.2 = 0.16 is under 0.21, so the result
    // is 0.31.
    const double high = fund ? 0.12 : 0.21;
    return f + std::max(high * s - std::max(k - s, 0.0), low * s);
  }
  const double high = fund ? 0.12 : 0.19;
  // The put's floor is taken from the strike, not the underlying, and the total is capped at k:
  // the underlying can't fall below zero, so a put can't cost its seller more than that.
  return std::min(f + std::max(high * s - std::max(s - k, 0.0), low * k), k);
}

}  // namespace

bool CFuturesDesk::IsFuturesAccount(const std::string& account) {
  bool found = false;
  m_store->Exec("SELECT 1 FROM futures_funds WHERE account=?", {account}, [&](auto&) { found = true; });
  return found;
}

// now is used by Order alone, which stores it as the order's stamp; FillPending later reads the
// day from its first eight characters.
Answer CFuturesDesk::Handle(const std::string& account, const Request& job, const std::string& now) {
  // The margin of a contract is a figure of the exchange; the rest needs a futures account.
  if (job.function == jobwire::kFnFuturesMargin) return Margin(job);
  if (!IsFuturesAccount(account)) return Refused("该账号不是期货账户");
  switch (job.function) {
    case jobwire::kFnFuturesContracts: return Contracts();
    case jobwire::kFnFuturesOrder: return Order(account, job, now);
    case jobwire::kFnFuturesFunds: return Funds(account);
    default: return Refused("功能暂不支持");
  }
}

Answer CFuturesDesk::Contracts() {
  Answer a;
  m_store->Exec("SELECT code, name, market, multiplier, margin_rate FROM futures_contracts ORDER BY code", {},
                [&](const std::vector<std::string>& r) {
                  a.AddRow({{140, r[0]},
                            {jobwire::kFieldFutName, r[1]},
                            {jobwire::kFieldFutMarket, r[2]},
                            {jobwire::kFieldFutMultiplier, r[3]},
                            {jobwire::kFieldFutMarginRate, r[4]}});
                });
  return a;
}

// Gives the margin of one contract in 1/10000 yuan. Futures contracts are tried first; a code
// found there under another market goes on to the option list. *units is set only on success,
// *reason only on failure.
bool CFuturesDesk::MarginOf(int market, const std::string& code, long long* units, std::string* reason) {
  SimQuote q;
  FContract fc;
  if (LoadFContract(m_store, code, &fc) && fc.market == market) {
    if (!m_quotes || !m_quotes->Quote(fc.market, fc.code, &q)) return *reason = "行情暂不可用", false;
    // The last price stands in when there is no previous close. With a previous close of 3500,
    // multiplier 10 and rate 1000, the value is 35000 yuan and the margin 3500.
    const long long basis = ToUnits(q.prevClose > 0 ? q.prevClose : q.last);
    long long value = 0;
    if (basis <= 0 || !MulMoney(basis, fc.multiplier, &value)) return *reason = "行情暂不可用", false;
    *units = ShareOf(value, fc.rate, kUnit);
    return true;
  }
  // An option contract of the option list, by its code or its trading code.
  struct {
    std::string code, underlying;
    int type = 0, exchange = 0;
    long long strike = 0, unit = 0;
  } o;
  bool found = false;
  // Parameters are bound as text, so the CAST makes the market compare as a number.
  m_store->Exec("SELECT code, underlying, type, market, strike, unit FROM contracts"
                " WHERE quote_market=CAST(? AS INTEGER) AND listed=1 AND (code=? OR trading_code=?)",
                {std::to_string(market), code, code}, [&](const std::vector<std::string>& r) {
                  found = true;
                  o = {r[0], r[1], (int)Num(r[2]), (int)Num(r[3]), Num(r[4]), Num(r[5])};
                });
  if (!found) return *reason = "合约不存在", false;
  SimQuote u;
  // Options and their underlyings are quoted in different markets: exchange 37 maps to market 1
  // for the underlying, any other to 0.
  const int underlyingMarket = o.exchange == 37 ? 1 : 0;
  // Both previous closes are required; unlike for futures, the last price doesn't replace a
  // missing one.
  if (!m_quotes || !m_quotes->Quote(market, o.code, &q) || !m_quotes->Quote(underlyingMarket, o.underlying, &u) ||
      q.prevClose <= 0 || u.prevClose <= 0)
    return *reason = "行情暂不可用", false;
  const bool fund = o.underlying.rfind("51", 0) == 0 || o.underlying.rfind("159", 0) == 0;
  // The strike is turned into yuan to match the quotes: 32000 becomes 3.2. A result of 0.31 a unit
  // with 10000 units a contract makes 3100 yuan.
  const double perUnit = OptionMargin(o.type == 1, fund, u.prevClose, q.prevClose, (double)o.strike / kUnit);
  *units = ToUnits(perUnit * (double)o.unit);
  return true;
}

Answer CFuturesDesk::Margin(const Request& r) {
  long long market = 0, units = 0;
  std::string reason;
  if (!ParseWhole(Field(r, jobwire::kFieldFutMarket), 0, 255, &market)) return Refused("市场代码错误");
  if (!MarginOf((int)market, Field(r, 140), &units, &reason)) return Refused(reason);
  Answer a;
  a.AddRow({{140, Field(r, 140)}, {jobwire::kFieldFutMargin, Yuan(units)}});
  return a;
}

// Checks the request, stores the order as pending and tries to fill it at once. The funds and
// position checks here give an early refusal; TryFill repeats them when it books.
Answer CFuturesDesk::Order(const std::string& account, const Request& r, const std::string& now) {
  long long market = 0, side = 0, close = 0, type = 0, price = 0, qty = 0;
  const std::string code = Field(r, 140);
  FContract c;
  if (!ParseWhole(Field(r, jobwire::kFieldFutMarket), 0, 255, &market) || !LoadFContract(m_store, code, &c) ||
      c.market != market)
    return Refused("合约不存在");
  if (!ParseWhole(Field(r, jobwire::kFieldFutSide), 0, 1, &side)) return Refused("买卖方向错误");
  if (!ParseWhole(Field(r, jobwire::kFieldFutClose), 0, 1, &close)) return Refused("开平标志错误");
  if (!ParseWhole(Field(r, jobwire::kFieldFutPriceType), 0, 99, &type)) return Refused("价格类型错误");
  if (!ParseWhole(Field(r, jobwire::kFieldFutQty), 1, kMaxFuturesQty, &qty)) return Refused("委托数量错误");
  // Only type 0 needs a positive price, as TryFill compares the price with the quote for that type
  // alone.
  if (!ParseUnits(Field(r, jobwire::kFieldFutPrice), 4, kMaxFuturesPrice, &price) || (type == 0 && price <= 0))
    return Refused("委托价格不合法");
  if (close == 0) {
    long long one = 0, need = 0;
    std::string reason;
    if (!MarginOf(c.market, c.code, &one, &reason)) return Refused(reason);
    const FFunds f = LoadFFunds(m_store, account);
    // Nothing is reserved here: the margin is booked at the fill, so several waiting orders can
    // each pass against the same free funds.
    if (!MulMoney(one, qty, &need) || need > f.balance - f.margin) return Refused("可用资金不足");
  } else {
    // A buy closes the short side, a sell the long side; what waits to close counts as taken.
    const int held = side == 0 ? 1 : 0;
    long long waiting = 0;
    // SUM over no rows is NULL, hence the COALESCE. With 5 held and 3 waiting to close, an order
    // for more than 2 is refused.
    m_store->Exec("SELECT COALESCE(SUM(qty), 0) FROM futures_orders WHERE account=? AND contract=? AND"
                  " close=1 AND direction=CAST(? AS INTEGER) AND status=0",
                  {account, code, std::to_string(side)},
                  [&](const std::vector<std::string>& x) { waiting = Num(x[0]); });
    if (LoadFPosition(m_store, account, code, held).qty - waiting < qty) return Refused("可平仓数量不足");
  }
  if (!m_store->Exec("INSERT INTO futures_orders(account, contract, direction, close, qty, price, price_type,"
                     " status, stamp) VALUES(?,?,?,?,?,?,?,0,?)",
                     {account, code, std::to_string(side), std::to_string(close), std::to_string(qty),
                      std::to_string(price), std::to_string(type), now}))
    return Refused("委托写入失败");
  // Must be read before TryFill, whose insert into futures_positions can change the connection's
  // last row id.
  const long long orderNo = m_store->LastInsertId();
  const int status = TryFill(orderNo);
  long long fill = 0;
  std::string reason;
  // TryFill returns only the status; the fill price and the reason have to be read back from the
  // row.
  m_store->Exec("SELECT fill_price, reason FROM futures_orders WHERE order_no=?", {std::to_string(orderNo)},
                [&](const std::vector<std::string>& x) {
                  fill = Num(x[0]);
                  reason = x[1];
                });
  // The row stays in the table with its reason, though the client gets an error.
  if (status == jobwire::kOrderCancelled || status == jobwire::kOrderRefused) return Refused(reason);
  Answer a;
  a.AddRow({{jobwire::kFieldFutOrderNo, std::to_string(orderNo)},
            {234, std::to_string(status)},
            {jobwire::kFieldFutFillPrice, Yuan(fill)},
            {149, status == jobwire::kOrderFilled ? "已成交" : "已报"}});
  return a;
}

// Fills the whole quantity or nothing, and returns the order's status, or -1 when no pending order
// has this number. That makes a second call on a finished order harmless.
int CFuturesDesk::TryFill(long long orderNo) {
  struct {
    std::string account, code;
    long long side = 0, close = 0, qty = 0, price = 0, type = 0;
  } o;
  bool found = false;
  const std::string no = std::to_string(orderNo);
  m_store->Exec("SELECT account, contract, direction, close, qty, price, price_type FROM futures_orders"
                " WHERE order_no=? AND status=0",
                {no}, [&](const std::vector<std::string>& r) {
                  found = true;
                  o = {r[0], r[1], Num(r[2]), Num(r[3]), Num(r[4]), Num(r[5]), Num(r[6])};
                });
  if (!found) return -1;
  // Ends the order without a fill. Used inside the transaction, it must be followed by returning
  // true, or the refusal would be rolled back with the rest.
  auto end = [&](int status, const char* reason) {
    m_store->Exec("UPDATE futures_orders SET status=CAST(? AS INTEGER), reason=? WHERE order_no=?",
                  {std::to_string(status), reason, no});
    return status;
  };
  FContract c;
  if (!LoadFContract(m_store, o.code, &c)) return end(jobwire::kOrderCancelled, "合约已下市，已撤单");
  SimQuote q;
  const bool quoted = m_quotes && m_quotes->Quote(c.market, c.code, &q);
  // A buy meets the ask, a sell the bid; 0 stands for no price to trade against.
  const long long other = !quoted ? 0 : ToUnits(o.side == 0 ? q.ask : q.bid);
  // A type 0 order fills at the quote, not at its own price: a buy at 3500 with the ask at 3499 is
  // booked at 3499.
  const bool crosses = other > 0 && (o.type != 0 || (o.side == 0 ? o.price >= other : o.price <= other));
  // Only type 0 waits for a better quote; the other types are cancelled at once.
  if (!crosses) return o.type != 0 ? end(jobwire::kOrderCancelled, "无对手价，已撤单") : jobwire::kOrderPending;

  // Computed anew from the quotes at fill time; stays 0 for a close, which releases margin
  // instead.
  long long margin = 0;
  if (o.close == 0) {
    long long one = 0;
    std::string reason;
    if (!MarginOf(c.market, c.code, &one, &reason) || !MulMoney(one, o.qty, &margin))
      return end(jobwire::kOrderRefused, "保证金无法计算，委托作废");
  }
  int status = jobwire::kOrderPending;
  // Position, funds and order row change together or not at all. Funds and position are read again
  // inside, since other orders may have filled after this one was accepted.
  const bool done = m_store->Transaction([&] {
    FFunds f = LoadFFunds(m_store, o.account);
    if (o.close == 0) {
      if (margin > f.balance - f.margin) return (status = end(jobwire::kOrderRefused, "可用资金不足")), true;
      const FPosition p = LoadFPosition(m_store, o.account, o.code, (int)o.side);
      const long long qty = p.qty + o.qty;
      // The average weighted by quantity; adding qty / 2 rounds to the nearest unit. 2 at 100 and
      // 1 at 102 give (302 + 1) / 3 = 101.
      const long long cost = (p.cost * p.qty + other * o.qty + qty / 2) / qty;
      // There is no column list, so the values must follow the table's column order. The row is
      // replaced whole, which is why the old margin is added in beforehand.
      if (!m_store->Exec("INSERT OR REPLACE INTO futures_positions VALUES(?,?,?,?,?,?)",
                         {o.account, o.code, std::to_string(o.side), std::to_string(qty), std::to_string(cost),
                          std::to_string(p.margin + margin)}) ||
          !m_store->Exec("UPDATE futures_funds SET margin=margin+CAST(? AS INTEGER) WHERE account=?",
                         {std::to_string(margin), o.account}))
        return false;
    } else {
      const int held = o.side == 0 ? 1 : 0;
      const FPosition p = LoadFPosition(m_store, o.account, o.code, held);
      if (p.qty < o.qty) return (status = end(jobwire::kOrderRefused, "可平仓数量不足")), true;
      long long pnl = 0;
      // A long gains when the price is above its cost, a short when below. A long of 2 bought at
      // 3500 and sold at 3510 with multiplier 10 earns 200 yuan.
      if (!MulMoney(held == 0 ? other - p.cost : p.cost - other, c.multiplier, o.qty, &pnl)) return false;
      // Margin is released in proportion to the quantity: closing 2 of 5 with 1000 held frees 400.
      const long long released = ShareOf(p.margin, o.qty, p.qty);
      // A partial close leaves the average cost as it was; closing everything removes the row.
      const bool kept = p.qty > o.qty
          ? m_store->Exec("UPDATE futures_positions SET qty=qty-CAST(? AS INTEGER), margin=margin-CAST(? AS INTEGER)"
                          " WHERE account=? AND contract=? AND side=CAST(? AS INTEGER)",
                          {std::to_string(o.qty), std::to_string(released), o.account, o.code, std::to_string(held)})
          : m_store->Exec("DELETE FROM futures_positions WHERE account=? AND contract=? AND side=CAST(? AS INTEGER)",
                          {o.account, o.code, std::to_string(held)});
      if (!kept || !m_store->Exec("UPDATE futures_funds SET balance=balance+CAST(? AS INTEGER),"
                                  " margin=margin-CAST(? AS INTEGER) WHERE account=?",
                                  {std::to_string(pnl), std::to_string(released), o.account}))
        return false;
    }
    status = jobwire::kOrderFilled;
    return m_store->Exec("UPDATE futures_orders SET status=2, fill_price=CAST(? AS INTEGER), reason='' WHERE order_no=?",
                         {std::to_string(other), no});
  });
  // status may already say filled when the last update or the commit fails, so it counts only if
  // the transaction went through; otherwise the order is still pending.
  return done ? status : jobwire::kOrderPending;
}

// today must have the form of the stamp's first eight characters, year first, for the text
// comparison to follow the calendar. Orders are collected before any is changed, so the table
// isn't updated while the SELECT runs over it.
void CFuturesDesk::FillPending(const std::string& today) {
  std::vector<long long> stale, pending;
  m_store->Exec("SELECT order_no, substr(stamp, 1, 8) FROM futures_orders WHERE status=0 ORDER BY order_no", {},
                [&](const std::vector<std::string>& r) { (r[1] < today ? stale : pending).push_back(Num(r[0])); });
  for (long long o : stale)
    m_store->Exec("UPDATE futures_orders SET status=3, reason='当日未成交，已撤单' WHERE order_no=?",
                  {std::to_string(o)});
  // In order number, so earlier orders get the free funds first.
  for (long long o : pending) TryFill(o);
}

// The floating result is worked out from the last prices for this answer only; it enters neither
// the balance nor the available money.
Answer CFuturesDesk::Funds(const std::string& account) {
  const FFunds f = LoadFFunds(m_store, account);
  long long floating = 0;
  std::vector<std::vector<std::string>> rows;
  m_store->Exec("SELECT p.contract, p.side, p.qty, p.cost, c.market, c.multiplier FROM futures_positions p"
                " JOIN futures_contracts c ON c.code=p.contract WHERE p.account=?",
                {account}, [&](const std::vector<std::string>& r) { rows.push_back(r); });
  for (const auto& r : rows) {
    SimQuote q;
    if (!m_quotes || !m_quotes->Quote((int)Num(r[4]), r[0], &q) || q.last <= 0) continue;   // unquoted: no figure
    // Side 0 is long and gains as the price rises, side 1 the reverse: a short of 2 at 3500 with
    // the last price 3480 and multiplier 10 shows 400 yuan.
    const long long diff = Num(r[1]) == 0 ? ToUnits(q.last) - Num(r[3]) : Num(r[3]) - ToUnits(q.last);
    long long v = 0;
    if (MulMoney(diff, Num(r[5]), Num(r[2]), &v)) floating += v;
  }
  std::string name;
  m_store->Exec("SELECT name FROM accounts WHERE account=?", {account},
                [&](const std::vector<std::string>& r) { name = r[0]; });
  Answer a;
  a.AddRow({{124, name},
            {jobwire::kFieldFutBalance, Yuan(f.balance)},
            {jobwire::kFieldFutMargin, Yuan(f.margin)},
            {jobwire::kFieldFutAvailable, Yuan(f.balance - f.margin)},
            {jobwire::kFieldFutFloating, Yuan(floating)}});
  return a;
}
