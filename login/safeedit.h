// CSafeEdit, the secure single-line edit of the login windows (window class "SafeEdit"): its text
// is kept scrambled, never handed out through window messages, drawn by the control itself and
// typed through its own key handling; CSafeEditHook, the registry of protected edits the keyboard
// hooks serve; CSafeComboBox, the account box whose edit part is a secure edit.
#pragma once

#include <map>

#include "login/safetext.h"
#include "platform/ctl/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/cstring.h"
#include "platform/wnd/imm.h"
#include "platform/wnd/wnd.h"

// A key event as the hooks or a keyboard message give it.
struct SafeKeyEvent {
  UINT vk = 0;
  WORD repeat = 1;
  BYTE scan = 0;
  // State bits.
  bool extended = false, alt = false, ctrl = false, shift = false, sleep = false;
  bool numLock = false, capsLock = false, scrollLock = false;
  // Event bits.
  bool keyDown = true, keyUp = false, byHook = false;
};

class ISafeKeySink {
 public:
  virtual ~ISafeKeySink() = default;
  virtual void Reserved() {}
  // 0 when the event was consumed, 1 when it is left to others.
  virtual int OnKeyEvent(const SafeKeyEvent& e) = 0;
};

// The registry of protected edits and the keyboard hooks that serve them: while at least one is
// registered, the window-procedure call and return hooks, the thread and low-level keyboard hooks
// and the debug hook are installed on the UI thread and put first again every second.
class CSafeEditHook {
 public:
  enum HookKind { kCallHook, kReturnHook, kKeyboardHook, kLowLevelHook, kDebugHook, kHookKinds };

  // False for a null argument or a window already present.
  BOOL Register(HWND hWnd, ISafeKeySink* sink);
  BOOL Unregister(HWND hWnd);
  BOOL IsRegistered(HWND hWnd) const { return m_sinks.count(hWnd) != 0; }
  // The keys of protected edits arrive through the hooks (the low-level or the thread keyboard
  // hook is installed).
  BOOL HooksInstalled() const { return m_hooks[kLowLevelHook] || m_hooks[kKeyboardHook]; }
  BOOL HookInstalled(HookKind kind) const { return m_hooks[kind] != nullptr; }
  size_t Count() const { return m_sinks.size(); }

 private:
  void InstallHooks();
  void RemoveHooks();
  // The sink of the focus window when it is registered, else NULL.
  ISafeKeySink* FocusSink(HWND* focus) const;
  // A key taken from the hooks: given to the sink; the dialog's keys are posted to the focus
  // window as well. Returns 1 (taken away).
  LRESULT TakeKey(HWND focus, ISafeKeySink* sink, const SafeKeyEvent& e);
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  // The call and return hooks: a key message sent to a registered window stops there.
  static LRESULT SentMessageHook(HookKind kind, int code, WPARAM wParam, LPARAM lParam, HWND hwnd,
                                 UINT message);
  static LRESULT CALLBACK CallProc(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ReturnProc(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK LowLevelProc(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK DebugProc(int code, WPARAM wParam, LPARAM lParam);

  std::map<HWND, ISafeKeySink*> m_sinks;
  HHOOK m_hooks[kHookKinds] = {};
  UINT_PTR m_timer = 0;
};
extern CSafeEditHook g_SafeEditHook;

class CSafeEdit : public CWnd, public ISafeKeySink {
  DECLARE_DYNAMIC(CSafeEdit)
 public:
  CSafeEdit();
  ~CSafeEdit() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  // Takes over an existing child window (the edit part of a combo box).
  BOOL TakeOver(HWND hWnd);
  void GetText(CString& text) const;
  // At most length characters and a zero into a buffer of length + 1 bytes.
  void GetTextTo(char* buffer, int length) const;
  void SetText(const char* text);
  int GetTextLength() const { return m_text.Length(); }
  int GetLimitText() const { return m_text.Limit(); }
  void SetLimitText(int n);
  void GetSel(int& start, int& end) const { m_text.GetSel(&start, &end); }
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void SetEditStyle(DWORD flags);
  BOOL ModifyEditStyle(DWORD remove, DWORD add, BOOL repaint = TRUE);
  DWORD GetEditStyle() const { return m_text.m_dwStyle; }
  void SetTextColor(COLORREF color);
  void SetChangeNotify(BOOL custom, HWND target, UINT message);
  void RefuseBarChar() { m_text.m_bRefuseBar = true; }
  void SetKeyboardProtection(BOOL on);
  BOOL IsKeyboardProtected() const;
  void SetMaskText(const char* mask) { m_mask = mask ? mask : ""; }

  // The key sink.
  int OnKeyEvent(const SafeKeyEvent& e) override;
  virtual BOOL IsCharAllowed(BYTE c) const { return m_text.IsCharAllowed(c); }
  virtual BOOL OnCharMessage(MSG* pMsg);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnCopy();
  afx_msg void OnCut();
  afx_msg void OnPaste();
  afx_msg void OnDeleteSel();
  afx_msg void OnDeleteAll();
  afx_msg void OnSelectAll();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void Attached();
  void Changed();          // repaint and notify
  void Notify(UINT code);
  CRect TextArea() const;
  int CharX(int i);        // client x of character i
  int HitTest(CPoint pt);
  void ScrollToCaret();
  void MakeCaret();
  void PlaceCaret();
  bool Typed(char c);      // one typed character
  void Beep();
  void ApplyCase();

  CSafeText m_text;
  std::string m_mask = "*";
  CFont m_font;
  BOOL m_bFocus = FALSE;
  BOOL m_bCaretShown = FALSE;
  BOOL m_bDragging = FALSE;
  int m_nDragAnchor = 0;
  COLORREF m_textColor;
  BOOL m_bCustomNotify = FALSE;
  HWND m_hNotifyTarget = nullptr;
  UINT m_nNotifyMessage = 0;
  DWORD m_dwLayout = 0x08040804;
  BOOL m_bProtected = TRUE;
  BOOL m_bImeOff = FALSE;        // the input context was taken away on the focus
  HIMC m_hSavedImc = nullptr;    // and is given back when the focus leaves
  BYTE m_pendingLead = 0;   // the first byte of a double-byte character typed as two characters
};

class CSafeComboBox : public CComboBox {
  DECLARE_DYNAMIC(CSafeComboBox)
 public:
  CSafeComboBox();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  // Forwards to the edit's ModifyEditStyle and repaints the box.
  void SetEditStyle(DWORD remove, DWORD add, BOOL repaint = TRUE);
  CSafeEdit& Edit() { return m_edit; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void TakeEdit();
  CSafeEdit m_edit;
  BOOL m_bTaken = FALSE;
};
