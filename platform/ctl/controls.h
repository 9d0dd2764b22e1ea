// The class library's standard controls over the layer's control windows: CStatic, CButton,
// CEdit, CListBox, CComboBox, CScrollBar, CSpinButtonCtrl, CSliderCtrl, CProgressCtrl. Each is a
// thin wrapper sending the control's messages; the behaviour lives in the window class, so a
// control made from a template and one made by Create are the same.
// With scrollbar.*, one piece: the scroll-bar calls declared there act on the CScrollBar here.
#pragma once

#include "platform/ctl/ctlconst.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/scrollbar.h"
#include "platform/gdi/gdiobj.h"
#include "platform/wnd/wnd.h"

// The base of the control wrappers: reflected notifications reach the control's own map.
class CQelControl : public CWnd {
  DECLARE_DYNAMIC(CQelControl)
public:
  // TRUE means the message is answered: QelSendToParent then returns *pResult and the parent never
  // sees it. FALSE lets the message go on to the parent, so an override should give FALSE for
  // whatever it doesn't handle.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CStatic : public CQelControl {
  DECLARE_DYNAMIC(CStatic)
public:
  CStatic();
  // The default id 0xffff is -1 in 16 bits, the usual id of a static that nobody looks up. Pass a
  // distinct id when the parent must find this control or tell its messages apart.
  BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID = 0xffff);
  // By the STM_SETIMAGE convention the result is the image shown before, which the caller still
  // has to delete if it owns it.
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
  // SS_OWNERDRAW: called with WM_DRAWITEM.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CButton : public CQelControl {
  DECLARE_DYNAMIC(CButton)
public:
  CButton();
  BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // A set of bits in the BM_GETSTATE layout: the check state in the low two, then BST_PUSHED (4)
  // and BST_FOCUS (8). A checked box with the focus gives 1 + 8 = 9, so mask the result and don't
  // compare it with a check value.
  UINT GetState() const;
  // Changes only the pressed look; the check mark is separate and goes through SetCheck.
  void SetState(BOOL bHighlight);
  int GetCheck() const;
  // 0 is unchecked, 1 checked and 2 indeterminate; 2 has a meaning only for the three-state
  // styles.
  void SetCheck(int nCheck);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
  // BS_OWNERDRAW: the button asks its object to draw it.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CEdit : public CQelControl {
  DECLARE_DYNAMIC(CEdit)
public:
  CEdit();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL CanUndo() const;
  int GetLineCount() const;
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  void GetRect(LPRECT lpRect) const;
  // Packs the start in the low word and the end, one past the last selected character, in the high
  // word: characters 3 to 6 give 0x00070003. Positions above 65535 don't fit, so use the
  // two-integer overload for long text.
  DWORD GetSel() const;
  void GetSel(int& nStartChar, int& nEndChar) const;
  // EM_GETLINE takes the buffer's size from its first word and writes no terminating null, so the
  // returned count is the only measure of the text. The overload with nMaxLength takes that size
  // as an argument.
  int GetLine(int nIndex, LPSTR lpszBuffer) const;
  int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  // 0 and -1 select the whole text; a start of -1 removes the selection.
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  // With nothing selected the text goes in at the caret. The default for bCanUndo means the user
  // can't undo the replacement, so pass TRUE for edits that should be reversible.
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
  void SetPasswordChar(char ch);
  char GetPasswordChar() const;
  // Zero asks for the control's largest limit, not for an empty field. The limit governs what the
  // user enters; text set by the program isn't cut to it.
  void LimitText(int nChars = 0);
  // Forwards to LimitText, so zero has the same special meaning here.
  void SetLimitText(UINT nMax) { LimitText(static_cast<int>(nMax)); }
  UINT GetLimitText() const;
  // -1 asks for the line holding the caret, or the start of the selection if there is one.
  int LineFromChar(int nIndex = -1) const;
  int LineIndex(int nLine = -1) const;
  int LineLength(int nLine = -1) const;
  void LineScroll(int nLines, int nChars = 0);
  int GetFirstVisibleLine() const;
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  void SetMargins(UINT nLeft, UINT nRight);
  // The left margin is in the low word and the right one in the high word: 4 and 6 pixels come
  // back as 0x00060004.
  DWORD GetMargins() const;
  CPoint PosFromChar(UINT nChar) const;
  int CharFromPos(CPoint pt) const;
  BOOL Undo();
  void EmptyUndoBuffer();
  void Clear();
  void Copy();
  void Cut();
  void Paste();
};

class CListBox : public CQelControl {
  DECLARE_DYNAMIC(CListBox)
public:
  CListBox();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetCount() const;
  int GetHorizontalExtent() const;
  void SetHorizontalExtent(int cxExtent);
  int GetTopIndex() const;
  int SetTopIndex(int nIndex);
  // Failure is LB_ERR, which is -1, so an item whose own data is -1 can't be told from a bad
  // index.
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  void* GetItemDataPtr(int nIndex) const;
  // Uses the same single value per item as SetItemData, so one overwrites the other. The
  // pointed-to object stays the caller's to free.
  int SetItemDataPtr(int nIndex, void* pData);
  int GetItemRect(int nIndex, LPRECT lpRect) const;
  int GetSel(int nIndex) const;
  int SetSel(int nIndex, BOOL bSelect = TRUE);
  // The buffer must hold GetTextLen(nIndex) + 1 bytes, as the call has no size to check against;
  // the CString overload avoids that.
  int GetText(int nIndex, LPSTR lpszBuffer) const;
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const;
  void SetColumnWidth(int cxWidth);
  BOOL SetTabStops(int nTabStops, LPINT rgTabStops);
  int GetCurSel() const;
  // For single-selection boxes. -1 clears the selection, and LB_ERR is then the normal result, not
  // a sign of failure.
  int SetCurSel(int nSelect);
  int GetSelCount() const;
  int GetSelItems(int nMaxItems, LPINT rgIndex) const;
  int GetCaretIndex() const;
  int SetCaretIndex(int nIndex, BOOL bScroll = TRUE);
  int GetAnchorIndex() const;
  void SetAnchorIndex(int nIndex);
  int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetItemHeight(int nIndex) const;
  int AddString(LPCSTR lpszItem);
  // Later items move down by one, so a loop deleting several indices should run from the highest
  // to the lowest.
  int DeleteString(UINT nIndex);
  // -1 appends. The item goes exactly where asked even in a sorted box, whereas AddString finds
  // the sorted place.
  int InsertString(int nIndex, LPCSTR lpszItem);
  void ResetContent();
  // Matches a prefix without regard to case, starting after nStartAfter and wrapping round to the
  // top; -1 searches from the first item.
  int FindString(int nStartAfter, LPCSTR lpszItem) const;
  int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
  int SelectString(int nStartAfter, LPCSTR lpszItem);
  UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
  // Owner-drawn boxes.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  // Gives the order of two items for a sorted owner-drawn box without strings: negative, zero or
  // positive as the first sorts before, with or after the second.
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  // The place to free what an item's data points to, before the item is gone.
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CComboBox : public CQelControl {
  DECLARE_DYNAMIC(CComboBox)
public:
  CComboBox();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  // Packed like CEdit::GetSel, start low and end high. A drop-down list has no edit part, so it
  // gives CB_ERR.
  DWORD GetEditSel() const;
  BOOL LimitText(int nMaxChars);
  BOOL SetEditSel(int nStartChar, int nEndChar);
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  void* GetItemDataPtr(int nIndex) const;
  int SetItemDataPtr(int nIndex, void* pData);
  int GetLBText(int nIndex, LPSTR lpszText) const;
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const;
  // Index -1 sets the height of the selection field, not that of a list item.
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetItemHeight(int nIndex) const;
  int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
  int SetExtendedUI(BOOL bExtended = TRUE);
  BOOL GetExtendedUI() const;
  void GetDroppedControlRect(LPRECT lprect) const;
  BOOL GetDroppedState() const;
  int GetDroppedWidth() const;
  int SetDroppedWidth(UINT nWidth);
  int GetHorizontalExtent() const;
  void SetHorizontalExtent(UINT nExtent);
  int GetTopIndex() const;
  int SetTopIndex(int nIndex);
  void ShowDropDown(BOOL bShowIt = TRUE);
  int AddString(LPCSTR lpszString);
  int DeleteString(UINT nIndex);
  int InsertString(int nIndex, LPCSTR lpszString);
  void ResetContent();
  int FindString(int nStartAfter, LPCSTR lpszString) const;
  int SelectString(int nStartAfter, LPCSTR lpszString);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CScrollBar : public CQelControl {
  DECLARE_DYNAMIC(CScrollBar)
public:
  CScrollBar();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetScrollPos() const;
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  void ShowScrollBar(BOOL bShow = TRUE);
  BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
  BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
  // The highest position the thumb can reach, which a page size makes smaller than the range's
  // maximum: a range of 0 to 100 with a page of 10 stops at 91.
  int GetScrollLimit();
};

class CSpinButtonCtrl : public CQelControl {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
  CSpinButtonCtrl();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL SetAccel(int nAccel, UDACCEL* pAccel);
  UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
  int SetBase(int nBase);
  UINT GetBase() const;
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
  int SetPos(int nPos);
  int GetPos() const;
  int SetPos32(int nPos);
  int GetPos32(LPBOOL lpbError = nullptr) const;
  // A lower value above the upper one is allowed and reverses the arrows, so that up decreases the
  // position.
  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  // The upper limit is in the low word and the lower in the high word, so 0 to 100 gives
  // 0x00000064.
  DWORD GetRange() const;
  void GetRange(int& lower, int& upper) const;
  void GetRange32(int& lower, int& upper) const;
};

class CSliderCtrl : public CQelControl {
  DECLARE_DYNAMIC(CSliderCtrl)
public:
  CSliderCtrl();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetLineSize() const;
  int SetLineSize(int nSize);
  int GetPageSize() const;
  int SetPageSize(int nSize);
  int GetRangeMax() const;
  int GetRangeMin() const;
  void GetRange(int& nMin, int& nMax) const;
  // The default leaves the old picture on screen, which suits several changes in a row; pass TRUE
  // on the last one.
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  void GetSelection(int& nMin, int& nMax) const;
  void SetSelection(int nMin, int nMax);
  void GetChannelRect(LPRECT lprc) const;
  void GetThumbRect(LPRECT lprc) const;
  int GetPos() const;
  void SetPos(int nPos);
  UINT GetNumTics() const;
  // The array belongs to the control, so don't free it or keep it across tick changes. It omits
  // the ticks at both ends, which GetNumTics does count.
  DWORD* GetTicArray() const;
  int GetTic(int nTic) const;
  int GetTicPos(int nTic) const;
  BOOL SetTic(int nTic);
  void SetTicFreq(int nFreq);
  void ClearSel(BOOL bRedraw = FALSE);
  void ClearTics(BOOL bRedraw = FALSE);
};

class CProgressCtrl : public CQelControl {
  DECLARE_DYNAMIC(CProgressCtrl)
public:
  CProgressCtrl();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& nLower, int& nUpper) const;
  int GetPos() const;
  int OffsetPos(int nPos);
  int SetPos(int nPos);
  int SetStep(int nStep);
  // Moves by the SetStep amount and starts again from the minimum on passing the maximum. Like
  // SetPos and OffsetPos, it returns the position before the move.
  int StepIt();
  COLORREF SetBarColor(COLORREF clrBar);
  COLORREF SetBkColor(COLORREF clrNew);
};
