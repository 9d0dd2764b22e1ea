// The application: CWinThread (message loop, pre-translation, idle) and CWinApp (start-up through
// AfxWinMain, document templates, command line, profile settings and the recent-file list).
#pragma once

#include <string>
#include <vector>

#include "platform/docview/stdids.h"
#include "platform/sys/cstring.h"
#include "platform/wnd/wnd.h"

class CDocTemplate;
class CDocument;

// An opaque list position, as the class library's collections hand out.
struct QelPositionTag;
typedef QelPositionTag* POSITION;

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
public:
  CWinThread();
  ~CWinThread() override;

  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  BOOL m_bAutoDelete = FALSE;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  MSG m_msgCur{};  // the message being pre-translated or dispatched

  virtual CWnd* GetMainWnd();
  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // The message loop: runs until a quit is retrieved, then returns ExitInstance().
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Handles the next message, blocking until one comes; FALSE when a quit is retrieved.
  virtual BOOL PumpMessage();
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL IsIdleMessage(MSG* pMsg);
  // A thread message (no window) through the thread's message map; TRUE when handled.
  BOOL DispatchThreadMessageEx(MSG* pMsg);

  DECLARE_MESSAGE_MAP()
};

// How the program was started: the shell command and the file it names.
class CCommandLineInfo : public CObject {
public:
  CCommandLineInfo() = default;
  virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 }
      m_nShellCommand = FileNew;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;
};

// The most recently used files, kept in the application's profile.
class CRecentFileList {
public:
  CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize,
                  int nMaxDispLen = 40);
  virtual ~CRecentFileList() = default;
  int GetSize() const { return m_nSize; }
  CString& operator[](int nIndex) { return m_arrNames[static_cast<size_t>(nIndex)]; }
  // Moves the path to the top (case-insensitive match), dropping the oldest when full.
  virtual void Add(LPCSTR lpszPathName);
  virtual void Remove(int nIndex);
  virtual void ReadList();
  virtual void WriteList();

  int m_nSize;
  UINT m_nStart;
  CString m_strSectionName;
  CString m_strEntryFormat;
  std::vector<CString> m_arrNames;
};

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
public:
  // The program's one application object (a global) registers itself here.
  explicit CWinApp(LPCSTR lpszAppName = nullptr);
  ~CWinApp() override;

  HINSTANCE m_hInstance = nullptr;
  HINSTANCE m_hPrevInstance = nullptr;
  LPSTR m_lpCmdLine = nullptr;   // the arguments after the program name, as one text (GB)
  int m_nCmdShow = SW_SHOWNORMAL;
  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszExeName = nullptr;
  LPCSTR m_pszHelpFilePath = nullptr;
  LPCSTR m_pszProfileName = nullptr;
  LPCSTR m_pszRegistryKey = nullptr;
  CRecentFileList* m_pRecentFileList = nullptr;
  int m_nNumPreviewPages = 0;

  virtual BOOL InitApplication();
  BOOL InitInstance() override;
  int ExitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG lCount) override;

  // ---- Documents.
  void AddDocTemplate(CDocTemplate* pTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
  int GetDocTemplateCount() const { return static_cast<int>(m_templates.size()); }
  virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
  virtual void AddToRecentFileList(LPCSTR lpszPathName);
  virtual BOOL SaveAllModified();
  void CloseAllDocuments(BOOL bEndSession);
  void HideApplication();

  // ---- Command line.
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

  // ---- Profile: the registry store under HKEY_CURRENT_USER\Software\<key>\<profile> once
  // SetRegistryKey was called, else the INI file m_pszProfileName.
  void SetRegistryKey(LPCSTR lpszRegistryKey);
  void SetRegistryKey(UINT nIDRegistryKey);
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  void SaveStdProfileSettings();
  UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
  CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
  BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
  BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

  // ---- Resources and cursors.
  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadCursor(LPCSTR lpszResourceName) const;
  HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;
  HCURSOR LoadOEMCursor(UINT nIDCursor) const;
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadIcon(LPCSTR lpszResourceName) const;
  HICON LoadStandardIcon(LPCSTR lpszIconName) const;
  void DoWaitCursor(int nCode);
  virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);
  BOOL Enable3dControls();

  afx_msg void OnFileNew();
  afx_msg void OnAppExit();
  afx_msg BOOL OnOpenRecentFile(UINT nID);

  // The arguments as the program got them (GB), for ParseCommandLine.
  std::vector<std::string> m_qelArgs;
  void QelSetCommandLine(int argc, char** argv);

protected:
  std::vector<CDocTemplate*> m_templates;
  std::string m_cmdLine, m_exeName, m_appName, m_profileName, m_registryKey;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
// The main window's handle, safe on any thread: on the UI thread read from the application now
// (and kept), on another thread the handle the UI thread last read (its loop reads it with every
// message). Other threads never read m_pMainWnd, which the UI thread writes; a handle gone stale
// is refused by the window layer.
HWND QelMainWindowHandle();
HINSTANCE AfxGetInstanceHandle();
LPCSTR AfxGetAppName();
// Creates the application's platform objects, then InitApplication and InitInstance; FALSE from
// InitInstance gives ExitInstance's code, else Run's (which ends with ExitInstance).
int AfxWinMain(int argc, char** argv);
// The system's request that the program end (SIGTERM, as a session's end): fn is called on the
// window thread, from its message loop, to close the program in its own order. Null restores the
// default, which ends the program at once. Needs the application object (AfxWinMain's). While a
// menu is tracked the menu is closed and fn called after its tracking call has returned.
void QelSetStopRequestHandler(void (*fn)());
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
void AfxPostQuitMessage(int nExitCode);
// The sub-text number iSubString of a text whose parts are separated by chSep.
BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep = '\n');

// Platform start-up calls of the class library. There is no OLE, COM or rich-edit library to
// start on this platform, so each has nothing to do and succeeds; controls that the program
// hosts come from the control layer.
BOOL AfxOleInit();
void AfxEnableControlContainer();
BOOL AfxInitRichEdit();
BOOL AfxInitRichEdit2();
