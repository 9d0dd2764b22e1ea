// CTrueColorToolBar, a tool bar whose normal, hot and disabled pictures come from 24-bit bitmaps
// of the resource module, kept as they stand (no mapping to the system's button colours).
#pragma once

#include "toolkit/mytoolbar.h"

// The colour of the bitmaps' pixels that let the bar show through.
constexpr COLORREF kTrueColorTransparent = RGB(255, 0, 255);

class CTrueColorToolBar : public CMyToolBar {
  DECLARE_DYNAMIC(CTrueColorToolBar)
 public:
  CTrueColorToolBar() = default;
  // The window goes before the lists it draws from.
  ~CTrueColorToolBar() override;

  // Cuts each bitmap into images `imageSize` wide (as high as the bitmap) and gives the bar the
  // three lists and the image size; the buttons keep their image numbers. FALSE, with the bar
  // left as it was, when the bar has no window, the size is not positive or a bitmap is missing.
  BOOL LoadTrueColorToolBar(int imageSize, UINT normalBitmap, UINT hotBitmap, UINT disabledBitmap);

  CImageList& NormalImages() { return m_normal; }
  CImageList& HotImages() { return m_hot; }
  CImageList& DisabledImages() { return m_disabled; }

 private:
  CImageList m_normal, m_hot, m_disabled;
};
