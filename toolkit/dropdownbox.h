// CDropDownBox, the program's input box with a drop-down list: display only, an edit field, or an
// edit field with two step arrows; its list opens where the owner asks (ShowList), and it tells
// its parent of button clicks (4031), chosen items (4032), edit changes (4033) and edit focus
// (4034).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/wnd/wnd.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/numedit.h"

enum DropBoxMode {
  kDropDisplay = 0,   // shows the chosen text; a click anywhere is the list button
  kDropEdit = 1,      // an edit field and the list button
  kDropSpin = 2,      // an edit field, two step arrows and, while it holds items, the list button
};
// 4031's lParam.
enum DropBoxButton { kDropStepUp = 0, kDropStepDown = 1, kDropListButton = 2 };
constexpr DWORD_PTR kDropNoData = static_cast<DWORD_PTR>(-1);

class CDropListWnd;

class CDropDownBox : public CWnd {
  DECLARE_DYNAMIC(CDropDownBox)
 public:
  explicit CDropDownBox(UINT id = 0, int mode = kDropDisplay);
  ~CDropDownBox() override;

  // A child of the parent (the id of the constructor when id is 0); WS_TABSTOP as the caller
  // gives it.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id = 0);
  int GetMode() const { return m_mode; }

  // ---- The list.
  void ResetList();
  int AddItem(LPCSTR text);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  BOOL SetItemData(int item, DWORD_PTR data);
  // kDropNoData (-1) for an item outside the list.
  DWORD_PTR GetItemData(int item) const;
  // Shows the item's text in the box (the edit's text in the edit modes) and makes it current;
  // -1 clears the choice.
  BOOL SelectItem(int item);
  int GetCurSel() const { return m_cur; }
  // Opens the list at a screen point, `width` wide (the box's width when 0 or less).
  BOOL ShowList(int x, int y, int width);
  void HideList();
  BOOL IsListShown() const;
  CWnd* GetListWindow() const;

  // ---- The text.
  CString GetText() const;
  // Sets the edit's text with the caret at its end (the shown text in display mode).
  void SetEditText(LPCSTR text);
  // The edit field's filter: 0 any text, 1 digits, 2 a decimal number.
  void SetEditOption(int option);
  // Disables the edit field and the arrows (no 4031 while read-only).
  void SetReadOnly(BOOL readOnly);
  BOOL IsReadOnly() const { return m_readOnly; }
  CNumEdit* GetEdit() const { return m_edit.get(); }

  // ---- Look.
  void SetFont(CFont* font, BOOL redraw = TRUE);
  // Frame, background, text, read-only text and arrow colours.
  void SetColors(COLORREF frame, COLORREF back, COLORREF text, COLORREF readOnlyText,
                 COLORREF arrow);
  // The list's frame, background, text, the highlight of the item under the mouse, the item
  // height and the rows shown before it scrolls.
  void SetListColors(COLORREF frame, COLORREF back, COLORREF text, COLORREF gray, int itemHeight,
                     int visibleRows);
  // The frame without and with the focus.
  void SetBorderColors(COLORREF normal, COLORREF focus);

  // The parts' rectangles in client coordinates (empty when the mode has none).
  CRect GetListButtonRect() const;
  CRect GetStepRect(int which) const;

  // Called by the list: the user chose the item.
  void OnListChoice(int item);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnDestroy();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  DECLARE_MESSAGE_MAP()

 private:
  friend class CDropListWnd;
  struct Item {
    std::string text;
    DWORD_PTR data = 0;
  };
  BOOL HasEdit() const { return m_mode == kDropEdit || m_mode == kDropSpin; }
  BOOL HasListButton() const { return m_mode != kDropSpin || !m_items.empty(); }
  void PlaceEdit();
  // The colours in use: those set, else the scheme's.
  void BoxColors(COLORREF* frame, COLORREF* back, COLORREF* text, COLORREF* readOnly,
                 COLORREF* arrow) const;
  void ListColors(COLORREF* frame, COLORREF* back, COLORREF* text, COLORREF* gray) const;
  void Notify(UINT message, LPARAM lParam);
  int PartAt(CPoint pt) const;   // a DropBoxButton, or -1

  UINT m_id;
  int m_mode;
  std::vector<Item> m_items;
  int m_cur = -1;
  std::string m_text;            // display mode's text
  std::unique_ptr<CNumEdit> m_edit;
  std::unique_ptr<CDropListWnd> m_list;
  int m_option = kEditAny;
  BOOL m_readOnly = FALSE;
  CFont* m_font = nullptr;
  int m_pressed = -1;
  BOOL m_focus = FALSE;
  BOOL m_hasColors = FALSE, m_hasListColors = FALSE, m_hasBorder = FALSE;
  COLORREF m_frame = 0, m_back = 0, m_textColor = 0, m_readOnlyText = 0, m_arrow = 0;
  COLORREF m_border = 0, m_borderFocus = 0;
  COLORREF m_listFrame = 0, m_listBack = 0, m_listText = 0, m_listGray = 0;
  int m_itemHeight = 18, m_rows = 30;
};
