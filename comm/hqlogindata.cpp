// CHqProtocol's login data: code-table information and pages with their conversion into
// StockInfo, base data and ex-rights merged into the login's records and hq_cache\gbbq, and the
// file information and chunks of the quote host.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comm/gbbqfile.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/seckeys.h"
#include "comm/wire/wirecodes.h"
#include "extlibs/umbrel/umbrel.h"
#include "records/stockrecs.h"

namespace {

// The record of the market and code among the login's arrays, or null.
StockInfo* FindInArrays(const wire::SecKey& k, int nSz, int nSh, StockInfo* pSz, StockInfo* pSh) {
  StockInfo* arr = k.market == 0 ? pSz : pSh;
  int n = k.market == 0 ? nSz : nSh;
  // A login may bring only one market's array; a key of the other market is then simply not found.
  if (!arr) return nullptr;
  for (int i = 0; i < n; ++i) {
    // Seven characters are compared, the six of a code and its terminating zero, so a longer text
    // that merely begins with the code does not match.
    if (std::strncmp(arr[i].Code, k.code, 7) == 0) return &arr[i];
  }
  return nullptr;
}

// A negative version marks the held data as current. An answered version of 0 leaves the held one
// in force: (5, 3) gives -5, (0, 7) gives -7, and (0, -7) stays -7 instead of turning positive
// again.
short Current(short answered, short held) {
  short v = answered ? answered : held;
  return (short)(v > 0 ? -v : v);
}

// 7-byte entries into keys; false for a count out of 1..limit or a code that is no code.
bool ToKeys(int n, const BYTE* entries, size_t limit, std::vector<wire::SecKey>* keys) {
  // The count is checked before it sizes the vector. The caller must supply n whole entries, as
  // only their number is known here.
  if (!entries || n <= 0 || (size_t)n > limit) return false;
  keys->resize((size_t)n);
  for (int i = 0; i < n; ++i)
    (*keys)[(size_t)i] = SecKeyOfEntry(entries + (size_t)i * wire::kKeySize7);
  return true;
}

}  // namespace

void ConvertCodeTableRecord(const BYTE* pRec, StockInfo* pOut) {
  wire::CodeTableRec r;
  // The record is copied out because records of 29 bytes lie packed in a page, so pRec need not be
  // aligned for the struct.
  std::memcpy(&r, pRec, sizeof r);
  std::memset(pOut, 0, sizeof *pOut);
  // A code or name that fills its wire field has no terminating zero, so its length is counted
  // within the field.
  size_t n = 0;
  while (n < sizeof r.code && r.code[n]) ++n;
  std::memcpy(pOut->Code, r.code, n);
  n = 0;
  while (n < sizeof r.name && r.name[n]) ++n;
  std::memcpy(pOut->Name, r.name, n);
  // The number drops leading zeros ("000001" becomes 1), so Code stays the text to compare by.
  pOut->nCode = std::atol(pOut->Code);
  pOut->nDecimals = r.decimals;
  pOut->fVolUnit = (float)r.volUnit;
  pOut->lVolBase = r.volBase;
  pOut->nFinanceVer = r.financeVer;
  pOut->nGbbqVer = r.gbbqVer;
  pOut->fPrevClose = r.prevClose;
  // The initials are made from pOut->Name, so this must follow the copying of the name.
  std::snprintf(pOut->PyCode, sizeof pOut->PyCode, "%s", GetQelPYStr(pOut->Name, 8));
}

// ---- Code tables.

BOOL CHqProtocol::ReqCodeTableInfo(int nMarket, int nStart, LONG lServerDate) {
  // The start goes out as a WORD; without the upper limit 65536 would be cut to 0 and ask for the
  // wrong position.
  if (nMarket < 0 || nMarket > 1 || nStart < 0 || nStart > 0xFFFF) return FALSE;
  m_ReqBuf.clear();
  wire::EncodeCodeInfoRequest((BYTE)nMarket, (WORD)nStart, lServerDate, &m_ReqBuf);
  return SendQuote();
}

int CHqProtocol::GetCodeTableInfoAns() {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncCodeTableInfo, &len);
  if (!body) return -1;
  wire::CodeInfoAnswer a;
  if (wire::DecodeCodeInfoAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    // Only a body of the right function that fails to decode closes the connection. An answer to
    // something else also gives -1 but leaves the connection open.
    DropBadAnswer(kQuoteHost, "code-table information");
    return -1;
  }
  return (int)a.count;
}

BOOL CHqProtocol::ReqCodeTable(int nMarket, int nStart) {
  if (nMarket < 0 || nMarket > 1 || nStart < 0) return FALSE;
  wire::CodePageRequest q;
  bool slow = UseSpecNet && g_bL2LoginMode;
  q.function = slow ? wire::kFuncCodeTableSlow : wire::kFuncCodeTable;
  q.market = (BYTE)nMarket;
  q.start = (DWORD)nStart;
  // The page size belongs to the function code chosen above; both follow the same flag and must
  // change together.
  q.count = slow ? wire::kCodePageSlowMax : wire::kCodePageMax;
  m_ReqBuf.clear();
  wire::EncodeCodePageRequest(q, &m_ReqBuf);
  return SendQuote();
}

int CHqProtocol::GetCodeTableAns(BYTE* pDest, int nMax, int* pStart) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncCodeTable, &len);
  // ReqCodeTable may have used either function, so both are tried; the mode flags are not
  // consulted again.
  if (!body) body = AnswerFor(kQuoteHost, wire::kFuncCodeTableSlow, &len);
  if (!body) return -1;
  wire::CodePageAnswer a;
  if (wire::DecodeCodePageAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "code-table page");
    return -1;
  }
  int n = a.count;
  // A page larger than the destination is cut: 800 records with nMax 500 give 500, and a negative
  // nMax gives 0. The result is the count after the cut.
  if (n > nMax) n = nMax > 0 ? nMax : 0;
  if (n > 0 && pDest) std::memcpy(pDest, a.recs, (size_t)n * wire::kCodeRecSize);
  if (pStart) *pStart = (int)a.start;
  return n;
}

// ---- Base data and ex-rights.

BOOL CHqProtocol::ReqFinanceBase(int nCount, const BYTE* pEntries) {
  std::vector<wire::SecKey> keys;
  if (!ToKeys(nCount, pEntries, wire::kMaxBaseKeys, &keys)) return FALSE;
  m_ReqBuf.clear();
  if (!wire::EncodeKeyListRequest(wire::kFuncBaseData, keys.data(), keys.size(), &m_ReqBuf))
    return FALSE;
  return SendQuote();
}

BOOL CHqProtocol::ReqExRightsBase(int nCount, const BYTE* pEntries) {
  std::vector<wire::SecKey> keys;
  if (!ToKeys(nCount, pEntries, wire::kMaxExRightsKeys, &keys)) return FALSE;
  m_ReqBuf.clear();
  if (!wire::EncodeKeyListRequest(wire::kFuncExRights, keys.data(), keys.size(), &m_ReqBuf))
    return FALSE;
  return SendQuote();
}

int CHqProtocol::GetBaseListAns(int nSz, int nSh, StockInfo* pSz, StockInfo* pSh) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncBaseData, &len);
  if (!body) return 0;
  std::vector<wire::BaseRecord> recs;
  if (wire::DecodeBaseAnswer(body, (size_t)len, &recs) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "base data");
    return 0;
  }
  int merged = 0;
  for (const wire::BaseRecord& b : recs) {
    StockInfo* s = FindInArrays(b.key, nSz, nSh, pSz, pSh);
    // Securities outside the login's arrays are passed over and not counted, so the result can be
    // lower than the number of records answered.
    if (!s) continue;
    s->fLTAG = b.ltag;
    s->nRegion = b.region;
    s->nIndustry = b.industry;
    s->lFinanceDate = b.updateDate;
    s->lListDate = b.listDate;
    s->fReportMonths = b.reportMonths;
    std::memcpy(s->fFinance, b.figures, sizeof s->fFinance);
    // The version is marked current only once the figures it stands for are in place.
    s->nFinanceVer = Current(b.version, s->nFinanceVer);
    ++merged;
  }
  return merged;
}

BOOL CHqProtocol::GetExRightsAns(int* pServed, int nSz, int nSh, StockInfo* pSz, StockInfo* pSh) {
  if (pServed) *pServed = 0;
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncExRights, &len);
  if (!body) return FALSE;
  std::vector<wire::ExRightsEntry> entries;
  if (wire::DecodeExRightsAnswer(body, (size_t)len, &entries) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "ex-rights");
    return FALSE;
  }
  // Set before the merge, so the caller learns the answer's size even when the merge fails; it
  // also counts securities that are not in the arrays.
  if (pServed) *pServed = (int)entries.size();
  // The events must reach the file before any version is negated. Otherwise a failed write would
  // leave securities marked current without their events. An empty answer skips the file and still
  // succeeds.
  if (!entries.empty() && !MergeGbbqEvents(entries)) return FALSE;
  for (const wire::ExRightsEntry& e : entries) {
    if (StockInfo* s = FindInArrays(e.key, nSz, nSh, pSz, pSh))
      s->nGbbqVer = Current(e.version, s->nGbbqVer);
  }
  return TRUE;
}

// ---- Files.

BOOL CHqProtocol::ReqFileInfo(const char* szName) {
  m_ReqBuf.clear();
  if (!wire::EncodeFileInfoRequest(szName, &m_ReqBuf)) return FALSE;
  return SendQuote();
}

LONG CHqProtocol::GetFileInfoAns(BYTE* pFlag, char* szMd5) {
  if (pFlag) *pFlag = 0;
  // Both outputs are cleared first, so a caller that gets -1 does not read the flag or text of an
  // earlier file.
  if (szMd5) szMd5[0] = 0;
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncFileInfo, &len);
  if (!body) return -1;
  wire::FileInfoAnswer a;
  if (wire::DecodeFileInfoAnswer(body, (size_t)len, &a) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "file information");
    return -1;
  }
  if (pFlag) *pFlag = a.md5Flag;
  if (a.md5Flag && szMd5) std::memcpy(szMd5, a.md5, wire::kMd5TextSize + 1);
  return a.length;
}

BOOL CHqProtocol::ReqFileChunk(const char* szName, LONG lOffset, int /*nReserved*/) {
  wire::FileChunkRequest q;
  q.name = szName ? szName : "";
  q.offset = lOffset;
  q.chunkSize = FileChunkSize();
  m_ReqBuf.clear();
  // The offset is tested first, so a negative one is refused before anything is encoded.
  if (lOffset < 0 || !wire::EncodeFileChunkRequest(q, &m_ReqBuf)) return FALSE;
  return SendQuote();
}

int CHqProtocol::GetFileChunkAns(BYTE* pDest, LONG* pOffset) {
  int len = 0;
  const BYTE* body = AnswerFor(kQuoteHost, wire::kFuncFileChunk, &len);
  if (!body) return -1;
  LONG offset = 0;
  const BYTE* data = nullptr;
  size_t n = 0;
  if (wire::DecodeFileChunkAnswer(body, (size_t)len, &offset, &data, &n) != wire::Fault::None) {
    DropBadAnswer(kQuoteHost, "file chunk");
    return -1;
  }
  // The destination must have room for a full chunk, as no size is passed. With a null pDest the
  // length and offset are still reported.
  if (n && pDest) std::memcpy(pDest, data, n);
  if (pOffset) *pOffset = offset;
  return (int)n;
}
