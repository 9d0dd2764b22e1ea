// CHqProtocol's extended K-line page (9231) with the bar cache and the local history, and the
// day-statistics cache of a home-market security (1351) into its .cah file.
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/appdirs.h"
#include "app/predicates.h"
#include "comm/hqprotocol.h"
#include "comm/hqseries.h"
#include "comm/seckeys.h"
#include "comm/wire/wirebars.h"
#include "datastore/datacache.h"
#include "datastore/hisstat.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/storefile.h"
#include "platform/sys/files.h"
#include "records/barrecord.h"

// ---- Extended K-line.

int CHqProtocol::ReqDsKLine(const StockInfo* pStock, int nPeriod, int nMultiple, int nOffset,
                            int nCount, BarRecord* pBars, int nAdjust) {
  wire::DsKLineRequest q;
  // The key is filled in by the last test, so a stock without an extended key ends here with -1,
  // before cache or network is touched.
  if (!pBars || nCount <= 0 || nOffset < 0 || nAdjust < wire::kDsAdjustNone ||
      nAdjust > wire::kDsAdjustBackward || !DsKeyOfStock(pStock, &q.key))
    return -1;
  // Limited before the cast to WORD below, which would otherwise cut off high bits.
  if (nCount > wire::kMaxKLineBars) nCount = wire::kMaxKLineBars;
  q.period = (WORD)nPeriod;
  q.multiple = (WORD)(nMultiple > 0 ? nMultiple : 1);
  q.offset = nOffset;
  q.count = (WORD)nCount;
  // Multiples of 0 and 1 both mean plain bars and give key 0; a multiple of 5 gives key 5. The
  // cache lookup uses key1 and key2, and GetDsKLineAns files the page under the pair found in the
  // answer.
  q.key1 = q.multiple > 1 ? q.multiple : 0;
  q.key2 = (DWORD)ServerDate;
  q.adjust = (BYTE)nAdjust;
  // The cache holds plain day bars only: an adjusted page always asks the host.
  int page = KLineCachePage(nOffset, nCount, KLinePageSize());
  if (nPeriod == hisperiod::kDay && page && q.adjust == wire::kDsAdjustNone) {
    int n = ReadBarCache(pStock->Code, pStock->nMarket, pBars, nCount, nPeriod, page, q.key1,
                         q.key2);
    // A positive result means the bars are already in pBars and no answer will follow; 0 means a
    // request went out, -1 that there is neither.
    if (n > 0) return n;
  }
  CHostConnect* c = GetHostConnect(kExtHost);
  // Without a connected and logged-in extended host the bars come from the local history, and an
  // empty history counts as a failure.
  if (!c || !c->IsConnected() || !g_bHostOnline[kExtHost]) {
    int n = g_pHqDataMgr ? g_pHqDataMgr->ReadLastLocalBars(pStock, pBars, nCount, nPeriod, nOffset,
                                                           q.multiple)
                         : 0;
    return n > 0 ? n : -1;
  }
  m_ReqBuf.clear();
  if (!wire::EncodeDsKLineRequest(q, &m_ReqBuf)) return -1;
  return SendExt() ? 0 : -1;
}

int CHqProtocol::GetDsKLineAns(const StockInfo* pStock, BarRecord* pBars, int nPeriod,
                               int /*nHeld*/) {
  int len = 0;
  const BYTE* body = AnswerFor(kExtHost, wire::kFuncDsKLine, &len);
  if (!body || !pBars) return 0;
  wire::DsKLineAnswer a;
  if (wire::DecodeDsKLineAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "extended K-line");
    return 0;
  }
  // An answer for another instrument or period is ignored without being reported as bad: it may
  // belong to an earlier request.
  if (!IsDsKeyOfStock(pStock, a.key) || a.period != nPeriod) return 0;
  int n = a.count;
  if (n) std::memcpy(pBars, a.bars, (size_t)n * sizeof(BarRecord));
  int page = KLineCachePage(a.offset, a.asked, KLinePageSize());
  // The same conditions as for reading: day bars, unadjusted, on a cache page. The page is worked
  // out from the count asked for, not from the number of bars received.
  if (nPeriod == hisperiod::kDay && page && a.adjust == wire::kDsAdjustNone)
    WriteBarCache(pStock, pStock->nMarket, pBars, n, nPeriod, page, a.key1, a.key2);
  return (WORD)n;
}

// ---- Day-statistics cache.

BOOL CHqProtocol::ReqEdayCache(const StockInfo* pStock) {
  wire::SecKey k;
  // A delisted instrument asks for the statistics of its original security.
  if (!RequestKeyOfStock(pStock, &k)) return FALSE;
  m_ReqBuf.clear();
  if (!wire::EncodeEdayRequest(k, &m_ReqBuf)) return FALSE;
  return SendQuote();
}

int CHqProtocol::GetEdayCacheAns(const StockInfo* pStock) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncEdayCache, &len);
  if (!body) return -1;
  wire::EdayAnswer a;
  if (wire::DecodeEdayAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "day statistics");
    return -1;
  }
  // -1 says there is no usable answer for this security; 0 that no records were stored, for want
  // of a path, after a failed write or because the answer was empty.
  if (!IsRequestKeyOfStock(pStock, a.key)) return -1;
  char path[MAX_PATH * 2], tmp[MAX_PATH * 2 + 8];
  EdayCachePath(pStock, path, sizeof path);
  if (!path[0]) return 0;
  // The eday folder of the market may not exist yet.
  char dir[MAX_PATH * 2];
  std::snprintf(dir, sizeof dir, "%s", path);
  if (char* slash = std::strrchr(dir, '\\')) {
    *slash = 0;
    // The result is not needed: an existing folder is the normal case, and a missing one makes the
    // write below fail. Just the last folder level is created.
    CreateDirectoryA(dir, nullptr);
  }
  // The temporary file lies beside its target, in the same folder.
  std::snprintf(tmp, sizeof tmp, "%s.~tmp", path);
  if (!StoreFileReplace(path, tmp, a.recs, (size_t)a.count * wire::kEdayRecSize)) return 0;
  return a.count;
}
