// The quote host's extended services (table kExtServices): server information, table files,
// snapshots, ticks, minute lines, ranking and arbitrage of the extended markets. Served only in
// the extended mode; a function newer than the host's version is not served.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

#include "comm/wire/wirecodes.h"
#include "comm/wire/wireext.h"
#include "quotehost/extdemohk.h"
#include "quotehost/extdemooptions.h"
#include "quotehost/extmarket.h"
#include "quotehost/hostservices.h"
#include "quotehost/hostsession.h"
#include "quotehost/marketfolder.h"
#include "records/intradayrecs.h"

namespace {

using namespace wire;

// Answers the extended-market requests: a handler decodes the body, checks that the mode or
// version serves the function, reads the host clock and asks the market for each security's state
// at that moment. It then fills wire records and encodes them into the output, returning 0, or
// returns an error code instead. Live and Day fill local LiveSecurity objects, so the handlers
// share nothing but the market and its files. Related functions share one handler, which branches
// on the decoded function code; the table at the end binds codes to handlers.
struct PriceVolRow {
  DWORD volume = 0, buy = 0, sell = 0;
};

// Null unless both the extended configuration and its market are set, so one test of the result is
// enough before using the market.
const ExtHostMode* Mode(const HostRequest& req) {
  return req.config.ext && req.config.ext->market ? req.config.ext : nullptr;
}

// The host version above which a function exists (0: every version).
float SinceVersion(WORD f) {
  // Functions not listed get 0, which a host of any positive version exceeds.
  switch (f) {
    case kFuncDsQuotesL:
    case kFuncDsMinuteAvg: return kDsVerNewQuotes;
    case kFuncDsHisMinuteAvg: return kDsVerHisMinuteAvg;
    case kFuncDsMinuteOi:
    case kFuncDsZhSortWide: return kDsVerWideRank;
    default: return 0;
  }
}

// The comparison is strict: a host whose version equals the threshold does not serve the function
// yet. A null mode also gives false, so handlers that call this need no separate mode test.
bool Served(const ExtHostMode* m, WORD f) { return m && m->version > SinceVersion(f); }

void Now(const HostRequest& req, LONG* date, LONG* time) { ExtHostClock(req.config, date, time); }

WORD ServeServerInfo(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  if (!m) return kErrNotServed;
  if (!IsCodeOnly(req.body, req.len)) return kErrBadRequest;
  EncodeDsServerInfoAnswer(m->market->Header(), out);
  return 0;
}

WORD ServeFileInfo(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  if (!m) return kErrNotServed;
  std::string name;
  if (DecodeDsFileInfoRequest(req.body, req.len, &name) != Fault::None) return kErrBadRequest;
  {
    // The main-force day files follow the market's clock.
    LONG date = 0, time = 0;
    ExtHostClock(req.config, &date, &time);
    // Must come before the digest is taken, so that length and digest describe the file as just
    // written for the current clock.
    m->market->WriteMainForceFile(name, date, time);
  }
  FileInfoAnswer a;
  std::string path = m->market->FilePath(name);
  long long length = 0;
  // The length travels as a signed 32-bit number, so a larger file is reported like a missing one:
  // with an empty digest and no error code.
  if (!path.empty() && FileMd5(path, a.md5, &length) && length <= 0x7FFFFFFF) {
    a.length = (LONG)length;
    a.md5Flag = 1;
  } else {
    a.md5[0] = 0;
  }
  EncodeFileInfoAnswer(a, out);
  return 0;
}

WORD ServeFileChunk(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  if (!m) return kErrNotServed;
  std::string name;
  LONG offset = 0;
  if (DecodeDsFileChunkRequest(req.body, req.len, &name, &offset) != Fault::None)
    return kErrBadRequest;
  // Stays empty when the name has no file, the file does not open or the seek fails; the client
  // then gets an empty chunk, not an error.
  std::vector<BYTE> data;
  std::string path = m->market->FilePath(name);
  if (!path.empty()) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      // Seeking past the end succeeds, and the read then returns 0 bytes.
      if (std::fseek(f, offset, SEEK_SET) == 0) {
        data.resize((size_t)kFileChunkSize);
        // Shrinks the buffer to the bytes really read, so the last chunk of a file is shorter than
        // kFileChunkSize.
        data.resize(std::fread(data.data(), 1, data.size(), f));
      }
      std::fclose(f);
    }
  }
  EncodeFileChunkAnswer(offset, data.data(), data.size(), out);
  return 0;
}

// The extended quote record of a security (the 140-byte side record): an option's historical
// volatility and the trading date of its quote; the price limits of futures and options (10%
// around the previous close), an option's last auction price (the open), a Hong Kong stock's
// reference equilibrium price and volume and its short selling, and the refresh time (seconds of
// the day) of every quote.
constexpr size_t kExtRecordEquilibriumAt = 24, kExtRecordEquilibriumVolAt = 28, kExtRecordVolatilityAt = 44,
                 kExtRecordUpperAt = 53, kExtRecordLowerAt = 57, kExtRecordAuctionAt = 68,
                 kExtRecordShortVolAt = 84, kExtRecordShortAmountAt = 88, kExtRecordRefreshAt = 101;
ExtQuoteInfo ExtRecordOf(const ExtHostMode* m, const DsKey& k, LONG date, LONG time, const LiveSecurity& live) {
  ExtQuoteInfo x = {};
  BYTE* raw = reinterpret_cast<BYTE*>(&x);
  // Copies by byte offset because several positions, such as 53 and 101, are not aligned. The
  // number of bytes written follows from the argument's type, so a value must be passed in exactly
  // the type the record holds at that place.
  auto put = [raw](size_t at, auto v) { std::memcpy(raw + at, &v, sizeof v); };
  // The clock is a decimal HHMMSS number: 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215.
  const int32_t seconds = time / 10000 * 3600 + time / 100 % 100 * 60 + time % 100;
  put(kExtRecordRefreshAt, seconds);
  // A security missing from the table keeps a zeroed record apart from the refresh time.
  if (const ExtSecurity* s = m->market->Find(k.market, k.code)) {
    put(kExtRecordVolatilityAt, s->histVolatility);
    if (s->rec.nType == 12) x.lTradeDate = date;
    const float prev = live.prevClose;
    // Without a previous close the limits stay 0. A previous close of 100 gives about 110 and 90.
    if ((s->rec.nType == 3 || s->rec.nType == 12) && prev > 0) {
      put(kExtRecordUpperAt, prev * 1.1f);
      put(kExtRecordLowerAt, prev * 0.9f);
    }
    if (s->rec.nType == 12) put(kExtRecordAuctionAt, live.quote.fOpen);
    if (s->rec.nType == 2) {
      // Before the first trade the previous close stands in for the last price, and the
      // short-selling amount below uses it too.
      const float last = live.quote.fNow > 0 ? live.quote.fNow : prev;
      put(kExtRecordEquilibriumAt, last);
      // The division is in whole numbers before the cast, so a volume below 50 gives 0.
      put(kExtRecordEquilibriumVolAt, static_cast<float>(live.quote.dwVolume / 50));
      const float shortVolume = static_cast<float>(live.quote.dwVolume / 20);
      put(kExtRecordShortVolAt, shortVolume);
      put(kExtRecordShortAmountAt, shortVolume * last);
    }
  }
  return x;
}

WORD ServeQuotes(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  WORD f = 0;
  std::vector<DsKey> keys;
  BYTE flag = 0;
  if (DecodeDsQuotesRequest(req.body, req.len, &f, &keys, &flag) != Fault::None)
    return kErrBadRequest;
  // Comes after decoding, because the version needed depends on the function code in the body.
  if (!Served(m, f)) return kErrNotServed;
  LONG date = 0, time = 0;
  Now(req, &date, &time);
  std::vector<DsQuoteEntry> entries;
  for (const DsKey& k : keys) {
    LiveSecurity s;
    if (!m->market->Live(k.market, k.code, date, time, &s)) continue;   // unknown: left out
    DsQuoteEntry e;
    e.key = k;
    e.quote = s.quote;
    e.book = s.book2;
    e.ext = ExtRecordOf(m, k, date, time, s);
    entries.push_back(e);
  }
  // An error only when none of the keys is known; otherwise the answer holds the known ones in
  // request order.
  if (entries.empty()) return kErrUnknownSecurity;
  EncodeDsQuotesAnswer(f, entries, out);
  return 0;
}

// The security of a one-security request at the clock (today) or on the request's date.
WORD LoadSecurity(const HostRequest& req, const DsSeriesRequest& q, bool past, LiveSecurity* s) {
  // The mode is used without a test here, so callers must have passed Served first.
  const ExtHostMode* m = Mode(req);
  LONG date = 0, time = 0;
  Now(req, &date, &time);
  if (past) {
    if (!m->market->Find(q.key.market, q.key.code)) return kErrUnknownSecurity;
    // Only days before the clock's date count as past. An unknown security was refused above,
    // while a known one without such a day gets an empty series, so the client can tell the two
    // apart.
    if (q.date <= 0 || q.date >= date || !m->market->Day(q.key.market, q.key.code, q.date, s)) {
      // No such past day: an answer without records.
      s->market = q.key.market;
      s->code = q.key.code;
      // Cleared along with the ticks and minutes so that the empty answer carries no reference
      // price.
      s->prevClose = 0;
      s->ticks.clear();
      s->minutes.clear();
    }
    return 0;
  }
  return m->market->Live(q.key.market, q.key.code, date, time, s) ? 0 : kErrUnknownSecurity;
}

// The open interest of a quote, read by the security's type (0 for one that has none).
DWORD OpenInterestOf(const ExtHostMode* m, const DsKey& k, const CurrQuote& q) {
  // The field is read only for types that hold open interest; an unknown security also gives 0.
  const ExtSecurity* s = m->market->Find(k.market, k.code);
  return s && HoldsOpenInterest(s->rec.nType) ? q.dwOpenInterest : 0;
}

WORD ServeTicks(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  DsSeriesRequest q;
  if (DecodeDsSeriesRequest(req.body, req.len, &q) != Fault::None) return kErrBadRequest;
  if (!Served(m, q.function)) return kErrNotServed;
  LiveSecurity s;
  // The plain function reads today's trades; the other two codes sharing this handler read the day
  // given in the request.
  if (WORD e = LoadSecurity(req, q, q.function != kFuncDsTicks, &s)) return e;
  bool seconds = DsTicksCarrySeconds(m->version);
  DsTickAnswer a;
  a.key = q.key;
  a.refPrice = s.prevClose;
  a.closeOi = (LONG)OpenInterestOf(m, q.key, s.quote);
  // count ticks back from the newest, skipping start; oldest first.
  size_t n = s.ticks.size();
  size_t skip = (size_t)q.start;
  // With 100 ticks, start 10 and count 20, end is 90 and begin 70, so ticks 70 to 89 go out. A
  // start at or beyond the number of ticks leaves the list empty.
  if (skip < n) {
    size_t end = n - skip;
    size_t begin = end > q.count ? end - q.count : 0;
    // The factor stops at 1000: with two decimals 12.34 is sent as 1234, and with four decimals
    // only three are kept.
    double scale = std::pow(10.0, std::min(s.decimals, 3));
    for (size_t i = begin; i < end; ++i) {
      const LiveTick& t = s.ticks[i];
      WireTick w = {};
      w.minute = (SHORT)(t.seconds / 60);
      w.price = (LONG)std::lround(t.price * scale);
      w.volume = t.volume;
      w.extra = 0;
      // For hosts whose version carries seconds, direction and second share one number: direction
      // 1 at second 42 becomes 10042. The minute field has no room for the second.
      w.side = (SHORT)(seconds ? t.direction * 10000 + t.seconds % 60 : t.direction);
      a.ticks.push_back(w);
    }
  }
  EncodeDsTickAnswer(a, out);
  return 0;
}

WORD ServeMinutes(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  DsSeriesRequest q;
  if (DecodeDsSeriesRequest(req.body, req.len, &q) != Fault::None) return kErrBadRequest;
  if (!Served(m, q.function)) return kErrNotServed;
  bool past = q.function == kFuncDsHisMinute || q.function == kFuncDsHisMinuteAvg;
  LiveSecurity s;
  if (WORD e = LoadSecurity(req, q, past, &s)) return e;
  DsMinuteAnswer a;
  a.key = q.key;
  LONG date = 0, time = 0;
  Now(req, &date, &time);
  a.date = past ? q.date : date;
  a.prevClose = s.prevClose;
  // The start position applies to today's line only; a past day is sent from its first minute.
  size_t first = past ? 0 : (size_t)q.start;
  // A single figure taken from the quote and repeated in every minute sent.
  const DWORD oi = OpenInterestOf(m, q.key, s.quote);
  // Stops at kMaxMinutes entries, so a longer day is cut at its end.
  for (size_t i = first; i < s.minutes.size() && a.minutes.size() < kMaxMinutes; ++i) {
    const LiveMinute& lm = s.minutes[i];
    DsMinute d;
    d.minute = lm.minute;
    d.price = lm.price;
    d.avgPrice = lm.avgPrice;
    d.volume = lm.volume;
    d.openInterest = oi;
    a.minutes.push_back(d);
  }
  EncodeDsMinuteAnswer(q.function, a, out);
  return 0;
}

WORD ServeZhSort(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  WORD f = 0;
  BYTE market = 0, count = 0;
  if (DecodeDsZhSortRequest(req.body, req.len, &f, &market, &count) != Fault::None)
    return kErrBadRequest;
  if (!Served(m, f)) return kErrNotServed;
  LONG date = 0, time = 0;
  Now(req, &date, &time);
  struct Row {
    DsRankEntry e;
    double change;
    double amount;
    double amplitude;
  };
  std::vector<Row> rows;
  for (const ExtSecurity& x : m->market->Securities()) {
    // The ranking covers one market, and securities without live data are left out of it.
    if (x.rec.nMarket != market) continue;
    LiveSecurity s;
    if (!m->market->Live(x.rec.nMarket, x.code.c_str(), date, time, &s)) continue;
    Row r;
    r.e.market = s.market;
    std::snprintf(r.e.code, sizeof r.e.code, "%s", s.code.c_str());
    r.e.price = s.quote.fNow;
    // Kept as a fraction and multiplied by 100 when the block is filled: 10.5 after 10 is about
    // 0.05, sent as 5. Without a price or a previous close it is 0, and the security still takes
    // part.
    r.change = s.prevClose > 0 && s.quote.fNow > 0 ? s.quote.fNow / s.prevClose - 1 : 0;
    r.amount = s.quote.fAmount;
    r.amplitude = s.prevClose > 0 ? (s.quote.fHigh - s.quote.fLow) / s.prevClose : 0;
    rows.push_back(r);
  }
  if (rows.empty()) return kErrUnknownSecurity;
  // Blocks 0/1 rise and fall, 2 amplitude, 8 amount; the rest stay empty (no five-minute,
  // volume-ratio or book-ratio data for the extended markets).
  std::vector<DsRankEntry> blocks[kRankBlocks];
  // Each block sorts its own copy of the rows, so ties keep the market's table order and do not
  // depend on the block filled before.
  auto fill = [&](size_t b, auto less, auto value) {
    std::vector<Row> v = rows;
    std::stable_sort(v.begin(), v.end(), less);
    // Limits the block to the count asked for; a market with fewer securities gives a shorter
    // block.
    for (size_t i = 0; i < v.size() && i < count; ++i) {
      DsRankEntry e = v[i].e;
      e.value = (float)value(v[i]);
      blocks[b].push_back(e);
    }
  };
  // There is no filter on the sign: when fewer securities rise than count asks for, the block goes
  // on with unchanged and falling ones.
  fill(0, [](const Row& a, const Row& b) { return a.change > b.change; },
       [](const Row& r) { return r.change * 100; });
  fill(1, [](const Row& a, const Row& b) { return a.change < b.change; },
       [](const Row& r) { return r.change * 100; });
  fill(2, [](const Row& a, const Row& b) { return a.amplitude > b.amplitude; },
       [](const Row& r) { return r.amplitude * 100; });
  fill(8, [](const Row& a, const Row& b) { return a.amount > b.amount; },
       [](const Row& r) { return r.amount; });
  EncodeDsZhSortAnswer(f, count, blocks, out);
  return 0;
}

// The option contracts of an underlying: the index options of market 7 by their product ("IO"
// on IF300, "HO" on IH50 of market 47); the stock options of market 8 by the underlying code of
// their line in the folder's option list (ggqqcode.txt: code, contract, name, underlying, ...).
std::map<std::string, std::string> StockOptionUnderlyings(const CExtMarket& market) {
  std::map<std::string, std::string> out;
  const std::string path = market.FilePath("ggqqcode.txt");
  FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  // Without the list file the map is empty and no stock option matches its underlying; index
  // options are still found.
  if (!f) return out;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    std::string fields[4];
    // Counts commas and stops at the fourth, so "A,B,C,D,E" fills four fields and maps A to D.
    int n = 0;
    for (const char* p = line; *p && *p != '\n' && *p != '\r' && n < 4; ++p) {
      if (*p == ',') ++n;
      else fields[n] += *p;
    }
    // Needs three commas, meaning that the underlying field was reached. A code listed twice keeps
    // its last line.
    if (n >= 3 && !fields[0].empty()) out[fields[0]] = fields[3];
  }
  std::fclose(f);
  return out;
}

bool IsOptionOf(const ExtSecurity& x, const DsKey& u, const std::map<std::string, std::string>& stock) {
  if (x.rec.nMarket == kExtMarketIndexOptions) {
    if (u.market != 47) return false;
    // The product is the first two characters of the contract's name, not of its code; a shorter
    // name just fails to match.
    const std::string product = x.name.substr(0, 2);
    return (product == "IO" && std::string(u.code) == "IF300") || (product == "HO" && std::string(u.code) == "IH50");
  }
  // Stock options are looked up only for underlyings of markets 0 and 1.
  if (x.rec.nMarket != kExtMarketOptions || (u.market != 0 && u.market != 1)) return false;
  // A contract absent from the option list belongs to no underlying.
  const auto at = stock.find(x.code);
  return at != stock.end() && at->second == u.code;
}

// One row a contract of the underlying: the fall-back price (previous close), the last price,
// the first bid and the first ask, as the arbitrage monitor reads them.
WORD ServeArbitrage(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  if (!m) return kErrNotServed;
  DsKey u;
  if (DecodeDsArbitrageRequest(req.body, req.len, &u) != Fault::None) return kErrBadRequest;
  LONG date = 0, time = 0;
  Now(req, &date, &time);
  // Read once per request, ahead of the loop, so the file is not parsed again for each contract.
  const std::map<std::string, std::string> stock = StockOptionUnderlyings(*m->market);
  std::vector<ArbitrageRow> rows;
  for (const ExtSecurity& x : m->market->Securities()) {
    if (!IsOptionOf(x, u, stock)) continue;
    LiveSecurity s;
    if (!m->market->Live(x.rec.nMarket, x.code.c_str(), date, time, &s)) continue;
    ArbitrageRow r;
    // Zeroes the whole record, so a code shorter than eight characters is followed by zero bytes.
    std::memset(&r, 0, sizeof r);
    r.nMarket = s.market;
    // A code of eight or more characters fills the field without a terminator.
    std::memcpy(r.Code, s.code.data(), std::min<size_t>(8, s.code.size()));
    r.fValue[0] = s.prevClose;
    r.fValue[1] = s.quote.fNow;
    r.fValue[2] = s.quote.fBuyPrice[0];
    r.fValue[3] = s.quote.fSellPrice[0];
    rows.push_back(r);
  }
  // An underlying without contracts is answered with an empty list, not with an error.
  EncodeDsArbitrageAnswer(rows, out);
  return 0;
}

// ---- Record lists of one security.

template <class T>
void PutRec(std::vector<BYTE>* recs, const T& r) {
  // Appends the object's bytes as they lie in memory, so T must be a plain record in the layout
  // the client reads. An array works too: four DWORDs add 16 bytes.
  const BYTE* p = reinterpret_cast<const BYTE*>(&r);
  recs->insert(recs->end(), p, p + sizeof r);
}

// A trade as the per-trade record: seconds since 06:00, price x 10000.
TradeDetailRec TradeRec(const LiveTick& t) {
  TradeDetailRec r;
  std::memset(&r, 0, sizeof r);
  // The offset lets a full day fit into 16 bits: 09:30:00 is 34200 - 21600 = 12600, and the day's
  // last second is 64799. Trades before 06:00 become 0.
  r.wTime = (WORD)std::max<LONG>(0, t.seconds - 21600);
  r.dwPrice = (DWORD)std::lround(t.price * 10000.0);
  r.dwVolume = t.volume;
  r.bySide = t.direction;
  return r;
}

WORD ServeList(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  DsSeriesRequest q;
  if (DecodeDsSeriesRequest(req.body, req.len, &q) != Fault::None) return kErrBadRequest;
  if (!Served(m, q.function)) return kErrNotServed;
  LiveSecurity s;
  // The download reads the day history later and needs no live state, so only the security's
  // existence is checked and s stays empty.
  if (q.function == kFuncDsDownload) {
    if (!m->market->Find(q.key.market, q.key.code)) return kErrUnknownSecurity;
  } else if (WORD e = LoadSecurity(req, q, false, &s)) {
    return e;
  }
  DsList a;
  a.key = q.key;
  switch (q.function) {
    case kFuncDsPriceVol: {
      // Keyed by the rounded whole-number price, so trades at one price fall together and the rows
      // come out in ascending price: with two decimals 12.34 is key 1234.
      std::map<LONG, PriceVolRow> rows;
      double scale = std::pow(10.0, s.decimals);
      for (const LiveTick& t : s.ticks) {
        PriceVolRow& r = rows[(LONG)std::lround(t.price * scale)];
        r.volume += t.volume;
        // Trades of other directions count in the volume alone, so buy and sell together may be
        // less than it.
        if (t.direction == 0) r.buy += t.volume;
        if (t.direction == 1) r.sell += t.volume;
      }
      for (const auto& kv : rows) {
        // Each row takes 16 bytes. At the limit the highest prices are dropped, as the map runs
        // upward.
        if (a.recs.size() / 16 >= kMaxPriceVol) break;
        const DWORD v[4] = {(DWORD)kv.first, kv.second.volume, kv.second.buy, kv.second.sell};
        PutRec(&a.recs, v);
      }
      break;
    }
    case kFuncDsQueue: {
      // The best prices' queues, split from the level-1 volumes; nothing when the stamp held is
      // the snapshot's.
      a.value1 = (LONG)s.quote.dwStamp;
      // The current stamp is already in the answer, so a client that holds it gets the stamp and
      // no record.
      if (q.start == (LONG)s.quote.dwStamp || s.quote.dwStamp == 0) break;
      BestOrderQueue b;
      std::memset(&b, 0, sizeof b);
      b.lStamp = (LONG)s.quote.dwStamp;
      b.fBuyPrice = s.quote.fBuyPrice[0];
      b.fSellPrice = s.quote.fSellPrice[0];
      // The record is packed: each side is split into locals and copied in.
      auto split = [](DWORD vol, WORD* orders, WORD* queue) {
        // One order for each four lots plus one, up to kQueueListed. If the limit allows three, a
        // volume of 10 is split into 3, 3 and 4.
        int n = (int)std::min<DWORD>(kQueueListed, 1 + vol / 4);
        if (vol == 0) n = 0;
        DWORD left = vol;
        for (int i = 0; i < n; ++i) {
          // The last order takes all that remains, so the parts add up to the volume before the
          // 16-bit cap below.
          DWORD part = i + 1 == n ? left : std::max<DWORD>(1, left / (DWORD)(n - i));
          part = std::min(part, left);
          queue[i] = (WORD)std::min<DWORD>(part, 0xFFFF);
          left -= part;
        }
        *orders = (WORD)n;
      };
      WORD count = 0, sizes[kQueueListed] = {};
      split(s.quote.dwBuyVol[0], &count, sizes);
      b.wBuyOrders = count;
      std::memcpy(b.wBuyQueue, sizes, sizeof sizes);
      // Cleared between the sides, or bid orders would show up behind a shorter ask queue.
      std::memset(sizes, 0, sizeof sizes);
      split(s.quote.dwSellVol[0], &count, sizes);
      b.wSellOrders = count;
      std::memcpy(b.wSellQueue, sizes, sizeof sizes);
      PutRec(&a.recs, b);
      break;
    }
    case kFuncDsTick2Start:
    case kFuncDsTick2Back:
    case kFuncDsTick2Fwd: {
      size_t total = s.ticks.size();
      a.value2 = (LONG)total;
      size_t begin = 0, end = 0;
      // Sends no records, only the current end of the list, from which a client can go on in
      // either direction.
      if (q.function == kFuncDsTick2Start) {
        begin = end = total;
      } else if (q.function == kFuncDsTick2Back) {
        // Counts back from the newest trade: of 100 trades, start 10 and count 20 give 70 to 89.
        end = (size_t)q.start < total ? total - (size_t)q.start : 0;
        begin = end > q.count ? end - q.count : 0;
      } else {
        // Here start is a position from the beginning: with 100 trades, start 90 and count 20 give
        // 90 to 99, and the position returned is 100.
        begin = std::min(total, (size_t)q.start);
        end = std::min(total, begin + q.count);
      }
      for (size_t i = begin; i < end; ++i) PutRec(&a.recs, TradeRec(s.ticks[i]));
      // The position after the last record sent, which a forward request can pass as its next
      // start.
      a.value1 = (LONG)end;
      break;
    }
    case kFuncDsOrderStart:
    case kFuncDsOrderStartF:
    case kFuncDsOrders:
    case kFuncDsOrdersF:
      // The extended markets of this host carry no order events: the lists are empty.
      a.value1 = 0;
      a.value2 = 0;
      break;
    case kFuncDsSeat: {
      // Seats of the Hong Kong shares only: the buy list, then the sell list, as text entries;
      // the second price step of each side starts after a marker ("-1" buy, "+1" sell).
      if (s.market != kExtMarketHkShares) break;
      // The limit applies to each side separately.
      const int want = std::min<int>(q.count, kMaxDsSeats);
      const std::vector<DemoBrokerSeat>& seats = DemoBrokerSeats();
      for (int side = 0; side < 2; ++side) {
        int n = 0, shown = 0;
        for (size_t i = (size_t)q.start; i < seats.size() && n < want; ++i) {
          // Deals the seats out by index: even ones to the buy side, odd ones to the sell side.
          if ((i + (size_t)side) % 2) continue;
          // After two seats the marker goes in once, and it uses up one of the wanted entries:
          // with a limit of 3 a side ends on its marker.
          if (shown == 2 && n < want) {
            PutRec(&a.recs, MakeSeatEntry(side == 0 ? "-1" : "+1"));
            if (++n >= want) break;
          }
          PutRec(&a.recs, MakeSeatEntry(std::to_string(seats[i].seat).c_str()));
          ++n;
          ++shown;
        }
        // Tells the client where the sell list begins; the count includes the buy side's marker.
        if (side == 0) a.value1 = n;
      }
      break;
    }
    case kFuncDsDownload: {
      // Day bars (period 4) of the weekdays in [start, end] before today, at most 400.
      a.value1 = q.period;
      // Other periods get an empty list with the period echoed, not an error.
      if (q.period != 4) break;
      // The history's day bars (those of the K-line page 9231) in the range, before today.
      LONG date = 0, time = 0;
      Now(req, &date, &time);
      std::vector<BarRecord> history;
      m->market->DayHistory(q.key.market, q.key.code, date, time, &history);
      size_t n = 0;
      for (const BarRecord& b : history) {
        // Both ends of the range are inclusive. Beyond 400 matches the later ones in the history's
        // order are left out.
        if (b.lDate < q.start || b.lDate > q.end || b.lDate >= date || n >= 400) continue;
        PutRec(&a.recs, b);
        ++n;
      }
      break;
    }
    default:
      return kErrNotServed;
  }
  if (!EncodeDsList(q.function, a, out)) return kErrBadRequest;
  return 0;
}

// ---- Push, sorted pages, seat stocks, main-force events.

WORD ServePush(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  if (!m) return kErrNotServed;
  std::vector<DsStampKey> keys;
  if (DecodeDsPushRequest(req.body, req.len, &keys) != Fault::None) return kErrBadRequest;
  LONG date = 0, time = 0;
  Now(req, &date, &time);
  std::vector<DsQuoteEntry> entries;
  for (const DsStampKey& k : keys) {
    LiveSecurity s;
    if (!m->market->Live(k.key.market, k.key.code, date, time, &s)) continue;
    // Sends only securities whose stamp differs from the one the client holds; unknown ones are
    // passed over.
    if ((LONG)s.quote.dwStamp == k.stamp) continue;
    DsQuoteEntry e;
    e.key = k.key;
    e.quote = s.quote;
    e.book = s.book2;
    e.ext = ExtRecordOf(m, k.key, date, time, s);
    entries.push_back(e);
  }
  // An empty answer is normal here and means nothing has changed, whereas ServeQuotes reports an
  // error when it has no entries.
  EncodeDsQuotesAnswer(kFuncDsQuotesL, entries, out);
  return 0;
}

WORD ServeSortList(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  if (!m) return kErrNotServed;
  DsSortRequest q;
  if (DecodeDsSortRequest(req.body, req.len, &q) != Fault::None) return kErrBadRequest;
  LONG date = 0, time = 0;
  Now(req, &date, &time);
  std::vector<LiveSecurity> secs;
  for (const ExtSecurity& x : m->market->Securities()) {
    if (x.rec.nMarket != q.market) continue;
    LiveSecurity s;
    if (m->market->Live(x.rec.nMarket, x.code.c_str(), date, time, &s)) secs.push_back(std::move(s));
  }
  // Columns without a case give 0 for every row, so the stable sort leaves them in table order.
  auto value = [&](const LiveSecurity& s) -> double {
    switch (q.column) {
      case 1: return s.quote.fNow;
      case 2: return s.prevClose > 0 && s.quote.fNow > 0 ? s.quote.fNow / s.prevClose - 1 : 0;
      case 3: return s.quote.dwVolume;
      case 4: return s.quote.fAmount;
      default: return 0;
    }
  };
  if (q.direction != kSortNone && q.column != 0)
    std::stable_sort(secs.begin(), secs.end(), [&](const LiveSecurity& a, const LiveSecurity& b) {
      // Equal values keep the table order in both directions, because each direction has its own
      // strict comparison instead of a reversal.
      return q.direction == kSortDesc ? value(a) > value(b) : value(a) < value(b);
    });
  std::vector<DsQuoteEntry> page;
  // A first row beyond the end gives an empty page, while the total below still tells the client
  // how many rows there are.
  for (size_t i = q.first; i < secs.size() && page.size() < q.rows; ++i) {
    DsQuoteEntry e;
    e.key.market = secs[i].market;
    std::snprintf(e.key.code, sizeof e.key.code, "%s", secs[i].code.c_str());
    e.quote = secs[i].quote;
    page.push_back(e);
  }
  // The total and the first row are written ahead of the quotes answer.
  Writer w(out);
  w.U32((DWORD)secs.size());
  w.U32(q.first);
  EncodeDsQuotesAnswer(kFuncDsQuotes, page, out);
  return 0;
}

WORD ServeSeatStocks(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  if (!m) return kErrNotServed;
  WORD seat = 0;
  if (DecodeDsSeatStocksRequest(req.body, req.len, &seat) != Fault::None) return kErrBadRequest;
  const std::vector<DemoBrokerSeat>& seats = DemoBrokerSeats();
  // An unknown seat is answered with an empty list.
  const bool known = std::any_of(seats.begin(), seats.end(),
                                 [seat](const DemoBrokerSeat& d) { return (WORD)d.seat == seat; });
  std::vector<DsSeatStock> list;
  if (known) {
    LONG date = 0, time = 0;
    Now(req, &date, &time);
    SHORT level = 1;
    for (const ExtSecurity& x : m->market->Securities()) {
      if (x.rec.nMarket != kExtMarketHkShares) continue;
      LiveSecurity s;
      if (!m->market->Live(x.rec.nMarket, x.code.c_str(), date, time, &s)) continue;
      DsSeatStock e;
      e.market = s.market;
      std::snprintf(e.code, sizeof e.code, "%s", s.code.c_str());
      // Numbered from 1 in table order, and only for shares that have live data, so the numbers
      // have no gaps.
      e.level = level++;
      e.price = s.quote.fNow;
      list.push_back(e);
    }
  }
  EncodeDsSeatStocksAnswer(seat, list, out);
  return 0;
}

// Large trades of a group's markets as main-force events: a trade of at least four times the
// security's average trade so far, numbered from 1 in time order over the group.
WORD ServeMainForce(const HostRequest& req, std::vector<BYTE>* out) {
  const ExtHostMode* m = Mode(req);
  if (!m) return kErrNotServed;
  BYTE group = 0;
  DWORD from = 0;
  WORD most = 0;
  if (DecodeDsMainForceRequest(req.body, req.len, &group, &from, &most) != Fault::None)
    return kErrBadRequest;
  LONG date = 0, time = 0;
  Now(req, &date, &time);
  auto inGroup = [group](BYTE market) {
    switch (group) {
      case kDsGroupFutures: return market == kExtMarketFutures || market == kExtMarketOptions;
      case kDsGroupHk: return market == kExtMarketHkShares || market == kExtMarketHkIndex;
      // Any group other than futures and Hong Kong is read as the United States market.
      default: return market == kExtMarketUs;
    }
  };
  struct Ev {
    LONG seconds;
    std::string code;
    BYTE market;
    const LiveTick* tick;
  };
  // Filled completely before the events are gathered, because each event points to a tick inside
  // these securities. The vector must stay alive and unchanged until the answer is written.
  std::vector<LiveSecurity> secs;
  for (const ExtSecurity& x : m->market->Securities()) {
    if (!inGroup(x.rec.nMarket)) continue;
    LiveSecurity s;
    if (m->market->Live(x.rec.nMarket, x.code.c_str(), date, time, &s)) secs.push_back(std::move(s));
  }
  std::vector<Ev> evs;
  for (const LiveSecurity& s : secs) {
    double sum = 0;
    for (size_t i = 0; i < s.ticks.size(); ++i) {
      const LiveTick& t = s.ticks[i];
      // The sum excludes the trade being tested, and the first ten only build the average. If they
      // total 500, the average is 50 and the eleventh needs a volume of at least 200. Trades
      // without a buy or sell direction are never events, yet they count in the average.
      if (i >= 10 && t.direction < 2 && t.volume >= 4.0 * sum / (double)i)
        evs.push_back({t.seconds, s.code, s.market, &t});
      sum += t.volume;
    }
  }
  // Serial numbers come from this order, so it must be settled before any are given. Trades of one
  // security within the same second keep their tick order.
  std::stable_sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) {
    if (a.seconds != b.seconds) return a.seconds < b.seconds;
    if (a.market != b.market) return a.market < b.market;
    return a.code < b.code;
  });
  std::vector<BYTE> events;
  size_t n = 0;
  for (size_t i = 0; i < evs.size() && n < most; ++i) {
    // The number is the place in the full list, not in the page: from 5 with at most 3 gives
    // events 5, 6 and 7, as long as that many exist.
    DWORD serial = (DWORD)i + 1;
    if (serial < from) continue;
    const Ev& e = evs[i];
    Writer w(&events);
    w.I16(e.market);
    // Zeroed and always sent as 23 bytes, so the text holds up to 22 characters and ends with a
    // zero.
    char code[23] = {};
    std::snprintf(code, sizeof code, "%s", e.code.c_str());
    w.Bytes(code, 23);
    // The wire numbers the sides from 1: a buy, direction 0, becomes 1 and a sell 2.
    w.I16((SHORT)(e.tick->direction == 0 ? 1 : 2));
    w.U32(serial);
    w.U8(0);
    w.F32(e.tick->price);
    w.F32((float)e.tick->volume);
    w.Zero(5);
    // The time is split into the hour and a decimal minute-second number: second 34215 is sent as
    // 9 and 3015.
    w.U8((BYTE)(e.seconds / 3600));
    w.I16((SHORT)(e.seconds / 60 % 60 * 100 + e.seconds % 60));
    ++n;
  }
  if (!EncodeDsMainForceAnswer(group, events.data(), n, out)) return kErrBadRequest;
  return 0;
}

}  // namespace

// A row with a null handler closes the table and must stay last. A new code served by a shared
// handler needs its row here and, for ServeList, a case in the switch as well, or it falls into
// the default and is refused.
const HostService kExtServices[] = {
    {kFuncDsServerInfo, true, false, &ServeServerInfo},
    {kFuncDsFileInfo, true, false, &ServeFileInfo},
    {kFuncDsFileChunk, true, false, &ServeFileChunk},
    {kFuncDsQuotes, true, false, &ServeQuotes},
    {kFuncDsQuotesL, true, false, &ServeQuotes},
    {kFuncDsTicks, true, false, &ServeTicks},
    {kFuncDsTicksEx, true, false, &ServeTicks},
    {kFuncDsTicksEx2, true, false, &ServeTicks},
    {kFuncDsMinute, true, false, &ServeMinutes},
    {kFuncDsMinuteAvg, true, false, &ServeMinutes},
    {kFuncDsMinuteOi, true, false, &ServeMinutes},
    {kFuncDsHisMinute, true, false, &ServeMinutes},
    {kFuncDsHisMinuteAvg, true, false, &ServeMinutes},
    {kFuncDsZhSort, true, false, &ServeZhSort},
    {kFuncDsZhSortWide, true, false, &ServeZhSort},
    {kFuncDsArbitrage, true, false, &ServeArbitrage},
    {kFuncDsPriceVol, true, false, &ServeList},
    {kFuncDsQueue, true, false, &ServeList},
    {kFuncDsTick2Start, true, false, &ServeList},
    {kFuncDsTick2Back, true, false, &ServeList},
    {kFuncDsTick2Fwd, true, false, &ServeList},
    {kFuncDsOrderStart, true, false, &ServeList},
    {kFuncDsOrderStartF, true, false, &ServeList},
    {kFuncDsOrders, true, false, &ServeList},
    {kFuncDsOrdersF, true, false, &ServeList},
    {kFuncDsSeat, true, false, &ServeList},
    {kFuncDsDownload, true, false, &ServeList},
    {kFuncDsPush, true, false, &ServePush},
    {kFuncDsSortList, true, false, &ServeSortList},
    {kFuncDsSeatStocks, true, false, &ServeSeatStocks},
    {kFuncDsMainForce, true, false, &ServeMainForce},
    {0, false, false, nullptr},
};
