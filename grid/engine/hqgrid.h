// CHqGrid, the engine of the quote grid: one list of securities and one column set, the page and
// columns on screen, the cursor and the sort, the page requests and answers, and the painting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/util/numfmt.h"
#include "grid/columns/celldata.h"
#include "grid/columns/colcatalog.h"
#include "grid/gridmsg.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/geometry.h"
#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

class CWnd;
struct CellStyle;
struct CellOut;
class CComView;

constexpr int kMaxGridRows = 9900;
constexpr int kMaxPageRows = 79;
constexpr int kMaxPageRequest = 80;
constexpr int kGridStatSwitches = 10;
constexpr int kGridStatRows = 5;   // mean, sum, maximum, minimum, deviation

// Answer kinds of the grid's requests.
constexpr WORD kKindGridPage = 10;       // main host: sorted page or quotes by list
constexpr WORD kKindGridDsPage = 11;     // extended host: sorted page
constexpr WORD kKindGridDsQuotes = 41;   // extended host: quotes by list

// What the engine needs of the unit that owns it (the quote-grid unit, or a test's owner).
class CMenu;

// The chat companion's record: its text ("%d#%s," a security) from byte 264, its length at 260;
// no more securities are added once the text passes 1948 bytes. The length of the text.
constexpr int kCompanionTextAt = 264;
constexpr size_t kCompanionTextMax = 1948;
int BuildCompanionRecord(const std::vector<int>& securities, BYTE* record);

class IHqGridOwner {
 public:
  virtual ~IHqGridOwner() = default;
  // The owner window's view is the active view (only then pages are requested).
  virtual BOOL IsViewActive() const = 0;
  // The unit lives in a composite view.
  virtual BOOL IsInComposite() const = 0;
  // The category tab bar is in a group mode (1 or 2).
  virtual BOOL IsTabBarGroupMode() const { return FALSE; }
  // Re-arms the refresh timers (a user action postpones the next timed refresh).
  virtual void StartRefreshTimers() {}
  // The view-mode bar back to its first item.
  virtual void ResetModeBar() {}
  // Re-colours the bars and resets the scroll ranges after a list or sort change.
  virtual void OnGridLayoutChanged() {}
  virtual void SetScrollPos(BOOL horizontal, int pos) {}
  // The list title shown in the option band.
  virtual const char* GetTitle() const { return ""; }
  // Starts the composite view's refresh timer for the unit (first page taken in host mode 2).
  virtual void StartCompositeTimer() {}
  // A command of the grid for its unit (the sub-tab strip reloads its list through the unit).
  virtual void RunUnitCommand(UINT id) { (void)id; }
  // The unit switches to the list shown again (the grid is rebuilt with its changed columns).
  virtual void ReloadList() {}
};

#pragma pack(push, 2)
// The list handed to a view opened from the grid.
struct GridListContext {
  int32_t bValid;
  int32_t nListType;
  int32_t nReserved1;
  int16_t nSortColumn;
  int32_t nTopRow;
  int32_t nRowCount;
  int32_t nRowsPerRequest;
  int32_t nRowsPerPage;
  int32_t nSortCode;      // 0 unsorted, 1 descending, 2 ascending
  int32_t nReserved2;
  int32_t nIndex[kMaxGridRows];
};
#pragma pack(pop)

// One marked security for batch operations.
struct GridSelItem {
  int32_t bSelected;
  int32_t nTopRow;
  int32_t nPageRow;
  int32_t nIndex;
};
static_assert(sizeof(GridSelItem) == 16);

// One sub-tab of the band.
struct GridSubTab {
  CRect rcHit;
  char name[41];
  BYTE bSelected;
  BYTE nIndex;
  int32_t nValue;
};

class CHqGrid {
 public:
  CHqGrid();
  ~CHqGrid();
  CHqGrid(const CHqGrid&) = delete;
  CHqGrid& operator=(const CHqGrid&) = delete;

  // ---- Owner and geometry --------------------------------------------------------------------
  void SetOwner(IHqGridOwner* owner, CWnd* ownerWnd, const CRect& rect, int unitNo);
  void SetRect(const CRect& rect) { m_rcUnit = rect; }
  const CRect& GetUnitRect() const { return m_rcUnit; }
  CRect GetCornerRect() const;
  CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
  int GetUnitNo() const { return m_nUnitNo; }
  BOOL IsInComposite() const;

  // ---- List and columns ----------------------------------------------------------------------
  void FillRows();
  int AddSubTab(const char* name, int index, int value, BOOL selected);
  BOOL InsertColumnId(int at, int id);
  void AfterColumnsChanged(BOOL relist);
  // Labels take their short form in a composite view narrower than 500 pixels.
  BOOL ShortSubTabs() const;
  void GetList(int* type, int* code) const {
    *type = m_nListType;
    *code = m_nListCode;
  }
  void StoreList(int type, int code) {
    m_nListType = type;
    m_nListCode = code;
  }
  void GetSort(int* pos, BOOL* desc) const {
    *pos = m_nSortPos;
    *desc = m_bSortDesc;
  }
  BOOL IsSorted() const { return m_nSortPos != 0; }
  void SetSortPos(int pos) { m_nSortPos = pos; }
  void SetSortDesc(BOOL desc) { m_bSortDesc = desc; }
  int GetColumnId(int pos) const { return m_pColIds[pos]; }
  int GetColumnIdChecked(int pos) const;
  BOOL HasColumn(int id) const;
  int FindColumn(int id) const;   // its position, -1 when the set lacks it
  int GetColumnCount() const { return m_nColCount; }
  int GetRowCount() const { return m_nRowCount; }
  int GetRow(int pos) const { return pos >= 0 && pos < m_nRowCount ? m_Rows[pos] : -1; }
  BOOL IsWholeListOnPage() const { return m_nPageRows == m_nRowCount; }
  int GetCurrentIndex() const;
  int CopyRows(int* out, int maxCount) const;
  int GetRows(int* out, BOOL all) const;
  void SetCurRow(int row) { m_nCurRow = row; }
  int GetCurRow() const { return m_nCurRow; }
  int GetTopRow() const { return m_nTopRow; }
  int GetPageRows() const { return m_nPageRows; }
  int GetPageRowsReq() const { return m_nPageRowsReq; }
  int GetBottomRow() const { return m_nBottomRow; }
  void SetPageMode(BOOL on) { m_bPageMode = on; }
  void SetColSet(int n) { m_nColSet = n; }
  int GetColSet() const { return m_nColSet; }
  void SetRankPreset(int n) { m_nRankPreset = n; }
  void SetAnaModes(BOOL a1, BOOL a2, BOOL a3);
  void GetDualFlags(BOOL* a, BOOL* b) const {
    *a = m_bDualA;
    *b = m_bDualB;
  }
  int GetColSetKind() const { return m_nColSetKind; }
  void SetHostMode(int mode) { m_nHostMode = mode; }
  int GetFixedCols() const { return m_nFixedCols; }
  int GetFirstScrollCol() const { return m_nFirstScrollCol; }
  int GetScrollColCount() const { return m_nScrollColCount; }
  float GetColumnWidth(int id) const { return id >= 0 && id < kColumnIdCount ? m_pColWidths[id] : 0; }
  BOOL IsTwoLineHeader() const { return m_bTwoLineHeader; }
  const GridListContext& GetListContext();
  void ResetWidths();
  // The header text (display form); plain: "%%" as one percent sign.
  const char* GetColumnTitle(int id, BOOL plain) const;

  // ---- Lists and sorting -------------------------------------------------------------------
  void SetList(int code, int type);
  void SetupSort(BOOL explicitSort, int columnId, BOOL desc, BOOL clear);
  // The header click: sort by position p (0 unsorted), or reverse when it is the sort column.
  void SortByPosition(int pos);
  void ToggleSortDirection();
  int LocalSort();
  // The sort value of the column m_nSortColId for a security; of any column from its records.
  double GetColumnValue(int index) const;
  double GetColumnValueOf(int id, const CellData& d) const;
  // The other listing of a row while the grid shows dual listings (by relation in the A/H list,
  // by receipt pair in the receipt list), null otherwise.
  const StockInfo* FindPartner(const StockInfo* s) const;
  // Columns 137 and 138 of a pair: this price against the other listing's converted to its
  // currency; kNoValue without both prices.
  double PairPremium(int id, double mine, const StockInfo* other, double theirs) const;

  // ---- Refresh, requests and answers ---------------------------------------------------------
  void Refresh(BOOL rebuild, BOOL full);
  void RepaintFull();
  void RefreshAll(int mode);
  void RequestPage();
  void TimerRefresh();
  // Message 4045 of the grid's view: the answer being delivered on the connection.
  void OnAnswer(WORD viewRequesterId, BOOL extHost);
  void TakePage(BOOL extHost, WORD answerKind);
  void QueueDualQuotes(BOOL byRelation);
  void QueueFundFlowRefresh(BOOL timer);
  // The refresh queue's completion messages 4075, 4076, 4079.
  void OnRefreshDone(UINT message);

  // ---- Keys, scrolling and the mouse ---------------------------------------------------------
  void OnKeyDown(UINT vk, BOOL ctrl);
  void OnKeyUp(UINT vk);
  void RowUp();
  void RowDown();
  void PageUp(BOOL release);
  void PageDown(BOOL release);
  void FirstRow();
  void LastRow();
  void ColumnLeft();
  void ColumnRight();
  void FirstColumn();
  void LastColumn();
  void ColumnPageLeft();
  void ColumnPageRight();
  // TAB and command 33092: the column window to the first finance column and back.
  void ToggleFinanceColumns();
  // The cursor to the security on the page (pageOnly) or in the whole list; 1 found, 0 not.
  int GotoSecurity(int index, BOOL pageOnly);
  // One step of automatic paging (the unit's timer 2).
  void AutoPageStep();
  void SetTopRow(int row);
  void SetFirstScrollCol(int col);
  void ResetPosition();
  void OnScroll(BOOL horizontal, int pos);
  // Left button down at owner-window coordinates: the row click with its marking, the header
  // sort and the corner cell's menu. keys: the MK_ flags of the message (Ctrl and Shift mark).
  void OnLButtonDown(int x, int y, UINT keys);
  // The sub-tab strip of the list shown, built at each list switch; a click on the band at the
  // point (grid coordinates): TRUE when an item or link took it.
  // The column menu of a header cell and its commands 40001..40505; the border drag.
  int MenuColumnAt(int lx, int ly) const;
  BOOL BuildColumnMenu(CMenu* menu) const;
  void ShowColumnMenu(int x, int y);
  void EditColumns(UINT id);
  BOOL IsColumnMenuItemEnabled(UINT id) const;
  void SetMenuColumn(int shownCol) { m_nMenuCol = shownCol; }
  BOOL HitColumnBorder(int x, int y, int* col) const;
  void DragColumnBorder(int col, int x);
  void OnMouseMove(int x, int y);
  // The end of a press: a row drag ends over another analysis view (the view shows the security
  // and pages through the rows from the top row on) or, more than 3 pixels from its start, over
  // this grid (the security moves before the row under the pointer).
  void OnLButtonUp(int x, int y);
  // The analysis view under the owner-window point, when it is not the one holding the grid.
  CComView* OtherViewAt(int x, int y) const;
  BOOL IsDraggingBorder() const { return m_bBorderDrag; }
  void UpdateHeaderFlags();
  int TitleOffset(int pos) const;
  void BuildSubTabs();
  int FillHkUsSubTabs(BOOL bShort, int first);
  BOOL OnSubTabClick(int lx, int ly);
  int GetSubTabCount() const { return m_nSubTabCount; }
  const GridSubTab& GetSubTab(int i) const { return m_SubTabs[i]; }
  const std::string& GetSubLink(int n) const { return n == 1 ? m_strSubBtn1 : m_strSubBtn2; }
  void OnRButtonDown(int x, int y, UINT keys);
  // A click on a row: Ctrl or Shift marks rows, a plain click moves the cursor (and a left one
  // clears the marks).
  void OnClick(int x, int y, BOOL right, UINT keys);
  void MarkRowByClick(int pageRow, BOOL shift);
  // With the cloud host set, a left click at the end of the name cell of a concept sector index
  // row (x relative to the grid) opens that sector's page in the pop-up browser.
  BOOL OpenConceptPageAt(int lx);
  // Right button up at owner-window coordinates of `wnd` on a row (after the click's own
  // handling): the row menu opens there, its commands going to the main window.
  void OnRButtonUp(int x, int y, HWND wnd);
  // A double click at owner-window coordinates: TRUE when the cursor security is to be opened
  // (below the header, with a cursor security); *pairColumn tells whether the point lies over a
  // column of id above 129 (the dual-listing figures).
  BOOL OnDblClick(int x, int y, BOOL* pairColumn);
  int RowAtY(int y) const;
  BOOL IsBelowHeader(int y) const;
  BOOL IsOverPartnerColumns(int x, int y, BOOL byRelation) const;

  // ---- Editing a user sector in place ---------------------------------------------------------
  // Commands 32797 / 32798 (Shift+Up / Shift+Down): the cursor security one place up or down,
  // wrapping at the ends.
  void MoveRowUp();
  void MoveRowDown();
  // Commands 32796 / 32799: the current security to the first or last place.
  void MoveRowToEnd(BOOL first);
  // The rows in memory: a and b swapped (the first with the last rotates the list), or a moved
  // before or after b.
  void ReorderRows(int a, int b, BOOL swap, BOOL before);
  // Command 32795 (Delete): the marked securities, or the current one, out of the sector; 1 when
  // marked ones went and the list must be loaded again.
  int DeleteFromSector();
  // A security dragged in the grid goes before the row under y (view coordinates).
  void DropRow(int security, int y);
  // 33782..33797 and 33781 on the marked securities, else the current one; 32791 hands them to
  // the chat companion ("发送失败!" when it refuses).
  void SetMark(UINT command);
  void ClearMarks();
  // The batch dialog over the page's or (asked) the whole report's securities; TRUE when it
  // deleted some from the shown sector.
  BOOL BatchOperate();
  void SendToCompanion();
  std::vector<int> MarkTargets() const;
  void RemoveCurrentRow();
  // Command 32793: the marked securities, or the current one, to my-stocks.
  void AddToMyStocks();
  // Command 32792: the sector chooser for the marked securities, or for the current one.
  void AddToSector();
  // Command 32794: the marks cleared and the user sectors holding the security shown.
  void ShowSectorsOfSecurity(int index);
  // Space, or a click at (x, y) on the corner cell: the corner cell's menu.
  void ShowCornerMenu(BOOL fromCommand, int x, int y);
  BOOL IsEditableList() const;
  // 0 my-stocks, 1 condition stocks, else the custom sector's code + 2.
  int SectorNumber() const;
  std::vector<int> SelectedSecurities() const;

  // ---- Statistics rows ---------------------------------------------------------------------------
  // Switch n (0 mean .. 4 deviation) flipped; TRUE when more switches are on than before.
  BOOL ToggleStatRow(int n);
  BOOL IsStatRowOn(int n) const { return n >= 0 && n < kGridStatRows && m_StatOn[n] > 0; }
  int GetStatRowsOn() const;
  static const char* GetStatLabel(int kind);   // GB
  // The accumulators over every security of the list for the painted columns.
  void ComputeStatistics();
  void PaintStatRows(CDC* dc);
  void AccumulateStatCell(int pos, int decimals, const CellData& d, float weight, int pass);
  void DrawStatCell(CDC* dc, int kind, const float* values, int slot, int pos, int decimals);

  // ---- Export -----------------------------------------------------------------------------------
  // Command 33233: the export dialog's choice written.
  void Export();
  // The text forms (kind 0 plain, 1 Excel) by one paint in export mode; FALSE (after the warning
  // "文件创建错误!" with the reason) when the file cannot be created or written.
  BOOL ExportText(const char* path, int kind);
  // Kind 0 or 1 as text (every row with allRows), 2 the grid window's picture as PNG.
  BOOL ExportAs(const char* path, int kind, BOOL allRows);

  // ---- Painting --------------------------------------------------------------------------------
  // Paints onto the owner window's client DC (or dc when given).
  void PaintByMode(CDC* dc);
  void PaintGrid(CDC* dc, BOOL full);
  // The icon of the corner cell and its x: 9167 on the my-stocks list with my-stocks
  // synchronisation, 9168 on list type 20, 1024 on list 3337, else 9108; 0 without the
  // number column.
  UINT CornerIcon(int* x) const;
  void CalcMetrics(CDC* dc);
  void CalcVisibleRows();
  void CalcVisibleCols();
  int GetColumnPixelWidth(int id) const;
  int GetColumnX(int pos, int* width) const;
  static BOOL IsNumericColumn(int id);
  void DrawCursorMark(CDC* dc);
  void DrawRowMark(CDC* dc, int row);
  int GetRowH() const { return m_nRowH; }
  int GetHeaderH() const { return m_nHeaderH; }
  int GetBodyTop() const { return m_nBodyTop; }
  int GetBandH() const { return m_nBandH; }
  int GetMarkerW() const { return m_nMarkerW; }
  int GetRefreshMode() const { return m_nRefreshMode; }
  int GetLastPaint() const { return m_nLastPaint; }
  // Pictures of the whole grid drawn so far.
  int GetGridPaints() const { return m_nGridPaints; }
  BOOL IsPrevValid() const { return m_bPrevValid; }

  // ---- Cell primitives (row slot and column position) ----------------------------------------
  void DrawCellText(CDC* dc, int slot, int pos, int vmode, const char* text, COLORREF color,
                    BOOL left, BOOL plain, const StockInfo* stock);
  void DrawCellTextF(CDC* dc, int slot, int pos, int vmode, COLORREF color, const char* format,
                     ...) __attribute__((format(printf, 7, 8)));
  void DrawCellNumber(CDC* dc, int slot, int pos, int vmode, double value, int decimals,
                      COLORREF color, int suffix);
  void DrawCellPrice(CDC* dc, int slot, int pos, int vmode, double value, double reference,
                     int decimals, int suffix);
  void DrawCellTextAligned(CDC* dc, int slot, int pos, int valign, int halign, COLORREF color,
                           BOOL convert, const char* text);
  void DrawCellTextAlignedF(CDC* dc, int slot, int pos, int valign, int halign, COLORREF color,
                            BOOL convert, const char* format, ...)
      __attribute__((format(printf, 9, 10)));
  void DrawCellBar(CDC* dc, int slot, int pos, double value, double scale, const char* text);
  void DrawCellTag(CDC* dc, int slot, int pos, const char* text);
  void DrawCellBoxedNumber(CDC* dc, int slot, int pos, double value, int decimals,
                           COLORREF color, BOOL shift);
  void DrawCellImage(CDC* dc, int slot, int pos, int image);
  // The name cell's alert and margin-trading marks, L the left x of the next position, y the
  // text's top.
  void DrawNameMarks(CDC* dc, const StockInfo* stock, int L, int y);
  // The text a DrawCellNumber call shows.
  static void FormatCellNumber(char* out, size_t size, double value, int decimals, int suffix);

  // ---- Cells ---------------------------------------------------------------------------------------
  void PaintCell(CDC* dc, int slot, int pos, int decimals, const StockInfo* stock,
                 const CurrQuote* quote, const ExtQuoteInfo* ext);
  void PaintPairCell(CDC* dc, int slot, int pos, int decimals, const StockInfo* stock,
                     const CurrQuote* quote, const ExtQuoteInfo* ext, const StockInfo* other,
                     const CurrQuote* otherQuote, const ExtQuoteInfo* otherExt);

  // Relative change of the two market indices at the last full paint.
  float GetIndexChangeSZ() const { return m_fIdxChgSZ; }
  float GetIndexChangeSH() const { return m_fIdxChgSH; }
  BOOL IsDualA() const { return m_bDualA; }
  BOOL IsDualB() const { return m_bDualB; }
  BOOL IsAnaMode2() const { return m_bAnaMode2; }
  int GetListType() const { return m_nListType; }
  int GetListCode() const { return m_nListCode; }
  // Pages taken since the last list switch.
  int GetPagesTaken() const { return m_nPagesTaken; }
  // A host answered that it cannot sort by this column: it is sorted here until the next switch.
  int GetHostRefusedColumn() const { return m_nHostRefusedCol; }

 private:
  friend class HqGridTestAccess;
  void ChooseColSetKind();
  void ApplyColSetKind();
  void RelayColumns();
  BOOL IsListHostLinked() const;
  BOOL IsSectorLike() const;
  BOOL IsHostPaged() const;
  BOOL IsHostSortable(int columnId) const;
  int DirectionCode() const;
  void AskRequester(int conn);
  WORD AnswerKind(WORD plainKind, int sub) const;
  void SortOrQueueAfterChange();
  BOOL RefuseRowMove() const;
  void FinishRowMove(int oldRow, int oldTop);
  BOOL ReorderRowsInMemory(int a, int b, BOOL swap, BOOL before);
  void AfterRowMove();
  void FollowCursor();
  void RepaintAfterMove();
  void RequestShownPage();
  void ScrollOneRow(int delta);
  void AfterPageMove();
  void MoveCursorOnPage(int row);
  void RepaintRows(int a, int b);
  CDC* OwnerDC(CDC* given, bool* release);
  void PaintHeader(CDC* dc, COLORREF line);
  void PaintBand(CDC* dc, COLORREF line);
  void PaintRows(CDC* dc, BOOL full);
  void SnapshotPrevValues();
  // The cell painter over records already read (PaintCell reads them first).
  void PaintCellOf(CDC* dc, int slot, int pos, int decimals, const CellData& d);
  // The fund-table columns 175 to 183, the risk level 188 and the settlement day 189; the text
  // drawn is also the export's.
  void PaintFundCell(CDC* dc, int slot, int pos, const CellData& d, CellOut* o);
  // The memory bitmap of the painting, kept while the grid's size stays.
  CDC* MemoryDC(CDC* target, int w, int h);

 public:
  // ---- Fields in the order of the data model -------------------------------------------------
  BOOL m_bPrevValid = FALSE;
  int m_nRefreshMode = 1;
  BOOL m_bInTimerRefresh = FALSE;
  int m_nLastPaint = 1;
  int m_nGridPaints = 0;
  BOOL m_bPageMode = TRUE;
  int m_nRankPreset = 0;
  int m_nHostMode = 0;
  BOOL m_bDualA = FALSE, m_bDualB = FALSE;
  BOOL m_bAnaMode1 = FALSE, m_bAnaMode2 = FALSE, m_bAnaMode3 = FALSE;
  int m_nRowCount = 0;
  int m_nScrollColCount = 0;
  int m_nCurRow = -1;
  int m_nTopRow = 0;
  int m_nFirstScrollCol = 0;
  int m_nLastShownCol = 0;
  int m_nBottomRow = -1;
  int m_nShownScrollCols = 0;
  int m_nPageRows = 0;
  int m_nPageRowsReq = 0;
  int m_nColsToPaint = 0;
  BOOL m_bNoPartialRow = TRUE, m_bNoPartialCol = TRUE;
  int m_nFixedCols = 2;
  int m_nListType = 6, m_nListCode = -1;
  int m_nSortPos = 0;
  BOOL m_bSortDesc = TRUE;
  int m_nColSetKind = 1;
  BOOL m_bTwoLineHeader = FALSE;
  BOOL m_bHasUserCols = FALSE;
  int32_t* m_pColIds = nullptr;
  int32_t* m_pColCountSrc = nullptr;
  int m_nColCount = 0;
  float* m_pColWidths = nullptr;
  int m_nColSet = 0, m_nColSetOld = 0;
  int32_t m_OrigRows[kMaxGridRows];
  int32_t m_Rows[kMaxGridRows];
  std::vector<GridSelItem> m_Selection;
  GridListContext m_ListCtx;
  GridSubTab m_SubTabs[8];
  int m_nSubTabCount = 0;
  std::string m_strSubBtn1, m_strSubBtn2;
  CRect m_rcSubBtn1, m_rcSubBtn2;
  std::string m_strOptTools[6];
  CRect m_rcOptBtn[6];
  const StockInfo* m_pHotStock = nullptr;
  int m_nBodyTop = 22, m_nRowH = 20, m_nHeaderH = 22, m_nBaseRowH = 20, m_nMarkerW = 36;
  int m_nDigitW = 8, m_nDigitH = 16, m_nBandH = 0;
  BOOL m_bExportAllRows = FALSE;
  std::string m_strExportLine;
  FILE* m_pExportFile = nullptr;
  int m_nExportMode = 0;
  float m_fIdxChgSZ = 0, m_fIdxChgSH = 0;
  int m_nSortColId = 0;
  int m_nMenuColId = -1;
  int m_nMenuCol = -1;             // shown position of the header cell of the column menu
  BOOL m_bOnBorder = FALSE, m_bBorderDrag = FALSE;
  // The row drag: armed by a press on a row, dragging once the pointer moved more than 2 pixels.
  BOOL m_bRowDragArmed = FALSE, m_bRowDragging = FALSE;
  int m_nDragSecurity = -1;
  CPoint m_ptDragFrom;
  int m_nBorderCol = -1;
  float m_PrevLast[kMaxGridRows];
  float m_PrevBid[kMaxGridRows];
  float m_PrevAsk[kMaxGridRows];
  int m_DragState[8] = {0, 0, 0, 0, 0, 0, 0, -1};
  BOOL m_bInfoConnected = FALSE;
  float m_StatMean[kColumnIdCount], m_StatSum[kColumnIdCount], m_StatMax[kColumnIdCount];
  float m_StatMin[kColumnIdCount], m_StatDev[kColumnIdCount], m_StatWeight[kColumnIdCount];
  int32_t m_StatDevCount[kColumnIdCount];
  int16_t m_StatOn[kGridStatSwitches] = {};
  CRect m_rcUnit, m_rcPaint, m_rcHeaderHelp, m_rcBandHelp;
  NumSortRec m_NumSort[kMaxGridRows];
  TextSortRec m_TextSort[kMaxGridRows];
  int m_nPagesTaken = 0;
  IHqGridOwner* m_pOwner = nullptr;

  // Not of the data model: the owner window, the unit number, and the sort column a host
  // refused (sorted here instead).
  CWnd* m_pOwnerWnd = nullptr;
  int m_nUnitNo = 0;
  int m_nHostRefusedCol = -1;
  // The records of the row being painted, read once for all its cells, and of the row whose
  // sort value is computed.
  CellData m_RowData;
  CellData m_PartnerData;   // the other listing of the row in a dual list
  mutable CellData m_ValueData;

 private:
  // One memory DC with its bitmap selected, made again only when the grid's size changes.
  struct MemoryPicture {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    int w = 0, h = 0;
    ~MemoryPicture() {
      if (old) dc.SelectObject(old);
    }
  };
  std::unique_ptr<MemoryPicture> m_pMemory;
};

// The process-wide sort kept with LockHQSort.
struct RememberedGridSort {
  int nSortPos = 0;
  BOOL bSortDesc = TRUE;
};
extern RememberedGridSort g_RememberedGridSort;
// Every 30th locally sorted answer queues a refresh of all rows (one counter for all grids).
extern int g_nGridLocalSortAnswers;

// Sorts the 14-byte records ascending by value and security index: values that round down to the
// same 0.0001 step count as equal, so the order is a strict weak one. Records whose value is
// kNoValue, NaN or infinite go after all others, by security index. The keys are left as their
// steps (infinity for no value).
void SortNumRecords(NumSortRec* recs, int count);
// Ascending by the bytes of the 45-byte texts, then security index.
void SortTextRecords(TextSortRec* recs, int count);
