// CHisView, the report-analysis view "报表分析": four report grids on CGridUnit, one page shown at
// a time, with the page, list and report commands, the timers, export and printing.
#pragma once

#include <memory>

#include "grid/report/blockgrid.h"
#include "grid/report/hissortgrid.h"
#include "grid/report/intervalgrid.h"
#include "grid/report/strongrid.h"
#include "platform/docview/view.h"

constexpr int kHisPages = 4;
constexpr UINT kHisPageCmdFirst = 33082, kHisPageCmdLast = 33088;
constexpr UINT kHisReportCmdFirst = 33066, kHisReportCmdLast = 33081;
constexpr UINT kMsgHisListSwitch = 2228;
constexpr UINT kMsgFrameFuncButtons = 5137;   // the frame shows the tool buttons of a function
constexpr UINT kMsgFrameGpBlocks = 6040;      // the frame shows the sectors holding a security

// The list a command of the view's list ranges selects; FALSE for other ids and for the extended
// ids that need the extended link (*needsDs set). 9360 is refused by the caller.
struct HisListChoice {
  int type, code;
  BOOL needsDs;
};
BOOL HisListOfCommand(UINT id, HisListChoice* out);
// The list of message 2228's packed number.
void HisListOfPacked(WPARAM packed, int* type, int* code);

struct StockInfo;

// The report view's own show of a security picked while it is active: the page's grid moves to
// it. TRUE when the view is a report view and its page lists the security.
BOOL HisViewShowSecurity(CView* view, const StockInfo* s);

class CHisView : public CView {
  DECLARE_DYNCREATE(CHisView)
 public:
  CHisView();
  ~CHisView() override;

  void SwitchPage(int page, int intervalKind);
  void OnPageCommand(UINT id);
  int GetCurrentSecurity();
  int CopyPageRows(int* out, int max);
  int LocateSecurity(const char* code, int market);
  void OpenCurrent();
  void RefreshPageLook(int mode);
  // The page's grid: pages 0..2 the report pages, 3 the interval grid.
  CGridUnit* PageGrid(int page);
  CGridUnit* CurGrid() { return PageGrid(page); }
  // Text or Excel text of the page's grid (all rows or the screen), or the view's picture; 1 when
  // the file was written.
  int ExportPage(const char* path, int format, BOOL allRows);
  // Prints the page's picture, landscape and framed (print dialog, direct, or preview:
  // QelPrintMode); a dark background asks first. FALSE when nothing was printed.
  BOOL PrintPage(int mode);

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // ---- Members in their declared order.
  int dragArmed = 0, dragging = 0;
  int clickedSecurity = -1;
  int sectorTimerArmed = 1;
  int poolTimerArmed = 1;
  int autoPage = 0;
  int keyPending = 0;
  int prevPage = -1;
  int page = 0;
  std::unique_ptr<CBlockAnalyGrid> sectorGrid;
  std::unique_ptr<CHisIndexSortGrid> sortGrid;
  std::unique_ptr<CStrongAnalyGrid> strongGrid;
  std::unique_ptr<CIntervalAnalyGrid> intervalGrid;
  int intervalKind = 0;
  int pageInited[kHisPages] = {};
  int listType = 6, listCode = -1;
  int destroyed = 0;

 private:
  BOOL RunCommand(UINT id);
  BOOL UpdateCommand(CCmdUI* ui);
  void OnListChoice(int type, int code);
  void OnReportCommand(UINT id);
  void OnTimer(UINT_PTR id);
  // Timers 2 and 3: the main host connected and this view the active one.
  BOOL TimerMayRun();
  void BatchOperate();
  void Export();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(CPoint point);
  void OnDoubleClick(CPoint point);
  void KeyDown(UINT vk);
};

// "板塊排行" of the K-line's interval statistics: an open report view closed, a new one opened on
// the sector ranking over the two dates (yyyymmdd). FALSE when no view could be opened.
BOOL RunSectorRankOverDates(LONG start, LONG end);
