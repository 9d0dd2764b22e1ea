// Post-login data synchronisation: the table of synchronised files, their transfer with the MD5
// test, the unpacking of packages, the code-table files, the version maps, base.dbf and the step
// runner.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "comm/hostlist.h"
#include "comm/wire/wireformat.h"
#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

class CHqProtocol;

constexpr int kSyncFileCount = 15;
constexpr int kTnfHeadBytes = 50;
constexpr int kTfzEntryBytes = 5;
// A file the host announces longer than this is not fetched (the receive buffer is its length).
constexpr LONG kMaxSyncFileLength = 64L * 1024 * 1024;
// A market the host announces with more securities than the store can number is refused.
constexpr int kMaxTnfStocks = kExtIndexBase - 1;

#pragma pack(push, 1)
// One synchronised file: display name, the host's name of it, the local path (GB, absolute).
struct SyncFileEntry {
  char szName[40];
  char szRemote[40];
  char szLocal[260];
};
#pragma pack(pop)
static_assert(sizeof(SyncFileEntry) == 340, "sync-file entry is 340 bytes");

// ---- Names and packages (any thread; they touch only files).

// TRUE for a plain file name: not empty, no "\" or "/", no ":", not "." or "..", no control
// character. Every name that comes from the host, a package or a setting passes this first.
BOOL IsPlainFileName(const char* name);
// TRUE for a program or library file by its name (.exe, .dll, .so ...) or by its first bytes.
BOOL IsProgramFile(const char* name, const BYTE* head, size_t headLen);
// Unpacks a finished file of an entry (by its plain file name: the broker package of entry 0, the
// cache file of entries 10 and 11, else the entry's own) and installs what it holds. Each package
// is unpacked into a staging folder beside its target and each member renamed over its target;
// members that are program or library files or that leave the folder are refused, and a package
// that cannot be unpacked whole installs nothing. FALSE when a package was refused.
BOOL ApplySyncedFile(int entry, const char* package);
// The local path of entries 10 and 11 by the cache file's name ("" for a name that is not plain).
std::string CacheFileLocalPath(const char* name);
// Set when a package replaced the trading host's customisation (JelkOem.xml / JelkOem.xmb).
extern int g_bJyCustomChanged;

// ---- Code tables and version maps.

// The 50-byte header of a .tnf file.
#pragma pack(push, 1)
struct TnfHeader {
  char szHost[40];
  WORD wPort;
  LONG lDate;
  LONG lTime;
};
#pragma pack(pop)
static_assert(sizeof(TnfHeader) == kTnfHeadBytes, "tnf header is 50 bytes");

// Negates each security's ex-rights version that equals the one in gbbq.map and each finance
// version that equals the one in base.map (SZ searched first, then SH).
void MarkCurrentVersions(StockInfo* pSz, int nSz, StockInfo* pSh, int nSh);
// 0 when the market's .tnf header carries this host, port and stamps (times equal after / 100).
int IsTnfCurrent(int market, const char* host, int port, LONG date, LONG time);
// Zeroes the first 40 bytes of the market's .tnf; 0 when the file cannot be opened.
int InvalidateTnf(int market);
// Rewrites base.map (bBase 1) or gbbq.map (0) from the versions of the arrays; 1 on success.
int WriteVersionMap(int bBase, const StockInfo* pSz, int nSz, const StockInfo* pSh, int nSh);
// Rewrites hq_cache\base.dbf from the records whose finance version is positive (negated once
// written); 0 when the table cannot be opened.
int UpdateBaseDbf(StockInfo* pSz, int nSz, StockInfo* pSh, int nSh);
// The first host of the list serving the area (IsAreaInList), trying `preferred` first and then
// all from 0; null when none.
const HostInfo* PickHostForArea(const HostList& list, int preferred, int areaCount, int area);

// ---- The operations of one login window's synchronisation.
class CDataSync {
 public:
  CDataSync();
  ~CDataSync();
  CDataSync(const CDataSync&) = delete;
  CDataSync& operator=(const CDataSync&) = delete;

  // Where requests go and which owner they carry (the login window's requester field and kind).
  void SetProtocol(CHqProtocol* proto, WORD* requesterField, int viewKind);
  // The status line (GB texts); the debug log gets the same lines.
  std::function<void(const char*)> onStatus;

  // Fills the 15 entries from Connect.cfg [Other]; copies a missing hq_cache\base.dbf from the
  // program folder's.
  void BuildSyncFileTable();
  const SyncFileEntry& Entry(int n) const {
    return m_Entries[n < 0 || n >= kSyncFileCount ? 6 : n];
  }
  // "更新%s..." and the file-info request; 1 (0 when the entry has no file or a bad name).
  int StartFileSync(int entry);
  // 1 finished (missing, current, refused), 0 transfer started, -1 for a negative entry.
  int OnFileInfo(int entry);
  // 0 next chunk requested, 1 finished (written and applied, or dropped).
  int OnFileChunk(int entry);

  // The login's code-table stamps and the host the tables come from.
  void SetLoginStamps(LONG szDate, LONG szTime, LONG shDate, LONG shTime);
  void SetHost(const char* address, int port);
  int IsTnfCurrent(int market) const;
  // Writes the market's .tnf (beside and renamed), deletes its snapshot caches, writes the .tfz.
  int WriteTnf(int market);
  std::vector<StockInfo>& Stocks(int market) { return m_Stocks[market & 1]; }
  void MarkCurrentVersions();
  // Counts the pending finance and ex-rights versions.
  void CountPending();
  int ReqFinanceBatch();
  int ReqGbbqBatch();
  // The answers of the batches: finance merged; FALSE when the ex-rights cannot be stored.
  void OnFinanceAns();
  BOOL OnGbbqAns(int* pServed);
  int UpdateBaseDbf();
  int WriteVersionMap(int bBase);
  // Status "提取远程消息配置..." and the request; 0 when it could not be sent.
  int StartRemoteMsgCfg();

  // Files written whole by the transfer so far.
  int FetchedCount() const { return m_nFetched; }
  // Securities whose ex-rights version is still to be fetched.
  int PendingGbbq() const;

 private:
  CHqProtocol* Proto() const;  // the one given, else g_pHqProtocol
  BOOL Send(WORD kind, const std::function<BOOL()>& build);
  void Status(const char* text);
  BOOL RequestChunk(int entry);
  void EndTransfer();
  void FinishEntry(int entry);  // removals of an entry the host does not hold

  CHqProtocol* m_pProto = nullptr;
  WORD* m_pRequester = nullptr;
  WORD m_wOwnRequester = 0;
  int m_nViewKind = 6;
  SyncFileEntry m_Entries[kSyncFileCount] = {};
  // Transfer state.
  std::vector<BYTE> m_Buf;
  LONG m_lTotal = 0;
  LONG m_lGot = 0;
  int m_nEntry = -1;
  char m_szMd5[33] = {};
  BYTE m_byMd5Flag = 0;
  int m_nMd5Retries = 0;
  int m_nFetched = 0;
  // Code tables.
  char m_szHost[40] = {};
  int m_nPort = 0;
  LONG m_Stamps[4] = {};
  std::vector<StockInfo> m_Stocks[2];
  int m_nFinancePos = 0;
  int m_nFinanceTotal = 0, m_nFinanceDone = 0;
  int m_nGbbqTotal = 0, m_nGbbqDone = 0;
};

// ---- The step runner the login window's answer handler (4045) drives: one request outstanding.
class CPostLoginSync {
 public:
  enum Result {
    kSyncFailed = -1,    // the login stops; FailText() holds the message
    kSyncPending = 0,    // a request is outstanding
    kSyncFilesDone = 1,  // files and remote messages done: the notices, then StartCodeTables
    kSyncFinished = 2,   // the login may finish
  };
  CPostLoginSync(CHqProtocol* proto, WORD* requesterField, int viewKind);

  std::function<void(const char*)> onStatus;  // status-line texts (GB)
  CDataSync& Sync() { return m_Sync; }

  // Steps 1 and 2: files 13, 14 (big data), 0, 9, 10, 11 and the remote messages.
  int StartFiles();
  // Steps 3 to 5 with the login's stamps: code tables, block files, finance and ex-rights.
  int StartCodeTables(LONG szDate, LONG szTime, LONG shDate, LONG shTime);
  // One answer of the login window; the Result above.
  int OnAnswer(const wire::AnswerHead& head);
  const std::string& FailText() const { return m_Fail; }
  // The login gave up before the end: code tables written by this run are made stale
  // (InvalidateTnf) so that the next login fetches them and their base data again.
  void Abandon();
  // TRUE when the code tables were fetched and written in this run.
  BOOL TablesWritten() const { return m_bTablesWritten; }

 private:
  enum Phase { kIdle, kFiles, kRemoteMsg, kCodeInfo, kCodePage, kBlocks, kFinance, kGbbq, kDone };
  int NextFileAfter(int entry);   // the next entry of steps 1-2, or -1
  int NextBlockAfter(int entry);  // the next entry of step 4, or -1
  int StartEntryFrom(int entry);  // starts entries until one is outstanding
  int AfterFiles();
  int StartBlocks();
  int StartFinance();
  int StartGbbq();
  int Fail(const std::string& text);
  int RequestCodeInfo(int market);
  int RequestCodePage(int market);
  int TablesReceived();

  CDataSync m_Sync;
  CHqProtocol* m_pProto;
  WORD* m_pRequester;
  WORD m_wOwnRequester = 0;
  int m_nViewKind;
  Phase m_Phase = kIdle;
  int m_nEntry = -1;
  int m_nMarket = 0;
  int m_nCount[2] = {};
  int m_nReceived[2] = {};
  std::vector<BYTE> m_Recs[2];
  BOOL m_bTablesWritten = FALSE;
  BOOL m_bTablesFetched = FALSE;
  std::string m_Fail;
};
