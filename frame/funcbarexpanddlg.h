// CFuncBarExpandDlg: the narrow button at the main window's left edge that opens and closes the
// function bar, a layered pop-up painted from four PNG images with per-pixel alpha (expanded or
// collapsed, normal or hovered). Without the images its size is 0 x 0 and it shows nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"

constexpr UINT kFuncBarExpandDlgId = 1004;

// The function bar's state (0 at start), shared with the main frame.
extern int g_bFuncBarExpanded;

class CFuncBarExpandDlg : public CDialog {
 public:
  explicit CFuncBarExpandDlg(CWnd* parent = nullptr);

  // The size of the first image (0 x 0 without it).
  CSize GetButtonSize() const { return m_size; }
  // Paints the look of the state; opacity outside 0..100 counts as 100.
  void PaintLook(BOOL hovered, int opacity = 255);
  // The tooltip's text as last set (display form).
  const std::string& TipText() const { return m_strTip; }
  // The image the state and hover pick: 0 expanded hovered, 1 expanded, 2 collapsed, 3 collapsed
  // hovered (IDR_LEFTEXP0_O, IDR_LEFTEXP0_N, IDR_LEFTEXP1_N, IDR_LEFTEXP1_O).
  static int ImageFor(BOOL expanded, BOOL hovered);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // A decoded image: premultiplied BGRA rows.
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
  };
  Picture m_images[4];
  CSize m_size;
  CToolTipCtrl m_tip;
  BOOL m_bTipRefresh = TRUE;
  BOOL m_bTracking = FALSE;
  std::string m_strTip;
};
