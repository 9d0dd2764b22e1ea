// CTrueColorToolBar: the three image lists loaded from 24-bit bitmaps and handed to the bar's
// control; the lists live as long as the bar object.
#include "toolkit/truecolortoolbar.h"

IMPLEMENT_DYNAMIC(CTrueColorToolBar, CMyToolBar)

CTrueColorToolBar::~CTrueColorToolBar() {
  if (m_hWnd) DestroyWindow();
}

BOOL CTrueColorToolBar::LoadTrueColorToolBar(int imageSize, UINT normalBitmap, UINT hotBitmap,
                                             UINT disabledBitmap) {
  if (!m_hWnd || imageSize <= 0) return FALSE;
  CImageList normal, hot, disabled;
  if (!normal.Create(normalBitmap, imageSize, 0, kTrueColorTransparent) ||
      !hot.Create(hotBitmap, imageSize, 0, kTrueColorTransparent) ||
      !disabled.Create(disabledBitmap, imageSize, 0, kTrueColorTransparent))
    return FALSE;
  int cx = 0, cy = 0;
  ImageList_GetIconSize(normal, &cx, &cy);
  // The sizes first: they rebuild the list of the bar's own image well, which ours then replace.
  SetSizes(CSize(cx + 7, cy + 7), CSize(cx, cy));
  CToolBarCtrl& ctrl = GetToolBarCtrl();
  ctrl.SetImageList(&normal);
  ctrl.SetHotImageList(&hot);
  ctrl.SetDisabledImageList(&disabled);
  m_normal.DeleteImageList();
  m_hot.DeleteImageList();
  m_disabled.DeleteImageList();
  m_normal.Attach(normal.Detach());
  m_hot.Attach(hot.Detach());
  m_disabled.Attach(disabled.Detach());
  if (m_pDockSite) m_pDockSite->DelayRecalcLayout();
  return TRUE;
}
