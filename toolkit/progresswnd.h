// CProgressWnd, the modal progress pop-up: a message line, a bar and a cancel button over a
// disabled main window while a long job runs on the UI thread, pumping messages between its
// steps and telling the job when the user cancelled (Escape or the button).
#pragma once

#include <memory>
#include <string>

#include "platform/ctl/controls.h"
#include "platform/wnd/wnd.h"
#include "toolkit/skinprogress.h"

class CProgressWnd : public CWnd {
  DECLARE_DYNAMIC(CProgressWnd)
 public:
  // Texts are the program's GB texts, shown converted. The window is made by GoModal; with
  // cancelButton 0 it has no button (Escape still cancels).
  CProgressWnd(CWnd* parent = nullptr, const char* text = "", int cancelButton = 1);
  // Closes the window and enables the window GoModal disabled.
  ~CProgressWnd() override;

  // Makes and shows the window with the title, centred on its owner, and disables the main
  // window (the parent's top-level window without one). The second argument is kept for the
  // callers, which pass 0. FALSE when the window cannot be made.
  BOOL GoModal(const char* title = "Progress", int reserved = 0);
  void SetRange(int lower, int upper, int step = 1);
  void SetStep(int step);
  int SetPos(int pos);
  int StepIt();
  int GetPos() const;
  void SetText(const char* text);
  void SetTextF(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Delivers what is pending (with dispatch 0 nothing is delivered); nonzero once the user has
  // cancelled.
  BOOL PumpMessages(BOOL dispatch = TRUE);
  BOOL Cancelled() const { return m_cancelled; }
  // The user's cancel (the button, Escape, the close box).
  void Cancel();
  CWnd* GetCancelButton() const { return m_button.get(); }
  CWnd* GetDisabledWindow() const { return CWnd::FromHandle(m_disabled); }

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnClose();
  afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnPaint();
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_parent;
  std::string m_text;           // GB
  int m_cancelButton;
  int m_lower = 0, m_upper = 100, m_step = 1, m_pos = 0;
  BOOL m_cancelled = FALSE;
  HWND m_disabled = nullptr;
  std::unique_ptr<CStatic> m_label;
  std::unique_ptr<CSkinProgressCtrl> m_bar;
  std::unique_ptr<CButton> m_button;
  CBrush m_back;
  COLORREF m_backColor = 0;
};
