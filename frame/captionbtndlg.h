// CCaptionButtonDlg: a dialog with up to two image buttons of its own in the caption, left of
// the window buttons, drawn in the non-client area; toggle or push, with hover and checked looks.
#pragma once

#include <string>

#include "platform/ctl/dialog.h"
#include "platform/gdi/gdiobj.h"

class CCaptionButtonDlg : public CDialog {
 public:
  static constexpr int kMaxButtons = 2;
  static constexpr UINT_PTR kTimerHover1 = 253, kTimerHover2 = 254;
  // The hit-test codes of the two buttons (beyond the system's own).
  static constexpr int kHitButton1 = 0x60, kHitButton2 = 0x61;

  CCaptionButtonDlg(UINT idd, CWnd* parent);
  ~CCaptionButtonDlg() override;

  BOOL OnInitDialog() override;

  // Adds a button from a strip of imageCount equal images (four looks a button: normal, hover,
  // checked, disabled; the second button takes the second four when the strip has eight);
  // `mask` is the strip's transparent colour. The button's index, -1 when full or the bitmap is
  // missing.
  int AddCaptionButton(UINT bitmapId, int imageCount, COLORREF mask, BOOL toggle, CWnd* owner,
                       BOOL checked, const char* text);
  void SetButtonCheck(int button, BOOL checked);
  BOOL GetButtonCheck(int button) const;
  void EnableCaptionButton(int button, BOOL enable);
  BOOL IsCaptionButtonEnabled(int button) const;
  void RedrawCaptionButton(int button);
  int CaptionButtonCount() const { return m_nButtons; }
  // The button's rectangle in window coordinates (empty when there is no such button).
  CRect CaptionButtonRect(int button) const;
  const char* CaptionButtonText(int button) const;
  // A click on the button, as the mouse gives it.
  void ClickCaptionButton(int button);

 protected:
  virtual void CreateCaptionButtons() {}
  virtual void OnCaptionButton1() {}
  virtual void OnCaptionButton2() {}

  afx_msg void OnNcPaint();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
  afx_msg void OnNcMouseMove(UINT hit, CPoint point);
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  struct Button {
    CBitmap bitmap;
    int imageWidth = 0, imageHeight = 0, firstImage = 0;
    COLORREF mask = 0;
    BOOL toggle = FALSE, checked = FALSE, enabled = TRUE, hover = FALSE;
    CWnd* owner = nullptr;
    std::string text;
  };
  void DrawButtons(CDC* dc);
  int ButtonAt(CPoint screen) const;

  Button m_Buttons[kMaxButtons];
  int m_nButtons = 0;
};
