// The grids' image lists, loaded once per resource module.
#include "grid/paint/gridimages.h"

#include <cstdio>

#include "platform/sys/resource.h"

namespace {

struct GridListDef {
  int list;
  int cx;
};
constexpr GridListDef kGridLists[] = {{3, 8}, {5, 20}, {9, 12}, {10, 16}};
constexpr int kGridListNum = static_cast<int>(sizeof kGridLists / sizeof kGridLists[0]);
constexpr COLORREF kGridListMask = RGB(0, 255, 0);

HIMAGELIST g_lists[kGridListNum];
HINSTANCE g_loadedFrom[kGridListNum];
bool g_tried[kGridListNum];

int Slot(int list) {
  for (int i = 0; i < kGridListNum; ++i)
    if (kGridLists[i].list == list) return i;
  return -1;
}

}  // namespace

HIMAGELIST GetGridImageList(int list) {
  const int i = Slot(list);
  if (i < 0) return nullptr;
  HINSTANCE res = AfxGetResourceHandle();
  // Another resource module (a reloaded library) holds other pictures: load again from it.
  if (g_tried[i] && g_loadedFrom[i] == res) return g_lists[i];
  if (g_lists[i]) ImageList_Destroy(g_lists[i]);
  char name[32];
  std::snprintf(name, sizeof name, "IDB_GRIDLIST%d", list);
  g_lists[i] = res ? ImageList_LoadBitmap(res, name, kGridLists[i].cx, 1, kGridListMask) : nullptr;
  g_loadedFrom[i] = res;
  g_tried[i] = true;
  return g_lists[i];
}

BOOL DrawGridImage(CDC* dc, int list, int image, int x, int y) {
  HIMAGELIST h = GetGridImageList(list);
  if (!h || !dc || image < 0 || image >= ImageList_GetImageCount(h)) return FALSE;
  return ImageList_Draw(h, image, dc->GetSafeHdc(), x, y, ILD_TRANSPARENT);
}

void FreeGridImageLists() {
  for (int i = 0; i < kGridListNum; ++i) {
    if (g_lists[i]) ImageList_Destroy(g_lists[i]);
    g_lists[i] = nullptr;
    g_loadedFrom[i] = nullptr;
    g_tried[i] = false;
  }
}
