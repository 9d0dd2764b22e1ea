// Image lists cut from bitmaps of the resource module: the toolkit's lists 2, 3, 5, 10 and 11 and
// the set a caller names (the grids' lists, the K-line title's icons). Each bitmap is a strip of
// images of one width, masked by pure green; a list is loaded on first use and again after the
// resource module changed.
#pragma once

#include "platform/ctl/imagelist.h"
#include "platform/gdi/dc.h"

struct ResImageListDef {
  int list;             // the number callers ask for
  const char* bitmap;   // the bitmap's name in the resource module
  int cx;               // the image width
};

class CResImageLists {
 public:
  CResImageLists(const ResImageListDef* defs, int count);
  ~CResImageLists();
  CResImageLists(const CResImageLists&) = delete;
  CResImageLists& operator=(const CResImageLists&) = delete;
  // The list, loaded from the current resource module; null when the module holds no such bitmap
  // or the number is none of the set.
  HIMAGELIST Get(int list);
  // Image `image` of the list drawn masked with its top-left corner at (x, y); FALSE without it.
  BOOL Draw(CDC* dc, int list, int image, int x, int y);
  // Frees the loaded lists (the next use loads them again).
  void Free();

 private:
  struct Slot {
    HIMAGELIST list = nullptr;
    HINSTANCE from = nullptr;
    bool tried = false;
  };
  const ResImageListDef* m_defs;
  int m_count;
  Slot* m_slots;
};

// The toolkit's image lists: 2 the information-mine kinds 20 to 31 (12 x 12, images 0 to 11),
// 3 the close button (16 x 15, image 15), 5 the explanation button (30 x 15, image 3), 10 the
// intraday title icons (12 x 12: 1 the alert while alerts are switched on, 2 the axis-centre
// switch, 3 the alert), 11 the trading pictures (12 x 12, 0 to 9).
HIMAGELIST GetToolkitImageList(int list);
BOOL DrawToolkitImage(CDC* dc, int list, int image, int x, int y);
void FreeToolkitImageLists();
