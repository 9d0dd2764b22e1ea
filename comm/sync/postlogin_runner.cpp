// CPostLoginSync: the order of the synchronisation steps as the login window's answer handler
// runs them, one request outstanding at a time.
#include <cstdio>
#include <cstring>

#include "app/applogs.h"
#include "app/editions.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/wire/wirecodes.h"
#include "datastore/marketclock.h"
#include "comm/sync/postlogin.h"

namespace {

constexpr const char* kTnfFailText =
    "数据存盘失败!\n请确认运行目录有没有读写权限或磁盘空间是否足够,\n可能病毒将磁盘文件损坏,"
    "或其它后台软件在干扰\n必要时请用数据维护工具清除缓存。";

}  // namespace

// Both pointers may be null: requests made here then go through g_pHqProtocol and take their ids
// from m_wOwnRequester. The callback holds this object's address, so the object must stay where it
// was built; onStatus is looked up at call time and may be set later.
CPostLoginSync::CPostLoginSync(CHqProtocol* proto, WORD* requesterField, int viewKind)
    : m_pProto(proto), m_pRequester(requesterField), m_nViewKind(viewKind) {
  m_Sync.SetProtocol(proto, requesterField, viewKind);
  m_Sync.onStatus = [this](const char* text) {
    if (onStatus) onStatus(text);
  };
}

// Leaves the phase at kDone, so OnAnswer changes nothing on a late answer and returns
// kSyncPending.
int CPostLoginSync::Fail(const std::string& text) {
  m_Fail = text;
  m_Phase = kDone;
  return kSyncFailed;
}

// Code tables already on disk would look up to date at the next login although the steps after
// them did not run to their end. Both headers are therefore zeroed; a second call finds the flag
// cleared and touches no file.
void CPostLoginSync::Abandon() {
  if (m_bTablesWritten) {
    InvalidateTnf(0);
    InvalidateTnf(1);
  }
  m_bTablesWritten = FALSE;
  m_Phase = kDone;
}

// ---- Steps 1 and 2.

int CPostLoginSync::StartFiles() {
  m_Fail.clear();
  m_Sync.BuildSyncFileTable();
  m_Phase = kFiles;
  return StartEntryFrom(g_DebugMode ? 0 : 13);
}

// With both flags set the chain is 13, 14, 0, 9, 10, 11 and then -1; with neither it is 13, 0, 10,
// 11. The -1 tells StartEntryFrom that the phase has run out of entries.
int CPostLoginSync::NextFileAfter(int entry) {
  switch (entry) {
    case 13:
      return g_bBigData ? 14 : 0;
    case 14:
      return 0;
    case 0:
      if (g_HasXMLFunc) return 9;
      return 10;
    case 9:
      return 10;
    case 10:
      return 11;
    default:
      return -1;
  }
}

// An entry of -1 yields the first block file. In the special edition 5, 12 and 8 drop out, so 4 is
// followed by 7 and 7 by -1; a number not in the table also gives -1.
int CPostLoginSync::NextBlockAfter(int entry) {
  static const int kOrder[] = {1, 2, 3, 4, 5, 12, 7, 8};
  size_t i = 0;
  if (entry >= 0) {
    while (i < sizeof kOrder / sizeof kOrder[0] && kOrder[i] != entry) ++i;
    ++i;
  }
  for (; i < sizeof kOrder / sizeof kOrder[0]; ++i) {
    int e = kOrder[i];
    if ((e == 5 || e == 12) && g_bSpecialEdition) continue;
    if (e == 8 && (!g_HasQelGPGrade || g_bTradEdition || g_bSpecialEdition)) continue;
    return e;
  }
  return -1;
}

// Entries for which StartFileSync returns zero are stepped over in the same call. The phase has to
// be set beforehand, because it selects the chain and the step that follows its end.
int CPostLoginSync::StartEntryFrom(int entry) {
  while (entry >= 0) {
    if (m_Sync.StartFileSync(entry)) {
      m_nEntry = entry;
      return kSyncPending;
    }
    entry = m_Phase == kBlocks ? NextBlockAfter(entry) : NextFileAfter(entry);
  }
  m_nEntry = -1;
  return m_Phase == kBlocks ? StartFinance() : AfterFiles();
}

int CPostLoginSync::AfterFiles() {
  m_Phase = kRemoteMsg;
  if (m_Sync.StartRemoteMsgCfg()) return kSyncPending;
  m_Phase = kIdle;
  return kSyncFilesDone;
}

// ---- Steps 3 to 5.

int CPostLoginSync::StartCodeTables(LONG szDate, LONG szTime, LONG shDate, LONG shTime) {
  m_Fail.clear();
  m_bTablesFetched = FALSE;
  m_Sync.SetLoginStamps(szDate, szTime, shDate, shTime);
  // Host and stamps go in before the test below, which compares them with the header of the table
  // files.
  if (CHostConnect* c = GetHostConnect(kQuoteHost)) m_Sync.SetHost(c->GetAddress(), c->GetPort());
  // IsTnfCurrent returns nonzero for a table that has to be fetched. One such table is enough to
  // fetch both, starting with market 0.
  if (m_Sync.IsTnfCurrent(0) || m_Sync.IsTnfCurrent(1)) {
    g_DebugLog.WriteLog("传输初始化数据...");
    return RequestCodeInfo(0);
  }
  // With the tables kept, the block files are still looked at under g_OnlyHK; StartFinance then
  // ends the run because m_bTablesFetched is FALSE.
  if (g_OnlyHK) return StartBlocks();
  m_Phase = kDone;
  return kSyncFinished;
}

int CPostLoginSync::RequestCodeInfo(int market) {
  m_Phase = kCodeInfo;
  m_nMarket = market;
  NextRequesterId(m_pRequester ? m_pRequester : &m_wOwnRequester, m_nViewKind);
  g_CurRequest.answerKind = market == 0 ? wire::kKindCodeInfoSz : wire::kKindCodeInfoSh;
  CHqProtocol* proto = m_pProto ? m_pProto : g_pHqProtocol;
  if (!proto || !proto->ReqCodeTableInfo(market, 0, ServerDate)) return Fail("连接失败!");
  return kSyncPending;
}

// The number of records received so far is the start of the next page: 1000 of 4000 asks from
// record 1000 and shows 25%.
int CPostLoginSync::RequestCodePage(int market) {
  m_Phase = kCodePage;
  m_nMarket = market;
  char text[64];
  std::snprintf(text, sizeof text,
                market == 0 ? "传输深圳初始化数据%3d%%" : "传输上海初始化数据%3d%%",
                m_nCount[market] ? m_nReceived[market] * 100 / m_nCount[market] : 0);
  if (onStatus) onStatus(text);
  NextRequesterId(m_pRequester ? m_pRequester : &m_wOwnRequester, m_nViewKind);
  g_CurRequest.answerKind = market == 0 ? wire::kKindCodePageSz : wire::kKindCodePageSh;
  CHqProtocol* proto = m_pProto ? m_pProto : g_pHqProtocol;
  if (!proto || !proto->ReqCodeTable(market, m_nReceived[market])) return Fail("连接失败!");
  return kSyncPending;
}

int CPostLoginSync::TablesReceived() {
  for (int m = 0; m < 2; ++m) {
    std::vector<StockInfo>& stocks = m_Sync.Stocks(m);
    stocks.assign((size_t)m_nCount[m], StockInfo{});
    for (int i = 0; i < m_nCount[m]; ++i) {
      ConvertCodeTableRecord(m_Recs[m].data() + (size_t)i * wire::kCodeRecSize, &stocks[(size_t)i]);
      stocks[(size_t)i].nMarket = (BYTE)m;
    }
    // Swapping with an empty vector gives the raw records' memory back, which clear() would not
    // have to do.
    std::vector<BYTE>().swap(m_Recs[m]);
  }
  // Market 0 must be written first, since its WriteTnf also deletes sh.tfz, which the call for
  // market 1 creates anew.
  if (!m_Sync.WriteTnf(0) || !m_Sync.WriteTnf(1)) {
    // One table may stand written (or kept) with current stamps while this login's base data
    // was never fetched: both are made stale so that the next login fetches them again.
    InvalidateTnf(0);
    InvalidateTnf(1);
    return Fail(kTnfFailText);
  }
  m_bTablesWritten = TRUE;
  m_bTablesFetched = TRUE;
  // Marking turns versions already held negative; the totals count positive ones, so they are
  // taken afterwards.
  m_Sync.MarkCurrentVersions();
  m_Sync.CountPending();
  if (g_DebugMode) return StartFinance();
  return StartBlocks();
}

int CPostLoginSync::StartBlocks() {
  m_Phase = kBlocks;
  return StartEntryFrom(NextBlockAfter(-1));
}

int CPostLoginSync::StartFinance() {
  if (!m_bTablesFetched) {  // no code table held: nothing to compare the versions with
    m_Phase = kDone;
    return kSyncFinished;
  }
  // The method is entered again after each finance answer, and this test keeps the log line to the
  // first entry.
  if (m_Phase != kFinance) g_DebugLog.WriteLog("更新基本资料库");
  m_Phase = kFinance;
  if (m_Sync.ReqFinanceBatch()) return kSyncPending;
  if (onStatus) onStatus("正在将更新结果存盘...");
  g_DebugLog.WriteLog("正在将更新结果存盘...");
  // base.map tells the next login which finance data base.dbf holds: it is rewritten only
  // when base.dbf was.
  if (m_Sync.UpdateBaseDbf()) m_Sync.WriteVersionMap(1);
  return StartGbbq();
}

int CPostLoginSync::StartGbbq() {
  if (m_Phase != kGbbq) g_DebugLog.WriteLog("更新权息资料库");
  m_Phase = kGbbq;
  if (m_Sync.ReqGbbqBatch()) return kSyncPending;
  m_Sync.WriteVersionMap(0);
  m_Phase = kDone;
  return kSyncFinished;
}

// ---- The answers.

int CPostLoginSync::OnAnswer(const wire::AnswerHead& head) {
  CHqProtocol* proto = m_pProto ? m_pProto : g_pHqProtocol;
  switch (m_Phase) {
    case kFiles:
    case kBlocks: {
      int r;
      if (head.answerKind == wire::kKindFileInfo) {
        r = m_Sync.OnFileInfo(m_nEntry);
      } else if (head.answerKind == wire::kKindFileChunk) {
        r = m_Sync.OnFileChunk(m_nEntry);
      } else {
        return kSyncPending;
      }
      // A result of 1 means the entry is finished; with another value the run keeps waiting on the
      // same entry.
      if (r != 1) return kSyncPending;
      return StartEntryFrom(m_Phase == kBlocks ? NextBlockAfter(m_nEntry)
                                               : NextFileAfter(m_nEntry));
    }
    case kRemoteMsg:
      if (head.answerKind != wire::kKindRemoteMsgCfg) return kSyncPending;
      if (proto) proto->GetRemoteMsgCfgAns();
      m_Phase = kIdle;
      return kSyncFilesDone;
    case kCodeInfo: {
      WORD want = m_nMarket == 0 ? wire::kKindCodeInfoSz : wire::kKindCodeInfoSh;
      if (head.answerKind != want) return kSyncPending;
      int count = proto ? proto->GetCodeTableInfoAns() : -1;
      // A missing protocol object gives -1 and fails here too. The accepted count sizes the buffer
      // and bounds the page decoding, so it has to be checked before either.
      if (count < 100 || count > kMaxTnfStocks) {
        char text[256];
        CHostConnect* c = GetHostConnect(kQuoteHost);
        std::snprintf(text, sizeof text, "INF数据有问题!(站点:%s[%d])\r\n请在通讯设置中更换主站",
                      c ? c->GetAddress() : "", c ? c->GetPort() : 0);
        return Fail(text);
      }
      m_nCount[m_nMarket] = count;
      m_nReceived[m_nMarket] = 0;
      m_Recs[m_nMarket].assign((size_t)count * wire::kCodeRecSize, 0);
      return RequestCodePage(m_nMarket);
    }
    case kCodePage: {
      WORD want = m_nMarket == 0 ? wire::kKindCodePageSz : wire::kKindCodePageSh;
      if (head.answerKind != want) return kSyncPending;
      int m = m_nMarket, start = -1;
      int n = proto ? proto->GetCodeTableAns(
                          m_Recs[m].data() + (size_t)m_nReceived[m] * wire::kCodeRecSize,
                          m_nCount[m] - m_nReceived[m], &start)
                    : -1;
      // A page must begin where the last one ended. After 1000 records, an answer starting at 0 or
      // 2000 would leave repeated or missing rows, and an empty one would be asked for without
      // end.
      if (n <= 0 || start != m_nReceived[m]) return Fail("连接失败!");
      m_nReceived[m] += n;
      if (m_nReceived[m] < m_nCount[m]) return RequestCodePage(m);
      char text[64];
      std::snprintf(text, sizeof text,
                    m == 0 ? "传输深圳初始化数据%3d%%" : "传输上海初始化数据%3d%%", 100);
      if (onStatus) onStatus(text);
      if (m == 0) return RequestCodeInfo(1);
      return TablesReceived();
    }
    case kFinance:
      if (head.answerKind != wire::kKindBaseData) return kSyncPending;
      m_Sync.OnFinanceAns();
      return StartFinance();
    case kGbbq: {
      if (head.answerKind != wire::kKindExRights) return kSyncPending;
      int before = m_Sync.PendingGbbq();
      int served = 0;
      if (!m_Sync.OnGbbqAns(&served)) return Fail("权息资料库不能存盘!");
      // A batch that served nothing, or made no security current, would be asked again forever.
      if (served == 0 || m_Sync.PendingGbbq() >= before) {
        m_Sync.WriteVersionMap(0);
        m_Phase = kDone;
        return kSyncFinished;
      }
      return StartGbbq();
    }
    default:
      return kSyncPending;
  }
}
