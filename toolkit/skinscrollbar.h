// CSkinScrollBar, the program's own scroll bar (window class "Vesk_ScrollBar"): arrows, a track
// and a thumb in skin colours, bound to a target window that gets a message with the new
// position whenever the user scrolls.
#pragma once

#include "platform/wnd/wnd.h"

constexpr char kSkinScrollBarClass[] = "Vesk_ScrollBar";

class CSkinScrollBar : public CWnd {
  DECLARE_DYNAMIC(CSkinScrollBar)
 public:
  CSkinScrollBar();
  ~CSkinScrollBar() override;

  // Always of the class "Vesk_ScrollBar", whatever class name is passed.
  BOOL Create(LPCSTR className, LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, CCreateContext* context = nullptr) override;

  using CWnd::SetOwner;
  // horizontal 1 or 0 (vertical); the user's scrolling sends `message` to the target with
  // wParam the new position and lParam the extra value. A bar wider than high lies
  // horizontally, one higher than wide vertically, whatever the flag says; the flag decides for
  // a square or empty bar.
  void SetOwner(int horizontal, CWnd* target, UINT message, LPARAM extra = 0);
  BOOL IsHorizontal() const { return Horizontal(); }
  // Thumb colour, thumb mode (0 flat, 1 shaded), background, line colour (arrows and frames).
  void SetColors(COLORREF base, int mode, COLORREF back, COLORREF line);
  // A range with max below min is taken as min..min; the position is clamped into it.
  void SetRange(int min, int max, BOOL repaint = TRUE);
  void GetRange(int* min, int* max) const;
  // Clamped into the range; returns the position set. No message is sent.
  int SetPos(int pos, BOOL repaint = TRUE);
  int GetPos() const { return m_pos; }

  // The user's steps (arrows, page clicks and the thumb come here): moves and, when the
  // position changed, tells the target.
  void ScrollTo(int pos);
  // The thumb's rectangle in client coordinates (empty when the bar is too small for one).
  CRect GetThumbRect() const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnCaptureChanged(CWnd* wnd);
  DECLARE_MESSAGE_MAP()

 private:
  enum Part { kNone, kArrowLess, kArrowMore, kPageLess, kPageMore, kThumb };
  BOOL Horizontal() const;
  int Breadth() const;        // the arrows' side
  int Length() const;         // along the bar
  int ThumbLength() const;
  int ThumbOffset() const;    // from the track's start
  Part PartAt(CPoint pt) const;
  int Along(CPoint pt) const { return Horizontal() ? pt.x : pt.y; }
  int PageStep() const;
  void Repeat();

  BOOL m_horizontal = FALSE;
  CWnd* m_target = nullptr;
  UINT m_message = 0;
  LPARAM m_extra = 0;
  int m_min = 0, m_max = 100, m_pos = 0;
  BOOL m_hasColors = FALSE;
  COLORREF m_base = 0, m_back = 0, m_line = 0;
  int m_mode = 0;
  Part m_pressed = kNone;
  int m_grab = 0;             // the mouse's offset into the thumb while dragging
};
