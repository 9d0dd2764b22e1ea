// The system option sheet "系统设置": its pages in tab order under their conditions, the start
// page, and the run; and the owner's steps after OK, with the main frame's share behind
// SysSheetHost.
#pragma once

#include <memory>

#include "app/options/colorpage.h"
#include "app/options/ddesuppage.h"
#include "app/options/externpage.h"
#include "app/options/mainpage.h"
#include "app/options/other2page.h"
#include "app/options/other3page.h"
#include "app/options/other4page.h"
#include "app/options/otherpage.h"
#include "app/options/prdpage.h"
#include "app/options/shortcutpage.h"
#include "app/options/tabsetpage.h"
#include "app/options/tlpage.h"

class CWnd;
class CPropertySheet;

// Start-page selectors: the tab page, the period page, the home page, the arbitrage-line page.
enum SysSheetStart { kStartTabPage = 5, kStartPeriodPage = 6, kStartHomePage = 7, kStartTlPage = 8 };

// What the main frame does for the owner's steps.
class SysSheetHost {
 public:
  virtual ~SysSheetHost() = default;
  // Makes the current scheme live (drawing toolkit, trees, bars, libraries, scheme.dat).
  virtual void ApplySchemeChange() = 0;
  // Re-styles and re-docks the main tool bar after its mode or side changed.
  virtual void RestyleToolBar() = 0;
  virtual void SetTrayIcon(bool shown) = 0;
  // The boss key from [HOTKEY] (registered when BOSSKEY is set, else unregistered).
  virtual void ApplyBossKey() = 0;
  // Closes the composite views so that they are rebuilt ("Com", and "Com2" unless the first view
  // was a saved layout), or tells the active composite view that the display options changed.
  virtual void CloseComViews() = 0;
  virtual void NotifyActiveComView() = 0;
  // Refreshes the function trees and passes the change on to the plug-in modules (4066).
  virtual void SettingsChanged() = 0;
};

// The pages of one run: made in tab order, the optional ones when present.
struct SysSheetPages {
  SysSheetPages();
  CColorPage color;
  COtherPage other;
  COther2Page other2;
  COther3Page other3;
  COther4Page other4;
  CPrdPage prd;
  CTabSetPage tabs;
  CShortCutPage shortcuts;
  std::unique_ptr<CExternPage> extern_;
  std::unique_ptr<CDdesupPage> ddesup;
  std::unique_ptr<CMainPage> main;
  std::unique_ptr<CTlPage> tl;
};

// The conditions of the optional pages.
bool HasExternPage();
bool HasDdesupPage();
bool HasMainPage();
bool HasTlPage();

// The sheet with its pages added and the start page chosen; the caller runs it.
void BuildSystemSheet(CPropertySheet& sheet, SysSheetPages& pages, int startSelector);

// The live values the owner's steps compare with: taken before the sheet runs.
struct SysSheetBefore {
  int scheme, boldZst, boldFxt, autoPage, useL3HY, toolMode, toolPos, min2Tray;
  int showComBar, showSwitchV, webInVBar;
};
SysSheetBefore TakeSheetBefore();

// The owner's steps after OK, in order.
void ApplySystemSheet(SysSheetPages& pages, const SysSheetBefore& before, SysSheetHost& host);

// Every open view restarts its paging timer with the interval (seconds): timer 2 of a grid view,
// timer 1 of a report or fund view, timer 8738 of a composite view. Returns the views restarted.
int RestartPagingTimers(int seconds);
// The paging timer of a view class, 0 for a view without one.
UINT PagingTimerOf(const char* viewClass);

// Runs the whole command: the sheet, and the owner's steps after OK. Returns the sheet's result.
INT_PTR RunSystemSettings(CWnd* parent, int startSelector, SysSheetHost& host);
