// The frame's connection commands: the re-login after a lost connection, the disconnect, the
// information host's disconnect, the host speed test with its stored choice and the updater start.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/util/appmsgbox.h"
#include "comm/autoupflag.h"
#include "comm/dsconnect.h"
#include "comm/heartbeat.h"
#include "comm/hostconnect.h"
#include "comm/hostlist.h"
#include "commdlg/hostspeeddlg.h"
#include "datastore/datacache.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/ostrid/ostrid.h"
#include "frame/frametimers.h"
#include "frame/mainframe.h"
#include "login/logodlgclassic.h"
#include "platform/sys/process.h"
#include "platform/sys/profile.h"

namespace {

// Runs the frame's connection commands and starts the updater. A re-login shows the modal login
// window and, only after OK, closes the views, replaces the quote data manager and restarts the
// heartbeat. The speed test stores the chosen host, then reconnects the extended host directly or
// posts a quote re-login. The online flags link these paths: ReconnectQuoteHost does nothing while
// the quote host's flag is set, so a path that reconnects has to clear it first. StartUpdater
// derives a package from the settings or the stored host record, asks the user and launches the
// updater process.
bool IsPlainName(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
  // Single dots pass, as in "kit.v2", but "kit..v2" is refused although each character is allowed.
  return s.find("..") == std::string::npos;
}

std::string LastElementWithoutExtension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t q = name.find_first_of("?#");
  // The query or fragment goes before the extension, so a dot inside it is not taken for the
  // extension: "pkg/kit.v2.zip?r=1.5" gives "kit.v2".
  if (q != std::string::npos) name.resize(q);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

}  // namespace

// Both kinds of record must name the configured package. The output is written only with
// kUpdateDue; every refusal leaves it untouched.
int UpdatePackageOf(const NeedAutoUpRecord& rec, const char* configuredName, std::string* package) {
  const std::string text(rec.package, strnlen(rec.package, sizeof rec.package));
  if (text.empty() || text.size() >= sizeof rec.package) return kUpdateRefused;   // unterminated
  if (rec.hostPackage) {
    // An address: only over HTTPS.
    if (text.compare(0, 8, "https://") != 0) return kUpdateRefused;
  } else if (text.find_first_of("/\\:") != std::string::npos) {
    // A package path from the host could point anywhere: only a plain name is taken.
    return kUpdateRefused;
  }
  // Only the bare name survives, even from an address: with "kit" configured, "kit.zip" becomes
  // "update/kit.zip", and the address's host and folders are dropped.
  const std::string name = LastElementWithoutExtension(text);
  if (!IsPlainName(name) || !configuredName || name != configuredName) return kUpdateRefused;
  *package = "update/" + name + ".zip";
  return kUpdateDue;
}

int CheckPendingUpdate(const std::string& bytes, const char* configuredName, std::string* package, int* level) {
  if (bytes.empty()) return kUpdateNoRecord;
  if (bytes.size() < kNeedAutoUpSize) return kUpdateRefused;   // short
  NeedAutoUpRecord rec;
  std::memcpy(&rec, bytes.data(), sizeof rec);
  if (rec.level == 0) return kUpdateNotDue;
  // The level is set before the package is checked, so it can change even when the result is
  // kUpdateRefused.
  if (level) *level = rec.level;
  return UpdatePackageOf(rec, configuredName, package);
}

// The choice goes both to the settings file and to the list in memory. An index outside the list
// returns 0 and changes neither.
int CMainFrame::StoreSpeedTestChoice(BOOL extended, int index) {
  const int kind = extended ? kListDs : kListHq;
  const HostList& list = g_HostLists[kind];
  if (index < 0 || index >= list.nCount) return 0;
  const HostListDef& def = GetHostListDef(kind);
  char value[16];
  std::snprintf(value, sizeof value, "%d", index);
  WritePrivateProfileString(def.currentSection, def.currentKey, value, g_ConnectCfg);
  g_HostLists[kind].nCurrent = static_cast<short>(index);
  return 1;
}

void CMainFrame::ReconnectQuoteHost(int mode) {
  if (g_bHostOnline[kQuoteHost]) return;
  INT_PTR result = IDCANCEL;
  {
    CLogoDlgClassic dlg(this, 0);
    // The global points at a dialog on this stack frame, so the previous value is restored before
    // the dialog goes out of scope. Catching exceptions around DoModal makes sure that restoring
    // is reached.
    CLogoDlg* previous = g_pCurLoginWnd;
    g_pCurLoginWnd = &dlg;
    try {
      result = dlg.DoModal();
    } catch (...) {
      AppMessageBox(GetSafeHwnd(), "未知错误，请重新连接!", MB_ICONWARNING);
      result = IDCANCEL;
    }
    g_pCurLoginWnd = previous;
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
  (void)mode;   // the login window has one form here
  // Any result but OK leaves the views and data as they were.
  if (result != IDOK) return;
  g_bHostOnline[kQuoteHost] = TRUE;
  // Views and strategy windows are closed while the old data manager still exists; it is deleted
  // further down. Pointers obtained from it must not be kept across a re-login.
  CloseAllViews(TRUE);
  DestroyAllStrategyWnds();
  CloseDsConnection();
  CreateDataObjects();
  if (g_pHqDataMgr) {
    g_pHqDataMgr->SaveAndFree();
    delete g_pHqDataMgr;
  }
  g_pHqDataMgr = new CHqDataMgr;
  if (!g_pHqDataMgr->LoadCodeTables(false)) {
    AppMessageBox(GetSafeHwnd(), "数据初始化错误，程序退出!", MB_ICONERROR);
    // The close is posted, so this method returns first, without restarting the heartbeat or
    // counting the re-login.
    g_bForceClose = 1;
    PostMessage(WM_CLOSE, 0, 0);
    return;
  }
  m_warn.ResetHits();
  ResetMineScan(TRUE);
  RepaintStatusWindow();
  DecideDsConnect();
  if (GetPrivateProfileInt("INFOHOST", "Info", 0, g_ConnectCfg) && !INFO_IsConnect()) PostMessage(WM_COMMAND, 33305, 0);
  // One heartbeat thread: the old one is joined (5 s at most) before a new one starts.
  const BOOL stopped = StopHeartbeatThread(5000);
  // If the old thread does not end in time no second one is started, yet the re-login still
  // counts.
  if (stopped) StartHeartbeatThread();
  ++m_nRelogins;
}

void CMainFrame::OnReconnectQuoteHost() { ReconnectQuoteHost(0); }

void CMainFrame::OnReconnectAfterSpeedTest() { ReconnectQuoteHost(1); }

void CMainFrame::OnCancelPopupsAndReconnect() {
  CloseModalPopups();
  // Posted rather than called, so the login starts from the message queue after this handler has
  // returned.
  PostMessage(WM_COMMAND, kCmdConnectQuote, 0);
}

void CMainFrame::OnUpdateReconnectQuoteHost(CCmdUI* ui) {
  CHostConnect* c = GetHostConnect(kQuoteHost);
  // Both the online flag and the connection itself must be down; a missing connection object
  // counts as down.
  ui->Enable(!g_bHostOnline[kQuoteHost] && !(c && c->IsConnected()));
}

void CMainFrame::OnDisconnectQuoteHost() {
  if (!g_bHostOnline[kQuoteHost]) return;
  // The heartbeat is stopped ahead of closing the connection it belongs to, with a wait of at most
  // 5 seconds.
  StopHeartbeatThread(5000);
  if (CHostConnect* c = GetHostConnect(kQuoteHost)) c->Close();
  g_bHostOnline[kQuoteHost] = FALSE;
  RepaintStatusWindow();
}

void CMainFrame::OnUpdateDisconnectQuoteHost(CCmdUI* ui) { ui->Enable(g_bHostOnline[kQuoteHost] ? TRUE : FALSE); }

void CMainFrame::OnDisconnectInfo() {
  if (!GetPrivateProfileInt("INFOHOST", "Info", 0, g_ConnectCfg)) return;
  // The information library (Ostrid) never connects: nothing to disconnect.
  m_nInfoResetMark = 100;
}

void CMainFrame::OnUpdateDisconnectInfo(CCmdUI* ui) { ui->SetCheck(INFO_IsConnect() ? 1 : 0); }

void CMainFrame::TestHostSpeed() {
  CHostSpeedDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // A choice that cannot be stored ends here, before any connection is touched.
  if (!StoreSpeedTestChoice(dlg.m_bExtPick, dlg.m_nChosenHost)) return;
  if (dlg.m_bExtPick) {
    if (g_bHostOnline[kExtHost]) CloseDsConnection();
    int connected = 0;
    ConnectDsHost(1, &connected, 0);
    return;
  }
  if (g_bHostOnline[kQuoteHost]) {
    StopHeartbeatThread(5000);
    if (CHostConnect* c = GetHostConnect(kQuoteHost)) c->Close();
    // Without clearing this flag the command posted below would return at once in
    // ReconnectQuoteHost.
    g_bHostOnline[kQuoteHost] = FALSE;
  }
  PostMessage(WM_COMMAND, kCmdReconnectAfterSpeedTest, 0);
}

void CMainFrame::OnTestHostSpeed() { TestHostSpeed(); }

void CMainFrame::StartUpdater() {
  char name[64] = {};
  GetPrivateProfileString("Other", "AutoUpZip", "qelw3_tcpip", name, sizeof name, g_ConnectCfg);
  std::string package;
  // The settings branch never changes this, so it asks with the optional wording; only a host
  // record can raise it to 2.
  int level = 1;
  // With NoAutoup set the package comes from the settings alone and the host's record is not read.
  // Server and name are joined directly, with no slash added between them.
  if (GetPrivateProfileInt("Other", "NoAutoup", 0, g_ConnectCfg)) {
    char server[256] = {};
    GetPrivateProfileString("Other", "AutoUpServer", "", server, sizeof server, g_ConnectCfg);
    if (!IsPlainName(name) || std::strncmp(server, "https://", 8) != 0) return;
    package = std::string(server) + name + ".zip";
  } else {
    std::string bytes;
    NeedAutoUpRecord rec;
    // A failed read leaves the bytes empty, which CheckPendingUpdate reports as kUpdateNoRecord.
    if (ReadNeedAutoUpFlag(&rec)) bytes.assign(reinterpret_cast<const char*>(&rec), sizeof rec);
    const int state = CheckPendingUpdate(bytes, name, &package, &level);
    if (state == kUpdateNoRecord) {
      AppMessageBox(GetSafeHwnd(), "无相关升级信息.请连接行情主站!", MB_ICONINFORMATION);
      return;
    }
    if (state == kUpdateNotDue) {
      AppMessageBox(GetSafeHwnd(), "当前程序不需要升级或不在升级时间内!", MB_ICONINFORMATION);
      return;
    }
    // A refused record ends without a message, unlike the two cases above.
    if (state != kUpdateDue) return;
  }
  // Never silent: the user consents to every update, a forced one too.
  if (AppMessageBox(GetSafeHwnd(), level >= 2 ? "必须升级到新版本才能继续使用,是否现在升级?" : "有新版本可以升级,是否现在升级?",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The updater unpacks only a package whose SHA-256 Connect.cfg [AutoupSHA256] lists.
  const std::string program = std::string(g_ProgramDir) + "Sorvane.exe";
  // The first word fills the program name's place; the quotes keep the fields joined by "&"
  // together as one argument. The last field is 1 for level 2 and above, else 0.
  std::string args = "Sorvane \"" + package + "&qelw&" + g_MAINVERSION + "&" + (level >= 2 ? "1" : "0") + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcessA takes the command line as a writable buffer, hence a string of its own.
  std::string line = args;
  if (CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, g_ProgramDir, &si, &pi)) {
    g_bAutoUpStarted = 1;
    // Closing the two handles does not end the updater; it only releases this program's
    // references.
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
}

void CMainFrame::OnStartUpdater() { StartUpdater(); }
