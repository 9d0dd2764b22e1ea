// CSkinButton, a child-window button drawn from state pictures (normal, pressed, hover; each a
// whole picture or a left, right and stretched middle part, one colour transparent), a push or
// latching button that posts 2025 to its parent after a click.
#pragma once

#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/wnd/wnd.h"
#include "toolkit/ctlcommon.h"

enum SkinButtonStyle { kSkinPush = 0, kSkinLatch = 3 };
enum SkinButtonState { kSkinNormal = 0, kSkinPressed = 1, kSkinHover = 2 };
constexpr UINT_PTR kSkinTickTimer = 2;
constexpr UINT kSkinTickPeriod = 150;     // ms between the 2026 posts while checked

class CSkinButton;
// Draws the button instead of the pictures and the text: the state (SkinButtonState), whether
// it is checked, and the user value given with the hook.
using SkinButtonDrawHook = void (*)(CSkinButton* button, CDC* dc, const CRect& rect, int state,
                                    BOOL checked, void* user);

class CSkinButton : public CWnd {
  DECLARE_DYNAMIC(CSkinButton)
 public:
  // id, caption (display text), style (kSkinPush or kSkinLatch), the number of state pictures
  // LoadBitmaps takes (9), the caption's font height (0: 12 pixels), the transparent colour.
  explicit CSkinButton(UINT id = 0, LPCSTR text = "", int style = kSkinPush, int pictures = 9,
                       int fontHeight = 0, COLORREF transparent = RGB(0, 255, 0));
  ~CSkinButton() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Nine picture names (resource names or MAKEINTRESOURCE numbers): normal left, right, middle
  // or whole; pressed the same; hover the same. NULL names are skipped; a name that is not found
  // leaves that picture empty. Returns the number of pictures loaded.
  int LoadBitmaps(LPCSTR n0, LPCSTR n1, LPCSTR n2, LPCSTR n3 = nullptr, LPCSTR n4 = nullptr,
                  LPCSTR n5 = nullptr, LPCSTR n6 = nullptr, LPCSTR n7 = nullptr,
                  LPCSTR n8 = nullptr);
  // The three whole pictures by resource number (0 skips one).
  int LoadBitmapIds(UINT normal, UINT pressed, UINT hover);
  // The module the pictures are loaded from (NULL: the current resource module).
  void SetImageSource(HMODULE module) { m_source = module; }

  void SetCheck(int checked);
  int GetCheck() const { return m_checked; }
  void SetTextColors(COLORREF normal, COLORREF hover, COLORREF pressed);
  void SetFrameColors(COLORREF topLeft, COLORREF bottomRight);
  // Six display values: text margins left and top (pixels), the DrawText alignment (0: centred
  // on one line), the frame drawn over pictures (0/1), the hand cursor (0/1), bold text (0/1).
  void SetOptions(int textLeft, int textTop, UINT align, BOOL frame, BOOL handCursor, BOOL bold);
  void SetText(LPCSTR text);
  void SetDrawHook(SkinButtonDrawHook hook, void* user = nullptr);
  int GetState() const;
  BOOL HasPicture(int index) const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawPictures(CDC* dc, const CRect& rect, int set);
  void Post(UINT message);

  UINT m_id;
  char m_text[128] = {};
  int m_style;
  int m_pictures;
  int m_fontHeight;
  COLORREF m_transparent;
  std::unique_ptr<CBitmap> m_bmp[9];
  HMODULE m_source = nullptr;
  int m_checked = 0;
  BOOL m_down = FALSE, m_hover = FALSE, m_tracking = FALSE;
  COLORREF m_text3[3] = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)};
  COLORREF m_frameTL = RGB(128, 128, 128), m_frameBR = RGB(255, 255, 255);
  int m_textLeft = 0, m_textTop = 0;
  UINT m_align = 0;
  BOOL m_frame = FALSE, m_hand = FALSE, m_bold = FALSE;
  CFont m_font;
  SkinButtonDrawHook m_hook = nullptr;
  void* m_hookUser = nullptr;
};
