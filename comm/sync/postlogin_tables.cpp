// Code tables, version maps, base.dbf and the finance and ex-rights batches of the post-login
// synchronisation.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/appdirs.h"
#include "app/applogs.h"
#include "app/util/appmsgbox.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "comm/wire/wirecodes.h"
#include "comm/sync/postlogin.h"
#include "comm/sync/postlogin_util.h"
#include "datastore/tickcache.h"
#include "extlibs/hestel/hestel.h"
#include "platform/sys/files.h"

namespace {

const char* Prefix(int market) { return market == 0 ? "sz" : "sh"; }

// g_UserDir is joined as it stands, so it must already end with a separator.
std::string CachePath(const char* name) { return std::string(g_UserDir) + "hq_cache\\" + name; }

std::string TnfPath(int market) {
  return CachePath((std::string(Prefix(market)) + "m.tnf").c_str());
}

// The security of that code among the array (exact code), or null.
StockInfo* FindCode(StockInfo* arr, int n, const char* code) {
  if (!arr) return nullptr;
  for (int i = 0; i < n; ++i) {
    if (std::strncmp(arr[i].Code, code, sizeof arr[i].Code) == 0) return &arr[i];
  }
  return nullptr;
}

// The code of a security as six characters at most, NUL-padded (the 7-byte key's code part).
void PutKey(std::vector<BYTE>* keys, int market, const StockInfo& s) {
  keys->push_back((BYTE)market);
  char code[6] = {};
  size_t n = strnlen(s.Code, sizeof s.Code);
  std::memcpy(code, s.Code, n < 6 ? n : 6);
  keys->insert(keys->end(), code, code + 6);
}

// A line is a six-character code, padded with spaces, followed by the version: code 600000 with
// version 12 starts with 60000012. Versions work by sign: positive is still to be fetched,
// negative is already held, zero is none. A match here flips positive to negative.
void ApplyMap(const char* name, bool finance, StockInfo* pSz, int nSz, StockInfo* pSh, int nSh) {
  std::ifstream in(QelOsPath(CachePath(name)), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.size() <= 6) continue;
    char code[7] = {};
    std::memcpy(code, line.data(), 6);
    for (int i = 5; i >= 0 && code[i] == ' '; --i) code[i] = 0;
    int version = std::atoi(line.c_str() + 6);
    StockInfo* s = FindCode(pSz, nSz, code);
    // The line names no market, so Shanghai is searched when Shenzhen has no such code.
    if (!s) s = FindCode(pSh, nSh, code);
    if (!s) continue;
    short& v = finance ? s->nFinanceVer : s->nGbbqVer;
    // A repeated line changes nothing: once 12 has become -12 it no longer equals 12.
    if (v == version) v = (short)-v;
  }
}

// The base.dbf fields of a security into the record buffer (blanked first).
void FillBaseRecord(DbfInfo* info, const StockInfo& s) {
  // The position in this list is the index into fFinance, so the two orders must stay in step.
  static const char* const kFigures[29] = {
      "ZGB",  "GJG",  "FQRFRG", "FRG",    "BG",    "HG",   "ZGG",  "ZZC",   "LDZC",  "GDZC",
      "WXZC", "CQTZ", "LDFZ",   "CQFZ",   "ZBGJJ", "JZC",  "ZYSY", "ZYLY",  "QTLY",  "YYLY",
      "TZSY", "BTSY", "YYWSZ",  "SNSYTZ", "LYZE",  "SHLY", "JLY",  "WFPLY", "TZMGJZ"};
  // Fields not set below are left blank, even when the record read from the table had a value
  // there.
  BlankDbf(info);
  char text[64];
  char code[sizeof s.Code + 1] = {};
  std::memcpy(code, s.Code, sizeof s.Code);
  PrevFieldStr(info, "GPDM", code);
  std::snprintf(text, sizeof text, "%d", (int)s.nMarket);
  PrevFieldStr(info, "SC", text);
  std::snprintf(text, sizeof text, "%f", (double)s.fLTAG);
  PrevFieldStr(info, "LTAG", text);
  std::snprintf(text, sizeof text, "%ld", (long)s.lFinanceDate);
  PrevFieldStr(info, "GXRQ", text);
  std::snprintf(text, sizeof text, "%ld", (long)s.lListDate);
  PrevFieldStr(info, "SSDATE", text);
  std::snprintf(text, sizeof text, "%d", (int)s.nRegion);
  PrevFieldStr(info, "DY", text);
  std::snprintf(text, sizeof text, "%d", (int)s.nIndustry);
  PrevFieldStr(info, "HY", text);
  std::snprintf(text, sizeof text, "%2.0f", (double)s.fReportMonths);
  PrevFieldStr(info, "ZBNB", text);
  for (int i = 0; i < 29; ++i) {
    std::snprintf(text, sizeof text, "%f", (double)s.fFinance[i]);
    PrevFieldStr(info, kFigures[i], text);
  }
}

}  // namespace

// ---- Free operations on the files.

int IsTnfCurrent(int market, const char* host, int port, LONG date, LONG time) {
  // Returns 1 when the table has to be fetched and 0 when the file can be kept; a missing file or
  // one shorter than the header counts as the first.
  FILE* f = std::fopen(QelOsPath(TnfPath(market)).c_str(), "rb");
  if (!f) return 1;
  TnfHeader h;
  bool ok = std::fread(&h, 1, sizeof h, f) == sizeof h;
  std::fclose(f);
  if (!ok) return 1;
  char want[sizeof h.szHost] = {};
  std::snprintf(want, sizeof want, "%s", host ? host : "");
  if (std::memcmp(want, h.szHost, sizeof want) != 0) return 1;
  // The last two digits of the time are ignored: 93015 and 93042 both give 930 and match, 93100
  // does not.
  if (h.wPort != (WORD)port || h.lDate != date || h.lTime / 100 != time / 100) return 1;
  return 0;
}

// Zeroes the first 40 bytes in place, so that IsTnfCurrent asks for a new table at the next login.
// The mode "r+b" neither creates nor shortens the file; a missing one returns 0.
int InvalidateTnf(int market) {
  FILE* f = std::fopen(QelOsPath(TnfPath(market)).c_str(), "r+b");
  if (!f) return 0;
  char zero[40] = {};
  bool ok = std::fwrite(zero, 1, sizeof zero, f) == sizeof zero;
  ok = std::fclose(f) == 0 && ok;
  return ok ? 1 : 0;
}

void MarkCurrentVersions(StockInfo* pSz, int nSz, StockInfo* pSh, int nSh) {
  ApplyMap("gbbq.map", false, pSz, nSz, pSh, nSh);
  ApplyMap("base.map", true, pSz, nSz, pSh, nSh);
}

// Stores the magnitude of each nonzero version, so that ApplyMap can compare it with a fresh
// positive one: -12 is written as 12.
int WriteVersionMap(int bBase, const StockInfo* pSz, int nSz, const StockInfo* pSh, int nSh) {
  std::string path = CachePath(bBase ? "base.map" : "gbbq.map");
  std::string text;
  char line[64];
  for (int m = 0; m < 2; ++m) {
    const StockInfo* arr = m == 0 ? pSz : pSh;
    int n = m == 0 ? nSz : nSh;
    for (int i = 0; arr && i < n; ++i) {
      int v = bBase ? arr[i].nFinanceVer : arr[i].nGbbqVer;
      if (v == 0) continue;
      char code[sizeof arr[i].Code + 1] = {};
      std::memcpy(code, arr[i].Code, sizeof arr[i].Code);
      std::snprintf(line, sizeof line, "%-6s%-6d\r\n", code, v < 0 ? -v : v);
      text += line;
    }
  }
  // A read-only old file could not be replaced, so its attributes are reset first.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  return WriteFileBeside(path.c_str(), text.data(), text.size()) ? 1 : 0;
}

// Existing records are rewritten in the first pass, and securities with no record are added in the
// second. Returns 1 when the new table replaced the old; on 0 the pending versions are positive
// again, so StartFinance leaves base.map alone and the next login can ask for them again.
int UpdateBaseDbf(StockInfo* pSz, int nSz, StockInfo* pSh, int nSh) {
  // The table is updated in a copy beside it, renamed over it when every record was written.
  std::string path = CachePath("base.dbf"), work = CachePath("~qelsync_base.dbf");
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(work.c_str());
  if (!CopyFileA(path.c_str(), work.c_str(), FALSE)) return 0;
  DbfInfo info{};
  if (OpenBase(&info, work.c_str(), HESTEL_MODE_UPDATE) != HESTEL_OK) {
    DeleteFileA(work.c_str());
    return 0;
  }
  std::vector<short*> written;
  bool ok = true;
  for (int32_t rec = 1; ok && rec <= info.recordCount; ++rec) {
    if (ReadDbf(&info, rec) != HESTEL_OK) {
      ok = false;
      break;
    }
    char code[32] = {};
    GetFieldStr(&info, "GPDM", code);
    char* p = code;
    while (*p == ' ') ++p;
    size_t len = std::strlen(p);
    while (len && p[len - 1] == ' ') p[--len] = 0;
    if (!*p) continue;
    // A record belongs to the security of its market and code (000001 is a share in Shenzhen
    // and the index in Shanghai); a record without a readable market is the Shenzhen one when
    // Shenzhen has that code.
    char market[32] = {};
    GetFieldStr(&info, "SC", market);
    char* end = nullptr;
    const long sc = std::strtol(market, &end, 10);
    // An empty field leaves end at its start and counts as unknown, as does a number other than 0
    // or 1.
    const bool known = end != market && (sc == 0 || sc == 1);
    StockInfo* s = nullptr;
    if (!known || sc == 0) s = FindCode(pSz, nSz, p);
    if (!known && !s) s = FindCode(pSh, nSh, p);
    if (known && sc == 1) s = FindCode(pSh, nSh, p);
    // Zero has no version and negative is already held or written, so a second record of the same
    // security is left as it was.
    if (!s || s->nFinanceVer <= 0) continue;
    FillBaseRecord(&info, *s);
    if (WriteDbf(&info, rec) != HESTEL_OK) ok = false;
    // The sign is flipped at once so that the second pass skips this security; the stored pointer
    // lets a later failure flip it back.
    s->nFinanceVer = (short)-s->nFinanceVer;  // held back below when the table is not kept
    written.push_back(&s->nFinanceVer);
  }
  for (int m = 0; ok && m < 2; ++m) {
    StockInfo* arr = m == 0 ? pSz : pSh;
    int n = m == 0 ? nSz : nSh;
    for (int i = 0; ok && arr && i < n; ++i) {
      // Still positive means the first pass met no record for it, so -1 is passed below in place
      // of a record number.
      if (arr[i].nFinanceVer <= 0) continue;
      FillBaseRecord(&info, arr[i]);
      if (WriteDbf(&info, -1) != HESTEL_OK) {
        ok = false;
        break;
      }
      arr[i].nFinanceVer = (short)-arr[i].nFinanceVer;
      written.push_back(&arr[i].nFinanceVer);
    }
  }
  // CloseBase comes first in the expression so that the table is closed after a failure too, and
  // before it is renamed or deleted.
  ok = CloseBase(&info) == HESTEL_OK && ok;
  ok = ok && MoveFileExA(work.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!ok) {
    DeleteFileA(work.c_str());
    for (short* v : written) *v = (short)-*v;  // still to be written
    g_DebugLog.WriteLog("base.dbf cannot be rewritten: kept as it was");
    return 0;
  }
  return 1;
}

// The preferred host wins if its number is in range and its Areas pass the test; otherwise the
// first match in list order is taken, or null. The count is cut to kMaxListHosts, so a larger
// nCount does not lengthen the walk.
const HostInfo* PickHostForArea(const HostList& list, int preferred, int areaCount, int area) {
  int n = list.nCount < kMaxListHosts ? list.nCount : kMaxListHosts;
  if (preferred >= 0 && preferred < n && IsAreaInList(areaCount, area, list.Hosts[preferred].Areas))
    return &list.Hosts[preferred];
  for (int i = 0; i < n; ++i) {
    if (IsAreaInList(areaCount, area, list.Hosts[i].Areas)) return &list.Hosts[i];
  }
  return nullptr;
}

// ---- The login window's operations.

void CDataSync::SetLoginStamps(LONG szDate, LONG szTime, LONG shDate, LONG shTime) {
  m_Stamps[0] = szDate;
  m_Stamps[1] = szTime;
  m_Stamps[2] = shDate;
  m_Stamps[3] = shTime;
}

void CDataSync::SetHost(const char* address, int port) {
  std::snprintf(m_szHost, sizeof m_szHost, "%.39s", address ? address : "");
  m_nPort = port;
}

int CDataSync::IsTnfCurrent(int market) const {
  // Odd numbers become 1 and even ones 0, so the indexes stay within the four stamps: market 1
  // uses 2 and 3.
  market &= 1;
  return ::IsTnfCurrent(market, m_szHost, m_nPort, m_Stamps[market * 2], m_Stamps[market * 2 + 1]);
}

// The table goes to a temporary file that replaces the old one after a complete write and close,
// so a failure up to there leaves the old table in place. A failure of the .tfz file at the end
// also returns 0, though the table has been replaced by then; TablesReceived answers that by
// invalidating both.
int CDataSync::WriteTnf(int market) {
  market &= 1;
  std::string path = TnfPath(market), tmp = path + ".~sy";
  const std::vector<StockInfo>& recs = m_Stocks[market];
  FILE* f = std::fopen(QelOsPath(tmp).c_str(), "wb");
  if (!f) {
    AppMessageBox(nullptr, "不能将TNF数据存盘", MB_ICONERROR);
    return 0;
  }
  TnfHeader h = {};
  std::memcpy(h.szHost, m_szHost, sizeof h.szHost - 1);
  h.wPort = (WORD)m_nPort;
  h.lDate = m_Stamps[market * 2];
  h.lTime = m_Stamps[market * 2 + 1];
  bool ok = std::fwrite(&h, sizeof h, 1, f) == 1;
  size_t n = ok && !recs.empty() ? std::fwrite(recs.data(), sizeof(StockInfo), recs.size(), f) : 0;
  ok = std::fflush(f) == 0 && ok;
  // The fclose call stands before ok so that the file is closed after an earlier error too.
  ok = std::fclose(f) == 0 && ok && n == recs.size();
  if (!ok || !MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(tmp.c_str());
    AppMessageBox(nullptr, "TNF数据存盘失败", MB_ICONERROR);
    return 0;
  }
  // The snapshot caches of the market follow the old row order: deleted.
  DeleteFileA(CachePath((std::string(Prefix(market)) + ".tcu").c_str()).c_str());
  DeleteFileA(CachePath((std::string(Prefix(market)) + ".th2").c_str()).c_str());
  // These files go with the Shenzhen call. The list includes sh.tfz, so the Shanghai call has to
  // come later or its new file would be lost.
  if (market == 0) {
    ClearTickCacheIndex();
    std::string user = g_UserDir;
    DeleteFileA((user + "tmp\\clecache.~tmp").c_str());
    DeleteFileA((user + "tmp\\szwarn.~swn").c_str());
    DeleteFileA((user + "tmp\\shwarn.~swn").c_str());
    DeleteFileA(CachePath("sz.tfz").c_str());
    DeleteFileA(CachePath("sh.tfz").c_str());
  }
  std::vector<BYTE> dir(recs.size() * kTfzEntryBytes, 0);
  std::string tfz = CachePath((std::string(Prefix(market)) + ".tfz").c_str());
  return WriteFileBeside(tfz.c_str(), dir.data(), dir.size()) ? 1 : 0;
}

void CDataSync::MarkCurrentVersions() {
  ::MarkCurrentVersions(m_Stocks[0].data(), (int)m_Stocks[0].size(), m_Stocks[1].data(),
                        (int)m_Stocks[1].size());
}

int CDataSync::PendingGbbq() const {
  int n = 0;
  for (int m = 0; m < 2; ++m) {
    for (const StockInfo& s : m_Stocks[m]) n += s.nGbbqVer > 0 ? 1 : 0;
  }
  return n;
}

// Must follow MarkCurrentVersions. The finance cursor goes back to the first security, and the
// totals are the base of the percentages shown later.
void CDataSync::CountPending() {
  m_nFinancePos = 0;
  m_nFinanceTotal = m_nFinanceDone = m_nGbbqTotal = m_nGbbqDone = 0;
  for (int m = 0; m < 2; ++m) {
    for (const StockInfo& s : m_Stocks[m]) {
      if (s.nFinanceVer > 0) ++m_nFinanceTotal;
      if (s.nGbbqVer > 0) ++m_nGbbqTotal;
    }
  }
}

// A cursor running through Shenzhen and then Shanghai remembers where the last batch ended. It is
// needed because finance versions stay positive after their answer, so a scan from the start would
// ask for the same ones again. With 1500 Shenzhen rows, position 1502 is Shanghai row 2.
int CDataSync::ReqFinanceBatch() {
  int limit = UseSpecNet ? 20 : 100;
  int nSz = (int)m_Stocks[0].size(), total = nSz + (int)m_Stocks[1].size();
  std::vector<BYTE> keys;
  int n = 0;
  for (; m_nFinancePos < total && n < limit; ++m_nFinancePos) {
    int m = m_nFinancePos < nSz ? 0 : 1;
    const StockInfo& s = m_Stocks[m][(size_t)(m ? m_nFinancePos - nSz : m_nFinancePos)];
    if (s.nFinanceVer <= 0) continue;
    PutKey(&keys, m, s);
    ++n;
  }
  if (n == 0) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "更新财务资料库%3d%%",
                m_nFinanceTotal ? m_nFinanceDone * 100 / m_nFinanceTotal : 0);
  if (onStatus) onStatus(text);
  return Send(wire::kKindBaseData, [&] { return Proto()->ReqFinanceBase(n, keys.data()); }) ? 1 : 0;
}

// No cursor here: each batch scans from the start and relies on the answer to turn served versions
// negative. If none turned, the same keys would go out again, which OnAnswer checks for.
int CDataSync::ReqGbbqBatch() {
  int limit = UseSpecNet ? 40 : 200;
  std::vector<BYTE> keys;
  int n = 0;
  for (int m = 0; m < 2 && n < limit; ++m) {
    for (const StockInfo& s : m_Stocks[m]) {
      if (n >= limit) break;
      if (s.nGbbqVer <= 0) continue;
      PutKey(&keys, m, s);
      ++n;
    }
  }
  if (n == 0) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "更新权息资料库%3d%%",
                m_nGbbqTotal ? m_nGbbqDone * 100 / m_nGbbqTotal : 0);
  if (onStatus) onStatus(text);
  return Send(wire::kKindExRights, [&] { return Proto()->ReqExRightsBase(n, keys.data()); }) ? 1
                                                                                             : 0;
}

void CDataSync::OnFinanceAns() {
  if (!Proto()) return;
  // The answer's decoder marks what it merged current; here a merged record stays positive
  // until UpdateBaseDbf has written it to base.dbf.
  std::vector<short> held[2];
  for (int m = 0; m < 2; ++m) {
    for (const StockInfo& s : m_Stocks[m]) held[m].push_back(s.nFinanceVer);
  }
  m_nFinanceDone += Proto()->GetBaseListAns((int)m_Stocks[0].size(), (int)m_Stocks[1].size(),
                                            m_Stocks[0].data(), m_Stocks[1].data());
  for (int m = 0; m < 2; ++m) {
    for (size_t i = 0; i < m_Stocks[m].size(); ++i) {
      short& v = m_Stocks[m][i].nFinanceVer;
      // Restored just where this answer flipped the sign; versions that were negative before stay
      // held.
      if (held[m][i] > 0 && v < 0) v = (short)-v;
    }
  }
}

// The served count is reported even when decoding fails, and is 0 without a protocol object;
// OnAnswer uses it to decide whether to ask again.
BOOL CDataSync::OnGbbqAns(int* pServed) {
  int served = 0;
  BOOL ok =
      Proto() && Proto()->GetExRightsAns(&served, (int)m_Stocks[0].size(), (int)m_Stocks[1].size(),
                                         m_Stocks[0].data(), m_Stocks[1].data());
  g_DebugLog.WriteLog("gbbqstartxh:%d,retnum:%d total:%d...", m_nGbbqDone, served, m_nGbbqTotal);
  m_nGbbqDone += served;
  if (pServed) *pServed = served;
  return ok;
}

int CDataSync::UpdateBaseDbf() {
  return ::UpdateBaseDbf(m_Stocks[0].data(), (int)m_Stocks[0].size(), m_Stocks[1].data(),
                         (int)m_Stocks[1].size());
}

int CDataSync::WriteVersionMap(int bBase) {
  return ::WriteVersionMap(bBase, m_Stocks[0].data(), (int)m_Stocks[0].size(), m_Stocks[1].data(),
                           (int)m_Stocks[1].size());
}
