// The host-services callbacks that outside modules (the formula engine, the information and
// option libraries, plug-ins) call, the two quote callbacks of the tool modules, and the state the
// command callback keeps for the rest of the program.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "app/util/urlencode.h"
#include "extlibs/vandel/vandel.h"
#include "platform/win/wintypes.h"

// Data: fills buf with the data of `dataType` for the security (code, setcode). -1 when the store
// is not loaded or the security is not found; 0 when nothing was written; else per type.
int CalcDataCallBack(char* code, short setcode, short dataType, void* buf, short count,
                     tag_NTime from, tag_NTime to, BYTE flag, DWORD_PTR reserved);
// Commands: makes the program act (lists to views, links, log lines, refreshes ...).
int CalcCmdCallBack(char* code, short setcode, char* data, int len, short cmd, short arg,
                    DWORD value);
// Information: dialogs, computed figures and program services by type.
int CalcInfoCallBack(int type, void* in, int inLen, void* out, int& outLen, int kind);

// Tool modules: the name, last price and previous close of a security; 0 without the store.
int StockPriceCallBack(char* code, short setcode, char* name, float* last, float* prevClose);
// The status bar ticker: a 22-byte record (decimals, last, previous close, volume, turnover %,
// volume ratio); always 1.
int StockTickerCallBack(char* code, short setcode, void* out);

// The application's main window (any thread), null when there is none.
HWND CalcMainFrame();

// The trading host receives the three callbacks at its initialisation: call before InitTcDll.
void HandCallbacksToTradingHost();

// The internal-link dispatcher of the frame (installed by the program): 1 when the URL was an
// internal link. Until installed, command 38's links do nothing.
using InnerLinkDispatcher = int (*)(const char* url);
void SetInnerLinkDispatcher(InnerLinkDispatcher dispatch);

// Makes the active view the K-line screen (a composite view opened when the active view is none)
// and gives its window, null when there is none (installed by the program; until then commands 70
// and 71 reach no view).
using KlineScreenHook = HWND (*)();
void SetKlineScreenHook(KlineScreenHook hook);

// Whether the main window's function tree is at full height (installed by the program; until
// then command 35 answers 0 and other links of command 15 open in mode 1).
using TreeMaximizedQuery = BOOL (*)();
void SetTreeMaximizedQuery(TreeMaximizedQuery query);

// Command 70's random sandbox date: `first` plus a random number below the days from `first` to
// `last` of weekdays, drawn again until it lies before `last`; 0 when the span is under a day.
LONG PickSandboxDate(LONG first, LONG last, std::mt19937& random);

// The keyboard wizard for outside modules (installed by the program; types 11, 20 and 22 answer
// 0 until installed): its search into result codes, the picker, and the execution of a row.
struct KeyGuyServices {
  int (*search)(char* text, int fullMode, int marketKind, int maxCount, int* codes) = nullptr;
  const char* (*pick)(int x, int y, int anchorX, int anchorY, int marketKind, int hasChar,
                      char firstChar, short* market) = nullptr;
  int (*execute)(int kind, const char* code) = nullptr;
};
void SetKeyGuyServices(const KeyGuyServices& services);

// The program messages the callbacks post or send.
constexpr UINT kMsgPluginCommand = 6434;   // main frame: wparam low word = command, lparam = value
constexpr UINT kMsgSectorsChanged = 4054;  // main window: the sector caches were reloaded
constexpr UINT kMsgViewList = 4080;        // a view: a list of securities
constexpr UINT kMsgTradeSectors = 4083;    // main frame: sector data for the trading window

// What the command callback keeps for the rest of the program (UI thread).
struct CalcCmdState {
  char acCode[32];               // the code text of the last call
  short nSetcode;                // its setcode
  std::vector<int> posted;       // the index list posted by commands 9 and 14
  std::vector<int> extraDomestic;  // command 39, at most 50
  std::vector<int> extraExt;       // command 59, at most 50
  BOOL changeFlags[4];           // sector caches changed; read and cleared by command 21
  LONG lSandboxDate;             // command 70: the next-bar date the K-line chart advances (2239)
  LONG lSandboxSeconds;          // the next-bar time of minute periods, seconds of day (0 unset)
  BOOL bSandbox;
  BOOL bSandboxStart;
};
extern CalcCmdState g_CalcCmdState;
