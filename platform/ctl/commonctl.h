// The class library's common controls over the layer's control windows: CHeaderCtrl, CListCtrl
// (report view), CTreeCtrl, CTabCtrl, CDateTimeCtrl, CHotKeyCtrl, CRichEditCtrl, CToolTipCtrl.
// Each wrapper sends its control's messages; the behaviour lives in the window class, so a
// control made from a dialog template and one made by Create are the same. Texts: code page 950.
#pragma once

#include <memory>

#include "platform/ctl/controls.h"
#include "platform/ctl/imagelist.h"
#include "platform/sys/clock.h"
#include "platform/win/commctrl.h"

class CHeaderCtrl : public CQelControl {
  DECLARE_DYNAMIC(CHeaderCtrl)
public:
  CHeaderCtrl();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetItemCount() const;
  int InsertItem(int nPos, HDITEM* phdi);
  BOOL DeleteItem(int nPos);
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
  BOOL SetItem(int nPos, HDITEM* pHeaderItem);
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
  int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo);
  BOOL Layout(HDLAYOUT* pHeaderLayout);
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
  int OrderToIndex(int nOrder) const;
  BOOL GetOrderArray(LPINT piArray, int iCount);
  BOOL SetOrderArray(int iCount, LPINT piArray);
  // HDF_OWNERDRAW items: called with WM_DRAWITEM when the parent leaves it.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The position of a selected item for GetFirstSelectedItemPosition / GetNextSelectedItem (the
// class library's iteration position, as the application layer declares it).
struct QelPositionTag;
typedef QelPositionTag* POSITION;

// The list view in report view (other views show as the report view): columns, items with
// sub-item texts, images, item data, states, check boxes, full-row selection, grid lines,
// sorting, the LVN_* and NM_* notifications and custom draw.
class CListCtrl : public CQelControl {
  DECLARE_DYNAMIC(CListCtrl)
public:
  CListCtrl();
  ~CListCtrl() override;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // ---- Columns.
  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
  int GetColumnWidth(int nCol) const;
  BOOL SetColumnWidth(int nCol, int cx);
  BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1);
  BOOL SetColumnOrderArray(int iCount, LPINT piArray);
  CHeaderCtrl* GetHeaderCtrl() const;

  // ---- Items.
  int InsertItem(const LVITEM* pItem);
  int InsertItem(int nItem, LPCSTR lpszItem);
  int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                 LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL SetItemCount(int nItems);
  BOOL GetItem(LVITEM* pItem) const;
  BOOL SetItem(const LVITEM* pItem);
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
               UINT nStateMask, LPARAM lParam);
  BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  BOOL SetItemState(int nItem, LVITEM* pItem);
  UINT GetItemState(int nItem, UINT nMask) const;
  BOOL GetCheck(int nItem) const;
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE);

  // ---- Selection, finding, sorting.
  int GetNextItem(int nItem, int nFlags) const;
  UINT GetSelectedCount() const;
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;
  int GetSelectionMark() const;
  int SetSelectionMark(int iIndex);
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;
  // Orders the items by the callback's answer for their item data (stable); states move with
  // their items.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
  // The same with the items' indexes (before the sort) in place of their data.
  BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

  // ---- Geometry and scrolling.
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref);
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  int HitTest(LVHITTESTINFO* pHitTestInfo) const;
  int SubItemHitTest(LPLVHITTESTINFO pInfo);
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  BOOL Scroll(CSize size);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL RedrawItems(int nFirst, int nLast);
  BOOL Update(int nItem);
  int GetStringWidth(LPCSTR lpsz) const;

  // ---- Looks.
  DWORD SetExtendedStyle(DWORD dwNewStyle);
  DWORD GetExtendedStyle() const;
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageList) const;
  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF cr);
  COLORREF GetTextColor() const;
  BOOL SetTextColor(COLORREF cr);
  COLORREF GetTextBkColor() const;
  BOOL SetTextBkColor(COLORREF cr);

  // LVS_OWNERDRAWFIXED: called with WM_DRAWITEM when the parent leaves it.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
  // The header's object when the list made it (GetHeaderCtrl).
  mutable std::unique_ptr<CHeaderCtrl> m_pHeader;
};

// The tree view: items with texts, images, item data and states, expanding (TVN_ITEMEXPANDING /
// TVN_ITEMEXPANDED), selection (TVN_SELCHANGING / TVN_SELCHANGED), check boxes, custom draw.
class CTreeCtrl : public CQelControl {
  DECLARE_DYNAMIC(CTreeCtrl)
public:
  CTreeCtrl();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct);
  HTREEITEM InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                       UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  BOOL DeleteItem(HTREEITEM hItem);
  BOOL DeleteAllItems();
  UINT GetCount() const;
  UINT GetVisibleCount() const;

  BOOL GetItem(TVITEM* pItem) const;
  BOOL SetItem(TVITEM* pItem);
  BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage,
               UINT nState, UINT nStateMask, LPARAM lParam);
  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem);
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
  BOOL ItemHasChildren(HTREEITEM hItem) const;
  BOOL GetCheck(HTREEITEM hItem) const;
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);

  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
  HTREEITEM GetSelectedItem() const;
  HTREEITEM GetDropHilightItem() const;
  HTREEITEM GetRootItem() const;

  BOOL Expand(HTREEITEM hItem, UINT nCode);
  BOOL Select(HTREEITEM hItem, UINT nCode);
  BOOL SelectItem(HTREEITEM hItem);
  BOOL SelectDropTarget(HTREEITEM hItem);
  BOOL SelectSetFirstVisible(HTREEITEM hItem);
  BOOL EnsureVisible(HTREEITEM hItem);
  BOOL SortChildren(HTREEITEM hItem);
  BOOL SortChildrenCB(LPTVSORTCB pSort);

  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;

  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageList) const;
  UINT GetIndent() const;
  void SetIndent(UINT nIndent);
  SHORT SetItemHeight(SHORT cyHeight);
  SHORT GetItemHeight() const;
  COLORREF SetBkColor(COLORREF clr);
  COLORREF GetBkColor() const;
  COLORREF SetTextColor(COLORREF clr);
  COLORREF GetTextColor() const;
  COLORREF SetLineColor(COLORREF clrNew = CLR_DEFAULT);
  COLORREF GetLineColor() const;
};

// The tab control: a row of tabs (TCN_SELCHANGING may refuse a change, TCN_SELCHANGE follows),
// images, item data, the display area (AdjustRect).
class CTabCtrl : public CQelControl {
  DECLARE_DYNAMIC(CTabCtrl)
public:
  CTabCtrl();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);
  LONG InsertItem(int nItem, LPCSTR lpszItem);
  LONG InsertItem(int nItem, LPCSTR lpszItem, int nImage);
  LONG InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
  BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
  int GetCurSel() const;
  // Changes the selection without notifying the parent; the previous selection, or -1.
  int SetCurSel(int nItem);
  int GetCurFocus() const;
  void SetCurFocus(int nItem);
  BOOL GetItemRect(int nItem, LPRECT lpRect) const;
  int HitTest(TCHITTESTINFO* pHitTestInfo) const;
  // bLarger FALSE: the display area inside a window rectangle; TRUE: the window for a display area.
  void AdjustRect(BOOL bLarger, LPRECT lpRect);
  CSize SetItemSize(CSize size);
  void SetPadding(CSize size);
  int SetMinTabWidth(int cx);
  int GetRowCount() const;
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
  // TCS_OWNERDRAWFIXED: called with WM_DRAWITEM when the parent leaves it.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The date-time picker: a date (or, with DTS_TIMEFORMAT, a time) with spin fields or a calendar
// that drops down, a range it keeps to, an optional "no date" check box (DTS_SHOWNONE), custom
// formats; DTN_DATETIMECHANGE when the user changes it.
class CDateTimeCtrl : public CQelControl {
  DECLARE_DYNAMIC(CDateTimeCtrl)
public:
  CDateTimeCtrl();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // GDT_VALID or GDT_NONE (and the time), GDT_ERROR on failure.
  DWORD GetTime(SYSTEMTIME* pTimeDest) const;
  DWORD GetTime(CTime& timeDest) const;
  // NULL sets "no date" (DTS_SHOWNONE); a time outside the range is refused.
  BOOL SetTime(const SYSTEMTIME* pTimeNew = nullptr);
  BOOL SetTime(const CTime* pTimeNew);
  // GDTR_MIN / GDTR_MAX of the limits set.
  DWORD GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const;
  DWORD GetRange(CTime* pMinTime, CTime* pMaxTime) const;
  // A NULL limit drops that limit.
  BOOL SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
  BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
  // The platform's format letters (yyyy, MM, dd, ddd, HH, hh, mm, ss, tt, 'text'); NULL: the style's.
  BOOL SetFormat(LPCSTR pstrFormat);
};

// The hot-key control: shows and takes a key with its modifiers (HOTKEYF_*), within rules.
class CHotKeyCtrl : public CQelControl {
  DECLARE_DYNAMIC(CHotKeyCtrl)
public:
  CHotKeyCtrl();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  DWORD GetHotKey() const;  // MAKEWORD(virtual key, HOTKEYF_*)
  void GetHotKey(WORD& wVirtualKeyCode, WORD& wModifiers) const;
  void SetHotKey(WORD wVirtualKeyCode, WORD wModifiers);
  // Combinations (HKCOMB_*) that are not taken as typed: wModifiers is added to them.
  void SetRules(WORD wInvalidComb, WORD wModifiers);
  CString GetHotKeyName() const;
  static CString GetKeyName(UINT vk, BOOL fExtended);
};

// The rich edit control: text with character formats (colour, bold, size, face), read-only,
// background colour, selection, streaming plain text, automatic URL detection with EN_LINK.
class CRichEditCtrl : public CQelControl {
  DECLARE_DYNAMIC(CRichEditCtrl)
public:
  CRichEditCtrl();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  long GetTextLength() const;
  int GetLineCount() const;
  int LineIndex(int nLine = -1) const;
  int LineLength(int nLine = -1) const;
  int LineFromChar(long nIndex) const;
  void LineScroll(int nLines, int nChars = 0);
  int GetFirstVisibleLine() const;
  // Character positions count characters (not bytes), as the rich edit's do.
  void GetSel(long& nStartChar, long& nEndChar) const;
  void GetSel(CHARRANGE& cr) const;
  void SetSel(long nStartChar, long nEndChar);
  void SetSel(CHARRANGE& cr);
  CString GetSelText() const;
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
  long GetTextRange(int nFirst, int nLast, CString& refString) const;
  void HideSelection(BOOL bHide, BOOL bPerm);
  void LimitText(long nChars = 0);
  long GetLimitText() const;
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
  DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
  BOOL SetDefaultCharFormat(CHARFORMAT& cf);
  DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
  BOOL SetSelectionCharFormat(CHARFORMAT& cf);
  BOOL SetWordCharFormat(CHARFORMAT& cf);
  DWORD GetEventMask() const;
  DWORD SetEventMask(DWORD dwEventMask);
  // Links (http:, https:, ftp:, mailto:, file:, www.) are shown as links and reported with EN_LINK.
  BOOL SetAutoURLDetect(BOOL bEnable = TRUE);
  long StreamIn(int nFormat, EDITSTREAM& es);
  long StreamOut(int nFormat, EDITSTREAM& es);
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  BOOL CanUndo() const;
  void EmptyUndoBuffer();
  void Undo();
  void Clear();
  void Copy();
  void Cut();
  void Paste();
};

// Tooltips: tools (a window, or a rectangle of one, with an id) whose tip shows after the
// pointer rests on them; the tool windows' mouse messages come through RelayEvent (or
// TTF_SUBCLASS). Texts may be asked through TTN_GETDISPINFO (LPSTR_TEXTCALLBACK).
class CToolTipCtrl : public CQelControl {
  DECLARE_DYNAMIC(CToolTipCtrl)
public:
  CToolTipCtrl();
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
               UINT_PTR nIDTool = 0);
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  BOOL GetToolInfo(TOOLINFO& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  void SetToolInfo(LPTOOLINFO lpToolInfo);
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  int GetToolCount() const;
  BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const;
  void RelayEvent(LPMSG lpMsg);
  void Activate(BOOL bActivate);
  void SetDelayTime(UINT nDelay);
  void SetDelayTime(DWORD dwDuration, int iTime);
  int GetDelayTime(DWORD dwDuration) const;
  int SetMaxTipWidth(int iWidth);
  int GetMaxTipWidth() const;
  void SetTipBkColor(COLORREF clr);
  COLORREF GetTipBkColor() const;
  void SetTipTextColor(COLORREF clr);
  COLORREF GetTipTextColor() const;
  void Pop();
  void Update();
};
