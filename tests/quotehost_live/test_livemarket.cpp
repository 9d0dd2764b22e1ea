// The live market's trading day: the same seed and time give the same market however it is
// advanced, the sessions' rules, price limits and books, events, and readers beside Advance.
#include <cmath>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "livetest.h"

namespace {

// Every byte a client can be served of one market.
std::string Dump(const CLiveMarket& live) {
  std::string out;
  auto put = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
  auto lk = live.ReadLock();
  for (int m = 0; m < 2; ++m) {
    for (const LiveSecurity& s : live.Securities(m)) {
      put(&s.quote, sizeof s.quote);
      put(&s.book2, sizeof s.book2);
      put(&s.queue, sizeof s.queue);
      put(&s.l2, sizeof s.l2);
      put(&s.flow, sizeof s.flow);
      for (const LiveTick& t : s.ticks) {
        put(&t.seconds, 4), put(&t.price, 4), put(&t.volume, 4), put(&t.amount, 4);
        put(&t.direction, 1), put(&t.buyOrder, 4), put(&t.sellOrder, 4);
      }
      for (const LiveOrder& o : s.orders) {
        put(&o.seconds, 4), put(&o.orderNo, 4), put(&o.price, 4), put(&o.volume, 4);
        put(&o.side, 1), put(&o.kind, 1);
      }
      for (const LiveMinute& x : s.minutes) {
        put(&x.minute, 2), put(&x.price, 4), put(&x.avgPrice, 4), put(&x.volume, 4);
        put(&x.amount, 4), put(&x.buyVolume, 4), put(&x.sellVolume, 4), put(&x.bidAvgPrice, 4);
        put(&x.bidTotal, 4), put(&x.askAvgPrice, 4), put(&x.askTotal, 4);
        put(&x.buyOrderAdd, 4), put(&x.buyCancel, 4);
        put(&x.sellOrderAdd, 4), put(&x.sellCancel, 4);
      }
    }
    for (const LiveEvent& e : live.Events(m)) {
      put(&e.serial, 4), put(&e.seconds, 4), put(e.code, sizeof e.code), put(&e.kind, 2);
      put(&e.price, 4), put(&e.volume, 4), put(&e.amount, 4);
    }
  }
  return out;
}

double Ratio(const LiveSecurity& s) {
  if (s.cls == LiveClass::Index) return 0;
  if (s.name.find("ST") != std::string::npos) return 0.05;
  if (s.cls == LiveClass::Bond) return 0.2;
  if (s.code.rfind("300", 0) == 0 || s.code.rfind("688", 0) == 0) return 0.2;
  return 0.1;
}

bool OnTick(double price, int decimals) {
  double x = price * std::pow(10.0, decimals);
  return std::fabs(x - std::round(x)) < 1e-3 * std::max(1.0, x / 1e4);
}

}  // namespace

TEST(LiveMarket, SameSeedAndTimeGiveTheSameMarketAndOtherSeedsDiffer) {
  TestMarket a(1), b(1), c(2);
  a.At(20261228, 103000);
  b.At(20261228, 103000);
  c.At(20261228, 103000);
  std::string da = Dump(a.live);
  EXPECT_GT(da.size(), 100000u);
  EXPECT_EQ(da, Dump(b.live));
  EXPECT_NE(da, Dump(c.live));
  // The day's securities trade: a share has ticks, orders and minutes.
  auto lk = a.live.ReadLock();
  const LiveSecurity* s = a.live.Find(0, "000001");
  ASSERT_NE(nullptr, s);
  EXPECT_GT(s->ticks.size(), 100u);
  EXPECT_GT(s->orders.size(), s->ticks.size());
  EXPECT_EQ(60u, s->minutes.size());
  EXPECT_EQ(570 + 60, s->minutes.back().minute);
}

TEST(LiveMarket, AdvanceInStepsEqualsAdvanceAtOnce) {
  TestMarket steps, once, back;
  for (LONG t : {80000, 91500, 92003, 92459, 92500, 92959, 93000, 93001, 93100, 100000, 113000,
                 120000, 130002, 133000, 140001})
    steps.At(20261228, t);
  once.At(20261228, 140001);
  EXPECT_EQ(Dump(once.live), Dump(steps.live));
  // Going back in time gives the earlier market again.
  back.At(20261228, 150000);
  back.At(20261228, 140001);
  EXPECT_EQ(Dump(once.live), Dump(back.live));
  // So does a new day after another one.
  TestMarket other;
  other.At(20261229, 100000);
  other.At(20261228, 140001);
  EXPECT_EQ(Dump(once.live), Dump(other.live));
}

TEST(LiveMarket, SessionsRuleWhatTrades) {
  TestMarket t;
  // Before the auction: the previous close only.
  t.At(20261228, 91000);
  {
    auto lk = t.live.ReadLock();
    for (int m = 0; m < 2; ++m) {
      for (const LiveSecurity& s : t.live.Securities(m)) {
        EXPECT_GT(s.quote.fPrevClose, 0) << s.code;
        EXPECT_EQ(0, s.quote.fNow) << s.code;
        EXPECT_EQ(0u, s.quote.dwVolume) << s.code;
        EXPECT_EQ(0, s.quote.fBuyPrice[0]) << s.code;
        EXPECT_EQ(1u, s.quote.dwStamp) << s.code;
        EXPECT_TRUE(s.ticks.empty() && s.minutes.empty()) << s.code;
      }
    }
  }
  // In the auction: an indicative price on both sides, nothing traded.
  t.At(20261228, 92000);
  {
    auto lk = t.live.ReadLock();
    const LiveSecurity* s = t.live.Find(1, "600000");
    EXPECT_TRUE(s->ticks.empty());
    EXPECT_GT(s->quote.fBuyPrice[0], 0);
    EXPECT_EQ(s->quote.fBuyPrice[0], s->quote.fSellPrice[0]);
    EXPECT_GT(s->quote.dwStamp, 1u);
  }
  // The auction's one trade at 09:25:00; nothing more until 09:30.
  for (LONG at : {92500, 92959}) {
    t.At(20261228, at);
    auto lk = t.live.ReadLock();
    for (int m = 0; m < 2; ++m) {
      for (const LiveSecurity& s : t.live.Securities(m)) {
        if (s.cls == LiveClass::Index) {
          EXPECT_GT(s.quote.fOpen, 0) << s.code;
          continue;
        }
        ASSERT_EQ(1u, s.ticks.size()) << s.code << " at " << at;
        EXPECT_EQ(9 * 3600 + 25 * 60, s.ticks[0].seconds);
        EXPECT_EQ(2, s.ticks[0].direction);
        EXPECT_EQ(s.quote.fOpen, s.quote.fNow);
        EXPECT_EQ(s.ticks[0].volume, s.quote.dwVolume);
        EXPECT_TRUE(s.minutes.empty());
        EXPECT_LT(s.quote.fBuyPrice[0], s.quote.fSellPrice[0] > 0 ? s.quote.fSellPrice[0] : 1e9f);
      }
    }
  }
  // Midday: the morning's 120 minutes, and no trade in the break.
  t.At(20261228, 125959);
  std::vector<size_t> ticksAtNoon;
  {
    auto lk = t.live.ReadLock();
    for (const LiveSecurity& s : t.live.Securities(0)) {
      EXPECT_EQ(120u, s.minutes.size()) << s.code;
      ticksAtNoon.push_back(s.ticks.size());
      for (const LiveTick& k : s.ticks) EXPECT_LE(k.seconds, 11 * 3600 + 30 * 60) << s.code;
    }
  }
  t.At(20261228, 130000);
  {
    auto lk = t.live.ReadLock();
    for (size_t i = 0; i < t.live.Securities(0).size(); ++i)
      EXPECT_EQ(ticksAtNoon[i], t.live.Securities(0)[i].ticks.size());
  }
  // After the close: the final state, 240 minutes, stable whatever the later time.
  t.At(20261228, 150500);
  std::string closed = Dump(t.live);
  t.At(20261228, 235959);
  EXPECT_EQ(closed, Dump(t.live));
  auto lk = t.live.ReadLock();
  for (int m = 0; m < 2; ++m) {
    for (const LiveSecurity& s : t.live.Securities(m)) {
      ASSERT_EQ(240u, s.minutes.size()) << s.code;
      EXPECT_EQ(900, s.minutes.back().minute);
      EXPECT_LE(s.ticks.back().seconds, 15 * 3600);
      EXPECT_EQ(s.minutes.back().price, s.quote.fNow) << s.code;
      DWORD sum = 0;
      for (const LiveMinute& x : s.minutes) sum += x.volume;
      if (s.cls != LiveClass::Index) {
        EXPECT_EQ(s.quote.dwVolume, sum) << s.code;
      }
      for (size_t k = 1; k < s.ticks.size(); ++k)
        ASSERT_LE(s.ticks[k - 1].seconds, s.ticks[k].seconds) << s.code;
    }
  }
}

TEST(LiveMarket, PricesStayOnTheTickWithinTheDailyLimits) {
  TestMarket t;
  t.At(20261228, 150000);
  auto lk = t.live.ReadLock();
  int checked[4] = {};
  for (int m = 0; m < 2; ++m) {
    for (const LiveSecurity& s : t.live.Securities(m)) {
      double r = Ratio(s);
      double up = r ? std::floor(s.prevClose * (1 + r) * std::pow(10, s.decimals) + 0.5) /
                          std::pow(10, s.decimals) : 1e12;
      double down = r ? std::floor(s.prevClose * (1 - r) * std::pow(10, s.decimals) + 0.5) /
                            std::pow(10, s.decimals) : 0;
      checked[r == 0 ? 0 : r < 0.06 ? 1 : r < 0.15 ? 2 : 3]++;
      for (const LiveTick& k : s.ticks) {
        ASSERT_LE(k.price, up + 1e-6) << s.code;
        ASSERT_GE(k.price, down - 1e-6) << s.code;
        if (s.cls != LiveClass::Index) {
          ASSERT_TRUE(OnTick(k.price, s.decimals)) << s.code << " " << k.price;
        }
      }
      for (int k = 0; k < 5; ++k) {
        for (float p : {s.quote.fBuyPrice[k], s.quote.fSellPrice[k], s.book2.fBuyPrice[k],
                        s.book2.fSellPrice[k]}) {
          if (p == 0) continue;
          ASSERT_LE(p, up + 1e-6) << s.code;
          ASSERT_GE(p, down - 1e-6) << s.code;
        }
      }
    }
  }
  // Indices, ST names, the 10 % and the 20 % boards all took part.
  for (int n : checked) EXPECT_GT(n, 0);
}

TEST(LiveMarket, BooksQueuesAndCountsAgree) {
  TestMarket t;
  t.At(20261228, 103000);
  auto lk = t.live.ReadLock();
  int books = 0;
  for (int m = 0; m < 2; ++m) {
    for (const LiveSecurity& s : t.live.Securities(m)) {
      if (s.cls == LiveClass::Index) {
        EXPECT_EQ(0, s.quote.fBuyPrice[0]);
        EXPECT_GT(s.quote.dwVolume, 0u);
        continue;
      }
      const CurrQuote& q = s.quote;
      // Inside and outside volume add up to what traded after the auction.
      EXPECT_EQ(q.dwVolume - s.ticks[0].volume, (DWORD)(q.lInside + q.lOutside)) << s.code;
      float bids[10], asks[10];
      for (int k = 0; k < 10; ++k) {
        bids[k] = k < 5 ? q.fBuyPrice[k] : s.book2.fBuyPrice[k - 5];
        asks[k] = k < 5 ? q.fSellPrice[k] : s.book2.fSellPrice[k - 5];
      }
      if (bids[0] > 0 && asks[0] > 0) {
        EXPECT_LT(bids[0], asks[0]) << s.code;
      }
      for (int k = 1; k < 10; ++k) {
        if (bids[k] > 0) {
          EXPECT_LT(bids[k], bids[k - 1]) << s.code;
        }
        if (asks[k] > 0 && asks[k - 1] > 0) {
          EXPECT_GT(asks[k], asks[k - 1]) << s.code;
        }
      }
      if (bids[0] > 0 && asks[0] > 0) ++books;
      // The queue at the best bid holds the level's volume in its orders.
      const BestOrderQueue& b = s.queue;
      EXPECT_EQ(+q.fBuyPrice[0], +b.fBuyPrice);
      DWORD listed = 0;
      for (int k = 0; k < kQueueListed && k < b.wBuyOrders; ++k) listed += b.wBuyQueue[k];
      if (b.wBuyOrders <= kQueueListed) {
        EXPECT_EQ(q.dwBuyVol[0], listed) << s.code;
      }
      else EXPECT_LT(listed, q.dwBuyVol[0]) << s.code;
      // The flow record's totals are the day's volume and trade count.
      EXPECT_FLOAT_EQ((float)q.dwVolume, s.flow.fValue2) << s.code;
      EXPECT_FLOAT_EQ((float)s.ticks.size(), s.flow.fValue6) << s.code;
      // Order numbers: each trade names its active order and a resting order of the other
      // side, both of the day's order list.
      std::map<LONG, BYTE> sideOf;
      for (const LiveOrder& o : s.orders) {
        if (o.kind != 1) sideOf[o.orderNo] = o.side;
      }
      for (const LiveTick& k : s.ticks) {
        if (k.direction == 2) continue;
        LONG active = k.direction == 0 ? k.buyOrder : k.sellOrder;
        LONG resting = k.direction == 0 ? k.sellOrder : k.buyOrder;
        ASSERT_EQ(1u, sideOf.count(active)) << s.code;
        EXPECT_EQ(k.direction, sideOf[active]) << s.code;
        if (resting) {
          ASSERT_EQ(1u, sideOf.count(resting)) << s.code;
          EXPECT_EQ(1 - k.direction, sideOf[resting]) << s.code;
        }
      }
    }
  }
  EXPECT_GT(books, 300);
}

// At an unchanged best bid the queue moves as a queue: what went came off its head (the head
// order partly) and the orders behind it keep their places.
TEST(LiveMarket, QueuesAtAnUnchangedBidLoseTheirHead) {
  TestMarket a;
  std::map<std::string, BestOrderQueue> before;
  a.At(20261228, 100000);
  {
    auto lk = a.live.ReadLock();
    for (const LiveSecurity& s : a.live.Securities(0))
      if (s.cls == LiveClass::Share) before[s.code] = s.queue;
  }
  a.At(20261228, 100200);
  auto lk = a.live.ReadLock();
  int compared = 0, moved = 0;
  for (const LiveSecurity& s : a.live.Securities(0)) {
    auto it = before.find(s.code);
    if (it == before.end()) continue;
    const BestOrderQueue o = it->second, n = s.queue;
    const int on = std::min<int>(o.wBuyOrders, kQueueListed), nn = std::min<int>(n.wBuyOrders, kQueueListed);
    if (o.fBuyPrice != n.fBuyPrice || on < 4 || nn < 4 || o.lStamp == n.lStamp) continue;
    // The new head is what is left of an old order k; the orders behind it are the old ones
    // behind k (the tail's last order may have grown or shrunk).
    int k = -1;
    for (int j = 0; j < on && k < 0; ++j) {
      bool same = n.wBuyQueue[0] <= o.wBuyQueue[j];
      for (int i = 1; same && i < nn - 1 && j + i < on - 1; ++i) same = n.wBuyQueue[i] == o.wBuyQueue[j + i];
      if (same) k = j;
    }
    EXPECT_GE(k, 0) << s.code;
    ++compared;
    if (k > 0 || n.wBuyQueue[0] < o.wBuyQueue[0]) ++moved;
  }
  EXPECT_GT(compared, 3);
  EXPECT_GT(moved, 0);
}

TEST(LiveMarket, EventsAreNumberedPerMarketAndLimitBoardsSitAtTheLimit) {
  TestMarket t;
  t.At(20261228, 150000);
  auto lk = t.live.ReadLock();
  for (int m = 0; m < 2; ++m) {
    const std::vector<LiveEvent>& ev = t.live.Events(m);
    ASSERT_GT(ev.size(), 10u) << m;
    int kinds[7] = {};
    for (size_t i = 0; i < ev.size(); ++i) {
      EXPECT_EQ(i + 1, ev[i].serial);
      if (i) {
        EXPECT_LE(ev[i - 1].seconds, ev[i].seconds);
      }
      ASSERT_GE(ev[i].kind, 1);
      ASSERT_LE(ev[i].kind, 6);
      kinds[ev[i].kind]++;
      const LiveSecurity* s = t.live.Find(m, ev[i].code);
      ASSERT_NE(nullptr, s);
      if (ev[i].kind >= 5) {
        double lim = s->prevClose * (1 + (ev[i].kind == 5 ? 1 : -1) * Ratio(*s));
        EXPECT_NEAR(lim, ev[i].price, std::pow(10.0, -s->decimals) * 0.51) << s->code;
      }
    }
    EXPECT_GT(kinds[1] + kinds[2], 0);
    EXPECT_GT(kinds[3] + kinds[4], 0);
  }
}

TEST(LiveMarket, ClosedDaysHoldTheLastTradingDay) {
  TestMarket fri, sat;
  fri.At(20270101, 160000);
  sat.At(20270102, 100000);
  EXPECT_EQ(20270101, sat.live.Date());
  EXPECT_FALSE(sat.live.IsTradingDay());
  EXPECT_TRUE(fri.live.IsTradingDay());
  EXPECT_EQ(Dump(fri.live), Dump(sat.live));
  // The next trading day starts from that day's closes.
  TestMarket mon;
  mon.At(20270104, 80000);
  auto a = fri.live.ReadLock();
  auto b = mon.live.ReadLock();
  for (int m = 0; m < 2; ++m)
    for (size_t i = 0; i < fri.live.Securities(m).size(); ++i)
      EXPECT_FLOAT_EQ(fri.live.Securities(m)[i].quote.fNow, mon.live.Securities(m)[i].prevClose)
          << fri.live.Securities(m)[i].code;
}

TEST(LiveMarket, TheClosedDayFlagStopsTrading) {
  std::string dir = DemoFolder::Path() + "/closed";
  std::filesystem::copy(DemoFolder::Path() + "/m", dir, std::filesystem::copy_options::recursive);
  std::string ini;
  {
    std::ifstream in(dir + "/market.ini");
    ini.assign(std::istreambuf_iterator<char>(in), {});
  }
  size_t at = ini.find("ClosedDay=0");
  ASSERT_NE(std::string::npos, at);
  ini[at + 10] = '1';
  std::ofstream(dir + "/market.ini", std::ios::trunc) << ini;
  CMarketFolder folder;
  std::string error;
  ASSERT_TRUE(folder.Load(dir, &error)) << error;
  TestMarket t(1, folder);
  t.At(20261229, 103000);
  EXPECT_EQ(20261228, t.live.Date());
  EXPECT_FALSE(t.live.IsTradingDay());
}

TEST(LiveMarket, ReadersBesideAdvance) {
  TestMarket t;
  t.At(20261228, 92400);
  std::atomic<bool> stop{false};
  std::atomic<long> reads{0};
  std::atomic<int> started{0};   // readers that have read once
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&, r] {
      std::vector<DWORD> stamps(t.live.Securities(r & 1).size(), 0);
      for (bool first = true; first || !stop; first = false) {
        t.live.Advance();
        auto lk = t.live.ReadLock();
        const auto& list = t.live.Securities(r & 1);
        for (size_t i = 0; i < list.size(); ++i) {
          EXPECT_GE(list[i].quote.dwStamp, stamps[i]);
          stamps[i] = list[i].quote.dwStamp;
          if (!list[i].ticks.empty()) {
            EXPECT_LE(list[i].ticks.back().seconds, 15 * 3600);
          }
        }
        std::vector<BarRecord> bars;
        t.live.DayBars(r & 1, list[r].code.c_str(), &bars);
        ++reads;
        if (first) ++started;
      }
    });
  }
  // The clock only goes forward from where the market stands, so no stamp may fall. However late
  // the readers start, the market waits at 11:00 until each has read once, so the afternoon is
  // advanced beside them.
  for (LONG m = 9 * 60 + 25; m <= 15 * 60 + 59; ++m) {
    if (m == 11 * 60)
      while (started.load() < 4) std::this_thread::yield();
    t.time = m / 60 * 10000 + m % 60 * 100;
    t.live.Advance();
  }
  stop = true;
  for (auto& th : readers) th.join();
  EXPECT_GE(reads.load(), 4);
}
