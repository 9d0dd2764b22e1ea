// GLHQ_UNIT, the related-quotes list (unit type 22): the securities related to the unit's
// security (its sectors, constituents, warrants, options, fund lists), chosen by a tab, with a
// fixed column set, a row-number column, sorting, paging and a cursor; quotes come through the
// background refresh queue.
#pragma once

#include <memory>

#include "sectors/blocks/belongblocks.h"
#include "units/unitbase.h"

class CDC;
class CHqGrid;
class CSkinScrollBar;
class CSwitchEx;
struct CellData;

// Messages of the list (to the unit).
constexpr UINT kUmRelatedRefreshed = 4081;   // the refresh queue answered
constexpr UINT kUmRelatedOnOff = 4065;       // to the quote-grid unit: wparam 1 shows the list
constexpr UINT kTimerRelatedQuotes = 30583;  // 12 s: the related list's quotes
constexpr UINT kTimerRelatedPush = 30584;    // 100 ms: the grid's cursor security to the list
constexpr int kRelatedStripWidth = 450;      // the strip beside the quote grid
constexpr int kRelatedMaxRows = 9900;
constexpr int kRelatedMaxTabs = 60;

class GLHQ_UNIT : public CUnitBase {
 public:
  explicit GLHQ_UNIT(const UnitCreateInfo* info);
  ~GLHQ_UNIT() override;

  // kind 0 tabbed with its strip, 1 the quote grid's side list, 5 fund holdings, 6 funds of the
  // company, 7 funds of the period. 1 on success, 0 when a child window cannot be made.
  int Setup(CWnd* parent, int kind);
  void SetHostLink(int value) { m_nHostLink = value; }
  int GetHostLink() const { return m_nHostLink; }
  // The host (composite view) flag: a hosted list opens securities in the current view.
  void SetHosted(BOOL hosted) { m_bHosted = hosted; }
  int GetCurrentIndex() const;
  BOOL IsLocked() const { return m_bLocked; }
  // The layout's double-click flag (GlhqToZst), kept with the list (unit message 5099 sets it).
  void SetGlhqToZst(int flag) { m_nGlhqToZst = flag ? 1 : 0; }
  int GetGlhqToZst() const { return m_nGlhqToZst; }
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // ---- Pieces the unit procedure runs (public for the grid unit and the tests).
  void Request(BOOL force);
  void RebuildList();
  int CollectRows(int* out, int max);
  void SetRows(const int* rows, int count);
  void Sort();
  void ResetPosition();
  void QueueQuotes();
  void PageKey(UINT key);
  void OnRowClick(int x, int y);
  void OnHeaderClick(int x, int y);
  void OpenCurrent();
  void LayoutBars();
  void Paint(CDC* target);
  // The figure a cell shows as a number, 7654321 when it does not apply.
  double GetSortValue(int id, const CellData& d) const;
  int GetColumnPixelWidth(int id) const;
  void GetColumnTitle(int id, char* out, int size) const;
  // The list area laid out for the unit's rectangle: metrics, marker width, rows and columns
  // that fit (the paint's step 3 without drawing).
  void Measure(CDC* dc);
  BOOL IsAreaTooSmall() const;

  // ---- Fields in their declared order.
  int m_nDigitW = 0, m_nDigitH = 0;
  int m_nHeaderH = 20, m_nRowH = 20;
  int m_nMarkerW = 0;
  BOOL m_bLocked = FALSE;
  int m_nHostLink = 0;
  int m_nGlhqToZst = 0;
  CRect m_rcList;
  int m_nKind = 0;
  int m_nTabStripH = 18;
  int m_nTabCode = 0;
  int m_nRowCount = 0;
  int m_nColCount = 18;
  const short* m_pColIds = nullptr;
  int m_nTopRow = 0;
  int m_nShownRows = 0;
  int m_nBottomRow = 0;
  int m_nCurRow = -1;
  int m_nFirstCol = 0, m_nShownCols = 0, m_nLastCol = 0;
  int m_nSortPos = 1;
  BOOL m_bSortDesc = TRUE;
  char m_szTitle[101] = {};
  int m_Rows[kRelatedMaxRows] = {};
  int m_OrigRows[kRelatedMaxRows] = {};
  int m_OrigPos[kRelatedMaxRows] = {};
  GpListEntry m_Tabs[kRelatedMaxTabs] = {};
  int m_nTabCount = 0, m_nCurTab = 2;
  CRect m_rcGridIcon, m_rcLockIcon;
  std::unique_ptr<CSkinScrollBar> m_pVScroll;
  std::unique_ptr<CSwitchEx> m_pTabs;
  CWnd* m_pOwnerWnd = nullptr;
  BOOL m_bHosted = FALSE;
  // The cells are formatted as the quote grid formats them: an engine kept as the context.
  std::unique_ptr<CHqGrid> m_pFormat;

 private:
  void PaintHeader(CDC* dc);
  void PaintRows(CDC* dc);
  void DrawCell(CDC* dc, int id, int x, int width, int top, const CellData& d);
  void DrawCursorMark(CDC* dc);
  void Repaint();
  void RememberTab() const;
  void SetScrollRange();
};

// The tab remembered for a related-tab kind (2 until one is chosen), and its change.
int GetRememberedRelatedTab(int kind);
void SetRememberedRelatedTab(int kind, int tab);
// The tab a list opens on: the remembered one; outside 0 .. count - 1 tab 2; when that is outside
// too, tab 0.
int ChooseRelatedTab(int remembered, int count);
// The sort of the list: ascending by value, reversed when descending, and the rows without a
// value (7654321) after all others in both directions; ties keep the collected order.
void SortRelatedRows(const double* values, const int* rows, int count, BOOL desc, int* out,
                     int* outPos);
