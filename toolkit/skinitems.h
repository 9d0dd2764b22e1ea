// Windowless items that an owner window draws and routes itself: an image button (four state
// frames side by side), a check item with a caption, and a drawn text. A click posts
// kMsgSkinItemClick (wparam 2, lparam the item id) to the owner.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/sys/cstring.h"
#include "platform/win/wintypes.h"
#include "platform/win/winuser.h"

class CWnd;

constexpr UINT kMsgSkinItemClick = WM_USER + 100;

// What both windowless kinds offer, in this order: paint, rectangle, tooltip, the three mouse
// events (each returns whether the item's look changed), visibility and disabling, rectangle.
class CSkinWindowless {
 public:
  CSkinWindowless(CWnd* owner, UINT id, const char* tooltip);
  virtual ~CSkinWindowless() = default;
  CSkinWindowless(const CSkinWindowless&) = delete;
  CSkinWindowless& operator=(const CSkinWindowless&) = delete;

  virtual void Paint(CDC* dc, const CRect& clip) = 0;
  const CRect& GetRect() const { return m_rect; }
  const char* GetTooltip() const { return m_tooltip.c_str(); }
  virtual BOOL OnMouseMove(UINT flags, int x, int y);
  virtual BOOL OnLButtonDown(UINT flags, int x, int y);
  virtual BOOL OnLButtonUp(UINT flags, int x, int y);
  void SetVisible(BOOL visible);
  void SetDisabled(BOOL disabled);
  void SetRect(const CRect& rect);

  UINT GetId() const { return m_id; }
  BOOL IsVisible() const { return m_bVisible; }
  BOOL IsDisabled() const { return m_bDisabled; }
  // Visible, enabled and with room: the mouse can reach it.
  BOOL IsLive() const { return m_bVisible && !m_bDisabled && !m_rect.IsRectEmpty(); }
  void SetHandCursor(BOOL hand) { m_bHand = hand; }
  BOOL HasHandCursor() const { return m_bHand; }
  void SetCaption(const char* text) { m_caption = text ? text : ""; Invalidate(); }
  const CString& GetCaption() const { return m_caption; }
  BOOL IsHover() const { return m_bHover; }
  BOOL IsPressed() const { return m_bPressed; }
  void Invalidate();

 protected:
  // Draws the caption (display form) centred in a rectangle.
  void DrawCaption(CDC* dc, const CRect& r, COLORREF color);

  CWnd* m_owner;
  UINT m_id;
  std::string m_tooltip;
  CString m_caption;   // display form
  CRect m_rect;
  BOOL m_bVisible = TRUE;
  BOOL m_bDisabled = FALSE;
  BOOL m_bHand = FALSE;
  BOOL m_bHover = FALSE;
  BOOL m_bPressed = FALSE;
};

class CSkinImageButton : public CSkinWindowless {
 public:
  CSkinImageButton(CWnd* owner, UINT id, const char* tooltip = nullptr);
  // The picture from the current resource module: normal, hover, pressed and disabled frames
  // side by side. FALSE when the module has none (the button then draws a plain face).
  BOOL LoadImage(const char* name);
  BOOL HasImage() const { return m_image.GetSafeHandle() != nullptr; }
  void Paint(CDC* dc, const CRect& clip) override;
  // The frame drawn now: 0 normal, 1 hover, 2 pressed, 3 disabled.
  int Frame() const;

 private:
  CBitmap m_image;
};

// A check item: state 0 normal, 1 hover, 2 checked, 4 checked and hover.
class CSkinItem : public CSkinWindowless {
 public:
  CSkinItem(CWnd* owner, UINT id, const char* caption, const char* tooltip = nullptr);
  void SetCheck(BOOL check) { m_bCheck = check; Invalidate(); }
  BOOL GetCheck() const { return m_bCheck; }
  int State() const { return m_bCheck ? (m_bHover ? 4 : 2) : (m_bHover ? 1 : 0); }
  void SetTextColor(COLORREF c) { m_color = c; }
  void Paint(CDC* dc, const CRect& clip) override;

 private:
  BOOL m_bCheck = FALSE;
  COLORREF m_color = RGB(0, 0, 0);
};

// A text the owner draws: rectangle, text (display form), colour and a visible flag.
class CTextItem {
 public:
  void SetOwner(CWnd* owner) { if (!m_owner) m_owner = owner; }
  void SetText(const char* text);
  const CString& GetText() const { return m_text; }
  void SetRect(int left, int top, int right, int bottom);
  void SetVisible(BOOL visible);
  BOOL IsVisible() const { return m_bVisible; }
  void SetColor(COLORREF c) { m_color = c; }
  COLORREF GetColor() const { return m_color; }
  // Empty while hidden.
  CRect GetRect() const { return m_bVisible ? m_rect : CRect(); }
  void Draw(CDC* dc, UINT format);
  void DrawWithFont(CDC* dc, UINT format, COLORREF color, int height, const char* face,
                    BOOL underline, BOOL bold);

 private:
  void Invalidate();
  CWnd* m_owner = nullptr;
  CString m_text;
  CRect m_rect;
  COLORREF m_color = RGB(0, 0, 0);
  BOOL m_bVisible = TRUE;
};
