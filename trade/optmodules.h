// The optional outside modules: each loaded by its file name from the program's folders when
// present, else its built-in stand-in (it loads, reports "not present" and offers no entry), with
// its entries looked up by name (null for a stand-in or a missing entry) and its release entry.
#pragma once

#include <string>

#include "extlibs/vandel/vandel.h"
#include "platform/win/wintypes.h"

enum OptModuleId {
  kOptBigData,        // Tarnovek, the big-data module
  kOptFutures,        // Ebraxon, the futures trade plug-in
  kOptChromeCore,     // the Chrome-core browser module
  kOptSectorMap,      // Tessalin
  kOptCloudCalc,      // Nimbarat
  kOptAssetAnalysis,  // Lombrec
  kOptTPEngine,       // Wunsa, the trading-platform and data engine
  kOptReportLib,      // Faldrin
  kOptBrokerRun,      // Ravinor, the broker-service module
  kOptEmbTerminal,    // Elvask, the embedded broker terminal
  kOptIm,             // Ruvek, instant messaging
  kOptStockPool,      // Harvol
  kOptXmlGrid,        // Zintar
  kOptCalculator,     // the calculator module
  kOptMail,           // Vespin (GNPlugins)
  kOptPortfolio,      // Pomril, the investment-portfolio library
  kOptModuleCount
};

struct OptModuleDef {
  const char* title;
  const char* folder;   // a sub-folder of the program folder, or null
  const char* file;
  const char* init;     // its start entry (OptModuleInitFn)
  const char* exit;     // its release entry, may be missing in the module
  bool standIn;         // missing, it is replaced by its stand-in; else the loader fails
};
extern const OptModuleDef kOptModules[kOptModuleCount];

// The program's callbacks every module gets at its start.
struct OptModuleCallbacks {
  CalcDataCallBackFunc data;
  CalcCmdCallBackFunc cmd;
  CalcInfoCallBackFunc info;
};
void SetOptModuleCallbacks(const OptModuleCallbacks& callbacks);
// A real module's start entry (program folder, user folder, flag, callbacks): nonzero started.
typedef BOOL (*OptModuleInitFn)(const char* programDir, const char* userDir, int flag,
                                const OptModuleCallbacks* callbacks);
typedef void (*OptModuleExitFn)();

// Loads and starts the module: TRUE for the real module started or its stand-in, FALSE when its
// file is there but cannot be loaded, lacks its start entry or refuses to start (nothing is kept
// then), and for a missing module without a stand-in. Loading again keeps what is loaded.
BOOL StartOptModule(OptModuleId id, int flag);
// Calls the exit entry and unloads; a no-op when it is not loaded.
void FreeOptModule(OptModuleId id);
BOOL IsOptModuleLoaded(OptModuleId id);
// The real module is loaded (a stand-in reports "not present").
BOOL IsOptModulePresent(OptModuleId id);
// The entry of the loaded real module, or null.
void* OptModuleEntry(OptModuleId id, const char* name);
// "已装载", "未安装(替代)" or "未装载", for the module list.
const char* OptModuleState(OptModuleId id);

// The calls the program makes of them, each failing as the caller expects when the module or
// its entry is missing.
// (window, kind, account, branch number, branch id, credential, password): -1 without an engine.
int CheckTPLogin(HWND owner, int kind, const char* account, const char* branchNo,
                 const char* branchId, const char* credential, const char* password);
// Nonzero when the chat module logged in.
int StartImModule(HWND owner, const char* account, const char* password, int flag);
// The 2322-byte swap record to the chat module: 1 taken, 0 when absent or refused.
constexpr int kImSwapRecordSize = 2322;
int SendImSwapData(const BYTE* record);
// A fetch-data handle of the data engine bound to the window and message (the engine started
// when it is not yet), null without the engine or its entry; released by CloseFetchData.
class IFetchData;
IFetchData* OpenFetchData(HWND wnd, UINT message);
void CloseFetchData(IFetchData* handle);
// The futures plug-in's status bits (bit 0 logged in); 0 without it.
int GetCtpJyStatus();
// The futures plug-in is there with its status entry.
bool HasCtpJyStatus();
// The broker host and port of the futures plug-in's open link; false without one.
bool GetCtpJyLink(std::string* host, int* port);
// The futures plug-in's login entry (function, block, length, answer, answer length in and out,
// flag): its result, 0 without the plug-in or the entry.
int CtpMainProcessLogin(int function, const void* block, int len, void* answer, int* answerLen, int flag);
// The futures plug-in's logged-in account and the account's name (40 characters at most); false
// without the plug-in or its entry.
bool GetCtpJyInfo(std::string* account, std::string* name);
// The futures plug-in's page: whether it can be arranged, and its arrangement (1 with a futures
// login, 0 without, 2 when the bar hides it).
bool HasCtpArrangeWnd();
void CtpArrangeWnd(int mode);
// The plug-in's futures login with the account given (or none): nonzero logged in, 0 without the
// plug-in or when it failed or was cancelled.
int CtpLogin(HWND owner, const char* account);
// The window and message the plug-in reports to.
void CtpSetFeedBackMsg(HWND wnd, UINT message);
// The futures plug-in's order panel of a quote panel (template 4072): made hidden as a child of
// parent, null without the plug-in or its entry; worked (context) runs whenever the user works
// in it. The panel takes the security (with the extended flag, and whether the panel existed
// before), a book row's price (side 0 sell, 1 buy; row 0 to 4) and the program's colours again.
struct StockInfo;
using CtpOrderPanelWorkedFn = void (*)(void* context);
HWND CtpCreateOrderPanel(HWND parent, int viewKind, CtpOrderPanelWorkedFn worked, void* context);
void CtpDestroyOrderPanel(HWND panel);
void CtpOrderPanelSetSecurity(HWND panel, const StockInfo* security, int ext, int existing);
void CtpOrderPanelTakeRow(HWND panel, int side, int row, float price);
void CtpOrderPanelSetScheme(HWND panel);
// 1 when the mail module is loaded (also when it already was), 0 when its file or an entry is
// missing.
int LoadMailDll();
