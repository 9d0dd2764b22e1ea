// Hong Kong and US sectors: section members of hkblock.dat and mgblock.dat resolved in the
// extended markets, and the industry lists over the extended information records.
#include "sectors/blocks/hkusblocks.h"

#include <strings.h>

#include <algorithm>
#include <cstddef>
#include <atomic>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/rightsrecord.h"
#include "datastore/classify/indexsink.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dstables.h"
#include "sectors/blocks/memberfile.h"

namespace {

// Null means that no wait is installed. IndustryMembers loads it once into a local, so a
// concurrent change cannot make it null between the test and the call.
std::atomic<SectorDataWait> g_wait{nullptr};

using Sink = IndexSink;

bool ExtLinkUp() { return g_bHostOnline[1].load() != FALSE; }

// A security of that market while the extended link is up, else the code in any market.
int Lookup(int market, const char* code) {
  // The market counts only on this branch. With the link down the same code gives the same query
  // for whichever market the caller names.
  if (ExtLinkUp()) {
    const StockInfo* s = g_pHqDataMgr->FindExtStock(market, code);
    return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
  }
  return g_pHqDataMgr->GetIndexByCode(code, TRUE);
}

// Calls f with the first field of each line of the named section; f returns false to stop.
template <class F>
void ForEachSectionCode(const char* file, const char* name, F f) {
  std::string bytes;
  if (!ReadMemberFile((std::string(g_UserDir) + "hq_cache\\" + file).c_str(), bytes)) return;
  // Set anew at every '#' line, which is how a section that continues further down the file is
  // picked up again. The name must match the whole rest of the header, case included.
  bool in = false;
  for (const MemberLine& l : SplitMemberLines(bytes)) {
    // At most the first 255 bytes of a line are looked at.
    std::string line = TrimmedLine(bytes.substr(l.begin, std::min<size_t>(l.end - l.begin, 255)));
    if (!line.empty() && line[0] == '#') {
      in = line.compare(1, std::string::npos, name) == 0;
      continue;
    }
    if (!in || line.empty()) continue;
    // Without a comma find gives npos and the whole line is the code; "00700,abc" gives "00700".
    std::string code = TrimmedLine(line.substr(0, line.find(',')));
    if (!code.empty() && !f(code)) return;
  }
}

// The code may fill its array without a terminating zero, so the length is bounded by the array
// size.
std::string ExtCode(const StockInfo& s) { return std::string(s.Code, strnlen(s.Code, sizeof s.Code)); }

int IndustryMembers(int kind, int n, int* out, int maxCount) {
  const CBlockCfgData* cfg = g_pBlockCfgData;
  if (!cfg || n < 0 || n >= cfg->GetCount(kind)) return 0;
  // The wait comes before the scan, so that the records are read after it has returned. Its result
  // is not used.
  if (SectorDataWait w = g_wait.load()) w(nullptr);
  const std::string code = cfg->GetCode(kind, n);
  // An empty code must stop here, otherwise every record with a blank industry text would compare
  // equal and be listed.
  if (code.empty()) return 0;
  Sink sink{out, maxCount};
  const int total = g_pHqDataMgr->GetExtCount();
  // Extended securities are numbered from kExtIndexBase up, so the scan runs over base to base +
  // total and ends early once the sink is full.
  for (int i = kExtIndexBase; i < kExtIndexBase + total && !sink.Full(); ++i) {
    const ExtStockInfo* x = g_pHqDataMgr->GetExtInfoByIndex(i);
    if (x && strcasecmp(GetExtIndustryCode(*x).c_str(), code.c_str()) == 0) sink.Add(i);
  }
  return sink.n;
}

}  // namespace

// GetExtIndustryCode reads the text through this field, so a change in the record's layout has to
// fail at compile time.
static_assert(offsetof(ExtStockInfo, Reserved43) == 43, "industry text at 43");

void SetHkUsSectorWait(SectorDataWait wait) { g_wait = wait; }

std::string GetExtIndustryCode(const ExtStockInfo& x) {
  const char* p = reinterpret_cast<const char*>(x.Reserved43);
  // The text may take all 10 bytes with no terminator; strnlen keeps the read inside them.
  return std::string(p, strnlen(p, 10));
}

int GetBlockFileGp(const char* name, int* out, int maxCount) {
  if (!name || !out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  Sink sink{out, maxCount};
  const bool hkRight = g_UserRight.bHKRight || g_byDsHKGrant;
  ForEachSectionCode("hkblock.dat", name, [&](const std::string& code) {
    // Market 71 is asked first, and its index is kept only without the Hong Kong right. With the
    // right, or when 71 lacks the code, the first hit in the order 31, 48, 49, 32 replaces it, so
    // the order of that list decides which market wins.
    int index = Lookup(71, code.c_str());
    if (index < 0 || hkRight) {
      index = -1;
      for (int m : {31, 48, 49, 32})
        if ((index = Lookup(m, code.c_str())) >= 0) break;
    }
    if (index >= 0) {
      sink.Add(index);
    } else if (size_t q = code.find('?'); q != std::string::npos) {
      const std::string prefix = code.substr(0, q);
      const int total = g_pHqDataMgr->GetExtCount();
      for (int i = kExtIndexBase; i < kExtIndexBase + total && !sink.Full(); ++i) {
        const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
        if (s && s->nType == 2 && ExtCode(*s).compare(0, prefix.size(), prefix) == 0) sink.Add(i);
      }
    }
    // Returning false ends the file scan as soon as the output is full.
    return !sink.Full();
  });
  return sink.n;
}

int GetMgBlockFileGp(const char* name, int* out, int maxCount) {
  if (!name || !out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  Sink sink{out, maxCount};
  ForEachSectionCode("mgblock.dat", name, [&](const std::string& code) {
    sink.Add(Lookup(74, code.c_str()));
    return !sink.Full();
  });
  return sink.n;
}

int GetHkBlockGp(BOOL industry, int n, int* out, int maxCount) {
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  if (industry) return IndustryMembers(5, n, out, maxCount);
  // The sector number is checked against the section names here; an industry number is checked in
  // IndustryMembers against the configuration's own count.
  return n >= 0 && n < GetHkBlockCount() ? GetBlockFileGp(GetHkBlockName(n), out, maxCount) : 0;
}

int GetMgBlockGp(BOOL industry, int n, int* out, int maxCount) {
  if (!out || maxCount <= 0 || !g_pHqDataMgr) return 0;
  if (industry) return IndustryMembers(6, n, out, maxCount);
  return n >= 0 && n < GetUsBlockCount() ? GetMgBlockFileGp(GetUsBlockName(n), out, maxCount) : 0;
}
