// The view registry helpers: views opened, found and closed by their type names, the current
// security of the program, and the one way to show a security or a function in the composite
// views.
#pragma once

#include "platform/win/wintypes.h"

class CView;
class CWnd;
class IListUnit;
struct StockInfo;

// The 37 type names and their view classes (names compared exactly).
struct ViewTypeName {
  const char* name;
  const char* viewClass;
  UINT resource;
};
extern const ViewTypeName g_ViewTypeNames[37];
// The view class of a type name, null for a name not in the table.
const char* ViewClassOfTypeName(const char* name);

CView* OpenViewByName(const char* name);
CView* FindViewByName(const char* name);
void CloseViewByName(const char* name);
CView* GetOrOpenView(const char* name);
// The composite views rebuilt after changed display options: "Com", and "Com2" unless the
// start-up opened a layout as its first view (that protected frame stays).
void CloseComViewsForRebuild();

// GetCurGpIndex and GetComViewCurGp sit with the views (units/frameservices.h).
// Installs what the views ask of the frame: the current security of the page views (before it,
// the quote grids' hooks), the assistant bar's pages and the main-force events' one-file fetch.
void InstallFrameViewHooks();
// One file from the host through the main window's 33659 (mode 3, or 5 from the extended host):
// synchronous; nothing without a main window.
void FetchFileThroughFrame(const char* remote, const char* local, int mode);
// The F11 view shows the security's pages next: the index page for indices, the other for the
// rest (page null: the configured pages).
void SetF11Security(const StockInfo* s, const char* page);
int GetCurGpList(int* indices, int max);
IListUnit* GetCurGridObject();

// kind 0 shows a security, 1 switches the composite view to a function, 2 does both; list null
// means no list; period a period command offset (4200 + period), -1 none.
int OpenFuncInView(int kind, const char* code, int market, int function, int reserved,
                   const int* list, int count, int position, int listState, int bCycle,
                   int period);
int ShowGpInCurView(const char* code, int market, int bWithFunction, int mode);
int OpenGpInView(const char* code, int market, int reserved, const int* list, int count,
                 int position, int listState, int period);
void ShowKlineAnalysis(int* bAlreadyShown);

// The period-ranking dialog of the main frame's command 33061 lives with the report grids; they
// install it at start-up. Without it the command does nothing.
using PeriodRankRunner = BOOL (*)(CWnd* parent);
void SetPeriodRankRunner(PeriodRankRunner runner);
PeriodRankRunner GetPeriodRankRunner();

// The quote grid selects a sector through the sectors' RefreshGridBlock (the main frame's shower
// sends the "Grid" view message 9001). The named forms find the custom sector (ignoring case),
// the concept or the index sector of that name; an unknown name shows nothing. Nonzero when sent.
int ShowCustomBlockInGrid(const char* name);
int ShowGnBlockInGrid(const char* name);
int ShowZsBlockInGrid(const char* name);
