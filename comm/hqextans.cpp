// CHqProtocol's extended-host requests and answers: the login with its version and flags,
// server information, table files, snapshots, ticks, minute lines, ranking and arbitrage.
#include <cstring>
#include <ctime>

#include "app/predicates.h"
#include "comm/dsconnect.h"
#include "comm/seckeys.h"
#include "comm/hqprotocol.h"
#include "comm/wire/wireext.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "records/intradayrecs.h"
#include "datastore/marketclock.h"
#include "records/stockrecs.h"
#include "datastore/sync/dstables.h"

// Builds the requests to the extended host and turns its answers into records, files and globals.
// A Req method encodes into m_ReqBuf and sends it through SendExt; the matching Get method looks
// at the connection's current answer, decodes it, checks that it belongs to the instrument asked
// for where it names one, and copies it out. The login comes first: its answer sets
// g_fDsHostVersion, by which later requests choose their function codes. Because the host may
// answer with one of several layouts, DsAnswer tells the Get methods which function arrived. An
// undecodable answer goes to DropBadAnswer.
float g_fDsHostVersion = 0;
int g_bDsMainForce = 0;

namespace {

using wire::DsKey;

// size counts the terminator: with size 4, "guest" becomes "gue". A null source gives an empty
// text, and size 0 writes nothing.
void CopyText(char* out, size_t size, const char* s) {
  if (!size) return;
  size_t n = s ? strnlen(s, size - 1) : 0;
  if (n) std::memcpy(out, s, n);
  out[n] = 0;
}

// Seconds since local midnight, such as 34215 for 09:30:15; the login compares them with the
// host's clock.
long LocalSecondsOfDay() {
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  return t.tm_hour * 3600L + t.tm_min * 60 + t.tm_sec;
}

// A result other than null implies that g_pHqDataMgr exists, which the callers rely on when they
// use it straight afterwards.
StockInfo* FindExt(int market, const char* code) {
  return g_pHqDataMgr ? g_pHqDataMgr->FindExtStock(market, code) : nullptr;
}

}  // namespace

BOOL CHqProtocol::SendExt() {
  if (m_ReqBuf.empty()) return FALSE;
  return SendToHost(kExtHost, m_ReqBuf.size());
}

// Accepts the current answer if its function is in the list. *pFunction is written just when a
// body is returned, so callers must test the body first.
const BYTE* CHqProtocol::DsAnswer(const WORD* pFunctions, int n, int* pLen,
                                  WORD* pFunction) const {
  const wire::AnswerHead* h = CurAnswerHead(kExtHost);
  if (!h) return nullptr;
  for (int i = 0; i < n; ++i) {
    if (h->function != pFunctions[i]) continue;
    const BYTE* body = AnswerFor(kExtHost, h->function, pLen);
    if (body && pFunction) *pFunction = h->function;
    return body;
  }
  return nullptr;
}

// ---- Login.

BOOL CHqProtocol::ReqDsLogin(float fClientVersion) {
  CHostConnect* c = GetHostConnect(kExtHost);
  const wire::HelloBody* hello = c && c->IsConnected() ? c->GetHello() : nullptr;
  if (!hello) return FALSE;
  // Keys of an earlier attempt go first, so that an early return below leaves none behind.
  wire::WipeBytes(&m_DsKeys, sizeof m_DsKeys);
  m_bDsLoginKeys = FALSE;
  wire::DsLoginRequest q;
  char user[wire::kLoginUserField] = {};
  char realm[wire::kMaxRealm + 1] = {};
  wire::LoginKeys keys;
  // Each login draws a new nonce; it goes into the proof and into the check of the host's
  // signature.
  if (!wire::RandomBytes(m_DsClientNonce, sizeof m_DsClientNonce)) return FALSE;
  // The session's keys serve here just when they belong to the realm this host names in its
  // greeting. Otherwise the login goes out without a computed proof.
  if (GetSessionKeys(user, sizeof user, &keys, realm, sizeof realm) &&
      std::strcmp(realm, hello->realm) == 0) {
    m_DsKeys = keys;
    m_bDsLoginKeys = TRUE;
    wire::MakeLoginProof(keys, wire::kFuncDsLogin, hello->realm, user, hello->nonce,
                         m_DsClientNonce, q.proof);
  } else if (!user[0]) {
    // A user name that GetSessionKeys filled in is kept even when the realm differs; "guest"
    // stands in for an empty one.
    CopyText(user, sizeof user, "guest");
  }
  wire::WipeBytes(&keys, sizeof keys);
  CopyText(q.user, sizeof q.user, user);
  std::memcpy(q.clientNonce, m_DsClientNonce, sizeof q.clientNonce);
  q.clientVersion = fClientVersion;
  m_ReqBuf.clear();
  if (!wire::EncodeDsLoginRequest(q, &m_ReqBuf)) return FALSE;
  // User, realm and server nonce are kept as they were sent: GetDsLoginAns must check the
  // signature over exactly these values.
  CopyText(m_szDsUser, sizeof m_szDsUser, user);
  CopyText(m_szDsRealm, sizeof m_szDsRealm, hello->realm);
  std::memcpy(m_DsServerNonce, hello->nonce, sizeof m_DsServerNonce);
  wire::WipeBytes(q.proof, sizeof q.proof);
  // Pending before the send: the answer may be delivered (and the flag cleared) before SendExt
  // returns, so what is returned is whether the request went out, not the flag.
  m_bDsLoginPending = TRUE;
  if (!SendExt()) {
    m_bDsLoginPending = FALSE;
    wire::WipeBytes(&m_DsKeys, sizeof m_DsKeys);
    return FALSE;
  }
  return TRUE;
}

int CHqProtocol::GetDsLoginAns(char* szMessage) {
  if (szMessage) szMessage[0] = 0;
  const wire::AnswerHead* h = CurAnswerHead(kExtHost);
  // The pending flag lets one login answer be evaluated once; a second call for the same answer
  // returns 0 and changes nothing.
  if (!h || h->function != wire::kFuncDsLogin || !m_bDsLoginPending) return 0;
  m_bDsLoginPending = FALSE;
  int len = 0;
  const BYTE* body = AnswerFor(kExtHost, wire::kFuncDsLogin, &len);
  wire::DsLoginAnswer a;
  if (!body) {
    wire::ErrorBody e;
    // With no login body the host may have sent an error, whose text becomes the message.
    // szMessage needs room for kLoginMessageField bytes.
    if (szMessage && GetErrorAns(kExtHost, &e)) CopyText(szMessage, wire::kLoginMessageField, e.text);
    wire::WipeBytes(&m_DsKeys, sizeof m_DsKeys);
    return 0;
  }
  if (wire::DecodeDsLoginAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    wire::WipeBytes(&m_DsKeys, sizeof m_DsKeys);
    DropBadAnswer(kExtHost, "extended login");
    return 0;
  }
  // A signature that was checked and does not match turns the result into 0, so the code below
  // treats it like a refusal by the host, with its own message.
  if (a.result == 1 && m_bDsLoginKeys && !IsUnsignedAsSession(a.signature) &&
      !wire::CheckServerSignature(m_DsKeys.serverKey, wire::kFuncDsLogin, m_szDsRealm, m_szDsUser,
                                  m_DsServerNonce, m_DsClientNonce, a.signature)) {
    a.result = 0;
    CopyText(a.message, sizeof a.message, "主站身份验证失败");
  }
  // The keys are needed no longer than the check, whatever its outcome.
  wire::WipeBytes(&m_DsKeys, sizeof m_DsKeys);
  m_bDsLoginKeys = FALSE;
  if (szMessage) CopyText(szMessage, wire::kLoginMessageField, a.message);
  if (a.result != 1) {
    g_bHostOnline[kExtHost] = FALSE;
    return 0;
  }
  // The globals change only after an accepted login; a refusal leaves the former version and
  // grants in place and just marks the host offline.
  g_fDsHostVersion = a.version;
  g_PredInputs.fDsHostVersion = a.version;   // the extended server periods of the history
  g_byDsHKGrant = a.hkGrant;
  g_bDsMainForce = a.mainForce ? 1 : 0;
  g_nDsMarket60Count = a.market60;
  // Host minus local clock: a host at 34220 and a local 34215 give 5. Adding the offset to local
  // seconds gives the host's time.
  g_lDsTimeOffset = a.hostSeconds - LocalSecondsOfDay();
  g_bHostOnline[kExtHost] = TRUE;
  return 1;
}

// ---- Server information.

BOOL CHqProtocol::ReqDsServerInfo() {
  m_ReqBuf.clear();
  wire::EncodeCodeOnly(wire::kFuncDsServerInfo, &m_ReqBuf);
  return SendExt();
}

BOOL CHqProtocol::GetDsServerInfoAns() {
  int len = 0;
  const BYTE* body = AnswerFor(kExtHost, wire::kFuncDsServerInfo, &len);
  if (!body) return FALSE;
  DsCodeHeader h;
  if (wire::DecodeDsServerInfoAnswer(body, (size_t)len, &h) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "server information");
    return FALSE;
  }
  // Decoded into a local first, so a bad answer leaves the global header as it was.
  g_DsHostHeader = h;
  return TRUE;
}

// ---- Files.

BOOL CHqProtocol::ReqDsFileInfo(const char* szName) {
  m_ReqBuf.clear();
  if (!wire::EncodeDsFileInfoRequest(szName, &m_ReqBuf)) return FALSE;
  return SendExt();
}

LONG CHqProtocol::GetDsFileInfoAns(BYTE* pFlag, char* szMd5) {
  // Both outputs are cleared before the answer is looked at, so on failure the caller finds no
  // flag and no text of an earlier file. A length of 0 can mean failure or an empty file.
  if (pFlag) *pFlag = 0;
  if (szMd5) szMd5[0] = 0;
  int len = 0;
  const BYTE* body = AnswerFor(kExtHost, wire::kFuncDsFileInfo, &len);
  if (!body) return 0;
  wire::FileInfoAnswer a;
  if (wire::DecodeFileInfoAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "file information");
    return 0;
  }
  if (pFlag) *pFlag = a.md5Flag;
  // szMd5 needs room for kMd5TextSize characters and the terminator; it stays empty when the host
  // gives no digest.
  if (szMd5 && a.md5Flag) CopyText(szMd5, wire::kMd5TextSize + 1, a.md5);
  return a.length;
}

BOOL CHqProtocol::ReqDsFileChunk(const char* szName, LONG lOffset) {
  m_ReqBuf.clear();
  if (!wire::EncodeDsFileChunkRequest(szName, lOffset, &m_ReqBuf)) return FALSE;
  return SendExt();
}

int CHqProtocol::GetDsFileChunkAns(BYTE* pDest, LONG* pOffset) {
  int len = 0;
  const BYTE* body = AnswerFor(kExtHost, wire::kFuncDsFileChunk, &len);
  if (!body) return -1;
  LONG off = 0;
  const BYTE* data = nullptr;
  size_t n = 0;
  if (wire::DecodeFileChunkAnswer(body, (size_t)len, &off, &data, &n) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "file chunk");
    // -1 is a failure, while 0 is a valid chunk without data.
    return -1;
  }
  // pDest must have room for the whole chunk. The offset handed back is the answer's own, so the
  // caller can tell where the data belongs.
  if (pDest && n) std::memcpy(pDest, data, n);
  if (pOffset) *pOffset = off;
  return (int)n;
}

// ---- Snapshots.

BOOL CHqProtocol::ReqDsQuotes(const BYTE* pEntries, int nCount, int nFlag) {
  // Too many keys are refused, not cut, so the caller has to split a longer list into several
  // requests.
  if (!pEntries || nCount <= 0 || (size_t)nCount > wire::kMaxQuoteKeys) return FALSE;
  std::vector<DsKey> keys((size_t)nCount);
  for (int i = 0; i < nCount; ++i)
    keys[(size_t)i] = DsKeyOfEntry(pEntries + (size_t)i * wire::kKeySize10);
  m_ReqBuf.clear();
  if (!wire::EncodeDsQuotesRequest(wire::DsQuotesFunction(g_fDsHostVersion), keys.data(),
                                   keys.size(), (BYTE)nFlag, &m_ReqBuf))
    return FALSE;
  return SendExt();
}

BOOL CHqProtocol::ReqDsQuote(const StockInfo* pStock) {
  DsKey k;
  if (!DsKeyOfStock(pStock, &k)) return FALSE;
  BYTE e[wire::kKeySize10];
  // The single quote takes the detour through the packed entry form so that ReqDsQuotes remains
  // the one place that chooses the function by host version.
  PutDsKeyEntry(k, e);
  return ReqDsQuotes(e, 1, 1);
}

int CHqProtocol::GetDsQuotesAns(BYTE* pOut, int nMax) {
  static const WORD kFns[] = {wire::kFuncDsQuotes, wire::kFuncDsQuotesL, wire::kFuncDsPush};
  int len = 0;
  WORD f = 0;
  const BYTE* body = DsAnswer(kFns, 3, &len, &f);
  if (!body) return 0;
  if (f == wire::kFuncDsPush) f = wire::kFuncDsQuotesL;   // the push answers in 9226's layout
  std::vector<wire::DsQuoteEntry> entries;
  if (wire::DecodeDsQuotesAnswer(f, body, (size_t)len, &entries) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "extended snapshot");
    return 0;
  }
  int n = 0;
  for (const wire::DsQuoteEntry& e : entries) {
    // nMax limits the update of the store as well as pOut: entries beyond it are not stored
    // either.
    if (n >= nMax) break;
    // An instrument missing from the store is not updated, but its key is still written to pOut
    // and counted. Order book and extra data are passed on just for the layout that carries them.
    if (StockInfo* s = FindExt(e.key.market, e.key.code))
      g_pHqDataMgr->SetExtQuote(s, &e.quote, f == wire::kFuncDsQuotesL ? &e.book : nullptr,
                                f == wire::kFuncDsQuotesL ? &e.ext : nullptr);
    if (pOut) PutDsKeyEntry(e.key, pOut + (size_t)n * wire::kKeySize10);
    ++n;
  }
  return n;
}

// ---- One-security requests.

BOOL CHqProtocol::SendDsSeries(WORD wFunction, const StockInfo* pStock, LONG lDate, LONG lStart,
                               int nCount) {
  wire::DsSeriesRequest q;
  q.function = wFunction;
  // The count travels as a WORD, so more than 65535 is refused here and not truncated.
  if (!DsKeyOfStock(pStock, &q.key) || lStart < 0 || nCount < 0 || nCount > 0xFFFF) return FALSE;
  q.date = lDate;
  q.start = lStart;
  q.count = (WORD)nCount;
  m_ReqBuf.clear();
  if (!wire::EncodeDsSeriesRequest(q, &m_ReqBuf)) return FALSE;
  return SendExt();
}

BOOL CHqProtocol::ReqDsTicks(const StockInfo* pStock, int nStart, int nCount) {
  return SendDsSeries(wire::kFuncDsTicks, pStock, 0, nStart, nCount);
}
BOOL CHqProtocol::ReqDsTicksEx(const StockInfo* pStock, LONG lDate, int nStart, int nCount) {
  return SendDsSeries(wire::kFuncDsTicksEx, pStock, lDate, nStart, nCount);
}
BOOL CHqProtocol::ReqDsTicksEx2(const StockInfo* pStock, LONG lDate, int nStart, int nCount) {
  return SendDsSeries(wire::kFuncDsTicksEx2, pStock, lDate, nStart, nCount);
}

int CHqProtocol::GetDsTicksAns(const StockInfo* pStock, TickRec* pOut, int nMax) {
  return GetDsTicksExAns(pStock, pOut, nMax, nullptr, nullptr);
}

int CHqProtocol::GetDsTicksExAns(const StockInfo* pStock, TickRec* pOut, int nMax,
                                 float* pRefPrice, LONG* pCloseOi) {
  static const WORD kFns[] = {wire::kFuncDsTicks, wire::kFuncDsTicksEx, wire::kFuncDsTicksEx2};
  // The whole output is cleared before any test, so after a failure the caller sees zeros and not
  // the ticks of another instrument.
  if (pOut && nMax > 0) std::memset(pOut, 0, sizeof(TickRec) * (size_t)nMax);
  int len = 0;
  WORD f = 0;
  const BYTE* body = DsAnswer(kFns, 3, &len, &f);
  if (!body) return 0;
  wire::DsTickAnswer a;
  if (wire::DecodeDsTickAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "extended tick");
    return 0;
  }
  // The reference price and closing figure below are set only once the answer is known to be for
  // this stock.
  if (!IsDsKeyOfStock(pStock, a.key) || !pOut || nMax <= 0) return 0;
  if (pRefPrice) *pRefPrice = a.refPrice;
  if (pCloseOi) *pCloseOi = a.closeOi;
  // The newest nMax when the answer holds more.
  size_t n = a.ticks.size();
  // With 2500 ticks and nMax 2000, from is 500: the oldest 500 are left out and the order is kept.
  size_t from = n > (size_t)nMax ? n - (size_t)nMax : 0;
  int out = 0;
  for (size_t i = from; i < n; ++i) {
    const wire::WireTick& w = a.ticks[i];
    TickRec& t = pOut[out++];
    t.nMinute = w.minute;
    t.lPrice = w.price;
    t.dwVolume = w.volume;
    t.lExtra = w.extra;
    t.nSide = w.side;
  }
  return out;
}

// ---- Minute lines.

int CHqProtocol::ReqDsMinuteLine(const StockInfo* pStock, int* pCount, LONG lTradeDate) {
  // *pCount goes in as the number of minutes already held, so 120 asks from minute 120 onwards. It
  // comes back as -1, so a caller that wants to pass the number to GetDsMinuteLineAns as nFrom
  // must keep it.
  int from = pCount && *pCount > 0 ? *pCount : 0;
  if (pCount) *pCount = -1;
  return SendDsSeries(wire::DsMinuteFunction(g_fDsHostVersion), pStock, lTradeDate, from, 0)
             ? 0
             : -1;
}

BOOL CHqProtocol::ReqDsHisMinuteLine(const StockInfo* pStock, LONG lDate) {
  return SendDsSeries(wire::DsHisMinuteFunction(g_fDsHostVersion), pStock, lDate, 0, 0);
}

namespace {
// Keeps the first nFrom minutes, clears the rest and appends the answer: from 120 with 3 new
// minutes it returns 123, the total and not the number added. pBuf must hold kMaxMinutes records.
int CopyMinutes(const wire::DsMinuteAnswer& a, ZstMinuteRec* pBuf, int nFrom) {
  if (nFrom < 0) nFrom = 0;
  // Limited at both ends, so the size cleared below cannot become negative; at kMaxMinutes it is 0
  // and nothing is appended.
  if (nFrom > (int)wire::kMaxMinutes) nFrom = wire::kMaxMinutes;
  std::memset(pBuf + nFrom, 0, sizeof(ZstMinuteRec) * (size_t)(wire::kMaxMinutes - nFrom));
  int at = nFrom;
  for (const wire::DsMinute& m : a.minutes) {
    if (at >= (int)wire::kMaxMinutes) break;
    ZstMinuteRec& r = pBuf[at++];
    r.nMinute = m.minute;
    r.fPrice = m.price;
    r.fAvgPrice = m.avgPrice;
    r.dwVolume = m.volume;
    r.fExtra = (float)m.openInterest;
  }
  return at;
}
}  // namespace

int CHqProtocol::GetDsMinuteLineAns(const StockInfo* pStock, ZstMinuteRec* pBuf, int nFrom) {
  static const WORD kFns[] = {wire::kFuncDsMinute, wire::kFuncDsMinuteAvg, wire::kFuncDsMinuteOi};
  int len = 0;
  WORD f = 0;
  const BYTE* body = DsAnswer(kFns, 3, &len, &f);
  if (!body) return -1;
  wire::DsMinuteAnswer a;
  if (wire::DecodeDsMinuteAnswer(f, body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "extended minute");
    return -1;
  }
  // -1 leaves pBuf untouched, so minutes already held survive an answer for another instrument.
  if (!IsDsKeyOfStock(pStock, a.key) || !pBuf) return -1;
  return CopyMinutes(a, pBuf, nFrom);
}

int CHqProtocol::GetDsHisMinuteLineAns(const StockInfo* pStock, ZstMinuteRec* pBuf,
                                       float* pPrevClose, LONG lDate) {
  static const WORD kFns[] = {wire::kFuncDsHisMinute, wire::kFuncDsHisMinuteAvg};
  int len = 0;
  WORD f = 0;
  const BYTE* body = DsAnswer(kFns, 2, &len, &f);
  if (!body) return -1;
  wire::DsMinuteAnswer a;
  if (wire::DecodeDsMinuteAnswer(f, body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "extended past minute");
    return -1;
  }
  // The date is compared too: the same instrument may have been asked for another day just before.
  if (!IsDsKeyOfStock(pStock, a.key) || a.date != lDate || !pBuf) return -1;
  if (pPrevClose) *pPrevClose = a.prevClose;
  return CopyMinutes(a, pBuf, 0);
}

// ---- Market table.

int CHqProtocol::GetDsMarketsAns(const BYTE* pData, int nLen) {
  // The data must be whole records; a remainder gives -1. A length of 0 passes and writes an empty
  // table.
  if (!pData || nLen < 0 || nLen % (int)sizeof(DsMarketInfo)) return -1;
  int n = nLen / (int)sizeof(DsMarketInfo);
  int keep = n < kMaxDsMarkets ? n : kMaxDsMarkets;
  std::vector<DsMarketInfo> recs((size_t)keep);
  // Copied into real records because pData is a plain byte buffer without guaranteed alignment.
  // Records beyond kMaxDsMarkets are left out.
  if (keep) std::memcpy(recs.data(), pData, (size_t)keep * sizeof(DsMarketInfo));
  // -2 tells a failed write from malformed data, which gives -1.
  return WriteDsMarkets(recs.data(), keep) ? keep : -2;
}

// ---- Ranking.

namespace {

// The ranking cache holds the extended answers under the market as kind, no item key and a value
// of their own (the high bit set, the low bit the entry layout), apart from the quote host's.
constexpr WORD kDsRankValue = 0x8000;
// Gives 0x8001 for the wide entries and 0x8000 for the others, so after a change of host version a
// cached answer is not decoded in the wrong layout.
WORD DsRankValue(WORD function) {
  return (WORD)(kDsRankValue | (function == wire::kFuncDsZhSortWide ? 1 : 0));
}

}  // namespace

BOOL CHqProtocol::ReqDsZhSort(int nMarket, int nCount, DsRankBlock* pBlocks, BOOL* pFromCache) {
  if (nMarket < 2 || nMarket > 0xFF || nCount <= 0 || nCount > (int)wire::kMaxRankEntries) {
    if (pFromCache) *pFromCache = FALSE;
    return FALSE;
  }
  const WORD f = wire::DsZhSortFunction(g_fDsHostVersion);
  // *pFromCache goes in as the wish to use the cache and comes out as whether it was used. TRUE
  // with the flag still set means pBlocks is filled and no answer will follow.
  if (pFromCache && *pFromCache && pBlocks) {
    BYTE cached[kRankAnswerSize];
    if (FindRankCache((BYTE)nMarket, nullptr, DsRankValue(f), cached) &&
        FillDsRankBlocks(f, cached, kRankAnswerSize, pBlocks, true))
      return TRUE;
  }
  // Nothing usable was cached: the caller must now wait for GetDsZhSortAns.
  if (pFromCache) *pFromCache = FALSE;
  m_ReqBuf.clear();
  if (!wire::EncodeDsZhSortRequest(wire::DsZhSortFunction(g_fDsHostVersion), (BYTE)nMarket,
                                   (BYTE)nCount, &m_ReqBuf))
    return FALSE;
  return SendExt();
}

BOOL CHqProtocol::GetDsZhSortAns(int nMarket, DsRankBlock* pBlocks) {
  static const WORD kFns[] = {wire::kFuncDsZhSort, wire::kFuncDsZhSortWide};
  int len = 0;
  WORD f = 0;
  const BYTE* body = DsAnswer(kFns, 2, &len, &f);
  if (!body || !pBlocks) return FALSE;
  if (!FillDsRankBlocks(f, body, (size_t)len, pBlocks, false)) {
    DropBadAnswer(kExtHost, "extended ranking");
    return FALSE;
  }
  // An answer larger than a cache record is still shown, but not cached.
  if (nMarket >= 2 && nMarket <= 0xFF && (size_t)len <= (size_t)kRankAnswerSize) {
    // Zeroed first, so the unused tail of the fixed-size record is defined.
    BYTE answer[kRankAnswerSize] = {};
    std::memcpy(answer, body, (size_t)len);
    StoreRankCache((BYTE)nMarket, nullptr, DsRankValue(f), answer);
  }
  return TRUE;
}

BOOL CHqProtocol::FillDsRankBlocks(WORD wFunction, const BYTE* pAnswer, size_t nLen,
                                   DsRankBlock* pBlocks, bool bCached) const {
  // A cached answer is padded to the cache's record: its own length follows from its count.
  if (bCached) {
    if (nLen < 1) return FALSE;
    size_t entry = wFunction == wire::kFuncDsZhSortWide ? 32 : 15;
    // One count byte, then that many entries in each block. With a count of 10, a block takes 150
    // bytes in the narrow layout and 320 in the wide one. A count that would reach past the record
    // is refused.
    size_t own = 1 + (size_t)pAnswer[0] * wire::kRankBlocks * entry;
    if (own > nLen) return FALSE;
    nLen = own;
  }
  BYTE per = 0;
  std::vector<wire::DsRankEntry> blocks[wire::kRankBlocks];
  if (wire::DecodeDsZhSortAnswer(wFunction, pAnswer, nLen, &per, blocks) != wire::Fault::None)
    return FALSE;
  for (size_t b = 0; b < wire::kRankBlocks; ++b) {
    DsRankBlock& out = pBlocks[b];
    // Clears what the caller's block held before, including its count.
    out = DsRankBlock();
    for (const wire::DsRankEntry& e : blocks[b]) {
      StockInfo* s = FindExt(e.market, e.code);
      // Instruments missing from the store are passed over without leaving a gap, and a block
      // stops at 20 entries.
      if (!s || out.nCount >= 20) continue;
      out.Entry[out.nCount] = e;
      // nIndex runs parallel to Entry: the same position in both belongs to the same instrument.
      out.nIndex[out.nCount] = g_pHqDataMgr->GetIndexOf(s);
      ++out.nCount;
    }
  }
  return TRUE;
}

// ---- Arbitrage.

BOOL CHqProtocol::ReqDsArbitrage(const StockInfo* pUnderlying) {
  DsKey k;
  if (!DsKeyOfStock(pUnderlying, &k)) return FALSE;
  m_ReqBuf.clear();
  if (!wire::EncodeDsArbitrageRequest(k, &m_ReqBuf)) return FALSE;
  return SendExt();
}

int CHqProtocol::GetDsArbitrageAns(wire::ArbitrageRow* pTable, int* pCount) {
  int len = 0;
  const BYTE* body = AnswerFor(kExtHost, wire::kFuncDsArbitrage, &len);
  if (!body) return -1;
  std::vector<wire::ArbitrageRow> rows;
  if (wire::DecodeDsArbitrageAnswer(body, (size_t)len, &rows) != wire::Fault::None) {
    DropBadAnswer(kExtHost, "arbitrage");
    return -1;
  }
  // Merging needs both the table and its count; without them the rows are merely counted.
  if (pTable && pCount && !rows.empty())
    wire::MergeArbitrageRows(pTable, pCount, rows.data(), (int)rows.size());
  // This is the number of rows in the answer, not the size of the merged table, which is in
  // *pCount. 0 is a valid empty answer, -1 a failure.
  return (int)rows.size();
}
