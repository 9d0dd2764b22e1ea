// CSwitchEx, the program's switch bar (window class "Vesk_SwitchEx"): a row, or a column, of tabs
// or buttons, each sending its message to the notify window when clicked, with drop-down items
// that run the bar's pop-up hook, toggles, tips, a more-button and scrolling.
#pragma once

#include <vector>

#include "platform/ctl/commonctl.h"
#include "platform/wnd/wnd.h"
#include "toolkit/ctlcommon.h"

constexpr char kSwitchExClass[] = "Vesk_SwitchEx";
constexpr int kSwitchTextMax = 60;      // bytes of a label or tip kept
constexpr int kSwitchNoSel = -999;      // SetCurSel's "no item selected", stored as it is

// Style numbers. 10 to 14 are the vertical forms of 0 to 4 (items stacked downwards, their
// characters one below another); 3 and any other number draw as 0.
enum SwitchStyle {
  kSwitchNormal = 0,      // tabs side by side, the selected one marked along its top edge
  kSwitchFlat = 1,        // framed buttons; a click does not move the selection
  kSwitchDark = 2,        // the shaded strip
  kSwitchBottom = 4,      // tabs of a bar below its content, the mark along the bottom edge
  kSwitchDarkBroker = 5,  // the dark broker look
  kSwitchVertical = 10,
};

class CSwitchEx;

// Run when a drop-down item is clicked: the bar, the main window, the item's rectangle in bar
// coordinates, the item's message, its command id (the menu resource) and its value (the menu
// code), and the placement: 0 when the bar lies in the lower half of its parent (a menu should
// open upwards), 1 otherwise.
using SwitchDropHook = void (*)(CSwitchEx* bar, CWnd* mainWnd, int left, int top, int right,
                                int bottom, UINT message, UINT menuId, int menuCode,
                                int placement);

struct SwitchItem {
  char label[kSwitchTextMax + 1] = {};
  char tip[kSwitchTextMax + 1] = {};
  UINT message = 0;
  UINT command = 0;
  int value = 0;
  BOOL drop = FALSE;       // a drop-down item: the click runs the pop-up hook
  BOOL toggle = FALSE;     // drawn pressed while checked; a click flips it
  BOOL checked = FALSE;
  COLORREF color = CLR_NONE;   // its own text colour (CLR_NONE: the look's)
  CRect rect;              // laid out; empty while scrolled away or in the more-button
};

class CSwitchEx : public CWnd {
  DECLARE_DYNAMIC(CSwitchEx)
 public:
  // The owner gets the items' messages unless a notify window is given (then that window does);
  // without either, the parent.
  explicit CSwitchEx(int style = kSwitchNormal, CWnd* owner = nullptr);
  CSwitchEx(CWnd* notify, CWnd* owner, int style = kSwitchNormal);
  CSwitchEx(HWND notify, CWnd* owner, int style = kSwitchNormal);
  ~CSwitchEx() override;

  // The window is always of the class "Vesk_SwitchEx", whatever class name is passed. Nonzero on
  // success.
  BOOL Create(LPCSTR className, LPCSTR text, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, CCreateContext* context = nullptr) override;

  // ---- Look.
  void SetSwitchStyle(int style);
  int GetSwitchStyle() const { return m_style; }
  // 1: every item as wide as the widest; 0: each as its text.
  void SetSecondStyle(int value);
  // Colours in the order of BarColor; height a logical font height; weight 0 normal, 1 bold or
  // a weight. Both argument orders of face and height are taken.
  void SetLook(const COLORREF colors[kBarColorNum], int height, LPCSTR face, int weight = 0);
  void SetLook(const COLORREF colors[kBarColorNum], LPCSTR face, int height, int weight = 0);
  void SetLook(COLORREF c0, COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4, COLORREF c5,
               COLORREF c6, COLORREF c7, COLORREF c8, int height, LPCSTR face, int weight = 0);
  // Back to the style's colours from the scheme, read at every paint.
  void ResetLook();
  // Pixels before the first item (after the leading tabs).
  void SetLeftOffset(int pixels);
  void SetMinItemWidth(int pixels);
  // With more than `limit` items the later ones are reached through a last button with the text
  // (0: no more-button).
  void SetMoreButton(int limit, LPCSTR text);
  // The leading tabs (a menu tab and a second tab) stay in place while the others scroll.
  void SetLeadTabs(BOOL menuTab, BOOL secondTab);
  int GetLeadTabCount() const { return (m_leadMenu ? 1 : 0) + (m_leadSecond ? 1 : 0); }
  void SetDropMenuHook(SwitchDropHook hook) { m_hook = hook; }
  void SetDrawHook(SwitchDropHook hook) { m_hook = hook; }
  void SetNotifyWnd(HWND notify) { m_notify = notify; }

  // ---- Items. Texts are display texts (code page 950); each is cut to 60 bytes on a whole
  // character. A position outside 0..count inserts at the end. Return the position.
  int InsertItem(int pos, LPCSTR label, UINT message, UINT command, int value = 0,
                 BOOL drop = FALSE, BOOL toggle = FALSE, BOOL checked = FALSE);
  int InsertItemEx(int pos, LPCSTR label, LPCSTR tip, UINT message, UINT command, int value = 0,
                   BOOL drop = FALSE, BOOL toggle = FALSE, BOOL checked = FALSE);
  BOOL DeleteItem(int pos);
  // Empties the bar; nothing is selected afterwards.
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  const SwitchItem* GetItem(int pos) const;
  // A NULL or empty text leaves that text as it was.
  BOOL SetItemText(int pos, LPCSTR label, LPCSTR tip = nullptr);
  BOOL SetItemColor(int pos, COLORREF color);
  BOOL SetItemCheck(int pos, BOOL checked);

  // ---- Selection. pos >= 0 selects it, clamped to the last item; -999 selects none and is
  // kept as it is; any other value re-validates the current selection (clamped when it lies
  // beyond the items). Repaints; returns the previous selection.
  int SetCurSel(int pos);
  int GetCurSel() const { return m_cur; }

  // ---- Layout. Lays the items out in the window and returns their natural extent (width, or
  // height of a vertical bar), leading tabs and the left offset included.
  int RecalcLayout();
  // The first scrolled item back to the start.
  void ResetScroll();
  BOOL GetItemRect(int pos, LPRECT rect) const;
  // The item at a client point, -1 for none (the more-button and the arrows are not items).
  int HitTest(CPoint pt) const;
  using CWnd::SetWindowPos;
  BOOL SetWindowPos(int x, int y, int cx, int cy, UINT flags);

  // What a click on the item does (the more-button and tests call it): selection, toggle, then
  // the pop-up hook for a drop-down item or its message.
  void ClickItem(int pos);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

  // The colours in use (the look set, else the style's from the scheme).
  void CurrentLook(COLORREF out[kBarColorNum]) const;
  CFont* LookFont();
  BOOL IsVertical() const { return m_style >= 10 && m_style <= 14; }
  int BaseStyle() const;
  // Width every item gets when it is not 0 (CMySwitchBar2 shares the strip out).
  virtual int FixedItemWidth(int count, int space) const;
  void Draw(CDC* dc);
  void DrawItem(CDC* dc, const SwitchItem& item, int pos, const COLORREF* look);
  void DrawLabel(CDC* dc, const CRect& rect, const char* text, BOOL drop);
  void EnsureVisible(int pos);
  void ShowMoreMenu();
  void Scroll(int delta);
  void UpdateTips();
  CWnd* Target() const;

  std::vector<SwitchItem> m_items;
  int m_style = kSwitchNormal;
  int m_second = 0;
  int m_cur = kSwitchNoSel;
  int m_hot = -1;
  int m_first = 0;          // the first scrolled (non-leading) item shown
  int m_leftOffset = 0;
  int m_minWidth = 0;
  int m_moreLimit = 0;
  char m_moreText[kSwitchTextMax + 1] = {};
  BOOL m_leadMenu = FALSE, m_leadSecond = FALSE;
  BOOL m_hasLook = FALSE;
  COLORREF m_look[kBarColorNum] = {};
  CFont m_font;
  char m_face[LF_FACESIZE] = "Arial";
  int m_height = -12;
  int m_weight = 0;
  BOOL m_fontDirty = TRUE;
  CWnd* m_owner = nullptr;
  HWND m_notify = nullptr;
  SwitchDropHook m_hook = nullptr;
  CRect m_moreRect, m_prevRect, m_nextRect;   // empty when not shown
  BOOL m_tracking = FALSE;
  CToolTipCtrl m_tips;
  int m_tipCount = 0;
};
