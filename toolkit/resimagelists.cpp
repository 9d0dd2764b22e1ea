// Image lists of the resource module's bitmap strips.
#include "toolkit/resimagelists.h"

#include "platform/sys/resource.h"

namespace {

constexpr COLORREF kResListMask = RGB(0, 255, 0);

constexpr ResImageListDef kToolkitLists[] = {{2, "IDB_TOOLKITLIST2", 12},
                                             {3, "IDB_TOOLKITLIST3", 16},
                                             {5, "IDB_TOOLKITLIST5", 30},
                                             {10, "IDB_TOOLKITLIST10", 12},
                                             {11, "IDB_TOOLKITLIST11", 12}};

CResImageLists& ToolkitLists() {
  // Kept to the process's end: the image-list registry may go before a static of ours.
  static CResImageLists* lists =
      new CResImageLists(kToolkitLists, static_cast<int>(sizeof kToolkitLists / sizeof kToolkitLists[0]));
  return *lists;
}

}  // namespace

CResImageLists::CResImageLists(const ResImageListDef* defs, int count)
    : m_defs(defs), m_count(count), m_slots(new Slot[count > 0 ? count : 1]) {}

CResImageLists::~CResImageLists() {
  Free();
  delete[] m_slots;
}

HIMAGELIST CResImageLists::Get(int list) {
  int i = 0;
  while (i < m_count && m_defs[i].list != list) ++i;
  if (i == m_count) return nullptr;
  Slot& s = m_slots[i];
  HINSTANCE res = AfxGetResourceHandle();
  // Another resource module (a reloaded library) holds other pictures: load again from it.
  if (s.tried && s.from == res) return s.list;
  if (s.list) ImageList_Destroy(s.list);
  s.list = res ? ImageList_LoadBitmap(res, m_defs[i].bitmap, m_defs[i].cx, 1, kResListMask) : nullptr;
  s.from = res;
  s.tried = true;
  return s.list;
}

BOOL CResImageLists::Draw(CDC* dc, int list, int image, int x, int y) {
  HIMAGELIST h = Get(list);
  if (!h || !dc || image < 0 || image >= ImageList_GetImageCount(h)) return FALSE;
  return ImageList_Draw(h, image, dc->GetSafeHdc(), x, y, ILD_TRANSPARENT);
}

void CResImageLists::Free() {
  for (int i = 0; i < m_count; ++i) {
    if (m_slots[i].list) ImageList_Destroy(m_slots[i].list);
    m_slots[i] = Slot{};
  }
}

HIMAGELIST GetToolkitImageList(int list) { return ToolkitLists().Get(list); }

BOOL DrawToolkitImage(CDC* dc, int list, int image, int x, int y) {
  return ToolkitLists().Draw(dc, list, image, x, y);
}

void FreeToolkitImageLists() { ToolkitLists().Free(); }
