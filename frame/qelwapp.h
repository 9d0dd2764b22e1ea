// CQelWApp: the program's application object, its start-up sequence, shut-down, restart and
// message pre-translation.
#pragma once

#include "platform/docview/winapp.h"
#include "platform/win/wintypes.h"

class CQelWApp : public CWinApp {
 public:
  CQelWApp();

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnIdle(LONG lCount) override;

  void OnAppAbout();

  // What one start-up step tells the sequence.
  enum class StepResult { Next, End, Quit };

  // The steps, in the order InitInstance runs them (numbers as in the start-up order).
  StepResult FindProgramDir();        // 1
  StepResult OpenDebugLog();          // 2
  StepResult GuardSingleInstance();   // 3
  StepResult InitPlatform();          // 4
  StepResult PostUpdateActions();     // 5
  StepResult InitGlobalState();       // 6
  StepResult ReadEditionSwitches();   // 7
  StepResult SetupFolders();          // 8
  StepResult RestoreSettingsArchive();  // 9
  StepResult LoadUserSettings();      // 10
  StepResult ReadUpdateChannel();     // 11
  StepResult CloseOlderInstance();    // 12
  StepResult ReadVersionFile();       // 13
  StepResult CheckStrategyTrading();  // 14
  StepResult ReadFuturesSettings();   // 15
  StepResult ChooseTradingMode();     // 16
  StepResult ReadLevel2Settings();    // 17
  StepResult ClearCaches();           // 18
  StepResult LoadResourceLibrary();   // 19
  StepResult ReadBulletSettings();    // 20
  StepResult LoadFirstModules();      // 21
  StepResult CheckVersionFilesStep(); // 22
  StepResult ApplyCustomSwitches();   // 23
  StepResult LoadSettingsFiles();     // 24
  StepResult CreateConnections();     // 25
  StepResult ReadHostLists();         // 26
  StepResult LoadTradingHost();       // 27
  StepResult LoadOptionalModules();   // 28
  StepResult AdjustLoginMode();       // 29
  StepResult ShowDisclaimer();        // 30
  StepResult ShowStartupPopups();     // 31
  StepResult LoadNetworkAreas();      // 32
  StepResult StartChromeCore();       // 33
  StepResult StartEmbeddedTerminal(); // 34
  StepResult RunLogin();              // 35
  StepResult ShowSplashWindow();      // 36
  StepResult LoadMarketData();        // 37
  StepResult StartTradingFrame();     // 38
  StepResult StartFormulaEngine();    // 39
  StepResult StartHomeModules();      // 40
  StepResult ReadStatusRoll();        // 41
  StepResult LoadMoreStartupData();   // 42
  StepResult ChooseHomePage();        // 43
  StepResult LoadSectorCaches();      // 44
  StepResult RegisterDocTemplates();  // 45
  StepResult CreateMainFrame();       // 46
  StepResult PlaceMainWindow();       // 47
  StepResult RunShellCommand();       // 48
  StepResult OpenFirstView();         // 49
  StepResult FinishFirstView();       // 50
  StepResult SetMenuStyle();          // 51

  // Quit flag: the single-instance guard refused the start; ExitInstance releases nothing.
  int m_bQuit = 0;
  ULONG_PTR m_gdiplusToken = 0;
  HANDLE m_hInstanceMutex = nullptr;
  // Kept after they are handed to the platform's template list, one per template of the table.
  static const int kDocTemplateCount = 37;
  void* m_pDocTemplates[kDocTemplateCount] = {};
  HINSTANCE m_hResDll = nullptr;   // the resource library of step 19
  // The login windows' resource libraries the customisation asks for (step 19), else null.
  HINSTANCE m_hRuvekLoginRes = nullptr, m_hAldroskLoginRes = nullptr;

  DECLARE_MESSAGE_MAP()
};

// The installation check of step 22: 1 when consistent, else 0 with the reason.
int CheckVersionFiles(char* reason, size_t size);

// Splits the "externzh,<name>,<password>" command line into its second and third fields (each at
// most 49 characters); returns 1 when the line has that form and both are non-empty.
int ParseExternZhCommand(const char* cmdLine, char* name, char* password);

// The run-time advertisement-off flag: [EMBUI] NoAdvert as the start-up's customisation switches
// copied it.
extern int g_bNoAdvert;

// The mutex name of the single-instance guard for a program folder.
void BuildInstanceMutexName(const char* programDir, char* out, size_t size);

// One entry of the document-template table: the string resource (second field: the type name by
// which views are opened) and the view class paired with CComDoc and CChildFrame.
struct DocTemplateEntry {
  UINT resource;
  const char* typeName;
  const char* viewClass;
};
extern const DocTemplateEntry g_DocTemplateTable[CQelWApp::kDocTemplateCount];
