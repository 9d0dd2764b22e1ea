// The sector-data waits: a loop that pumps messages until the load ends, one at a time.
#include "comm/blockwait.h"

#include <functional>
#include <memory>

#include "app/marks.h"
#include "app/util/progresspopup.h"
#include "comm/basefilerefresh.h"
#include "datastore/hqdatamgr.h"
#include "platform/sys/thread.h"

namespace {

bool g_bWaiting = false;

int WaitWhile(HWND owner, const std::function<bool()>& running) {
  if (g_bWaiting || !running()) return 0;
  g_bWaiting = true;
  // Closed when the wait ends.
  std::unique_ptr<CProgressPopup> popup =
      OpenProgressPopup(owner, "等待板块数据就绪中...", "请稍等...", FALSE);
  while (running()) {
    if (!PumpMessages(0)) break;   // the program closes
    Sleep(1);
  }
  g_bWaiting = false;
  return 1;
}

}  // namespace

int WaitBlockDataReady2(HWND hParent) {
  int r = WaitWhile(hParent,
                    [] { return g_pHqDataMgr && g_pHqDataMgr->IsBaseInfoThreadRunning(); });
  // The reload has ended: its records become the store's now, as the caller needs them.
  if (r && g_pHqDataMgr) g_pHqDataMgr->PublishBaseInfo();
  return r;
}

int WaitBlockDataReady(HWND hWnd) {
  int r = WaitWhile(hWnd, [] { return IsBaseFileRefreshRunning() != FALSE; });
  // The thread posted 4165 before it ended; its answer (the files loaded) runs with this pump.
  if (r) PumpMessages(0);
  return r;
}

BOOL IsWaitingForBlockData() { return g_bWaiting ? TRUE : FALSE; }
