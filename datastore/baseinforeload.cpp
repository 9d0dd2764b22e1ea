// The base-information reload after a code-table load: on the UI thread once the main frame
// exists, else on its own thread over copies of the records that the UI thread takes over whole.
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "app/appflags.h"
#include "datastore/baseinfo.h"
#include "datastore/localstkmng.h"
#include "platform/docview/winapp.h"
#include "datastore/basedata/baseloaders.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storenotify.h"
#include "platform/sys/sync.h"
#include "platform/sys/thread.h"

// The reload thread's copies of the records, and how far it has come.
struct BaseInfoJob {
  std::vector<StockInfo> stock[2];
  std::vector<StockStatInfo> stat[2];
  std::vector<StockFlagRec> flag[2];
  BaseInfoRows rows;
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  bool taken = false;
};

void ResetBaseFields(BaseInfoRows& rows) {
  for (int m = 0; m < 2; ++m) {
    for (int i = 0; i < rows.nCount[m]; ++i) {
      StockInfo& s = rows.pStock[m][i];
      s.fAmountFactor = 1.0f;
      s.fReportMonths = 12.0f;
      std::memset(reinterpret_cast<BYTE*>(&s) + kStockWorkBegin, 0,
                  kStockWorkEnd - kStockWorkBegin);
    }
  }
}

namespace {
std::atomic<void (*)()> g_sectorLoader{nullptr};
std::atomic<void (*)()> g_viewNotifier{nullptr};
}  // namespace

void SetBaseReloadSectorLoader(void (*loader)()) { g_sectorLoader = loader; }
void SetBaseReloadViewNotifier(void (*notify)()) { g_viewNotifier = notify; }

namespace {

void ReloadBaseInfoRecords(BaseInfoRows& rows) {
  ResetBaseFields(rows);
  LoadBaseDbf(rows);
  if (auto loader = g_sectorLoader.load()) loader();
  BuildLocalIndexGpTable();
  if (!rows.Cancelled()) RefreshStatMarks(rows);
}

}  // namespace

void ReloadBaseInfoAll(BaseInfoRows& rows) {
  ReloadBaseInfoRecords(rows);
  PostToMainWnd(kMsgBaseInfoReloaded, 0, 0);
}

namespace {

DWORD BaseInfoThreadProc(LPVOID param) {
  auto* holder = static_cast<std::shared_ptr<BaseInfoJob>*>(param);
  std::shared_ptr<BaseInfoJob> job = *holder;
  delete holder;
  ReloadBaseInfoRecords(job->rows);
  // Done before the main window hears of it: its handler takes the copies over (PublishBaseInfo).
  job->done.store(true, std::memory_order_release);
  PostToMainWnd(kMsgBaseInfoReloaded, 0, 0);
  // The views hear of it from the UI thread that takes the records over (PublishBaseInfo): the
  // open-view registry is the UI thread's.
  return 0;
}

// The fields of a security record that the reload writes: circulating shares, and region to
// report months. The amount factor and the working fields are reset before the thread starts.
constexpr size_t kPublishA = offsetof(StockInfo, fLTAG);
constexpr size_t kPublishAEnd = offsetof(StockInfo, lVolBase);
constexpr size_t kPublishB = offsetof(StockInfo, nRegion);
constexpr size_t kPublishBEnd = offsetof(StockInfo, wL2Arrive20);

}  // namespace

void CHqDataMgr::GetLiveBaseInfoRows(BaseInfoRows& rows) {
  for (int m = 0; m < 2; ++m) {
    rows.pStock[m] = m_Market[m].pStock;
    rows.pStat[m] = m_Market[m].pStat;
    rows.pFlag[m] = m_Market[m].pFlag;
    rows.nCount[m] = m_Market[m].nCount;
  }
  rows.cancel = nullptr;
}

void CHqDataMgr::StartBaseInfoReload() {
  BaseInfoRows live;
  GetLiveBaseInfoRows(live);
  if (g_bMainFrameCreated) {
    ReloadBaseInfoAll(live);
    return;
  }
  // The working fields are reset on the records themselves now, before any quote arrives; the
  // thread writes only its copies.
  ResetBaseFields(live);
  // The thread finds the main window through the handle the UI thread publishes (now, and with
  // every message of its loop), never through the application's pointer.
  QelMainWindowHandle();
  std::shared_ptr<BaseInfoJob> job;
  try {
    job = std::make_shared<BaseInfoJob>();
    for (int m = 0; m < 2; ++m) {
      int n = live.nCount[m];
      job->stock[m].assign(live.pStock[m], live.pStock[m] + n);
      job->stat[m].assign(live.pStat[m], live.pStat[m] + n);
      job->flag[m].assign(live.pFlag[m], live.pFlag[m] + n);
      job->rows.pStock[m] = job->stock[m].data();
      job->rows.pStat[m] = job->stat[m].data();
      job->rows.pFlag[m] = job->flag[m].data();
      job->rows.nCount[m] = n;
    }
  } catch (const std::bad_alloc&) {
    job.reset();
  }
  if (job) {
    job->rows.cancel = &job->cancel;
    auto* holder = new (std::nothrow) std::shared_ptr<BaseInfoJob>(job);
    HANDLE thread = holder ? CreateThread(nullptr, 0, BaseInfoThreadProc, holder, 0, nullptr)
                           : nullptr;
    if (thread) {
      m_hBaseThread = thread;
      m_pBaseJob = job;
      return;
    }
    delete holder;
  }
  // No thread to be had: the reload runs here.
  ReloadBaseInfoAll(live);
}

BOOL CHqDataMgr::IsBaseInfoThreadRunning() const {
  return m_hBaseThread && WaitForSingleObject(m_hBaseThread, 0) == WAIT_TIMEOUT;
}

BOOL CHqDataMgr::PublishBaseInfo() {
  if (!m_pBaseJob || m_pBaseJob->taken || !m_pBaseJob->done.load(std::memory_order_acquire))
    return FALSE;
  BaseInfoJob& job = *m_pBaseJob;
  for (int m = 0; m < 2; ++m) {
    MarketRows& r = m_Market[m];
    int n = job.rows.nCount[m] < r.nCount ? job.rows.nCount[m] : r.nCount;
    for (int i = 0; i < n; ++i) {
      BYTE* to = reinterpret_cast<BYTE*>(r.pStock + i);
      const BYTE* from = reinterpret_cast<const BYTE*>(&job.stock[m][i]);
      std::memcpy(to + kPublishA, from + kPublishA, kPublishAEnd - kPublishA);
      std::memcpy(to + kPublishB, from + kPublishB, kPublishBEnd - kPublishB);
      StockStatInfo& stat = r.pStat[i];
      const StockStatInfo& fresh = job.stat[m][i];
      std::memcpy(&stat, &fresh, kStatBaseEnd);
      std::memcpy(stat.Member, fresh.Member, sizeof stat.Member);
      r.pFlag[i] = job.flag[m][i];
    }
  }
  job.taken = true;
  m_pBaseJob.reset();
  if (m_hBaseThread) {
    WaitForSingleObject(m_hBaseThread, INFINITE);   // its function has returned already
    CloseHandle(m_hBaseThread);
    m_hBaseThread = nullptr;
  }
  ShowDeferredBaseMessages();
  if (auto notify = g_viewNotifier.load()) notify();
  return TRUE;
}

void CHqDataMgr::WaitBaseInfoThread(DWORD ms) {
  if (m_hBaseThread) {
    if (WaitForSingleObject(m_hBaseThread, ms) != WAIT_OBJECT_0 && m_pBaseJob)
      m_pBaseJob->cancel.store(true);
    CloseHandle(m_hBaseThread);
    m_hBaseThread = nullptr;
    DropDeferredBaseMessages();
  }
  m_pBaseJob.reset();
}
