// The shared menu image lists: tool-bar and bitmap lists with their three forms of every image,
// their reference counts and the registry.
#include "toolkit/menuicons.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawmodule.h"
#include "toolkit/menustyle.h"

namespace {

// Builds and shares image lists for menus, holding each picture as three neighbours: plain,
// shadowed, greyed. FindToolBarIcons, FindBitmapImage and CopyListImage search the registry first
// and register a new list only when none fits; Release takes a list out and deletes it when its
// count runs out. Entry i of m_ids therefore belongs to images 3i to 3i + 2, and code that adds
// images must keep that step. RefreshMenuIcons rebuilds the lists in place, so that derived
// colours follow the current system and menu colours.
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) { return U16(p) | (static_cast<uint32_t>(U16(p + 2)) << 16); }

// The fixed colours of a 16-colour picture and the button colours they follow.
struct SysColourMap {
  COLORREF from;
  int sysColour;
};
constexpr SysColourMap kSysColourMap[] = {
    {RGB(0, 0, 0), COLOR_BTNTEXT},
    {RGB(128, 128, 128), COLOR_BTNSHADOW},
    {RGB(192, 192, 192), COLOR_BTNFACE},
    {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT},
};

// Each colour pixel recoloured, alpha kept.
template <class F>
QImage Recolour(const QImage& in, F f) {
  // Unpremultiplied 32-bit pixels let the colour change without touching alpha, and make the QRgb
  // line access valid.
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
  // The old images are gone from here on, so callers read their pictures out beforehand.
  list.DeleteImageList();
  list.Create(cx, cy, ILC_COLORDDB | ILC_MASK, 0, 10);
  for (const QImage& p : pictures) {
    QelImageListAdd(list.m_hImageList, p);
    QelImageListAdd(list.m_hImageList, CNewMenuIcons::ShadowImage(p));
    QelImageListAdd(list.m_hImageList, CNewMenuIcons::GreyedImage(p));
  }
}

}  // namespace

// Holds bare pointers; a list must leave the registry before it is deleted, as Release does.
std::vector<CNewMenuIcons*>& MenuIconRegistry() {
  static auto* registry = new std::vector<CNewMenuIcons*>;   // released at exit without its lists
  return *registry;
}

QImage CNewMenuIcons::ShadowImage(const QImage& image) {
  return Recolour(image, [](COLORREF c) { return CDrawModule::DarkenColor(50, c); });
}

QImage CNewMenuIcons::GreyedImage(const QImage& image) {
  // Read once per picture, so all its pixels blend into the same background.
  const COLORREF back = GetMenuBackColor();
  return Recolour(image, [back](COLORREF c) {
    return MenuMixColor(CDrawModule::LightenColor(100, CDrawModule::GrayColor(c)), back);
  });
}

// Returns the plain form's index: the id at position 2 gives 6, with 7 the shadow and 8 the greyed
// form. -1 means the command has no image.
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
  // Without a list the size stays 0 x 0.
  if (m_list.m_hImageList) ImageList_GetIconSize(m_list.m_hImageList, &cx, &cy);
  return CSize(cx, cy);
}

// Reads a toolbar resource: four 16-bit values (version 1, width, height, item count), then one
// 16-bit id per item. The bitmap with the same resource number holds the pictures side by side.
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
  // The ids must lie within the resource: 5 items need 8 + 10 = 18 bytes.
  if (8 + 2u * static_cast<DWORD>(count) > size || w <= 0 || h <= 0) return FALSE;
  // A mask of -1 stands for the default light grey.
  const COLORREF mask = m_mask == static_cast<COLORREF>(-1) ? RGB(192, 192, 192) : m_mask;
  CBitmap bmp;
  // Up to this point the list and ids are untouched, so a reload that fails here keeps the earlier
  // pictures.
  if (!bmp.Attach(LoadMenuBitmap(resource, mask, &m_colours))) return FALSE;
  m_list.DeleteImageList();
  m_list.Create(w, h, ILC_COLORDDB | ILC_MASK, 0, 10);
  m_list.Add(&bmp, mask);
  m_ids.clear();
  // A zero id is a separator and has no picture. Ids 101, 0, 102 become {101, 102}, which belong
  // to bitmap images 0 and 1 and, after the variants are built, to 0 and 3.
  for (int i = 0; i < count; ++i)
    if (const UINT id = U16(d + 8 + 2 * i)) m_ids.push_back(id);
  // Only as many ids as the bitmap has images.
  if (static_cast<int>(m_ids.size()) > m_list.GetImageCount()) m_ids.resize(static_cast<size_t>(m_list.GetImageCount()));
  // Must follow the id check above, since it triples the image count.
  BuildImageVariants();
  return m_ids.empty() ? FALSE : TRUE;
}

// Expects a list of plain pictures only; run on a list already expanded, it would treat the
// shadowed and greyed forms as pictures too.
void CNewMenuIcons::BuildImageVariants() {
  const int n = m_list.m_hImageList ? m_list.GetImageCount() : 0;
  if (n == 0) return;
  const CSize cell = GetIconSize();
  std::vector<QImage> pictures;
  for (int i = 0; i < n; ++i) pictures.push_back(QelImageListImage(m_list.m_hImageList, i));
  FillVariants(m_list, pictures, cell.cx, cell.cy);
}

// Loads the resource again, so 16-colour pictures pick up the present button colours. A list that
// never had a resource is left alone.
void CNewMenuIcons::Reload() {
  if (!m_resource) return;
  const UINT resource = m_resource;
  LoadToolBarResource(resource, m_module);
}

int CNewMenuIcons::AddRef(CNewMenuIcons* icons) { return icons ? ++icons->m_refs : 0; }

// Returns the references left; at 0 the object is deleted and the caller's pointer must not be
// used again.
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

// Returns the plain form's index of the bitmap, adding it if it is new. -1 means it cannot be
// loaded or its size differs from the list's, which FindBitmapImage takes as a cue to try the next
// list.
int CNewMenuBitmaps::AddBitmap(UINT bitmap, COLORREF mask) {
  for (size_t i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == bitmap) return static_cast<int>(3 * i);
  CBitmap bmp;
  int colours = 0;
  if (!bmp.Attach(LoadMenuBitmap(bitmap, mask, &colours))) return -1;
  const CSize size = CDrawModule::GetBitmapSize(&bmp);
  if (m_list.m_hImageList && m_list.GetImageCount() > 0) {
    if (GetIconSize() != size) return -1;
  } else {
    m_list.DeleteImageList();
    // The first picture fixes the cell size for the whole list.
    m_list.Create(size.cx, size.cy, ILC_COLORDDB | ILC_MASK, 0, 10);
  }
  const int at = m_list.Add(&bmp, mask);
  if (at < 0) return -1;
  const QImage picture = QelImageListImage(m_list.m_hImageList, at);
  QelImageListAdd(m_list.m_hImageList, ShadowImage(picture));
  QelImageListAdd(m_list.m_hImageList, GreyedImage(picture));
  // m_masks and m_ids grow together, one entry per three images.
  m_masks.push_back(mask);
  m_ids.push_back(bitmap);
  return at;
}

void CNewMenuBitmaps::Reload() {
  const int n = m_list.m_hImageList ? m_list.GetImageCount() : 0;
  std::vector<QImage> pictures;
  // Only the plain forms are read, at 0, 3, 6 and so on. The pictures themselves stay as first
  // loaded; the shadowed and greyed forms are made anew.
  for (int i = 0; i + 2 < n; i += 3) pictures.push_back(QelImageListImage(m_list.m_hImageList, i));
  const CSize cell = GetIconSize();
  if (!pictures.empty()) FillVariants(m_list, pictures, cell.cx, cell.cy);
}

CNewMenuIcons* FindToolBarIcons(UINT resource, HINSTANCE module, COLORREF mask) {
  // Bitmap lists share the registry and are passed over here, as their ids are bitmaps, not
  // commands.
  for (CNewMenuIcons* i : MenuIconRegistry())
    if (!dynamic_cast<CNewMenuBitmaps*>(i) && i->MatchesResource(resource, module)) return i;
  auto* icons = new CNewMenuIcons;
  icons->m_mask = mask;
  if (!icons->LoadToolBarResource(resource, module)) {
    delete icons;
    return nullptr;
  }
  // Registered only after loading succeeded; a failed list is deleted and NULL returned.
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

// Adds an icon in its three forms. A non-zero key already present has its images replaced in
// place, so indices handed out earlier stay good; key 0 always appends.
int CNewMenuBitmaps::AddIcon(HICON icon, UINT key) {
  const QImage picture = icon ? QelIconImage(icon) : QImage();
  if (picture.isNull()) return -1;
  const CSize size(picture.width(), picture.height());
  if (m_list.m_hImageList && m_list.GetImageCount() > 0) {
    if (GetIconSize() != size) return -1;
  } else {
    m_list.DeleteImageList();
    m_list.Create(size.cx, size.cy, ILC_COLORDDB | ILC_MASK, 0, 10);
  }
  const QImage forms[3] = {picture, ShadowImage(picture), GreyedImage(picture)};
  if (key) {
    for (size_t i = 0; i < m_ids.size(); ++i) {
      if (m_ids[i] != key) continue;
      const int at = static_cast<int>(3 * i);
      for (int k = 0; k < 3; ++k) {
        HICON form = QelCreateIcon(forms[k]);
        const int done = ImageList_ReplaceIcon(m_list.m_hImageList, at + k, form);
        // The image list keeps its own copy, so the temporary icon is freed whether or not the
        // replacement worked.
        DestroyIcon(form);
        if (done < 0) return -1;
      }
      return at;
    }
  }
  const int at = QelImageListAdd(m_list.m_hImageList, forms[0]);
  if (at < 0) return -1;
  QelImageListAdd(m_list.m_hImageList, forms[1]);
  QelImageListAdd(m_list.m_hImageList, forms[2]);
  // Icons have no mask colour; the entry keeps m_masks in step with m_ids.
  m_masks.push_back(static_cast<COLORREF>(-1));
  m_ids.push_back(key);
  return at;
}

// Copies one image of a foreign list into a shared one, with id as the key, so copying the same
// non-zero id again updates the picture instead of adding another.
CNewMenuBitmaps* CopyListImage(int* index, UINT id, HIMAGELIST list, int image) {
  *index = -1;
  if (!list || image < 0) return nullptr;
  HICON icon = ImageList_GetIcon(list, image, 0);
  if (!icon) return nullptr;
  CNewMenuBitmaps* found = nullptr;
  for (CNewMenuIcons* i : MenuIconRegistry()) {
    auto* b = dynamic_cast<CNewMenuBitmaps*>(i);
    if (b && (*index = b->AddIcon(icon, id)) >= 0) {
      found = b;
      break;
    }
  }
  if (!found) {
    auto* b = new CNewMenuBitmaps;
    *index = b->AddIcon(icon, id);
    if (*index < 0) {
      delete b;
    } else {
      MenuIconRegistry().push_back(b);
      found = b;
    }
  }
  // ImageList_GetIcon made a new icon that belongs to this function, so it is freed on success and
  // failure alike.
  DestroyIcon(icon);
  return found;
}

// Reads the bitmap info header: a stated colour count wins, else the bit depth decides, so 4 bits
// with a count of 0 gives 16. 0 means no palette size is known or the data is too short.
int BitmapColourCount(const void* dib, size_t size) {
  const auto* d = static_cast<const unsigned char*>(dib);
  if (!d || size < 40 || U32(d) < 40) return 0;
  const uint32_t used = U32(d + 32);
  if (used) return static_cast<int>(used);
  switch (U16(d + 14)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

HBITMAP LoadMenuBitmapFromDib(const void* dib, size_t size, COLORREF mask, int* colours) {
  *colours = BitmapColourCount(dib, size);
  const auto* d = static_cast<const unsigned char*>(dib);
  if (!d || size < 40) return nullptr;
  // As a bitmap file: the 14-byte file header in front, the bits after the colour table.
  const uint32_t header = U32(d), bits = U16(d + 14);
  const uint32_t table = bits <= 8 ? (U32(d + 32) ? U32(d + 32) : (1u << bits)) : 0;
  // A 4-bit picture with a 40-byte header and a full table has its bits at 14 + 40 + 4 * 16 = 118.
  const uint32_t offset = 14 + header + 4 * table;
  std::vector<unsigned char> file(14 + size);
  const uint32_t total = static_cast<uint32_t>(file.size());
  const unsigned char head[14] = {'B', 'M',
                                  static_cast<unsigned char>(total), static_cast<unsigned char>(total >> 8),
                                  static_cast<unsigned char>(total >> 16), static_cast<unsigned char>(total >> 24),
                                  0, 0, 0, 0,
                                  static_cast<unsigned char>(offset), static_cast<unsigned char>(offset >> 8),
                                  static_cast<unsigned char>(offset >> 16), static_cast<unsigned char>(offset >> 24)};
  std::memcpy(file.data(), head, sizeof head);
  std::memcpy(file.data() + 14, d, size);
  QImage image = QImage::fromData(file.data(), static_cast<int>(file.size()), "BMP");
  if (image.isNull()) return nullptr;
  if (*colours == 16) {
    image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb keep = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        // Alpha is forced to opaque on both sides, so that the comparison looks at colour alone.
        const QRgb p = line[x] | 0xFF000000u;
        // Mask pixels keep their colour; recoloured, they would no longer match the mask when the
        // list is filled and would show as solid.
        if (mask != static_cast<COLORREF>(-1) && p == (keep | 0xFF000000u)) continue;
        for (const SysColourMap& m : kSysColourMap) {
          if (p != (qRgb(GetRValue(m.from), GetGValue(m.from), GetBValue(m.from)) | 0xFF000000u)) continue;
          const COLORREF c = GetSysColor(m.sysColour);
          line[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
          break;
        }
      }
    }
  }
  return CDrawModule::BitmapFromImage(image);
}

HBITMAP LoadMenuBitmap(UINT resource, COLORREF mask, int* colours) {
  *colours = 0;
  HINSTANCE inst = AfxGetResourceHandle();
  HRSRC res = FindResourceA(inst, MAKEINTRESOURCE(resource), RT_BITMAP);
  const void* data = res ? LockResource(LoadResource(inst, res)) : nullptr;
  const size_t size = data ? SizeofResource(inst, res) : 0;
  *colours = BitmapColourCount(data, size);
  // Only the 16-colour pictures are mapped; every other one is loaded as it stands.
  if (*colours == 16)
    if (HBITMAP b = LoadMenuBitmapFromDib(data, size, mask, colours)) return b;
  return CDrawModule::LoadResBitmap(MAKEINTRESOURCE(resource));
}

// Reloads every registered list, but not within 2000 of the last run: after a run at 5000, a call
// at 6500 returns FALSE and one at 7000 runs. The ran flag lets the first call through whatever
// now is.
BOOL RefreshMenuIcons(ULONGLONG now) {
  static ULONGLONG last = 0;
  static bool ran = false;
  if (ran && now - last < 2000) return FALSE;
  ran = true;
  last = now;
  for (CNewMenuIcons* i : MenuIconRegistry()) i->Reload();
  return TRUE;
}
