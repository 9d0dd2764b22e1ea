// CWinThread and CWinApp: AfxWinMain, the message loop with pre-translation and idle processing,
// document templates, the command line, profile settings and the recent-file list.
#include <atomic>
#include <string>
#include <vector>
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "platform/ctl/menu.h"
#include "platform/docview/doctemplate.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"
#include "platform/sys/resource.h"
#include "platform/sys/thread.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/winapi.h"

namespace {

// The constructor of CWinApp sets this and its destructor clears it. AfxGetThread returns the same
// object whichever thread asks.
CWinApp* g_app = nullptr;
QApplication* g_qapp = nullptr;
// The main window's handle as the UI thread last saw it, for the other threads.
std::atomic<HWND> g_mainHwnd{nullptr};

// Runs for messages on their way to dispatch. It refreshes the main window's handle for the other
// threads and records the message in m_msgCur before the virtual PreTranslateMessage sees it.
// Without an application object only the window's own parent chain is walked.
BOOL PreTranslateHook(MSG* m) {
  QelMainWindowHandle();
  CWinThread* t = AfxGetThread();
  if (!t) return m->hwnd ? CWnd::WalkPreTranslateTree(nullptr, m) : FALSE;
  t->m_msgCur = *m;
  return t->PreTranslateMessage(m);
}

BOOL IdleHook(long count) {
  QelMainWindowHandle();
  CWinThread* t = AfxGetThread();
  return t ? t->OnIdle(count) : FALSE;
}

// The end of the thread's main window ends its message loop.
void NcDestroyHook(CWnd* w) {
  CWinThread* t = AfxGetThread();
  if (!t) return;
  // The pointers are cleared here because the window object may delete itself right after this.
  // The stored handle is cleared too, so that other threads stop seeing a dead window.
  if (t->m_pMainWnd == w) {
    AfxPostQuitMessage(0);
    t->m_pMainWnd = nullptr;
    g_mainHwnd.store(nullptr);
  }
  if (t->m_pActiveWnd == w) t->m_pActiveWnd = nullptr;
}

std::string Quote(const std::string& arg) {
  // An empty argument is quoted as well, otherwise it would vanish from the joined command line.
  if (arg.find(' ') == std::string::npos && arg.find('\t') == std::string::npos && !arg.empty())
    return arg;
  return "\"" + arg + "\"";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread() : m_nThreadID(GetCurrentThreadId()) {}
CWinThread::~CWinThread() = default;

// The active window takes precedence, so AfxGetMainWnd can return something other than m_pMainWnd.
// Code that needs the real main window, such as the idle update and Run, reads the member
// directly.
CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd; }
BOOL CWinThread::InitInstance() { return FALSE; }
int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinThread::Run() {
  int code = QelRunMessageLoop();
  // The loop's exit code is packed into a WM_QUIT message because ExitInstance takes its result
  // from m_msgCur.wParam.
  m_msgCur = MSG{};
  m_msgCur.message = WM_QUIT;
  m_msgCur.wParam = static_cast<WPARAM>(code);
  QelSetQuitting(TRUE);
  return ExitInstance();
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  // A message without a window was posted to the thread, so it is looked up in the message map
  // instead of walking any windows.
  if (!pMsg->hwnd) return DispatchThreadMessageEx(pMsg);
  CWnd* main = AfxGetMainWnd();
  if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, pMsg)) return TRUE;
  // A message of a modeless window outside the main window still passes the main window's
  // pre-translation (its accelerators).
  if (main && main->m_hWnd) {
    CWnd* w = CWnd::FromHandle(pMsg->hwnd);
    // Windows under the main window were already walked up to it above, so this test keeps its
    // pre-translation from running twice for one message.
    if (w && w->GetTopLevelParent() != main) return main->PreTranslateMessage(pMsg);
  }
  return FALSE;
}

BOOL CWinThread::PumpMessage() { return QelPumpOneMessage(); }

BOOL CWinThread::OnIdle(LONG lCount) {
  // User interface updates happen only in the first idle round. The main window gets the message
  // itself as well as its descendants.
  if (lCount <= 0) {
    CWnd* main = m_pMainWnd;
    if (main && main->m_hWnd && main->IsWindowVisible()) {
      main->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
      main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
      // The other frames too (floating bars live in small frames of their own).
      std::vector<HWND> frames;
      // The handles are gathered first and visited afterwards, so update handlers that create or
      // destroy windows do not disturb the enumeration. A handle with no permanent object behind
      // it is skipped below.
      EnumWindows([](HWND h, LPARAM l) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
        return TRUE;
      }, reinterpret_cast<LPARAM>(&frames));
      for (HWND h : frames) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (!w || w == main || !w->IsWindowVisible() || !w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) continue;
        w->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
      }
    }
  }
  return lCount < 0;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
  const AFX_MSGMAP_ENTRY* e = QelFindMessageEntry(pMsg->message);
  // TRUE means that a handler was found and called. Whatever the handler leaves in the arguments
  // is not looked at.
  if (!e) return FALSE;
  QelMsgArgs a{pMsg->message, pMsg->wParam, pMsg->lParam, 0, 0, nullptr, 0, TRUE};
  e->pfn(this, a);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
void CCommandLineInfo::ParseParam(const char* p, BOOL bFlag, BOOL) {
  if (bFlag) {
    // Compares whole words without regard to case, so "PT" matches "pt" while "p" does not. The
    // lengths are compared first, which keeps the loop inside both strings.
    auto is = [&](const char* s) {
      size_t n = std::strlen(s);
      if (std::strlen(p) != n) return false;
      for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(p[i])) != std::tolower(static_cast<unsigned char>(s[i])))
          return false;
      return true;
    };
    if (is("pt")) m_nShellCommand = FilePrintTo;
    else if (is("p")) m_nShellCommand = FilePrint;
    else if (is("Unregister") || is("Unregserver")) m_nShellCommand = AppUnregister;
    else if (is("dde")) m_nShellCommand = FileDDE;
    else if (is("Embedding")) { m_bRunEmbedded = TRUE; m_bShowSplash = FALSE; }
    else if (is("Automation")) { m_bRunAutomated = TRUE; m_bShowSplash = FALSE; }
    else if (is("nologo")) m_bShowSplash = FALSE;
    // An unknown flag is ignored and leaves the command unchanged.
    return;
  }
  // The first plain argument is the file, and further ones count only for printing to a named
  // printer. For example, "/pt a.txt P D O" gives the file a.txt, printer P, driver D and port O.
  if (m_strFileName.IsEmpty() && (m_nShellCommand == FileNew || m_nShellCommand == FileOpen ||
                                  m_nShellCommand == FilePrint || m_nShellCommand == FilePrintTo)) {
    m_strFileName = p;
    // A file name turns the new-file command into opening, while the print commands keep their own
    // kind.
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
  } else if (m_nShellCommand == FilePrintTo) {
    if (m_strPrinterName.IsEmpty()) m_strPrinterName = p;
    else if (m_strDriverName.IsEmpty()) m_strDriverName = p;
    else if (m_strPortName.IsEmpty()) m_strPortName = p;
  }
}

// ---------------------------------------------------------------------------------------------
CRecentFileList::CRecentFileList(UINT nStart, LPCSTR section, LPCSTR format, int nSize, int)
    : m_nSize(nSize < 0 ? 0 : nSize), m_nStart(nStart), m_strSectionName(section),
      m_strEntryFormat(format), m_arrNames(static_cast<size_t>(m_nSize)) {}

void CRecentFileList::Add(LPCSTR path) {
  if (!path || !*path || m_nSize == 0) return;
  // Starting from the last slot means that a path not yet listed pushes out the oldest one. With
  // A, B, C, adding D gives D, A, B, while adding B only moves it up and gives B, A, C.
  int found = m_nSize - 1;
  for (int i = 0; i < m_nSize; ++i)
    if (m_arrNames[i].CompareNoCase(path) == 0) {
      found = i;
      break;
    }
  for (int i = found; i > 0; --i) m_arrNames[i] = m_arrNames[i - 1];
  m_arrNames[0] = path;
}

void CRecentFileList::Remove(int n) {
  if (n < 0 || n >= m_nSize) return;
  // Later names move up so that no gap is left: removing slot 0 from A, B, C gives B, C and an
  // empty slot.
  for (int i = n; i < m_nSize - 1; ++i) m_arrNames[i] = m_arrNames[i + 1];
  m_arrNames[m_nSize - 1].Empty();
}

namespace {
// The entry name of file n: the list's entry format ("File%d") with its "%d" replaced by n (the
// format is never handed to printf).
std::string RecentEntryName(const CString& format, int n) {
  std::string name(format.GetString());
  const size_t at = name.find("%d");
  const std::string number = std::to_string(n);
  // A format without "%d" gets the number at its end, so both "File%d" and "File" give "File3" for
  // file 3.
  if (at == std::string::npos) return name + number;
  return name.replace(at, 2, number);
}
}  // namespace

void CRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (int i = 0; i < m_nSize; ++i) {
    // Entries are numbered from 1 and slots from 0, so slot 0 is read from "File1". WriteList must
    // count the same way.
    const std::string entry = RecentEntryName(m_strEntryFormat, i + 1);
    m_arrNames[i] = app->GetProfileString(m_strSectionName, entry.c_str(), "");
  }
}

// An empty slot is written as a null value, which WriteProfileString takes as a deletion. Without
// that, a file removed from the list would come back at the next start.
void CRecentFileList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (int i = 0; i < m_nSize; ++i) {
    const std::string entry = RecentEntryName(m_strEntryFormat, i + 1);
    app->WriteProfileString(m_strSectionName, entry.c_str(),
                            m_arrNames[i].IsEmpty() ? nullptr : m_arrNames[i].GetString());
  }
}

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
  ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) {
  if (appName) {
    // The name is copied into a member so that m_pszAppName stays valid. Without a name,
    // QelSetCommandLine fills it in later.
    m_appName = appName;
    m_pszAppName = m_appName.c_str();
  }
  // The object must be constructed before AfxWinMain runs, since that function finds the
  // application through this pointer and gives up with -1 when it is null.
  g_app = this;
  QelSetPreTranslateHook(&PreTranslateHook);
  QelSetIdleHook(&IdleHook);
  QelSetNcDestroyHook(&NcDestroyHook);
}

CWinApp::~CWinApp() {
  // The application owns the recent-file list and every template passed to AddDocTemplate, so
  // callers must not delete them.
  delete m_pRecentFileList;
  for (CDocTemplate* t : m_templates) delete t;
  // The pointer is cleared only if it still names this object, since a later application object
  // may have replaced it.
  if (g_app == this) g_app = nullptr;
}

void CWinApp::QelSetCommandLine(int argc, char** argv) {
  m_qelArgs.clear();
  m_cmdLine.clear();
  for (int i = 0; i < argc; ++i) {
    // Arguments are kept in the GB code page, the encoding of the program's narrow strings.
    // Argument 0 goes into m_qelArgs only, so the arguments prog, a b and c give the command line
    // "a b" c.
    std::string gb = QelFromUtf8(argv[i] ? argv[i] : "", CP_GB);
    m_qelArgs.push_back(gb);
    if (i == 0) continue;
    if (i > 1) m_cmdLine += ' ';
    m_cmdLine += Quote(gb);
  }
  // This points into m_cmdLine, so any later change to that string must set the pointer again. The
  // other name pointers below depend on their strings in the same way.
  m_lpCmdLine = m_cmdLine.data();
  std::string exe = m_qelArgs.empty() ? std::string("QelW") : m_qelArgs[0];
  // Directory and last extension are cut off: "/opt/x/Tool.bin" becomes "Tool", and the profile is
  // then "Tool.INI". A dot in first position is kept, so a name like ".tool" does not become
  // empty.
  size_t slash = exe.find_last_of("/\\");
  if (slash != std::string::npos) exe = exe.substr(slash + 1);
  size_t dot = exe.rfind('.');
  if (dot != std::string::npos && dot > 0) exe = exe.substr(0, dot);
  m_exeName = exe;
  m_pszExeName = m_exeName.c_str();
  m_hInstance = reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr));
  // A name given to the constructor wins, then the title in the resources, and last the name of
  // the executable.
  if (!m_pszAppName) {
    char title[256];
    if (LoadStringA(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, title, sizeof title) > 0)
      m_appName = title;
    else
      m_appName = m_exeName;
    m_pszAppName = m_appName.c_str();
  }
  m_profileName = m_exeName + ".INI";
  m_pszProfileName = m_profileName.c_str();
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
  // AfxWinMain also reaches this after a failed InitInstance, so the settings are written on that
  // path too.
  SaveStdProfileSettings();
  return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run() {
  // A program that started without a main window has nothing to run.
  if (!m_pMainWnd) AfxPostQuitMessage(0);
  return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) {
  // Round 0 updates the user interface and the templates and asks for another round. Round 1 gives
  // the base class its turn, and the result is FALSE from then on, which lets the loop wait for
  // messages.
  if (lCount <= 0) {
    CWinThread::OnIdle(lCount);
    for (CDocTemplate* t : m_templates) t->OnIdle();
  } else if (lCount == 1) {
    CWinThread::OnIdle(lCount);
  }
  return lCount < 1;
}

void CWinApp::AddDocTemplate(CDocTemplate* t) {
  if (!t) return;
  t->LoadTemplate();
  m_templates.push_back(t);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  // A position is the template's index plus one, so that null can mean the end. With two templates
  // the walk goes 1, 2, null.
  return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
  size_t i = reinterpret_cast<uintptr_t>(pos);
  // Zero and positions past the end both finish the walk, for instance when the position does not
  // belong to this list.
  if (i == 0 || i > m_templates.size()) {
    pos = nullptr;
    return nullptr;
  }
  CDocTemplate* t = m_templates[i - 1];
  pos = i < m_templates.size() ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(i + 1)) : nullptr;
  return t;
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path) {
  if (!path || !*path) return nullptr;
  // An open document of that path is brought forward instead.
  for (CDocTemplate* t : m_templates) {
    POSITION p = t->GetFirstDocPosition();
    while (p) {
      CDocument* d = t->GetNextDoc(p);
      // Paths are compared without regard to case, and the open document is returned without being
      // loaded again. It is returned even if it has no view to bring forward.
      if (d->GetPathName().CompareNoCase(path) == 0) {
        POSITION vp = d->GetFirstViewPosition();
        if (CView* v = d->GetNextView(vp))
          if (CFrameWnd* f = v->GetParentFrame()) f->ActivateFrame();
        return d;
      }
    }
  }
  // The dot stays part of the extension because the templates' filter extensions carry one too:
  // "a.b.TXT" is compared as ".TXT" and matches ".txt". The first matching template wins.
  const char* dot = std::strrchr(path, '.');
  CDocTemplate* best = nullptr;
  for (CDocTemplate* t : m_templates) {
    CString ext;
    if (dot && t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() && ext.CompareNoCase(dot) == 0) {
      best = t;
      break;
    }
  }
  // A lone template takes files of any extension. With several templates, a file that none of them
  // claims is not opened.
  if (!best && m_templates.size() == 1) best = m_templates.front();
  return best ? best->OpenDocumentFile(path) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCSTR path) {
  if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

BOOL CWinApp::SaveAllModified() {
  for (CDocTemplate* t : m_templates)
    if (!t->SaveAllModified()) return FALSE;
  return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  for (CDocTemplate* t : m_templates) t->CloseAllDocuments(bEndSession);
}

void CWinApp::HideApplication() {
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  for (size_t i = 1; i < m_qelArgs.size(); ++i) {
    const char* p = m_qelArgs[i].c_str();
    BOOL flag = p[0] == '-' || p[0] == '/';
    if (flag) ++p;
    info.ParseParam(p, flag, i + 1 == m_qelArgs.size());
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // The command is routed first so that a derived class with its own handler for it comes
      // before the default. Success is judged by whether a main window exists afterwards.
      if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
      return TRUE;
    default:
      // Printing, DDE and unregistering are not offered by this layer.
      return FALSE;
  }
}

void CWinApp::OnFileNew() {
  if (m_templates.empty()) return;
  // With several templates the platform asks which one; that choice is the dialog layer's, so
  // only a single template opens here.
  if (m_templates.size() == 1) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit() {
  // Closing is requested by message, which gives the main window the chance to refuse. If it does
  // close, NcDestroyHook ends the message loop.
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
  if (!m_pRecentFileList) return FALSE;
  int n = static_cast<int>(nID - ID_FILE_MRU_FILE1);
  // FALSE for a slot that is out of range or empty tells the routing that the command was not
  // handled here.
  if (n < 0 || n >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[n].IsEmpty()) return FALSE;
  // A file that can no longer be opened is taken off the list. The command still counts as
  // handled.
  if (!OpenDocumentFile((*m_pRecentFileList)[n])) m_pRecentFileList->Remove(n);
  return TRUE;
}

void CWinApp::SetRegistryKey(LPCSTR key) {
  m_registryKey = key ? key : "";
  m_pszRegistryKey = m_registryKey.c_str();
  // The profile name becomes one level of a registry path here, so it is the application's name
  // without ".INI". With a key set, the profile methods below use the registry instead of the INI
  // file, so this belongs before LoadStdProfileSettings.
  m_profileName = m_pszAppName ? m_pszAppName : m_exeName;
  m_pszProfileName = m_profileName.c_str();
}

void CWinApp::SetRegistryKey(UINT id) {
  char text[256];
  if (LoadStringA(AfxGetResourceHandle(), id, text, sizeof text) > 0) SetRegistryKey(text);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  // The limit matches the 16 command ids from ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE16. A further
  // entry would have no command to open it.
  if (nMaxMRU > 16) nMaxMRU = 16;
  // A repeated call replaces the old list, and a size of 0 leaves no list at all, which the other
  // methods check for.
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  if (nMaxMRU) {
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(nMaxMRU));
    m_pRecentFileList->ReadList();
  }
  m_nNumPreviewPages = static_cast<int>(GetProfileInt("Settings", "PreviewPages", 0));
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  if (m_nNumPreviewPages) WriteProfileInt("Settings", "PreviewPages", m_nNumPreviewPages);
}

namespace {
// HKEY_CURRENT_USER\Software\<key>\<profile>\<section>, made when writing.
HKEY SectionKey(const std::string& regKey, const std::string& profile, LPCSTR section, bool create) {
  std::string path = "Software\\" + regKey + "\\" + profile + "\\" + (section ? section : "");
  // Reading never creates keys, so asking for an unknown section leaves the registry as it was and
  // the caller falls back to its default. The caller must close the key it gets.
  HKEY k = nullptr;
  LSTATUS r = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_READ,
                                       nullptr, &k, nullptr)
                     : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k);
  return r == ERROR_SUCCESS ? k : nullptr;
}
}  // namespace

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int def) {
  if (!m_registryKey.empty()) {
    HKEY k = SectionKey(m_registryKey, m_profileName, section, false);
    if (!k) return static_cast<UINT>(def);
    DWORD type = 0, value = 0, size = sizeof value;
    LSTATUS r = RegQueryValueExA(k, entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(k);
    // A value of another type gives the default, as does one too large for the four bytes, because
    // the query then fails.
    return r == ERROR_SUCCESS && type == REG_DWORD ? value : static_cast<UINT>(def);
  }
  return GetPrivateProfileInt(section, entry, def, m_profileName.c_str());
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR def) {
  if (!m_registryKey.empty()) {
    HKEY k = SectionKey(m_registryKey, m_profileName, section, false);
    if (!k) return CString(def);
    DWORD type = 0, size = 0;
    // The first query asks only for type and size, so that the buffer can be made to fit.
    if (RegQueryValueExA(k, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) {
      RegCloseKey(k);
      return CString(def);
    }
    // The extra zero byte ends the text even if the stored value has no terminator of its own.
    std::string buf(size + 1, '\0');
    DWORD got = size;
    LSTATUS r = RegQueryValueExA(k, entry, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &got);
    RegCloseKey(k);
    if (r != ERROR_SUCCESS) return CString(def);
    return CString(buf.c_str());
  }
  char buf[4096];
  GetPrivateProfileString(section, entry, def ? def : "", buf, sizeof buf, m_profileName.c_str());
  return CString(buf);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  if (!m_registryKey.empty()) {
    HKEY k = SectionKey(m_registryKey, m_profileName, section, true);
    if (!k) return FALSE;
    // A negative number survives the trip: -1 is stored as 0xFFFFFFFF and becomes -1 again when
    // the result of GetProfileInt is cast to int.
    DWORD v = static_cast<DWORD>(value);
    LSTATUS r = RegSetValueExA(k, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return WritePrivateProfileString(section, entry, text, m_profileName.c_str());
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  if (!m_registryKey.empty()) {
    HKEY k = SectionKey(m_registryKey, m_profileName, section, true);
    if (!k) return FALSE;
    // The stored size includes the terminating zero. A null value deletes the entry instead.
    LSTATUS r = value ? RegSetValueExA(k, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                       static_cast<DWORD>(std::strlen(value) + 1))
                      : RegDeleteValueA(k, entry);
    RegCloseKey(k);
    // Deleting an entry that was not there counts as success, since the result is the same.
    return r == ERROR_SUCCESS || (!value && r == ERROR_FILE_NOT_FOUND);
  }
  return WritePrivateProfileString(section, entry, value, m_profileName.c_str());
}

HCURSOR CWinApp::LoadCursor(UINT id) const {
  return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
}
HCURSOR CWinApp::LoadCursor(LPCSTR name) const { return ::LoadCursor(AfxGetResourceHandle(), name); }
// A null instance asks for the system's own cursors, while LoadCursor looks in the program's
// resources.
HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const { return ::LoadCursor(nullptr, name); }
HCURSOR CWinApp::LoadOEMCursor(UINT id) const { return ::LoadCursor(nullptr, MAKEINTRESOURCE(id)); }
HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
HICON CWinApp::LoadIcon(LPCSTR name) const { return ::LoadIcon(AfxGetResourceHandle(), name); }
HICON CWinApp::LoadStandardIcon(LPCSTR name) const { return ::LoadIcon(nullptr, name); }
void CWinApp::DoWaitCursor(int code) { QelDoWaitCursor(code); }

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT) {
  CWnd* main = AfxGetMainWnd();
  // The box is owned by the current main window, or by none before there is one, and has the
  // application's name as its caption.
  return MessageBoxA(main ? main->GetSafeHwnd() : nullptr, prompt, m_pszAppName, type);
}

// The controls of this layer always draw themselves in three dimensions.
BOOL CWinApp::Enable3dControls() { return TRUE; }

// ---------------------------------------------------------------------------------------------
CWinApp* AfxGetApp() { return g_app; }
CWinThread* AfxGetThread() { return g_app; }

CWnd* AfxGetMainWnd() {
  CWinThread* t = AfxGetThread();
  return t ? t->GetMainWnd() : nullptr;
}

HWND QelMainWindowHandle() {
  // Other threads must not follow the window pointers, which the UI thread changes without a lock.
  // They get the last stored handle, which can lag behind until the UI thread handles a message or
  // goes idle.
  if (!QelIsUiThread()) return g_mainHwnd.load();
  CWnd* main = AfxGetMainWnd();
  HWND h = main ? main->GetSafeHwnd() : nullptr;
  g_mainHwnd.store(h);
  return h;
}

HINSTANCE AfxGetInstanceHandle() {
  // The fallback serves callers that run before QelSetCommandLine has set the instance.
  return g_app && g_app->m_hInstance ? g_app->m_hInstance : reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr));
}

LPCSTR AfxGetAppName() { return g_app ? g_app->m_pszAppName : nullptr; }

void AfxPostQuitMessage(int code) { PostQuitMessage(code); }

int AfxMessageBox(LPCSTR text, UINT type, UINT help) {
  if (g_app) return g_app->DoMessageBox(text, type, help);
  return MessageBoxA(nullptr, text, nullptr, type);
}

int AfxMessageBox(UINT id, UINT type, UINT help) {
  char text[1024];
  // A missing string still brings up a box, with empty text. The string's id serves as the help
  // context when the caller gave none.
  if (LoadStringA(AfxGetResourceHandle(), id, text, sizeof text) <= 0) text[0] = 0;
  return AfxMessageBox(text, type, help == (UINT)-1 ? id : help);
}

BOOL AfxExtractSubString(CString& out, LPCSTR full, int n, char sep) {
  out.Empty();
  if (!full) return FALSE;
  const char* p = full;
  // Skips n separators, so for "a,b,c" and a comma, n = 1 gives "b" and n = 3 gives FALSE with an
  // empty result. An empty field, as in "a,,b" with n = 1, is found and returns TRUE.
  while (n-- > 0) {
    p = std::strchr(p, sep);
    if (!p) return FALSE;
    ++p;
  }
  const char* e = std::strchr(p, sep);
  out = CString(p, e ? static_cast<int>(e - p) : static_cast<int>(std::strlen(p)));
  return TRUE;
}

BOOL AfxOleInit() { return TRUE; }
void AfxEnableControlContainer() {}
BOOL AfxInitRichEdit() { return TRUE; }
BOOL AfxInitRichEdit2() { return TRUE; }

namespace {

// The stop signal reaches the window thread through a pipe: the handler only writes a byte.
int g_stopPipe[2] = {-1, -1};
QSocketNotifier* g_stopNotifier = nullptr;
void (*g_stopHandler)() = nullptr;

void OnStopSignal(int) {
  const char b = 1;
  // A signal handler may call very little, and write is among what is allowed. If the pipe is full
  // the byte is dropped, which loses nothing because a request is already waiting.
  if (g_stopPipe[1] >= 0) (void)!::write(g_stopPipe[1], &b, 1);
}

// A menu being tracked is closed first and the request served once its tracking call has
// returned: the handler closes windows that the code which opened the menu still goes on with.
void ServeStopRequest() {
  // The handler can be removed during the timer's wait, so it is checked again at each attempt.
  if (!g_stopHandler) return;
  if (QelTrackingMenu(nullptr)) {
    EndMenu();
    QTimer::singleShot(10, &ServeStopRequest);
    return;
  }
  g_stopHandler();
}

}  // namespace

void QelSetStopRequestHandler(void (*fn)()) {
  g_stopHandler = fn;
  // Only the signal's default action is restored. The pipe and its notifier stay for a later call.
  if (!fn) {
    std::signal(SIGTERM, SIG_DFL);
    return;
  }
  if (!g_stopNotifier) {
    // The notifier needs Qt's application object, so this has to be called after AfxWinMain has
    // made it, for example from InitInstance. Non-blocking ends let the reading loop stop once the
    // pipe is empty and keep the signal handler from hanging.
    if (!QCoreApplication::instance() || ::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_stopNotifier = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_stopNotifier, &QSocketNotifier::activated, [] {
      char b[16];
      // The pipe is drained completely, so several signals in quick succession become one request.
      while (::read(g_stopPipe[0], b, sizeof b) > 0) {}
      ServeStopRequest();
    });
  }
  // The signal is hooked last, when the pipe it writes to already exists. SA_RESTART lets
  // interrupted system calls go on instead of failing.
  struct sigaction sa = {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
}

int AfxWinMain(int argc, char** argv) {
  static int s_argc = 0;  // Qt keeps a reference to the count
  static std::vector<char*> s_argv;
  s_argc = argc;
  // Qt may remove arguments it recognises from this copy, while QelSetCommandLine below still gets
  // the full original list. Both are static because Qt goes on using them after this call.
  s_argv.assign(argv, argv + argc);
  s_argv.push_back(nullptr);
  if (!QCoreApplication::instance()) g_qapp = new QApplication(s_argc, s_argv.data());
  // The thread is noted before the application does any work, since QelMainWindowHandle depends on
  // knowing which one is the UI thread.
  QelNoteUiThread();
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_nThreadID = GetCurrentThreadId();
  app->QelSetCommandLine(argc, argv);
  int code = -1;
  if (!app->InitApplication()) {
    QelSetQuitting(TRUE);
    return code;
  }
  if (!app->InitInstance()) {
    // The window is destroyed while the hooks still work, and NcDestroyHook then posts a quit of
    // its own. The pending quit code is collected afterwards and put into m_msgCur, where
    // ExitInstance looks for it, just as Run does.
    if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
    QelSetQuitting(TRUE);
    int quit = 0;
    QelQuitPending(&quit);
    app->m_msgCur = MSG{};
    app->m_msgCur.message = WM_QUIT;
    app->m_msgCur.wParam = static_cast<WPARAM>(quit);
    code = app->ExitInstance();
  } else {
    code = app->Run();
  }
  return code;
}
