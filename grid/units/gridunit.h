// CGridUnit, the base of the grid-style units other than the quote grid: the list shown and its
// row order, paging and scrolling, the two scroll bars and the tab bar, marks, cells and export.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/util/numfmt.h"
#include "grid/engine/gridtabs.h"
#include "platform/gdi/geometry.h"
#include "units/unitbase.h"

class CDC;
class CSkinScrollBar;
class CSwitchEx;

constexpr int kGridUnitMaxRows = 9900;
constexpr int kGridUnitMaxPageRows = 79;
constexpr UINT kIdGridUnitHScroll = 191, kIdGridUnitVScroll = 192, kIdGridUnitTabs = 211;
constexpr UINT kMsgGridUnitHScroll = 2129, kMsgGridUnitVScroll = 2130;
// Scroll-bar notices closer than this to the last accepted one are dropped.
constexpr unsigned kGridScrollGapMs = 30;

// A row marked with Ctrl or Shift.
struct GridMark {
  int used;
  int topRow;
  int rowInPage;
  int security;
  bool operator==(const GridMark&) const = default;
};

class CGridUnit : public CUnitBase {
 public:
  CGridUnit(int fixedCols, int hasTabBar, int hasHScroll, const UnitCreateInfo* info);
  ~CGridUnit() override;

  // 1 on success, 0 when a child window cannot be created.
  virtual int Create(int embedded, CWnd* hostWnd, int left, int top, int right, int bottom,
                     int tabParam, int scrollParam);
  virtual void FillTabBar(int param);
  // The tab of the grid-tab list stands in the bar: not one the frame says is unavailable.
  virtual BOOL IsTabShown(const GridTabItem& tab) const;
  virtual int GetCurrentSecurity();
  virtual int CopyRows(int* out, int maxCount);
  virtual void ApplyLook();
  virtual int GetSecurityAtRow(int row);
  virtual void DrawCursorRow(CDC* dc);
  virtual void DrawMarkedRow(CDC* dc, int row);
  // Left x of a column (fixed ones first) relative to the grid; width through *width. The base
  // leaves *width unchanged and returns 0.
  virtual int GetColumnPos(int col, int* width);
  // GetColumnPos over `count` columns of the given pixel widths: the row-number column, the
  // fixed columns, then the scrolled ones from the first in view (0 wide when scrolled away).
  int ColumnPosByWidths(int col, int count, const std::function<int(int)>& widthOf, int* width) const;
  virtual void SetCategory(int code, int type);
  // Paints `body` into a memory bitmap of the grid rectangle's size (w x h) with toolkit font 0
  // and a transparent background, then copies it to the grid rectangle of the target; false
  // when the bitmap cannot be made (nothing painted).
  bool PaintThroughBitmap(CDC* target, int w, int h, const std::function<void(CDC* mem)>& body);

  void SetRect(const CRect& rect, BOOL keep);
  void Layout(CWnd* after, const CRect* rect);
  void SetSize(int type, int cx, int cy);
  void HideChildren();
  void CalcTabBarWidth();
  void GetGridRect(CRect* out) const;
  void CalcPageRows();
  void CalcVisibleCols();
  void CalcVisibleColsWhole();
  void SelectTabForList(int type, int code);
  void SelectTabByType(int type);

  void OnKey(UINT vk);
  void OnKeyUp(UINT vk);
  void RowUp();
  void RowDown();
  void PageUp(BOOL keyUp);
  void PageDown(BOOL keyUp);
  void GoFirstRow();
  void GoLastRow();
  void ScrollLeft();
  void ScrollRight();
  void ScrollHome();
  void ScrollEnd();
  void ScrollToColumn(int pos);
  void ScrollToRow(int row);
  // The throttle of the scroll-bar notices at tick now: 1 accepted (and remembered), 0 dropped.
  int AcceptScrollNotice(unsigned now);
  void SetTopRow(int row);
  void SetHScrollPos(int pos);
  // A click on the data rows with the modifier keys as they are held.
  void ClickRow(CDC* dc, int x, int y, BOOL keepMarks);
  void ClickRowWith(CDC* dc, int x, int y, BOOL keepMarks, BOOL ctrl, BOOL shift);
  int HitTestRow(int x, int y) const;
  void GetCornerRect(CRect* out) const;
  void AutoPageStep(CDC* dc);
  int LocateSecurity(const char* code, int market);
  // The position in listItems of the security rows[row], -1 when it is not there.
  int FindListPos(int row) const;

  int DrawCellText(CDC* dc, int row, int col, int vMode, const char* text, COLORREF color,
                   int align, BOOL plain, const StockInfo* security);
  int DrawCellTextF(CDC* dc, int row, int col, int vMode, COLORREF color, const char* format, ...)
      __attribute__((format(printf, 7, 8)));
  int DrawCellNumber(CDC* dc, int row, int col, int vMode, float value, int decimals,
                     COLORREF color, int suffixKind, int align);
  int DrawCellPrice(CDC* dc, int row, int col, int vMode, float value, float reference,
                    int decimals, int suffixKind);
  // The text of a number cell: "%20.Nf" by the decimals (2 for other values), with the suffix.
  static std::string FormatCellNumber(float value, int decimals, int suffixKind);

  void GetListName(std::string* out) const { *out = listName; }
  // One paint of the host into the file; 1 when written, 0 when it cannot be created or written.
  int Export(const char* path, int excel);
  // During an export: the cell's text into the line, then a tab; the line into the file.
  void ExportCell(const char* text);
  void ExportEndLine();

  void MarkItems(UINT command);
  void ClearItemMarks();
  void AddMarkedToSector();
  void AddMarkedToZxg();
  void ShowItemSectors(int security);
  // The securities of the used marks, in vector order.
  std::vector<int> MarkedSecurities() const;

 protected:
  // UnitProc (15, 0, 0): the repaint of the unit.
  void Repaint();
  void ClearMarksForKey();
  void HideHoverTip();
  void SetVBarPos(int pos);
  void SetHBarPos(int pos);
  int LastRow() const { return rowCount - 1; }
  void EraseMoveDraw(int newRow);
  int HighlightRight(int row, BOOL cursor) const;
  void DrawRowHighlight(CDC* dc, int row, BOOL cursor);
  // The XOR mark of a row from left to right (dc coordinates), y the row's bottom line: a line
  // with "LongHighLine", else the inverted row; drawing it twice removes it.
  void DrawXorHighlight(CDC* dc, int left, int right, int y) const;

 public:
  // ---- Fields in their declared order.
  int rowCount = 0;
  int colCount = 0;
  int curRow = 0;
  int topRow = 0;
  int hScrollPos = 0;
  int lastVisibleCol = 0;
  int lastVisibleRow = 0;
  int visibleCols = 0;
  int pageRows = 0;
  int rowsToDraw = 0;
  int colsToDraw = 0;
  int pageEndsClean = 0;
  int lastColReached = 0;
  int sortColumn = 0;
  int sortDescending = 0;
  int rows[kGridUnitMaxRows] = {};
  int listItems[kGridUnitMaxRows] = {};
  int listType = 6;
  int listCode = -1;
  int fixedCols = 0;
  int hasTabBar = 0;
  int hasHScroll = 0;
  int hScrollHidden = 0;
  int exportAllRows = 0;
  int listNameTab = 0;
  int tabBarWidth = 0;
  std::vector<GridMark> marks;
  std::string exportLine;
  FILE* exportFile = nullptr;
  int exportFailed = 0;           // a write of the export failed
  int exportExcel = 0;
  std::unique_ptr<CSkinScrollBar> hScrollBar, vScrollBar;
  std::unique_ptr<CSwitchEx> tabBar;
  int embedded = 0;
  int noVScroll = 0;
  int extItemCount = 0;
  int wideNames = 0;
  std::string listName;
  CRect unitRect;
  CRect gridRect;
  NumSortRec numSortBuf[kGridUnitMaxRows] = {};
  TextSortRec textSortBuf[kGridUnitMaxRows] = {};
  int headerHeight = 22;
  int rowHeight = 20;
  int colHeaderHeight = 22;
  int baseRowHeight = 20;
  int numColWidth = 36;
  int charWidth = 8;
  int textHeight = 16;
  unsigned lastScrollTick = 0;
  CWnd* hostWnd = nullptr;
};
