// CQQOrderBox: loading a strategy, sides and quantities, prices, the orders of a placing and
// their hand-over to the trading modules.
#include "options/trading/qqorderbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/optionterms.h"
#include "platform/win/winuser.h"

// Shared by the whole program and indexed by leg position, not by strategy, so a choice outlives
// the loading of another strategy. The value is a raw row number that may not fit the current
// mode: read it through PriceTypeOf.
short g_QQOrderPriceType[kMaxClLegs] = {0, 1, 1, 1};

namespace {

struct PriceType {
  const char* list;
  const char* confirm;
};

// In modes 0 and 1 the row number itself goes into the order's priceType, and IsQQLimitType tests
// it too. Inserting or reordering rows would therefore change the orders sent, not just the list.
const PriceType kMode0[] = {{"限价GFD", "限价GFD"},   {"限价FOK", "限价FOK全成或撤"},
                            {"对方最优", "对方最优价格"}, {"本方最优", "本方最优价格"},
                            {"即成剩撤", "即时成交剩撤"}, {"五档剩撤", "五档即成剩撤"},
                            {"全成或撤", "全额成交或撤销"}};
const PriceType kMode1[] = {{"限价GFD", "限价GFD"},
                            {"市价IOC", "市价IOC剩余即撤"},
                            {"市价GFD", "市价剩余转限GFD"},
                            {"限价FOK", "限价FOK全成或撤"},
                            {"市价FOK", "市价FOK全成或撤"}};
// Rows of this mode are not sent as such: Plan turns rows 1 to 5 into a price and sends priceType
// 0.
const PriceType kMode2[] = {{"限价", "限价"},     {"对手价", "对手价"}, {"排队价", "排队价"},
                            {"涨停价", "涨停价"}, {"跌停价", "跌停价"}, {"最新价", "最新价"}};

// A NaN compares false and so counts as absent.
bool Present(double v) { return v > kPricePresent; }

const StockInfo* Security(int index) {
  return g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

// The snapshot of an underlying leg, the extended quote of any other.
bool ReadQuote(const StockInfo* s, bool underlying, CurrQuote* q) {
  // Cleared before any return because RefreshPrices and Plan ignore the result and go on to read
  // q: after a failed read they must find zeros, not stack contents.
  std::memset(q, 0, sizeof *q);
  if (!s || !g_pHqDataMgr) return false;
  if (underlying && !IsExtStockLoaded(s)) return g_pHqDataMgr->GetCurrQuote(s, q, nullptr, nullptr) != 0;
  return g_pHqDataMgr->GetExtQuote(s, q, nullptr, nullptr, nullptr) != 0;
}

// Ask (or bid), falling back to the last price and then the previous close.
float WithFallback(float first, const CurrQuote& q) {
  // The previous close is returned unchecked, so the result can still be an absent price; Plan
  // tests it again before an order is made.
  if (Present(first)) return first;
  if (Present(q.fNow)) return q.fNow;
  return q.fPrevClose;
}

std::string Text(const CString& s) { return std::string(static_cast<const char*>(s)); }

// In GB, as the texts it goes into: the message box converts them for display, and a name
// converted twice would show garbled.
std::string CodeAndName(const StockInfo* s) {
  char code[64] = {}, name[64] = {};
  GetStockCodeText(code, sizeof code, s);
  GetStockName(name, sizeof name, s);
  return std::string(code) + " " + (name[0] ? ToSimpStr(name) : "");
}

// The answer's text from byte 65, never past the bytes the host said it wrote.
std::string LegName(int leg, const QQPlannedOrder& o) {
  char head[32];
  // Legs count from 0 in the code and from 1 in the texts: leg 0 reads 第1腿.
  std::snprintf(head, sizeof head, "第%d腿", leg + 1);
  return std::string(head) + "(" + o.code + ")";
}

}  // namespace

int QQPriceTypeCount(int marketMode) {
  switch (marketMode) {
    case 0: return static_cast<int>(std::size(kMode0));
    case 1: return static_cast<int>(std::size(kMode1));
    case 2: return static_cast<int>(std::size(kMode2));
    // An unknown mode has no rows, which makes QQPriceTypeText return null for any index.
    default: return 0;
  }
}

const char* QQPriceTypeText(int marketMode, int index, bool confirm) {
  // This check also covers the mode: an unknown one has a count of 0 and returns here, so the last
  // branch below is reached by mode 2 alone.
  if (index < 0 || index >= QQPriceTypeCount(marketMode)) return nullptr;
  const PriceType& t = marketMode == 0 ? kMode0[index] : marketMode == 1 ? kMode1[index] : kMode2[index];
  return confirm ? t.confirm : t.list;
}

// Decides both whether the price box is shown and whether Plan insists on a typed price, so it
// must be kept in step with the 限价 rows of the tables.
bool IsQQLimitType(int marketMode, int index) {
  switch (marketMode) {
    case 0: return index == 0 || index == 1;
    case 1: return index == 0 || index == 3;
    case 2: return index == 0;
    default: return false;
  }
}

std::string QQOptionShortName(const char* name) {
  if (!name) return "";
  std::string n = name;
  size_t at = std::string::npos;
  for (const char* mark : {"购", "沽"}) {
    // The name may be in either script, so both forms of each mark are searched and the earliest
    // hit wins: "50ETF购12月2500" gives "购12月2500".
    for (const std::string m : {std::string(mark), std::string(ToTradStr(mark))}) {
      const size_t p = n.find(m);
      if (p != std::string::npos && p < at) at = p;
    }
  }
  std::string out = at == std::string::npos ? n : n.substr(at);
  // Removing single bytes is harmless to double-byte text: second bytes in GBK and Big5 start at
  // 0x40, above '-' (0x2D).
  out.erase(std::remove(out.begin(), out.end(), '-'), out.end());
  return out;
}

CQQOrderBox::CQQOrderBox() = default;

// The record's count is clamped because loops over the legs index arrays of kMaxClLegs elements
// with it.
int CQQOrderBox::LegCount() const { return std::clamp(static_cast<int>(held.legNum), 0, kMaxClLegs); }

int CQQOrderBox::PriceTypeOf(int leg) const {
  const int last = QQPriceTypeCount(marketMode) - 1;
  // A choice made in a longer list falls back to the last row: 6 saved in mode 0 reads as 4 in
  // mode 1 and 5 in mode 2. The inner max keeps the bounds in order for an unknown mode, where
  // last is -1 and std::clamp would be undefined.
  return std::clamp(static_cast<int>(g_QQOrderPriceType[leg]), 0, std::max(0, last));
}

BOOL CQQOrderBox::LoadStrategy(const QQClRecord& record) {
  const StockInfo* under = Security(record.index);
  // Leaves before held is touched, so the earlier strategy stays in place.
  if (!under) return FALSE;
  QQClRecord r = record;
  // Market and code are taken afresh from the security found by index, whatever the record
  // carried. The copy stops one byte short, so the cleared last byte ends the text.
  r.setcode = under->nMarket;
  std::memset(r.code, 0, sizeof r.code);
  std::memcpy(r.code, under->Code, std::min(sizeof r.code - 1, sizeof under->Code));
  // Has to be compared before held is overwritten on the next line.
  const bool kindChanged = r.kind != held.kind;
  held = r;
  const int legs = LegCount();
  const StockInfo* first = legs > 0 ? Security(held.legs[0].index) : nullptr;
  if (!first) return FALSE;
  decimals = GetPriceDecimals(first);
  bool futures = false;
  for (int k = 0; k < legs; ++k) {
    if (held.legs[k].cp == kLegUnderlying) continue;
    const StockInfo* s = Security(held.legs[k].index);
    if (!s) continue;
    // One decimals value serves all legs: it starts from the first leg, and each later leg that is
    // not the underlying replaces it, so the last one found decides.
    decimals = GetPriceDecimals(s);
    const int m = s->nMarket;
    if (m != 7 && m != 8 && m != 9 && m != 32) futures = true;
  }
  coveredOffered = !futures && held.kind != 100;
  // Kind 101 ticks the option at every load. Any other kind clears it when the kind changes, while
  // reloading the same kind keeps the user's tick. The last test then overrides both, so a tick
  // never stands without the option being offered.
  if (held.kind == 101) coveredTicked = true;
  else if (kindChanged) coveredTicked = false;
  if (!coveredOffered) coveredTicked = false;
  const int before = marketMode;
  // The first leg alone decides the mode; when no case matches, the earlier mode stays.
  if (first->nMarket == 9) marketMode = 0;
  else if (first->nMarket == 8) marketMode = 1;
  else if (first->nType == 3 || first->nType == 12) marketMode = 2;
  for (int k = 0; k < kMaxClLegs; ++k) quantity[k] = k < legs ? std::max<int>(1, +held.legs[k].volume) : 1;
  // Comes after held and decimals are set, since it derives the sides from the legs and then
  // formats prices with decimals.
  SetOpenClose(0);
  loaded = TRUE;
  // FALSE means either a failed load or an unchanged mode; the caller only learns whether to
  // refill the lists.
  return marketMode != before ? TRUE : FALSE;
}

void CQQOrderBox::SetOpenClose(int mode) {
  openClose = mode ? 1 : 0;
  // Closing reverses each leg: with bs 1 the leg sells when opening (1 != 0) and buys when closing
  // (1 != 1 is false).
  for (int k = 0; k < LegCount(); ++k) sell[k] = held.legs[k].bs != openClose;
  // The side picks bid or ask, so prices are read again here, and a typed price is replaced.
  RefreshPrices();
}

void CQQOrderBox::RefreshPrices() {
  for (int k = 0; k < LegCount(); ++k) {
    const bool underlying = held.legs[k].cp == kLegUnderlying;
    const StockInfo* s = Security(held.legs[k].index);
    // A leg without a security keeps the price it had.
    if (!s) continue;
    CurrQuote q;
    ReadQuote(s, underlying, &q);
    const float p = WithFallback(sell[k] ? q.fBuyPrice[0] : q.fSellPrice[0], q);
    price[k] = Text(FloatToStr(p, decimals));
  }
}

bool CQQOrderBox::LegsQuoted() const {
  for (int k = 0; k < LegCount(); ++k) {
    CurrQuote q;
    if (!ReadQuote(Security(held.legs[k].index), held.legs[k].cp == kLegUnderlying, &q)) return false;
    if (!Present(q.fSellPrice[0]) && !Present(q.fBuyPrice[0]) && !Present(q.fNow) && !Present(q.fPrevClose))
      return false;
  }
  // Without legs the loop proves nothing, so the answer is false.
  return LegCount() > 0;
}

void CQQOrderBox::ChoosePriceType(int leg, int index) {
  if (leg < 0 || leg >= kMaxClLegs) return;
  // No upper limit here, because it depends on the market mode; PriceTypeOf applies it on reading.
  g_QQOrderPriceType[leg] = static_cast<short>(std::max(0, index));
}

void CQQOrderBox::EditQuantity(int leg, int q) {
  if (!loaded || leg < 0 || leg >= kMaxClLegs) return;
  quantity[leg] = std::max(1, q);
  if (leg != 0) return;
  // A first leg's volume of 0 would divide by zero: it counts as 1.
  const LONG base = std::max<LONG>(1, LONG(held.legs[0].volume));
  // The division is in whole numbers and comes first. With volumes 2 and 4, a first quantity of 3
  // gives 4 / 2 * 3 = 6; with volumes 2 and 1 it gives 0, and Plan then leaves that leg out and
  // says so.
  for (int k = 1; k < LegCount(); ++k)
    quantity[k] = static_cast<int>(held.legs[k].volume / base) * quantity[0];
}

void CQQOrderBox::SpinQuantity(int leg, int direction) {
  if (leg < 0 || leg >= kMaxClLegs) return;
  if (direction == 0) ++quantity[leg];
  else if (quantity[leg] > 1) --quantity[leg];
  // Passes the new first quantity through EditQuantity so the other legs are rescaled.
  if (leg == 0) EditQuantity(0, quantity[0]);
}

float CQQOrderBox::LegPriceStep(int leg) const {
  const StockInfo* s = leg < LegCount() ? Security(held.legs[leg].index) : nullptr;
  if (s && Present(s->fDetail116)) return s->fDetail116;
  // Without a step of its own the security moves by one unit of the last decimal: 3 decimals give
  // 0.001. The clamp keeps the step between 1 and 0.0001.
  return static_cast<float>(std::pow(10.0, -std::clamp(decimals, 0, 4)));
}

void CQQOrderBox::SpinPrice(int leg, int direction) {
  if (leg < 0 || leg >= kMaxClLegs) return;
  const float step = LegPriceStep(leg);
  float p = static_cast<float>(std::atof(price[leg].c_str()));
  if (direction == 0) p += step;
  else if (p > step) p -= step;
  price[leg] = Text(FloatToStr(p, decimals));
}

void CQQOrderBox::ToggleCovered() {
  if (coveredOffered) coveredTicked = !coveredTicked;
}

// Orders and confirmation text are built in the same pass from the same values, so the user
// confirms exactly what is sent. Nothing in the box changes.
QQOrderPlan CQQOrderBox::Plan() const {
  QQOrderPlan plan;
  const int legs = LegCount();
  if (legs <= 0) return plan;
  std::string texts;
  for (int k = 0; k < legs; ++k) {
    const QQClLeg& leg = held.legs[k];
    const StockInfo* s = Security(leg.index);
    if (!s) continue;
    const bool underlying = leg.cp == kLegUnderlying;
    const int type = PriceTypeOf(k);
    const bool limit = IsQQLimitType(marketMode, type);
    float p = static_cast<float>(std::atof(price[k].c_str()));
    // The types of mode 2 other than 限价 are worked out here from a fresh quote. Type 1 takes the
    // opposite side of the book (a buy pays the ask), type 2 joins its own side (a buy bids), 3
    // and 4 are the upper and lower price limits, and 5 is the last price.
    if (marketMode == 2 && !limit) {
      CurrQuote q;
      ReadQuote(s, underlying, &q);
      const float ask = WithFallback(q.fSellPrice[0], q), bid = WithFallback(q.fBuyPrice[0], q);
      switch (type) {
        case 1: p = sell[k] ? bid : ask; break;
        case 2: p = sell[k] ? ask : bid; break;
        case 3: case 4: p = CalcPriceLimit(s, q.fPrevClose, type == 3); break;
        default: p = WithFallback(0, q); break;
      }
    }
    // One unusable price voids the whole placing, so a strategy is not sent with a leg missing for
    // that reason. The test precedes the quantity's, so a leg with quantity 0 can also stop it.
    if ((limit || marketMode == 2) && !Present(p)) {
      plan.result = QQOrderPlan::kBadPrice;
      plan.orders.clear();
      return plan;
    }
    if (quantity[k] <= 0) {
      plan.zeroLegs.push_back(k);
      continue;
    }
    QQPlannedOrder o;
    o.leg = k;
    o.underlying = underlying;
    o.code = CodeAndName(s);
    QQOrderEntry& e = o.entry;
    e.market = s->nMarket;
    if (underlying) std::snprintf(e.code, sizeof e.code, "%.*s", static_cast<int>(sizeof s->Code), s->Code);
    else GetCtpContractCode(s, e.code, sizeof e.code);
    e.side = sell[k] ? 1 : 0;
    e.close = static_cast<int16_t>(openClose);
    // Mode 2 has already become a plain price: a buy of type 1 with an ask of 3.5 goes out as
    // priceType 0 at 3.5.
    e.priceType = static_cast<int16_t>(marketMode == 2 ? 0 : type);
    e.price = p;
    e.quantity = quantity[k];
    e.covered = coveredOffered && coveredTicked ? 1 : 0;
    e.one = 1;
    // Exactly the cases the price check above lets through untested; the text shows "--" instead
    // of a price that does not apply.
    const bool dash = marketMode != 2 && !limit;
    char line[512];
    std::snprintf(line, sizeof line,
                  "合约代码：%s\r\n开平标志：%s\r\n买卖标志：%s\r\n价格类型：%s\r\n委托价格：%s\r\n委托数量：%d\r\n\r\n",
                  o.code.c_str(), openClose ? "平仓" : "开仓", sell[k] ? "卖" : "买",
                  QQPriceTypeText(marketMode, type, true), dash ? "--" : Text(FloatToStr(p, decimals)).c_str(),
                  quantity[k]);
    texts += line;
    plan.orders.push_back(o);
  }
  for (int k : plan.zeroLegs) {
    char line[96];
    std::snprintf(line, sizeof line, "注意：第%d腿委托数量为0,不下单!\r\n", k + 1);
    texts += line;
  }
  texts += "委托对象：券商模拟器\r\n";
  plan.confirmation = "请确认委托信息                \r\n\r\n" + texts;
  // Also reached when every leg had quantity 0: orders is then empty and the senders have nothing
  // to send.
  plan.result = QQOrderPlan::kReady;
  return plan;
}

std::vector<QQBoxMessage> CQQOrderBox::SendStockOrders(JelkDoBrannokGNFn fn,
                                                       const QQOrderPlan& plan) {
  std::vector<QQBoxMessage> out;
  if (!fn) return out;
  // Collects the accepted legs, because a later refusal must tell the user which orders already
  // stand.
  std::string sent;
  for (const QQPlannedOrder& o : plan.orders) {
    if (o.underlying) {
      out.push_back({"对于标的证券,请在证券交易界面手动下单!", MB_ICONWARNING});
      continue;
    }
    // Cleared for each leg so nothing of the previous answer shows through. len carries the
    // buffer's size in and is read back as the answer's length.
    BYTE answer[kCtpAnswerSize] = {};
    int len = kCtpAnswerSize;
    const int r = fn(kJelkFnOptionOrder, &o.entry, sizeof o.entry, answer, &len, 0);
    std::string text = CtpAnswerText(answer, len);
    // Acceptance needs all three: a nonzero return, at least one byte, and a nonzero first byte.
    if (r == 0 || len < 1 || answer[0] == 0) {
      if (text.empty()) text = "交易主机未应答";
      std::string msg = sent.empty() ? "" : "已委托：\r\n" + sent;
      msg += LegName(o.leg, o) + "被拒绝：" + text;
      // The address comparison recognises the last order, so the loop must run by reference.
      if (&o != &plan.orders.back()) msg += "\r\n其余各腿未发送.";
      out.push_back({msg, MB_ICONWARNING});
      return out;
    }
    const auto* a = reinterpret_cast<const JelkOptionOrderAnswer*>(answer);
    // The order number may fill its field without a NUL, hence the bounded length.
    sent += LegName(o.leg, o) + " 委托号" + std::string(a->orderNo, strnlen(a->orderNo, sizeof a->orderNo)) +
            (text.empty() ? "" : " " + text) + "\r\n";
  }
  if (!sent.empty()) out.push_back({"下单成功!\r\n" + sent, MB_ICONINFORMATION});
  return out;
}

QQOrderBlock CQQOrderBox::BuildBlock(const QQOrderPlan& plan) const {
  // Zeroes the unused entries and the rest of the block as well.
  QQOrderBlock b{};
  std::snprintf(b.name, sizeof b.name, "%.*s", static_cast<int>(strnlen(held.name, sizeof held.name)), held.name);
  int n = 0;
  // Entries are packed without gaps: if leg 0 is the underlying, legs 1 and 2 land in entries 0
  // and 1 with count 2.
  for (const QQPlannedOrder& o : plan.orders)
    if (!o.underlying && n < kMaxClLegs) b.entries[n++] = o.entry;
  b.count = n;
  return b;
}

std::vector<QQBoxMessage> CQQOrderBox::SendFuturesBlock(CtpBrannokGNFn fn, const QQOrderPlan& plan) const {
  std::vector<QQBoxMessage> out;
  const QQOrderBlock block = BuildBlock(plan);
  // A placing of nothing but the underlying makes no call to the plug-in.
  if (block.count > 0) {
    std::string text;
    if (!SendCtpMultiLegOrder(fn, &block, &text))
      out.push_back({"策略委托被拒绝：" + (text.empty() ? std::string("期货交易插件未应答") : text), MB_ICONWARNING});
    else
      out.push_back({"下单成功!" + (text.empty() ? std::string() : "\r\n" + text), MB_ICONINFORMATION});
  }
  for (const QQPlannedOrder& o : plan.orders)
    if (o.underlying) {
      out.push_back({"对于标的证券,请在证券交易界面手动下单!", MB_ICONWARNING});
      // One notice is enough, however many underlying legs there are.
      break;
    }
  return out;
}
