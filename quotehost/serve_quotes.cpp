// The quote host's quotes services: snapshots, supplementary records, detail, main-force events,
// sorted pages and the composite ranking, answered from the live market.
#include "quotehost/hostservices.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "comm/wire/wirebuf.h"
#include "comm/wire/wirequotes.h"
#include "quotehost/hostsession.h"
#include "quotehost/livemarket.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotesdata.h"
#include "records/quoterecs.h"

namespace {

// Each writer its own part file: two sessions may write one day file at once.
std::atomic<unsigned> g_nextPart{0};

using namespace wire;

// Snapshots of a 7-byte key list: the compact layout for 1342, the level-2 layout for 1397.
// Keys the host does not hold are left out; none held is error 2.
WORD ServeQuotes(const HostRequest& req, std::vector<BYTE>* answer) {
  std::vector<SecKey> keys;
  if (DecodeQuotesRequest(req.body, req.len, nullptr, &keys) != Fault::None) return kErrBadRequest;
  const BYTE layout = req.function == kFuncQuotesL2 ? kLayoutLevel2 : kLayoutCompact;
  QuotesAnswerBuilder b(layout, answer, keys.size());
  QuoteWire e;
  req.config.live->Advance();
  {
    auto lk = req.config.live->ReadLock();
    for (const SecKey& k : keys) {
      const LiveSecurity* s = req.config.live->Find(k.market, k.code);
      if (!s) continue;
      MakeQuoteWire(*s, req.config.market, layout, &e);
      b.Add(e);
    }
  }
  if (b.Count() == 0) return kErrUnknownSecurity;
  if (!b.Finish()) return kErrBadRequest;
  return 0;
}

// Snapshots of an 11-byte list (level-2 layout): the securities whose update stamp differs from
// the one the client holds (0: none held). Unknown keys are left out; none held is error 2.
WORD ServeQuotes11(const HostRequest& req, std::vector<BYTE>* answer) {
  std::vector<KeyStamp> keys;
  if (DecodeKeyStampRequest(req.body, req.len, nullptr, &keys) != Fault::None)
    return kErrBadRequest;
  QuotesAnswerBuilder b(kLayoutLevel2, answer, keys.size());
  QuoteWire e;
  bool any = false;
  req.config.live->Advance();
  {
    auto lk = req.config.live->ReadLock();
    for (const KeyStamp& k : keys) {
      const LiveSecurity* s = req.config.live->Find(k.key.market, k.key.code);
      if (!s) continue;
      any = true;
      if (k.stamp != 0 && (DWORD)k.stamp == s->quote.dwStamp) continue;
      MakeQuoteWire(*s, req.config.market, kLayoutLevel2, &e);
      b.Add(e);
    }
  }
  if (!any) return kErrUnknownSecurity;
  if (!b.Finish()) return kErrBadRequest;
  return 0;
}

// Supplementary records of an 11-byte list: 1390 the 20-byte level-2 record, 1395 the order-flow
// statistics, 1398 the statistics block. Unknown keys are left out; none held is error 2.
WORD ServeSupplement(const HostRequest& req, std::vector<BYTE>* answer) {
  std::vector<KeyStamp> keys;
  if (DecodeKeyStampRequest(req.body, req.len, nullptr, &keys) != Fault::None)
    return kErrBadRequest;
  std::vector<SupplementEntry> out;
  req.config.live->Advance();
  if (req.function == kFuncStatBlock) {
    // Three FlowPeriodItem (3, 5, 10 days), built from the history outside the market's lock.
    static_assert(3 * sizeof(FlowPeriodItem) == kStatBlockSize);
    for (const KeyStamp& k : keys) {
      SupplementEntry e;
      e.key = k.key;
      FlowPeriodItem items[3];
      if (!req.config.live->PeriodFlows(k.key.market, k.key.code, items)) continue;
      std::memcpy(e.rec, items, sizeof items);
      out.push_back(e);
    }
  } else {
    auto lk = req.config.live->ReadLock();
    for (const KeyStamp& k : keys) {
      const LiveSecurity* s = req.config.live->Find(k.key.market, k.key.code);
      if (!s) continue;
      SupplementEntry e;
      e.key = k.key;
      if (req.function == kFuncL2Stat)
        std::memcpy(e.rec, &s->l2, sizeof s->l2);
      else
        std::memcpy(e.rec, &s->flow, sizeof s->flow);
      out.push_back(e);
    }
  }
  if (out.empty()) return kErrUnknownSecurity;
  if (!EncodeSupplementAnswer(req.function, out, answer)) return kErrBadRequest;
  return 0;
}

// Detail: the pivot values of the previous trading day (CDP = (H + L + 2C) / 4; NH = 2 CDP - L;
// NL = 2 CDP - H; AH = CDP + H - L; AL = CDP - (H - L)); long when the last price stands above
// CDP, with balance CDP, stop NL (long) or NH (short) and target AH (long) or AL (short).
WORD ServeDetail(const HostRequest& req, std::vector<BYTE>* answer) {
  SecKey key;
  if (DecodeDetailRequest(req.body, req.len, &key) != Fault::None) return kErrBadRequest;
  req.config.live->Advance();
  float now = 0;
  LONG today = 0;
  {
    auto lk = req.config.live->ReadLock();
    const LiveSecurity* s = req.config.live->Find(key.market, key.code);
    if (!s) return kErrUnknownSecurity;
    now = s->quote.fNow > 0 ? s->quote.fNow : s->quote.fPrevClose;
    today = req.config.live->Date();
  }
  std::vector<BarRecord> bars;
  if (!req.config.live->DayBars(key.market, key.code, &bars)) return kErrUnknownSecurity;
  const BarRecord* prev = nullptr;
  for (const BarRecord& b : bars)
    if (b.lDate < today) prev = &b;
  DetailAnswer a;
  a.key = key;
  if (prev) {
    float h = prev->fHigh, l = prev->fLow, c = prev->fClose;
    float cdp = (h + l + 2 * c) / 4;
    a.pivot[0] = cdp;
    a.pivot[1] = 2 * cdp - l;
    a.pivot[2] = 2 * cdp - h;
    a.pivot[3] = cdp + (h - l);
    a.pivot[4] = cdp - (h - l);
    a.longShort = now > cdp ? 1 : 0;
    a.balance = cdp;
    a.stop = a.longShort ? a.pivot[2] : a.pivot[1];
    a.target = a.longShort ? a.pivot[3] : a.pivot[4];
  }
  EncodeDetailAnswer(a, answer);
  return 0;
}

// A live main-force event as the 48-byte record: large trades become "主力大单" (kind 3,
// direction 0 buy / 1 sell), large orders "委量异动" (kind 2, direction 0 bid / 2 ask), limit
// boards "加速拉升" / "加速下跌" (kinds 4, 5) with the change in percent.
DeepWarnEvent ToDeepWarn(const LiveEvent& e, float prevClose) {
  DeepWarnEvent d;
  std::memset(&d, 0, sizeof d);
  d.nMarket = e.market;
  std::memcpy(d.Code, e.code, sizeof d.Code - 1);
  d.lSerial = (LONG)e.serial;
  switch (e.kind) {
    case 1: d.nKind = 3; d.byDirection = 0; break;
    case 2: d.nKind = 3; d.byDirection = 1; break;
    case 3: d.nKind = 2; d.byDirection = 0; break;
    case 4: d.nKind = 2; d.byDirection = 2; break;
    case 5: d.nKind = 4; break;
    case 6: d.nKind = 5; break;
    default: d.nKind = 0; break;
  }
  if (d.nKind == 4 || d.nKind == 5) {
    d.fValue1 = prevClose > 0 ? (e.price - prevClose) * 100.0f / prevClose : 0;
  } else {
    d.fValue1 = e.price;
    d.fValue2 = (float)e.volume;
  }
  d.byHour = (BYTE)(e.seconds / 3600);
  d.nMinSec = (SHORT)(e.seconds / 60 % 60 * 100 + e.seconds % 60);
  return d;
}

// Main-force events of a market from the serial asked, at most the number asked (<= 100).
}  // namespace

bool RefreshLiveSwnFile(const QuoteHostConfig& config, const std::string& name) {
  if (!config.live || !config.market) return false;
  int which = -1;
  unsigned day = 0;
  char tail = 0;
  if (std::sscanf(name.c_str(), "yxhj/sz%6u.sw%c", &day, &tail) == 2 && tail == 'n') which = 0;
  else if (std::sscanf(name.c_str(), "yxhj/sh%6u.sw%c", &day, &tail) == 2 && tail == 'n') which = 1;
  if (which < 0 || name.size() != 17) return false;
  config.live->Advance();
  std::vector<BYTE> data;
  {
    auto lk = config.live->ReadLock();
    if ((LONG)day != config.live->Date() % 1000000) return false;   // today's file only
    for (const LiveEvent& e : config.live->Events(which)) {
      const LiveSecurity* sec = config.live->Find(e.market, e.code);
      const DeepWarnEvent d = ToDeepWarn(e, sec ? sec->prevClose : 0);
      // The 32-byte day record: market, six code bytes, the event from its kind to the rest, hour
      // and minute-second.
      BYTE r[32] = {};
      const BYTE* b = reinterpret_cast<const BYTE*>(&d);
      std::memcpy(r, &d.nMarket, 2);
      std::memcpy(r + 2, d.Code, 6);
      std::memcpy(r + 9, b + 25, 20);
      r[29] = d.byHour;
      std::memcpy(r + 30, &d.nMinSec, 2);
      data.insert(data.end(), r, r + sizeof r);
    }
  }
  // Written aside and renamed, so a reader never sees half a file.
  const std::string dir = config.market->Folder() + "/files/yxhj";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string path = config.market->Folder() + "/files/" + name;
  const std::string part = path + ".part" + std::to_string(g_nextPart++);
  FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  if (std::fclose(f) != 0 || !ok) {
    std::remove(part.c_str());
    return false;
  }
  return std::rename(part.c_str(), path.c_str()) == 0;
}

namespace {

WORD ServePush(const HostRequest& req, std::vector<BYTE>* answer) {
  PushRequest q;
  if (DecodePushRequest(req.body, req.len, &q) != Fault::None) return kErrBadRequest;
  std::vector<BYTE> events;
  size_t n = 0;
  req.config.live->Advance();
  {
    auto lk = req.config.live->ReadLock();
    for (const LiveEvent& e : req.config.live->Events(q.market)) {
      if (e.serial < q.from) continue;
      if (n == q.most) break;
      const LiveSecurity* s = req.config.live->Find(e.market, e.code);
      DeepWarnEvent d = ToDeepWarn(e, s ? s->prevClose : 0);
      const BYTE* b = reinterpret_cast<const BYTE*>(&d);
      events.insert(events.end(), b, b + sizeof d);
      ++n;
    }
  }
  if (!EncodePushAnswer(q.market, events.data(), n, answer)) return kErrBadRequest;
  return 0;
}

// A sorted page: the list type's members sorted by the column in the direction, rows from the
// first asked. A column the host cannot sort by is error 4 (unless unsorted).
WORD ServeSortList(const HostRequest& req, std::vector<BYTE>* answer) {
  SortRequest q;
  if (DecodeSortRequest(req.body, req.len, &q) != Fault::None) return kErrBadRequest;
  if (q.direction != kSortNone && !IsHostSortColumn(q.column)) return kErrBadRequest;
  const BYTE layout = req.function == kFuncSortListL2 ? kLayoutLevel2 : kLayoutCompact;
  SortContext ctx;
  ctx.folder = req.config.market;
  QuoteWire e;
  req.config.live->Advance();
  {
    auto lk = req.config.live->ReadLock();
    std::vector<const LiveSecurity*> rows =
        SortRows(ListMembers(*req.config.live, q.listType), q.column, q.direction, ctx);
    DWORD total = (DWORD)rows.size(), first = q.first < total ? q.first : total;
    Writer w(answer);
    w.U32(total);
    w.U32(first);
    QuotesAnswerBuilder b(layout, answer, q.rows);
    for (DWORD i = first; i < total && b.Count() < q.rows; ++i) {
      MakeQuoteWire(*rows[i], req.config.market, layout, &e);
      b.Add(e);
    }
    if (!b.Finish()) return kErrBadRequest;
  }
  return 0;
}

// The composite ranking of a list type: nine blocks of the top n (1343 the items 1 to 9 in code
// order; 1344 the items of the request, an item the host does not rank an empty block).
WORD ServeZhSort(const HostRequest& req, std::vector<BYTE>* answer) {
  ZhSortRequest q;
  if (DecodeZhSortRequest(req.body, req.len, &q) != Fault::None) return kErrBadRequest;
  SortContext ctx;
  ctx.folder = req.config.market;
  std::vector<ZhSortWire> blocks[kRankBlocks];
  req.config.live->Advance();
  {
    auto lk = req.config.live->ReadLock();
    std::vector<const LiveSecurity*> rows = ListMembers(*req.config.live, q.category);
    for (size_t b = 0; b < kRankBlocks; ++b) {
      int item = q.function == kFuncZhSortL2 ? q.items[b] : (int)b + kZhRise;
      blocks[b] = RankItem(rows, item, q.count, q.period, ctx);
    }
  }
  if (!EncodeZhSortAnswer(q.count, blocks, answer)) return kErrBadRequest;
  return 0;
}

}  // namespace

const HostService kQuoteServices[] = {
    {kFuncQuotes, true, true, ServeQuotes},
    {kFuncQuotesL2, true, true, ServeQuotes},
    {kFuncQuotes11, true, true, ServeQuotes11},
    {kFuncL2Stat, true, true, ServeSupplement},
    {kFuncL2Flow, true, true, ServeSupplement},
    {kFuncStatBlock, true, true, ServeSupplement},
    {kFuncDetail, true, true, ServeDetail},
    {kFuncPush, true, true, ServePush},
    {kFuncSortList, true, true, ServeSortList},
    {kFuncSortListL2, true, true, ServeSortList},
    {kFuncZhSort, true, true, ServeZhSort},
    {kFuncZhSortL2, true, true, ServeZhSort},
    {0, false, false, nullptr},
};
