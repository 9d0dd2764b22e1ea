// The grids' image lists, loaded once per resource module.
#include "grid/paint/gridimages.h"

#include "toolkit/resimagelists.h"

namespace {

constexpr ResImageListDef kGridLists[] = {
    {3, "IDB_GRIDLIST3", 8}, {5, "IDB_GRIDLIST5", 20}, {9, "IDB_GRIDLIST9", 12}, {10, "IDB_GRIDLIST10", 16}};

CResImageLists& GridLists() {
  // Kept to the process's end: the image-list registry may go before a static of ours.
  static CResImageLists* lists =
      new CResImageLists(kGridLists, static_cast<int>(sizeof kGridLists / sizeof kGridLists[0]));
  return *lists;
}

}  // namespace

HIMAGELIST GetGridImageList(int list) { return GridLists().Get(list); }

BOOL DrawGridImage(CDC* dc, int list, int image, int x, int y) { return GridLists().Draw(dc, list, image, x, y); }

void FreeGridImageLists() { GridLists().Free(); }
