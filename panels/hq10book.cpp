// The ten-level order book's records and rules (see hq10book.h): building, history, trends,
// change marks, the average-price marks and the geometry of rows and bars.
#include "panels/hq10book.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Turns a quote and the deeper levels into one book record and derives from it what the panel
// draws, without drawing anything. MakeTenLevelBook builds the record, and Hq10History then holds
// three of them. Seed must come first for a new security, Advance shifts the pair that
// ComputeChangeMark and BestPriceArrow compare, and UpdateTrends compares with the last painted
// one. The average-price icon, bar lengths, ratio and Hong Kong item list need no history. Prices
// are compared with the tolerance kBookEps, and a price at or below it counts as an empty level.
float StatFloat(const BookLevels6to10& deep, int i) {
  float f;
  std::memcpy(&f, &deep.dwStat[i], 4);
  return f;
}

const float* Prices(const TenLevelBook& b, bool ask) { return ask ? b.fSellPrice : b.fBuyPrice; }
const DWORD* Volumes(const TenLevelBook& b, bool ask) { return ask ? b.dwSellVol : b.dwBuyVol; }

}  // namespace

TenLevelBook MakeTenLevelBook(const CurrQuote& q, const BookLevels6to10& deep, bool level2) {
  TenLevelBook b;
  // Clearing first leaves levels 6 to 10 and the side summaries at 0 when the level-2 flag is off.
  std::memset(&b, 0, sizeof b);
  b.fPrevClose = q.fPrevClose;
  b.fNow = q.fNow;
  b.fHigh = q.fHigh;
  b.fLow = q.fLow;
  for (int i = 0; i < 5; ++i) {
    b.fBuyPrice[i] = q.fBuyPrice[i];
    b.dwBuyVol[i] = q.dwBuyVol[i];
    b.fSellPrice[i] = q.fSellPrice[i];
    b.dwSellVol[i] = q.dwSellVol[i];
  }
  if (!level2) return b;
  for (int i = 0; i < 5; ++i) {
    b.fBuyPrice[5 + i] = deep.fBuyPrice[i];
    b.dwBuyVol[5 + i] = deep.dwBuyVol[i];
    b.fSellPrice[5 + i] = deep.fSellPrice[i];
    b.dwSellVol[5 + i] = deep.dwSellVol[i];
  }
  b.fAvgBuy = StatFloat(deep, 0);
  b.fAvgSell = StatFloat(deep, 1);
  b.dwTotalBuy = deep.dwStat[2];
  b.dwTotalSell = deep.dwStat[3];
  return b;
}

bool SameBook(const TenLevelBook& a, const TenLevelBook& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameLevels(const TenLevelBook& a, const TenLevelBook& b) {
  // 160 bytes are the four arrays of ten 4-byte values that follow one another from fBuyPrice; a
  // field put between them would break the comparison. A changed last price or average does not
  // count.
  return std::memcmp(&a.fBuyPrice, &b.fBuyPrice, 160) == 0;
}

bool IsAuctionBook(const TenLevelBook& b) {
  // The check on the bid keeps a book with both sides empty, 0 against 0, from passing as an
  // auction.
  return b.fBuyPrice[0] > kBookEps && std::fabs(b.fBuyPrice[0] - b.fSellPrice[0]) < kBookEps;
}

void Hq10History::Seed(const TenLevelBook& current) {
  latest = previous = painted = current;
  std::fill(trend, trend + 4, 2);
}

// Repeated paints of the same levels leave previous alone, so the change marks stay visible until
// a level really moves.
void Hq10History::Advance(const TenLevelBook& current) {
  if (SameLevels(current, latest)) return;
  previous = latest;
  latest = current;
}

// A trend is kept while its value stands still: after 10.00, 10.01, 10.01 it is still 0 for risen.
// A former value of 0 gives no basis for comparison and leaves the trend as it was.
void Hq10History::UpdateTrends(const TenLevelBook& c) {
  auto price = [](int* t, float now, float before) {
    if (before <= kBookEps) return;
    if (now - before > kBookEps) *t = 0;
    else if (before - now > kBookEps) *t = 1;
  };
  auto total = [](int* t, DWORD now, DWORD before) {
    if (before == 0) return;
    if (now > before) *t = 0;
    else if (now < before) *t = 1;
  };
  price(&trend[kTrendAvgBuy], c.fAvgBuy, painted.fAvgBuy);
  price(&trend[kTrendAvgSell], c.fAvgSell, painted.fAvgSell);
  total(&trend[kTrendTotalBuy], c.dwTotalBuy, painted.dwTotalBuy);
  total(&trend[kTrendTotalSell], c.dwTotalSell, painted.dwTotalSell);
  painted = c;
}

// The former volume is looked up by price, not by level number, because a new best price pushes
// the other levels down. If 10.00 held 500 at level 1 and now holds 700 at level 2, the mark is
// +200.
ChangeMark ComputeChangeMark(const Hq10History& h, bool ask, int level, bool newSecurity) {
  ChangeMark m;
  if (newSecurity || level < 0 || level > 9) return m;
  const float price = Prices(h.latest, ask)[level];
  const DWORD vol = Volumes(h.latest, ask)[level];
  if (price <= kBookEps) return m;
  const float* before = Prices(h.previous, ask);
  int k = -1;
  for (int i = 0; i < 10 && k < 0; ++i)
    if (before[i] > kBookEps && std::fabs(before[i] - price) < kBookEps) k = i;
  const bool prevAuction = IsAuctionBook(h.previous);
  if (k < 0 || prevAuction) {
    // A level at a new price carries its whole volume, except around an auction book.
    if (!prevAuction && !IsAuctionBook(h.latest) && vol > 0) {
      m.sign = 1;
      m.amount = vol;
    }
    return m;
  }
  const DWORD old = Volumes(h.previous, ask)[k];
  if (vol > old) {
    m.sign = 1;
    m.amount = vol - old;
  } else if (vol < old) {
    m.sign = -1;
    m.amount = old - vol;
  }
  return m;
}

void FormatChangeMark(const ChangeMark& m, char* out, size_t size) {
  if (!size) return;
  out[0] = 0;
  if (m.sign > 0) std::snprintf(out, size, "+%u", static_cast<unsigned>(m.amount));
  else if (m.sign < 0) std::snprintf(out, size, "-%u", static_cast<unsigned>(m.amount));
}

int BestPriceArrow(const Hq10History& h, bool ask) {
  const float now = Prices(h.latest, ask)[0], before = Prices(h.previous, ask)[0];
  if (now <= kBookEps || before <= kBookEps) return 0;
  if (now - before > kBookEps) return kIconRise;
  if (before - now > kBookEps) return kIconFall;
  return 0;
}

int AveragePriceIcon(const TenLevelBook& b, bool ask, int level, float rowPrice) {
  // Without side summaries (no level-2 book) the averages are 0 and mark nothing.
  const float avg = ask ? +b.fAvgSell : +b.fAvgBuy;
  if (avg <= kBookEps || rowPrice <= kBookEps) return 0;
  const float* p = Prices(b, ask);
  if (std::fabs(rowPrice - avg) < kBookEps) return ask ? 9115 : kIconAvgAt;
  if (level != 9 || p[9] <= kBookEps) return 0;
  // The tenth price plus the distance between first and tenth: bids from 10.00 to 9.91 give 9.82,
  // so an average of 9.85 yields 9113 and one of 9.80 yields 9114.
  const double depth = 2.0 * p[9] - p[0];
  if (!ask && avg < p[9]) return avg > depth ? 9113 : 9114;
  if (ask && avg > p[9]) return avg < depth ? 9116 : 9117;
  return 0;
}

// Both best prices meet in the middle: the last ask row starts at y0 + 162 and the first bid row
// at y0 + 181, one pixel beyond the row height for the dividing line.
std::vector<Hq10Row> LayoutBookRows(int y0) {
  std::vector<Hq10Row> rows;
  rows.reserve(20);
  for (int i = 0; i < 10; ++i) rows.push_back({true, 9 - i, y0 + kBookRowHeight * i});
  for (int j = 0; j < 10; ++j) rows.push_back({false, j, y0 + 181 + kBookRowHeight * j});
  return rows;
}

Hq10Columns BookColumns(int w, bool amount) {
  Hq10Columns c;
  c.priceX = w / 6 - 1;
  c.priceW = 2 * w / 6 - 3;
  c.volX = 4 * w / 6;
  c.volW = 2 * w / 6 - 3;
  c.shiftedVolX = (2 * (4 * w / 6)) / 3 + 3 + (amount ? 8 : 0);
  return c;
}

DWORD LargestVolume(const TenLevelBook& b) {
  DWORD m = 1;
  for (int i = 0; i < 10; ++i) m = std::max({m, b.dwBuyVol[i], b.dwSellVol[i]});
  return m;
}

int BookBarRoom(int w, DWORD largest) { return 4 * w / 6 - (largest > 99999 ? 65 : 47); }

// For w = 240 and a largest volume of 1000 the room is 113: volume 1000 ends at 163, volume 500 at
// 106. The product is taken in 64 bits since a DWORD volume times the room can exceed 32; the
// floor of 48 catches narrow units whose room is negative.
int BookBarEnd(int w, DWORD volume, DWORD largest) {
  if (largest == 0) largest = 1;
  const long long room = BookBarRoom(w, largest);
  const long long e = room * static_cast<long long>(volume) / static_cast<long long>(largest) + 50;
  return static_cast<int>(std::max<long long>(48, e));
}

OwnOrder OwnOrderOf(const JelkOrderRecord& r) {
  OwnOrder o{};
  int16_t market = 0, side = 0;
  int32_t filled = 0, ordered = 0;
  std::memcpy(&market, &r.market, sizeof market);
  std::memcpy(&side, &r.side, sizeof side);
  std::memcpy(&o.price, &r.price, sizeof o.price);
  std::memcpy(&filled, &r.filled, sizeof filled);
  std::memcpy(&ordered, &r.ordered, sizeof ordered);
  o.market = market;
  std::memcpy(o.code, r.code, std::min(sizeof o.code - 1, sizeof r.code));
  o.code[sizeof o.code - 1] = 0;
  o.side = side;
  o.filled = filled;
  o.ordered = ordered;
  return o;
}

bool OwnOrderTexts(double buy, double sell, char* buyText, char* sellText, int size) {
  buyText[0] = sellText[0] = 0;
  // A sum above 0.503 prints as at least 1. With 3 lots to buy and 0.4 to sell the texts are "(3)"
  // and empty.
  if (buy <= 0.503 && sell <= 0.503) return false;
  // Each side by its own sum: half a lot beside a large other side would print "(0)".
  if (buy > 0.503) std::snprintf(buyText, static_cast<size_t>(size), "(%.0f)", buy);
  if (sell > 0.503) std::snprintf(sellText, static_cast<size_t>(size), "(%.0f)", sell);
  return true;
}

void SumOwnOrders(const OwnOrder* orders, int count, int market, const char* code, float price,
                  double lot, double* buy, double* sell) {
  *buy = *sell = 0;
  if (lot <= 0) lot = 1;
  for (int i = 0; i < count; ++i) {
    const OwnOrder& o = orders[i];
    if (o.market != market || std::strncmp(o.code, code, sizeof o.code) != 0) continue;
    if (std::fabs(o.price - price) >= kBookEps) continue;
    // Only orders with something left to fill count: 1000 ordered and 300 filled at a lot of 100
    // add 7.
    if (!(o.filled >= 0 && o.filled < o.ordered)) continue;
    (o.side == 0 ? *buy : *sell) += (o.ordered - o.filled) / lot;
  }
}

// Buys of 600 against sells of 400 give a difference of 200 and a ratio of 20. Sums are 64-bit
// because twenty DWORD volumes can exceed 32 bits; on false both outputs stay untouched.
bool BookRatio(const TenLevelBook& b, double* ratio, long long* difference) {
  long long diff = 0, sum = 0;
  for (int i = 0; i < 10; ++i) {
    diff += static_cast<long long>(b.dwBuyVol[i]) - b.dwSellVol[i];
    sum += static_cast<long long>(b.dwBuyVol[i]) + b.dwSellVol[i];
  }
  if (b.fNow <= kBookEps || sum <= 0) return false;
  *ratio = 100.0 * static_cast<double>(diff) / static_cast<double>(sum);
  *difference = diff;
  return true;
}

namespace {

int OrderCount(const ExtQuoteInfo& ext, bool ask, int level) {
  static_assert(sizeof(ExtQuoteInfo) == 140, "the extended record is 140 bytes");
  // Ask level index 7 reads at 123 + 2 * 2 = 127; memcpy is used because such odd offsets are not
  // aligned for a 16-bit read.
  const size_t base = level < 5 ? (ask ? 74 : 64) : (ask ? 123 : 113);
  uint16_t n;
  std::memcpy(&n, reinterpret_cast<const BYTE*>(&ext) + base + 2 * (level % 5), sizeof n);
  return n;
}

const char* const kHkAsk[10] = {"卖一", "卖二", "卖三", "卖四", "卖五",
                                 "卖六", "卖七", "卖八", "卖九", "卖十"};
const char* const kHkBid[10] = {"买一", "买二", "买三", "买四", "买五",
                                 "买六", "买七", "买八", "买九", "买十"};

float NoValue() {
  const DWORD bits = kNoValueMark;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

// The array must hold kHkBookItems: two items for each of 20 levels, two separators and two ratio
// items. DrawBook places its click rectangles by this order, so the two must change together.
int BuildHkBookItems(const TenLevelBook& b, const ExtQuoteInfo& ext, LabelValueItem* out) {
  int n = 0;
  auto level = [&](bool ask, int k) {
    const float price = ask ? b.fSellPrice[k] : b.fBuyPrice[k];
    const DWORD vol = ask ? b.dwSellVol[k] : b.dwBuyVol[k];
    LabelValueItem& left = out[n++];
    left.Set(ask ? kHkAsk[k] : kHkBid[k], 20, 0);
    left.SetInt(OrderCount(ext, ask, k));
    left.SetFloat(price > kBookEps ? price : NoValue());
    LabelValueItem& right = out[n++];
    right.Set("", 4, 1);
    right.SetInt(vol ? static_cast<LONG>(vol) : static_cast<LONG>(kDashValueMark));
  };
  for (int k = 9; k >= 0; --k) level(true, k);
  out[n++].Set("", 0, 0);
  for (int k = 0; k < 10; ++k) level(false, k);
  out[n++].Set("", 0, 0);
  double ratio = 0;
  long long diff = 0;
  if (BookRatio(b, &ratio, &diff)) {
    out[n].Set("委比", 3, 0);
    out[n++].SetFloat(static_cast<float>(ratio));
    out[n].Set("委差", 18, 1);
    out[n++].SetInt(static_cast<LONG>(diff));
  }
  return n;
}
