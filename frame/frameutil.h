// Small program-wide functions of the main frame that the views, grids and plug-in services
// share: the plug-in key filter, refresh time, status-bar securities, view icons, geometry and
// menu helpers, centred notices and the current-security notice. The edit-focus test and the
// colour-scheme switch sit with the views (units/frameservices.h), the Hong Kong note with the
// toolkit.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/wintypes.h"
#include "platform/win/winuser.h"

class CView;
class CWnd;
struct StockInfo;

// A message of a plug-in window: the keyboard wizard's characters, F5 in debug mode, else the
// main frame's pre-translation. 1 when taken.
int PluginPreTranslate(MSG* msg, HWND plugin);
int IsStatusBarSecurity(const StockInfo* stock);
// A quote-list entry: 7 bytes of a domestic security (market byte, six code characters) or 10 of
// an extended one (market byte, nine).
void PutQuoteEntry(BYTE* at, int size, int market, const char* code);
struct TickerSecurity {
  int market;
  const char* code;
};
// The entries of the status-bar ticker request: the slots with a code, then the security of an
// active F9 view (market -1 or an empty code: none), then the southbound connect index (market 71
// "SHGGT") when southbound is set, then market 27 "HSI" in the Hong Kong edition when no entry
// holds it. Markets 0 and 1 go to home, the others to ext; room for count + 3 entries each.
void TickerEntries(const TickerSecurity* slots, int count, TickerSecurity f9, bool southbound,
                   bool hkEdition, BYTE* home, int* nHome, BYTE* ext, int* nExt);
// 1 unless the minute lies within 18 minutes of a session of either home market or NetCondition
// is set.
int IsNoRefreshTime();
// The icon of the view's document template (its resource id by the view's class).
void LoadViewIcon(CView* view, HICON* icon);
// The resource id of the icon of a view class (0 for a class not in the table).
UINT ViewIconId(const CView* view);
int PtInRangeXY(int left, int top, int right, int bottom, int x, int y);
RECT ClearRect(RECT* rect);
BOOL SetMenuItemBreak(int position, HMENU menu);
void DrawCenterNote(CDC* dc, const RECT& rect, const char* text);
void DrawCenterNoteLine(CDC* dc, int left, int top, int right, int bottom, const char* text);
// The current security offered to outside modules (the first 10 characters of the code).
void NotifyFrameCurGp(const char* name, const char* code, int ignored);
extern char g_szFrameCurGpCode[11];
int PtInDlgItem(CWnd* window, int controlId, int x, int y);
// The XML grid module lies above the frame: the application installs its loader (TRUE when the
// module and its entries are there). Without a loader the module is missing.
using XmlGridLoader = BOOL (*)();
void SetXmlGridLoader(XmlGridLoader loader);
BOOL LoadXmlGridModule();
// The report views lie above the frame: the application installs their own show of a security
// picked while one is active (TRUE when the view took it).
using ReportViewShow = BOOL (*)(CView* view, const StockInfo* s);
void SetReportViewShowHook(ReportViewShow show);
BOOL ReportViewShowsSecurity(CView* view, const StockInfo* s);
// The start-up's test of the special rows of a security's sectors that rights, editions and the
// store's marks gate: the Hong Kong warrants (-21) and the call and put options (-12, -13).
BOOL BelongRowOffered(int rowCode, const StockInfo* s);
int IsMenuCmdHidden(int command, int extra);
