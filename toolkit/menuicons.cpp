// The shared menu image lists: tool-bar and bitmap lists with their three forms of every image,
// their reference counts and the registry.
#include "toolkit/menuicons.h"

#include <QImage>

#include <algorithm>

#include "platform/sys/resource.h"
#include "toolkit/drawmodule.h"
#include "toolkit/menustyle.h"

namespace {

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Each colour pixel recoloured, alpha kept.
template <class F>
QImage Recolour(const QImage& in, F f) {
  QImage out = in.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = line[x];
      const COLORREF c = f(RGB(qRed(p), qGreen(p), qBlue(p)));
      line[x] = qRgba(GetRValue(c), GetGValue(c), GetBValue(c), qAlpha(p));
    }
  }
  return out;
}

// Three forms of each picture into a new list of the cell size.
void FillVariants(CImageList& list, const std::vector<QImage>& pictures, int cx, int cy) {
  list.DeleteImageList();
  list.Create(cx, cy, ILC_COLORDDB | ILC_MASK, 0, 10);
  for (const QImage& p : pictures) {
    QelImageListAdd(list.m_hImageList, p);
    QelImageListAdd(list.m_hImageList, CNewMenuIcons::ShadowImage(p));
    QelImageListAdd(list.m_hImageList, CNewMenuIcons::GreyedImage(p));
  }
}

}  // namespace

std::vector<CNewMenuIcons*>& MenuIconRegistry() {
  static auto* registry = new std::vector<CNewMenuIcons*>;   // released at exit without its lists
  return *registry;
}

QImage CNewMenuIcons::ShadowImage(const QImage& image) {
  return Recolour(image, [](COLORREF c) { return CDrawModule::DarkenColor(50, c); });
}

QImage CNewMenuIcons::GreyedImage(const QImage& image) {
  const COLORREF back = GetMenuBackColor();
  return Recolour(image, [back](COLORREF c) {
    return MenuMixColor(CDrawModule::LightenColor(100, CDrawModule::GrayColor(c)), back);
  });
}

int CNewMenuIcons::FindCommandImage(UINT id) const {
  for (size_t i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == id) return static_cast<int>(3 * i);
  return -1;
}

BOOL CNewMenuIcons::MatchesResource(UINT resource, HINSTANCE module) const {
  return m_resource == resource && m_module == module;
}

CSize CNewMenuIcons::GetIconSize() const {
  int cx = 0, cy = 0;
  if (m_list.m_hImageList) ImageList_GetIconSize(m_list.m_hImageList, &cx, &cy);
  return CSize(cx, cy);
}

BOOL CNewMenuIcons::LoadToolBarResource(UINT resource, HINSTANCE module) {
  m_resource = resource;
  m_module = module;
  HINSTANCE inst = module ? module : AfxGetResourceHandle();
  HRSRC res = FindResourceA(inst, MAKEINTRESOURCE(resource), RT_TOOLBAR);
  if (!res) return FALSE;
  const auto* d = static_cast<const unsigned char*>(LockResource(LoadResource(inst, res)));
  const DWORD size = SizeofResource(inst, res);
  if (!d || size < 8 || U16(d) != 1) return FALSE;
  const int w = U16(d + 2), h = U16(d + 4), count = U16(d + 6);
  if (8 + 2u * static_cast<DWORD>(count) > size || w <= 0 || h <= 0) return FALSE;
  CBitmap bmp;
  if (!bmp.Attach(CDrawModule::LoadResBitmap(MAKEINTRESOURCE(resource)))) return FALSE;
  m_list.DeleteImageList();
  m_list.Create(w, h, ILC_COLORDDB | ILC_MASK, 0, 10);
  m_list.Add(&bmp, m_mask == static_cast<COLORREF>(-1) ? RGB(192, 192, 192) : m_mask);
  m_ids.clear();
  for (int i = 0; i < count; ++i)
    if (const UINT id = U16(d + 8 + 2 * i)) m_ids.push_back(id);
  // Only as many ids as the bitmap has images.
  if (static_cast<int>(m_ids.size()) > m_list.GetImageCount()) m_ids.resize(static_cast<size_t>(m_list.GetImageCount()));
  BuildImageVariants();
  return m_ids.empty() ? FALSE : TRUE;
}

void CNewMenuIcons::BuildImageVariants() {
  const int n = m_list.m_hImageList ? m_list.GetImageCount() : 0;
  if (n == 0) return;
  const CSize cell = GetIconSize();
  std::vector<QImage> pictures;
  for (int i = 0; i < n; ++i) pictures.push_back(QelImageListImage(m_list.m_hImageList, i));
  FillVariants(m_list, pictures, cell.cx, cell.cy);
}

void CNewMenuIcons::Reload() {
  if (!m_resource) return;
  const UINT resource = m_resource;
  LoadToolBarResource(resource, m_module);
}

int CNewMenuIcons::AddRef(CNewMenuIcons* icons) { return icons ? ++icons->m_refs : 0; }

int CNewMenuIcons::Release(CNewMenuIcons* icons) {
  if (!icons) return 0;
  const int left = --icons->m_refs;
  if (left <= 0) {
    auto& r = MenuIconRegistry();
    r.erase(std::remove(r.begin(), r.end(), icons), r.end());
    delete icons;
    return 0;
  }
  return left;
}

int CNewMenuBitmaps::AddBitmap(UINT bitmap, COLORREF mask) {
  for (size_t i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == bitmap) return static_cast<int>(3 * i);
  CBitmap bmp;
  if (!bmp.Attach(CDrawModule::LoadResBitmap(MAKEINTRESOURCE(bitmap)))) return -1;
  const CSize size = CDrawModule::GetBitmapSize(&bmp);
  if (m_list.m_hImageList && m_list.GetImageCount() > 0) {
    if (GetIconSize() != size) return -1;
  } else {
    m_list.DeleteImageList();
    m_list.Create(size.cx, size.cy, ILC_COLORDDB | ILC_MASK, 0, 10);
  }
  const int at = m_list.Add(&bmp, mask);
  if (at < 0) return -1;
  const QImage picture = QelImageListImage(m_list.m_hImageList, at);
  QelImageListAdd(m_list.m_hImageList, ShadowImage(picture));
  QelImageListAdd(m_list.m_hImageList, GreyedImage(picture));
  m_masks.push_back(mask);
  m_ids.push_back(bitmap);
  return at;
}

void CNewMenuBitmaps::Reload() {
  const int n = m_list.m_hImageList ? m_list.GetImageCount() : 0;
  std::vector<QImage> pictures;
  for (int i = 0; i + 2 < n; i += 3) pictures.push_back(QelImageListImage(m_list.m_hImageList, i));
  const CSize cell = GetIconSize();
  if (!pictures.empty()) FillVariants(m_list, pictures, cell.cx, cell.cy);
}

CNewMenuIcons* FindToolBarIcons(UINT resource, HINSTANCE module, COLORREF mask) {
  for (CNewMenuIcons* i : MenuIconRegistry())
    if (!dynamic_cast<CNewMenuBitmaps*>(i) && i->MatchesResource(resource, module)) return i;
  auto* icons = new CNewMenuIcons;
  icons->m_mask = mask;
  if (!icons->LoadToolBarResource(resource, module)) {
    delete icons;
    return nullptr;
  }
  MenuIconRegistry().push_back(icons);
  return icons;
}

CNewMenuBitmaps* FindBitmapImage(int* index, UINT bitmap, COLORREF mask) {
  *index = -1;
  for (CNewMenuIcons* i : MenuIconRegistry())
    if (auto* b = dynamic_cast<CNewMenuBitmaps*>(i))
      if ((*index = b->AddBitmap(bitmap, mask)) >= 0) return b;
  auto* b = new CNewMenuBitmaps;
  b->m_mask = mask;
  *index = b->AddBitmap(bitmap, mask);
  if (*index < 0) {
    delete b;
    return nullptr;
  }
  MenuIconRegistry().push_back(b);
  return b;
}

BOOL RefreshMenuIcons(ULONGLONG now) {
  static ULONGLONG last = 0;
  static bool ran = false;
  if (ran && now - last < 2000) return FALSE;
  ran = true;
  last = now;
  for (CNewMenuIcons* i : MenuIconRegistry()) i->Reload();
  return TRUE;
}
