// Where a picture of the toolkit's image lists stands on a painted canvas.
#pragma once

#include "platform/ctl/imagelist.h"
#include "platform/gdi/dc.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/resimagelists.h"

// Where image `image` of the toolkit's list `list` stands with its top-left corner at (x, y) on
// the picture: the box of the pixels it sets, each found there; empty when the picture is not.
inline CRect ToolkitPictureAt(const QImage& img, int list, int image, int x, int y) {
  int cx = 0, cy = 0;
  if (!ImageList_GetIconSize(GetToolkitImageList(list), &cx, &cy)) return CRect();
  // Its own pixels are those that two backgrounds do not change.
  Canvas black(cx, cy, 0xFF000000u), white(cx, cy, 0xFFFFFFFFu);
  DrawToolkitImage(&black.dc, list, image, 0, 0);
  DrawToolkitImage(&white.dc, list, image, 0, 0);
  CRect box;
  for (int j = 0; j < cy; ++j)
    for (int i = 0; i < cx; ++i) {
      if (black.At(i, j) != white.At(i, j)) continue;
      if (!img.valid(x + i, y + j)) return CRect();
      const QRgb p = img.pixel(x + i, y + j);
      if (RGB(qRed(p), qGreen(p), qBlue(p)) != black.At(i, j)) return CRect();
      box.UnionRect(box, CRect(x + i, y + j, x + i + 1, y + j + 1));
    }
  return box;
}
inline CRect ToolkitPictureAt(const Canvas& c, int list, int image, int x, int y) {
  return ToolkitPictureAt(c.img, list, image, x, y);
}
// Picture `image` of list `list` drawn at the top-left corner of `spot` and inside it.
inline bool ToolkitPictureIn(const QImage& img, int list, int image, const CRect& spot) {
  const CRect picture = ToolkitPictureAt(img, list, image, spot.left, spot.top);
  CRect both;
  return !picture.IsRectEmpty() && both.IntersectRect(picture, spot) && both == picture;
}
