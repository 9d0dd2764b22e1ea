// The extended host's connect steps and tables download, the connect dialog, ConnectDsHost and
// the frame's server-information timer and check.
#include "comm/dsconnect.h"

#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/util/tradstr.h"
#include "comm/basefilerefresh.h"
#include "comm/commmsg.h"
#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "comm/hostwndsink.h"
#include "comm/hqprotocol.h"
#include "comm/refreshqueue.h"
#include "comm/requester.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/storefile.h"
#include "datastore/sync/dstables.h"
#include "platform/sys/files.h"
#include "platform/wnd/msgbox.h"

// Brings up the extended host's connection behind a modal dialog and refreshes its market, time
// and code tables. ConnectDsHost opens the dialog, which starts the connect, polls it by timer and
// then hands over to CDsConnector. From there arriving answers drive the steps: login, server
// information, then for each table its length and its chunks, unless the cached tables are still
// current. A failed step closes the connection. While the host is online, the frame's timer asks
// for the server information again, and the answer can close and reopen the connection through
// ConnectDsHost.
CDsConnectDlg* g_pDsConnectDlg = nullptr;

namespace {

constexpr WORD kKindServerInfo = 40;
// 64 MB, the largest length accepted from the host before a download starts.
constexpr LONG kMaxTableBytes = 64L << 20;
// The order counts: FileDone picks the checks and the store for a table by its index here.
const char* const kTableFiles[] = {"ds_mrk.dat", "ds_time.dat", "ds_code.dat"};
constexpr int kTableFileCount = 3;

bool CacheFileExists(const char* name) {
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, name);
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

void DeleteCacheFile(const char* name) {
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, name);
  DeleteFileA(path);
}

}  // namespace

// ---- The steps.

BOOL CDsConnector::Fail(const char* text) {
  // The FALSE result lets a caller fail and return in one statement; OnAnswer ignores further
  // answers in this state.
  m_state = kFailed;
  m_text = text ? text : "";
  return FALSE;
}

BOOL CDsConnector::Begin() {
  m_bFetched = FALSE;
  m_text = "正在登录扩展行情主站...";
  if (!g_pHqProtocol) return Fail("扩展行情主站连接失败");
  NextRequesterId(&m_wRequester, kViewKindDsConnect);
  g_CurRequest.answerKind = wire::kKindDsLogin;
  // Set before sending, so that a failed send can replace it with kFailed.
  m_state = kLoggingIn;
  if (!g_pHqProtocol->ReqDsLogin()) return Fail("扩展行情主站连接失败");
  return TRUE;
}

BOOL CDsConnector::AskFileInfo() {
  m_state = kFileInfo;
  m_lLength = 0;
  // The size of m_data is also the offset of the next chunk, so each file must start with it
  // empty.
  m_data.clear();
  NextRequesterId(&m_wRequester, kViewKindDsConnect);
  g_CurRequest.answerKind = wire::kKindFileInfo;
  if (!g_pHqProtocol->ReqDsFileInfo(kTableFiles[m_nFile])) return Fail("扩展行情主站连接失败");
  return TRUE;
}

BOOL CDsConnector::AskChunk() {
  m_state = kFileChunk;
  NextRequesterId(&m_wRequester, kViewKindDsConnect);
  g_CurRequest.answerKind = wire::kKindFileChunk;
  if (!g_pHqProtocol->ReqDsFileChunk(kTableFiles[m_nFile], (LONG)m_data.size()))
    return Fail("扩展行情主站连接失败");
  return TRUE;
}

// The whole file arrived: check and store it, then the next one.
BOOL CDsConnector::FileDone() {
  size_t n = m_data.size();
  const char* name = kTableFiles[m_nFile];
  // An empty m_szMd5 means the host announced no checksum, and the comparison is skipped.
  if (m_szMd5[0]) {
    char md5[wire::kMd5TextSize + 1] = {};
    Md5Text(m_data, md5);
    if (std::strcmp(md5, m_szMd5) != 0) return Fail("扩展行情代码表下载失败");
  }
  if (m_nFile == 0) {
    // More than kMaxDsMarkets markets: the first ones are kept.
    int kept = g_pHqProtocol->GetDsMarketsAns(m_data.data(), (int)n);
    if (kept == -1) return Fail("扩展行情市场表有错误");
    if (kept < 0) return Fail("不能写入扩展行情市场表");
  } else if (m_nFile == 1) {
    // The table must hold whole records, exactly as many as the host header announced.
    if (n % sizeof(StockTimeInfo) || (LONG)(n / sizeof(StockTimeInfo)) != g_DsHostHeader.lTimeCount)
      return Fail("扩展行情时间表有错误");
    // The records are appended below, so the old file has to go first or its records would stay in
    // front.
    DeleteCacheFile(name);
    if (!AppendDsTimeRecords((int)(n / sizeof(StockTimeInfo)),
                             reinterpret_cast<const StockTimeInfo*>(m_data.data())))
      return Fail("不能写入扩展行情时间表");
  } else {
    // The size is tested first because the unsigned subtraction would wrap for a file shorter than
    // the header.
    if (n < sizeof(DsCodeHeader) || (n - sizeof(DsCodeHeader)) % sizeof(DsCodeRecord))
      return Fail("扩展行情代码表有错误");
    int count = (int)((n - sizeof(DsCodeHeader)) / sizeof(DsCodeRecord));
    if (count != g_DsHostHeader.lCodeCount) return Fail("扩展行情代码表有错误");
    // The in-progress header first: an interrupted download never looks complete.
    if (!WriteDsCodeHeader(1) ||
        !AppendDsCodeRecords(count, reinterpret_cast<const DsCodeRecord*>(m_data.data() +
                                                                           sizeof(DsCodeHeader))) ||
        !WriteDsCodeHeader(0))
      return Fail("不能写入扩展行情代码表");
  }
  m_data.clear();
  if (++m_nFile < kTableFileCount) return AskFileInfo();
  m_bFetched = TRUE;
  return Finish();
}

BOOL CDsConnector::Finish() {
  m_text = "扩展行情主站连接成功";
  // The hook must be installed before the load, since the store's loader starts the base file
  // thread through it.
  InstallBaseFileRefresh();
  if (g_pHqDataMgr) g_pHqDataMgr->LoadExtMarkets(TRUE);
  m_state = kDone;
  return TRUE;
}

CDsConnector::State CDsConnector::OnAnswer() {
  if (m_state == kIdle || m_state == kDone || m_state == kFailed || !g_pHqProtocol) return m_state;
  const wire::AnswerHead* h = g_pHqProtocol->CurAnswerHead(kExtHost);
  // Answers of other requests (the frame's, the views') pass by the steps.
  WORD expected = m_state == kLoggingIn    ? wire::kFuncDsLogin
                  : m_state == kServerInfo ? wire::kFuncDsServerInfo
                  : m_state == kFileInfo   ? wire::kFuncDsFileInfo
                                           : wire::kFuncDsFileChunk;
  if (!h || h->function != expected || RequesterType(h->requesterId) != kViewKindDsConnect)
    return m_state;
  switch (m_state) {
    case kLoggingIn: {
      if (h->function != wire::kFuncDsLogin) break;
      char msg[wire::kLoginMessageField] = {};
      if (!g_pHqProtocol->GetDsLoginAns(msg)) {
        Fail(msg[0] ? msg : "登录扩展行情主站失败");
        break;
      }
      m_state = kServerInfo;
      NextRequesterId(&m_wRequester, kViewKindDsConnect);
      g_CurRequest.answerKind = kKindServerInfo;
      if (!g_pHqProtocol->ReqDsServerInfo()) Fail("扩展行情主站连接失败");
      break;
    }
    case kServerInfo: {
      if (h->function != wire::kFuncDsServerInfo) break;
      if (!g_pHqProtocol->GetDsServerInfoAns()) {
        Fail("扩展行情主站信息有错误");
        break;
      }
      CheckDsCodeCache();
      // The market table has no stale flag, so its file must at least exist before the download is
      // skipped.
      if (!g_bDsCodeStale && !g_bDsTimeStale && CacheFileExists("ds_mrk.dat")) {
        Finish();
        break;
      }
      m_nFile = 0;
      AskFileInfo();
      break;
    }
    case kFileInfo: {
      if (h->function != wire::kFuncDsFileInfo) break;
      BYTE flag = 0;
      char md5[wire::kMd5TextSize + 1] = {};
      LONG len = g_pHqProtocol->GetDsFileInfoAns(&flag, md5);
      if (len <= 0 || len > kMaxTableBytes) {
        Fail("扩展行情主站没有提供代码表");
        break;
      }
      m_lLength = len;
      m_szMd5[0] = 0;
      if (flag) std::memcpy(m_szMd5, md5, sizeof m_szMd5);
      AskChunk();
      break;
    }
    case kFileChunk: {
      if (h->function != wire::kFuncDsFileChunk) break;
      // Static, so all connectors share it; its bytes are copied into m_data before the next
      // request.
      static BYTE chunk[wire::kFileChunkSize];
      LONG off = -1;
      int n = g_pHqProtocol->GetDsFileChunkAns(chunk, &off);
      // Chunks must join without gaps. With 60000 of 70000 bytes held, the offset must be 60000
      // and n from 1 to 10000; an empty chunk before the end would repeat the same request
      // forever.
      if (n < 0 || off != (LONG)m_data.size() || (n == 0 && (LONG)m_data.size() < m_lLength) ||
          (LONG)m_data.size() + n > m_lLength) {
        Fail("扩展行情代码表下载失败");
        break;
      }
      m_data.insert(m_data.end(), chunk, chunk + n);
      if ((LONG)m_data.size() == m_lLength) {
        FileDone();
      } else {
        AskChunk();
      }
      break;
    }
    default:
      break;
  }
  // An error answer of the step's request ends the steps.
  if (h->IsError() && m_state != kDone && m_state != kFailed) {
    wire::ErrorBody e;
    Fail(g_pHqProtocol->GetErrorAns(kExtHost, &e) && e.text[0] ? e.text : "扩展行情主站拒绝请求");
  }
  return m_state;
}

// ---- The dialog.

BEGIN_MESSAGE_MAP(CDsConnectDlg, CDialog)
  ON_WM_TIMER()
  ON_MESSAGE(UM_ANSWER_ARRIVED, OnAnswerArrived)
END_MESSAGE_MAP()

CDsConnectDlg::CDsConnectDlg(CWnd* pParent) : CDialog((UINT)IDD, pParent) {}

CDsConnectDlg::~CDsConnectDlg() { Finish(); }

void CDsConnectDlg::Finish() {
  // Makes repeated calls harmless: End, OnCancel and the destructor all come here, and only the
  // registered dialog clears the pointers.
  if (g_pDsConnectDlg != this) return;
  g_HostWndSink.SetDsConnectWnd(nullptr);
  g_pDsConnectDlg = nullptr;
}

void CDsConnectDlg::End(int nResult) {
  KillTimer(kTimerConnect);
  Finish();
  EndDialog(nResult);
}

void CDsConnectDlg::ShowText(const char* gb) {
  if (GetDlgItem(kIdcText)) SetDlgItemText(kIdcText, ToTradStr(gb));
}

BOOL CDsConnectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  g_pDsConnectDlg = this;
  // Every answer of the extended host comes to this dialog while it is open.
  g_HostWndSink.SetDsConnectWnd(m_hWnd);
  ShowText("正在连接扩展行情主站...");
  CHostConnect* c = GetHostConnect(kExtHost);
  if (!c) {
    End(IDCANCEL);
    return TRUE;
  }
  if (!c->IsConnected()) {
    char address[64] = {};
    int port = 0, entry = 0;
    // Without a listed host the connection keeps the address it already has.
    if (GetListHost(&g_HostLists[DsHostListKind()], address, sizeof address, &port, &entry,
                    FALSE))
      c->SetHost(address, port);
    if (!c->Connect()) {
      End(IDCANCEL);
      return TRUE;
    }
  }
  // An already connected host goes this way too, and its first tick starts the login at once.
  SetTimer(kTimerConnect, 100, nullptr);
  return TRUE;
}

void CDsConnectDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerConnect || m_bStarted) return;
  CHostConnect* c = GetHostConnect(kExtHost);
  if (!c) return;
  if (!c->IsConnected()) {
    if (c->IsConnecting()) return;
    // The connect ended: with the host's greeting it succeeded.
    if (!c->GetHello() || !c->StartReqThread()) {
      ShowText("不能连接到扩展行情主站!");
      End(IDCANCEL);
      return;
    }
  }
  KillTimer(kTimerConnect);
  m_bStarted = TRUE;
  ShowText("正在登录扩展行情主站...");
  if (!m_connector.Begin()) {
    CloseDsConnection();
    End(IDCANCEL);
  }
}

LRESULT CDsConnectDlg::OnAnswerArrived(WPARAM wParam, LPARAM) {
  if ((int)wParam != kExtHost) return 0;
  CDsConnector::State s = m_connector.OnAnswer();
  ShowText(m_connector.GetText());
  if (s == CDsConnector::kDone) End(IDOK);
  if (s == CDsConnector::kFailed) {
    CloseDsConnection();
    End(IDCANCEL);
  }
  return 0;
}

void CDsConnectDlg::OnCancel() {
  // A connection left in mid-login or mid-download is closed, so the next attempt starts anew.
  if (m_connector.GetState() != CDsConnector::kDone) CloseDsConnection();
  KillTimer(kTimerConnect);
  Finish();
  CDialog::OnCancel();
}

// ---- ConnectDsHost and the connection.

void CloseDsConnection() {
  if (CHostConnect* c = GetHostConnect(kExtHost)) c->Close();
  // Cleared even without a connection object, since ConnectDsHost refuses to run while it is set.
  g_bHostOnline[kExtHost] = FALSE;
}

int ConnectDsHost(int nMode, int* pResult, int /*nOption*/) {
  if (!g_HasDS || g_bHostOnline[kExtHost] || g_pDsConnectDlg) return 0;
  CDsConnectDlg dlg;
  INT_PTR r = dlg.DoModal();
  std::string text = dlg.GetText();
  if (r == IDOK && g_bHostOnline[kExtHost]) {
    RefreshViewsAfterConnect(1);
    return 1;
  }
  CHostConnect* c = GetHostConnect(kExtHost);
  // Only 0 is ever written here, so the caller sets a start value, as OnDsServerInfoAnswer does
  // with 1; a failure with the connection still up leaves it.
  if (pResult && !(c && c->IsConnected())) *pResult = 0;
  if (nMode == 0 && !text.empty())
    MessageBoxA(nullptr, ToTradStr(text.c_str()), nullptr, MB_ICONWARNING | MB_OK);
  return 0;
}

// ---- The frame's server information.

namespace {
int g_nDsTimerTicks = 0;
WORD g_wDsFrameRequester = 0;
bool g_bDsCheckStart = false;
DWORD g_dwDsLastCheck = 0;
constexpr DWORD kDsCheckEveryMs = 5 * 60 * 1000;
}  // namespace

void ResetDsServerInfoCheck() {
  g_bDsCheckStart = false;
  g_dwDsLastCheck = 0;
  g_nDsTimerTicks = 0;
}

BOOL DsServerInfoTimer() {
  if (!g_bHostOnline[kExtHost] || !g_pHqProtocol) return FALSE;
  // Every second tick sends: tick 1 returns FALSE, tick 2 asks.
  if (++g_nDsTimerTicks % 2 != 0) return FALSE;
  // Kind 0 marks the request as the frame's, so CDsConnector passes over its answer.
  NextRequesterId(&g_wDsFrameRequester, 0);
  g_CurRequest.answerKind = kKindServerInfo;
  return g_pHqProtocol->ReqDsServerInfo();
}

// 0 means that no check was due or the answer was bad, 1 that the tables are current, 2 that a
// reconnect was tried, whatever its outcome.
int OnDsServerInfoAnswer(DWORD dwNowMs) {
  if (!g_pHqProtocol || !g_pHqProtocol->GetDsServerInfoAns()) return 0;
  if (!g_bDsCheckStart) {
    g_bDsCheckStart = true;
    // The first answer only starts the clock; the cache is checked 300000 ms later at the
    // earliest.
    g_dwDsLastCheck = dwNowMs;
  }
  // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x00000100 is 512
  // ms.
  if ((DWORD)(dwNowMs - g_dwDsLastCheck) < kDsCheckEveryMs) return 0;
  g_dwDsLastCheck = dwNowMs;
  CheckDsCodeCache();
  if (!g_bDsCodeStale && !g_bDsTimeStale) return 1;
  // Closed first because ConnectDsHost returns at once while the host counts as online. Mode 1
  // keeps its message box away.
  CloseDsConnection();
  int result = 1;
  ConnectDsHost(1, &result, 1);
  return 2;
}
