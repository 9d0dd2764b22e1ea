// Image lists: the handle registry, images kept as pictures with alpha (the mask), adding from
// bitmaps, masks, colours and icons, drawing with the ILD_* styles onto a DC, and CImageList.
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/ctl/imagelist.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"

namespace {

// Holds one image list, which the ImageList_* functions reach by looking its handle up in the
// registry. Bitmaps are cut into cells and icons fitted to the cell size, and both end up as ARGB
// pictures in which alpha 0 plays the part of the mask. Drawing makes a styled copy of a picture
// and leaves the stored one alone. Code that changes the pictures or their size has to call
// DropInfo, or GetImageInfo would go on handing out the old strip. CImageList wraps a handle: the
// permanent object owns the list, while the temporary one is owned by it.
struct ListData {
  int cx = 16, cy = 16;
  UINT flags = 0;
  int grow = 4;
  COLORREF bk = CLR_NONE;
  std::vector<QImage> images;        // ARGB32, cx x cy
  int overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  CImageList* permanent = nullptr;
  CImageList* temporary = nullptr;
  HBITMAP infoImage = nullptr;       // GetImageInfo's bitmaps, made on demand
  HBITMAP infoMask = nullptr;
  bool infoStale = true;
  bool Masked() const { return (flags & ILC_MASK) != 0; }
};

// The mutex guards the map and the serial, not the contents of the lists.
struct Registry {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<ListData>> lists;
  uintptr_t serial = 0;
};
// Built on first use, so a list can be made even while other static objects are still being
// constructed.
Registry& Reg() {
  static Registry r;
  return r;
}

// The shared pointer keeps the data alive for the caller even if the handle is destroyed
// meanwhile. A null, unknown or destroyed handle gives null, which callers have to check.
std::shared_ptr<ListData> Find(HIMAGELIST h) {
  if (!h) return nullptr;
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.lock);
  auto it = r.lists.find(reinterpret_cast<uintptr_t>(h));
  return it == r.lists.end() ? nullptr : it->second;
}

HIMAGELIST Register(std::shared_ptr<ListData> d) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.lock);
  // The handle is a number, not an address: the first list gets 0x3C000004, the second 0x3C000008.
  // Destroying a list does not give its serial back, so an old handle is simply not found.
  uintptr_t h = 0x3C000000u + (++r.serial << 2);
  r.lists[h] = std::move(d);
  return reinterpret_cast<HIMAGELIST>(h);
}

// Deletes the bitmaps that GetImageInfo handed out, so handles a caller kept from there end here.
// The background colour and the overlay slots are not part of those bitmaps and change without
// this call.
void DropInfo(ListData& d) {
  if (d.infoImage) DeleteObject(d.infoImage);
  if (d.infoMask) DeleteObject(d.infoMask);
  d.infoImage = d.infoMask = nullptr;
  d.infoStale = true;
}

QImage BitmapImage(HBITMAP h) {
  auto b = qelgdi::Lookup<qelgdi::BitmapData>(h, qelgdi::Kind::Bitmap);
  return b ? b->image : QImage();
}

// RGB32 has no alpha, so transparency has to travel in a separate mask bitmap. The handle returned
// has to be deleted by its holder; for the info bitmaps DropInfo does so.
HBITMAP MakeBitmap(const QImage& img) {
  auto b = std::make_shared<qelgdi::BitmapData>();
  b->image = img.convertToFormat(QImage::Format_RGB32);
  return static_cast<HBITMAP>(qelgdi::RegisterObject(b));
}

// The cells of a bitmap: with a mask bitmap its white pixels are transparent, with a mask colour
// the pixels of that colour; a list without ILC_MASK keeps every pixel.
std::vector<QImage> Cells(const ListData& d, const QImage& src, const QImage* mask, COLORREF maskColor) {
  std::vector<QImage> out;
  if (src.isNull() || d.cx <= 0 || d.cy <= 0) return out;
  // Whole cells only: a bitmap 70 wide with cx 16 gives 4 cells and its last 6 columns are
  // dropped. One narrower than a cell still gives one cell, with the rest left transparent.
  int n = std::max(1, src.width() / d.cx);
  const bool hasAlpha = src.hasAlphaChannel();
  // A COLORREF has red in its low byte and a QRgb has blue there, so the channels are taken apart
  // and put together again: RGB(0, 128, 255) is 0x00FF8000 as a COLORREF and 0x0080FF in the low
  // 24 bits here.
  const QRgb key = qRgb(GetRValue(maskColor), GetGValue(maskColor), GetBValue(maskColor));
  for (int k = 0; k < n; ++k) {
    QImage cell(d.cx, d.cy, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    for (int y = 0; y < d.cy && y < src.height(); ++y) {
      for (int x = 0; x < d.cx && k * d.cx + x < src.width(); ++x) {
        int sx = k * d.cx + x;
        QRgb p = src.pixel(sx, y);
        bool clear = false;
        if (d.Masked()) {
          if (mask && !mask->isNull()) {
            // A pixel beyond the edge of a smaller mask counts as opaque. A mask bitmap takes
            // precedence over the mask colour.
            clear = sx < mask->width() && y < mask->height() && (mask->pixel(sx, y) & 0xFFFFFF) == 0xFFFFFF;
          } else if (maskColor != CLR_NONE) {
            clear = (p & 0xFFFFFF) == (key & 0xFFFFFF);
          }
        }
        if (clear) continue;
        cell.setPixel(x, y, hasAlpha ? p : (p | 0xFF000000u));
      }
    }
    out.push_back(std::move(cell));
  }
  return out;
}

// Makes one image of a whole picture by scaling it to the cell, where Cells cuts a strip without
// scaling.
QImage Fit(const ListData& d, const QImage& pic) {
  QImage img = pic.convertToFormat(QImage::Format_ARGB32);
  if (img.width() != d.cx || img.height() != d.cy)
    img = img.scaled(d.cx, d.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // A masked or 32-bit list keeps the alpha as it is.
  if (!d.Masked() && !(d.flags & ILC_COLOR32)) {
    // Without a mask every pixel is drawn: transparent parts take black, as a DDB holds them.
    QImage opaque(img.size(), QImage::Format_ARGB32);
    opaque.fill(Qt::black);
    QPainter p(&opaque);
    p.drawImage(0, 0, img);
    return opaque;
  }
  return img;
}

// Returns the index of the first new image: a strip of 4 added to a list of 3 returns 3 and fills
// 3 to 6. No cells gives -1 and leaves the list alone.
int Append(ListData& d, std::vector<QImage> cells) {
  if (cells.empty()) return -1;
  int first = static_cast<int>(d.images.size());
  for (QImage& c : cells) d.images.push_back(std::move(c));
  DropInfo(d);
  return first;
}

QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The picture a draw style makes of image i (the overlay on top, the blend dithered in).
QImage Styled(const ListData& d, int i, COLORREF bk, COLORREF fg, UINT style) {
  QImage img = d.images[static_cast<size_t>(i)];
  // Bits 8 to 11 of the style hold the overlay slot: 0x0200 means slot 2, and 0 means no overlay.
  // The slot's image index is checked here because SetOverlayImage stores it unchecked and the
  // list may have shrunk since.
  int overlay = static_cast<int>((style & ILD_OVERLAYMASK) >> 8);
  if (overlay > 0 && overlay < 16 && d.overlays[overlay] >= 0 &&
      d.overlays[overlay] < static_cast<int>(d.images.size())) {
    QPainter p(&img);
    p.drawImage(0, 0, d.images[static_cast<size_t>(d.overlays[overlay])]);
  }
  if (style & ILD_MASK) {
    QImage m(img.size(), QImage::Format_ARGB32);
    // Black where the picture has any alpha, white where it is clear: the same sense in which
    // Cells reads a mask bitmap. Blend and background are skipped.
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        m.setPixel(x, y, qAlpha(img.pixel(x, y)) ? 0xFF000000u : 0xFFFFFFFFu);
    return m;
  }
  if ((style & (ILD_BLEND25 | ILD_BLEND50)) && fg != CLR_NONE) {
    QRgb blend = Rgb(fg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : fg);
    bool half = (style & ILD_BLEND50) != 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        QRgb p = img.pixel(x, y);
        if (!qAlpha(p)) continue;
        // ILD_BLEND50 hits a checkerboard, ILD_BLEND25 the pixels with both x and y even: 128 or
        // 64 of the 256 in a 16 x 16 image. With both bits set the 50 pattern is used.
        bool hit = half ? ((x + y) & 1) == 0 : ((x & 1) == 0 && (y & 1) == 0);
        if (hit) img.setPixel(x, y, blend | (p & 0xFF000000u));
      }
  }
  // The background fills in only for a masked list with a real colour; otherwise the picture keeps
  // its alpha and what lies on the DC shows through.
  if (!(style & ILD_TRANSPARENT) && bk != CLR_NONE && d.Masked()) {
    QImage under(img.size(), QImage::Format_ARGB32);
    under.fill(QColor::fromRgb(Rgb(bk)));
    QPainter p(&under);
    p.drawImage(0, 0, img);
    return under;
  }
  return img;
}

BOOL DrawImpl(HIMAGELIST h, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
              UINT style) {
  auto d = Find(h);
  CDC* dc = CDC::FromHandle(hdc);
  if (!d || !dc || !dc->QelImpl() || i < 0 || i >= static_cast<int>(d->images.size())) return FALSE;
  // The list's own colour may be CLR_NONE, which Styled takes as no background.
  if (bk == CLR_DEFAULT) bk = d->bk;
  QImage pic = Styled(*d, i, bk, fg, style);
  // A size of 0 or less means the whole cell, and a larger one is cut to it, so nothing is
  // stretched. With cx 16, dx 10 draws the left 10 columns and dx 40 draws 16.
  int w = dx > 0 ? std::min(dx, d->cx) : d->cx;
  int hgt = dy > 0 ? std::min(dy, d->cy) : d->cy;
  return dc->QelImpl()->DrawPicture(pic, QRect(x, y, w, hgt), QRect(0, 0, w, hgt), false);
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto d = std::make_shared<ListData>();
  d->cx = cx;
  d->cy = cy;
  d->flags = flags;
  d->grow = std::max(1, cGrow);
  // Only reserves room; the new list still has no images.
  d->images.reserve(static_cast<size_t>(std::max(0, cInitial)));
  return Register(std::move(d));
}

// Takes the list out of the registry first, so the handle is dead before the cleanup starts. The
// permanent object merely loses its handle, as its owner deletes it; the temporary one was made by
// FromHandle and is deleted here.
BOOL ImageList_Destroy(HIMAGELIST h) {
  std::shared_ptr<ListData> d;
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> lock(r.lock);
    auto it = r.lists.find(reinterpret_cast<uintptr_t>(h));
    if (it == r.lists.end()) return FALSE;
    d = it->second;
    r.lists.erase(it);
  }
  DropInfo(*d);
  if (d->permanent) d->permanent->m_hImageList = nullptr;
  if (d->temporary) {
    // With a null handle the wrapper's destructor finds no list and returns at once.
    d->temporary->m_hImageList = nullptr;
    delete d->temporary;
  }
  return TRUE;
}

// Copies the pictures and settings, but neither the wrapper objects nor the info bitmaps, which
// belong to the first list alone. QImage shares its pixels until one side writes, so the copy
// costs little.
HIMAGELIST ImageList_Duplicate(HIMAGELIST h) {
  auto d = Find(h);
  if (!d) return nullptr;
  auto copy = std::make_shared<ListData>();
  copy->cx = d->cx;
  copy->cy = d->cy;
  copy->flags = d->flags;
  copy->grow = d->grow;
  copy->bk = d->bk;
  copy->images = d->images;
  std::copy(std::begin(d->overlays), std::end(d->overlays), std::begin(copy->overlays));
  return Register(std::move(copy));
}

int ImageList_GetImageCount(HIMAGELIST h) {
  auto d = Find(h);
  return d ? static_cast<int>(d->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST h, UINT n) {
  auto d = Find(h);
  if (!d) return FALSE;
  QImage blank(d->cx, d->cy, QImage::Format_ARGB32);
  // Fills only the images added by growing; shrinking drops those at the end.
  blank.fill(d->Masked() ? Qt::transparent : Qt::black);
  d->images.resize(n, blank);
  DropInfo(*d);
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
  auto d = Find(h);
  if (!d || !cx || !cy) return FALSE;
  *cx = d->cx;
  *cy = d->cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST h, int cx, int cy) {
  auto d = Find(h);
  if (!d || cx <= 0 || cy <= 0) return FALSE;
  d->cx = cx;
  d->cy = cy;
  // The old pictures have the old size, and the rest of the code counts on each being cx by cy.
  d->images.clear();
  DropInfo(*d);
  return TRUE;
}

// CLR_NONE comes back both for an unknown handle and for a list that had no colour.
COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF c) {
  auto d = Find(h);
  if (!d) return CLR_NONE;
  COLORREF old = d->bk;
  d->bk = c;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST h) {
  auto d = Find(h);
  return d ? d->bk : CLR_NONE;
}

// A strip adds one image for each cell. Without a mask no pixel is made transparent.
int ImageList_Add(HIMAGELIST h, HBITMAP image, HBITMAP mask) {
  auto d = Find(h);
  if (!d) return -1;
  QImage src = BitmapImage(image);
  if (src.isNull()) return -1;
  QImage m = mask ? BitmapImage(mask) : QImage();
  return Append(*d, Cells(*d, src, mask ? &m : nullptr, CLR_NONE));
}

int ImageList_AddMasked(HIMAGELIST h, HBITMAP image, COLORREF maskColor) {
  auto d = Find(h);
  if (!d) return -1;
  QImage src = BitmapImage(image);
  if (src.isNull()) return -1;
  return Append(*d, Cells(*d, src, nullptr, maskColor));
}

BOOL ImageList_Replace(HIMAGELIST h, int i, HBITMAP image, HBITMAP mask) {
  auto d = Find(h);
  if (!d || i < 0 || i >= static_cast<int>(d->images.size())) return FALSE;
  QImage src = BitmapImage(image);
  if (src.isNull()) return FALSE;
  QImage m = mask ? BitmapImage(mask) : QImage();
  std::vector<QImage> cells = Cells(*d, src, mask ? &m : nullptr, CLR_NONE);
  if (cells.empty()) return FALSE;
  // Only the first cell of the bitmap is used, however wide it is.
  d->images[static_cast<size_t>(i)] = cells.front();
  DropInfo(*d);
  return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST h, int i, HICON icon) {
  auto d = Find(h);
  QImage pic = QelIconImage(icon);
  if (!d || pic.isNull()) return -1;
  QImage img = Fit(*d, pic);
  // An index of -1 appends, and the new index is returned; others must name an existing image.
  if (i == -1) {
    d->images.push_back(img);
    DropInfo(*d);
    return static_cast<int>(d->images.size()) - 1;
  }
  if (i < 0 || i >= static_cast<int>(d->images.size())) return -1;
  d->images[static_cast<size_t>(i)] = img;
  DropInfo(*d);
  return i;
}

BOOL ImageList_Remove(HIMAGELIST h, int i) {
  auto d = Find(h);
  if (!d) return FALSE;
  if (i == -1) {
    d->images.clear();
  } else {
    if (i < 0 || i >= static_cast<int>(d->images.size())) return FALSE;
    // Later images move down by one: after removing 2, the former 3 is 2.
    d->images.erase(d->images.begin() + i);
  }
  DropInfo(*d);
  return TRUE;
}

BOOL ImageList_Copy(HIMAGELIST dst, int iDst, HIMAGELIST src, int iSrc, UINT flags) {
  auto a = Find(dst), b = Find(src);
  if (!a || !b || a != b) return FALSE;  // the platform copies within one list only
  int n = static_cast<int>(a->images.size());
  if (iDst < 0 || iDst >= n || iSrc < 0 || iSrc >= n) return FALSE;
  // Without ILCF_SWAP the source stays in place and the target's old picture is lost.
  if (flags & ILCF_SWAP) std::swap(a->images[static_cast<size_t>(iDst)], a->images[static_cast<size_t>(iSrc)]);
  else a->images[static_cast<size_t>(iDst)] = a->images[static_cast<size_t>(iSrc)];
  DropInfo(*a);
  return TRUE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST h, int image, int overlay) {
  auto d = Find(h);
  // Slot 0 cannot be set, since a 0 in the style bits stands for no overlay.
  if (!d || overlay < 1 || overlay > 15) return FALSE;
  d->overlays[overlay] = image;
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST h, int i, HDC hdc, int x, int y, UINT style) {
  return DrawImpl(h, i, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST h, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF bk,
                      COLORREF fg, UINT style) {
  return DrawImpl(h, i, hdc, x, y, dx, dy, bk, fg, style);
}

HICON ImageList_GetIcon(HIMAGELIST h, int i, UINT) {
  auto d = Find(h);
  if (!d || i < 0 || i >= static_cast<int>(d->images.size())) return nullptr;
  return QelCreateIcon(d->images[static_cast<size_t>(i)]);
}

// Lays all the images side by side in one bitmap, with a second one for the mask, and keeps both
// until the next change. The caller gets the list's own handles and must not delete them.
BOOL ImageList_GetImageInfo(HIMAGELIST h, int i, IMAGEINFO* info) {
  auto d = Find(h);
  if (!d || !info || i < 0 || i >= static_cast<int>(d->images.size())) return FALSE;
  if (d->infoStale || !d->infoImage) {
    DropInfo(*d);
    int n = static_cast<int>(d->images.size());
    QImage row(d->cx * n, d->cy, QImage::Format_RGB32);
    QImage mask(d->cx * n, d->cy, QImage::Format_RGB32);
    // Transparent pixels stay black in the picture and white in the mask; the loop writes only
    // those with some alpha.
    row.fill(Qt::black);
    mask.fill(Qt::white);
    for (int k = 0; k < n; ++k)
      for (int y = 0; y < d->cy; ++y)
        for (int x = 0; x < d->cx; ++x) {
          QRgb p = d->images[static_cast<size_t>(k)].pixel(x, y);
          if (!qAlpha(p)) continue;
          row.setPixel(k * d->cx + x, y, p | 0xFF000000u);
          mask.setPixel(k * d->cx + x, y, 0xFF000000u);
        }
    d->infoImage = MakeBitmap(row);
    d->infoMask = d->Masked() ? MakeBitmap(mask) : nullptr;
    d->infoStale = false;
  }
  info->hbmImage = d->infoImage;
  info->hbmMask = d->infoMask;
  info->Unused1 = info->Unused2 = 0;
  // Where image i sits in the strip: for i = 2 and cx = 16 it spans 32 to 48.
  info->rcImage = RECT{i * d->cx, 0, (i + 1) * d->cx, d->cy};
  return TRUE;
}

HIMAGELIST ImageList_LoadBitmap(HINSTANCE inst, LPCSTR name, int cx, int grow, COLORREF mask) {
  HRSRC r = FindResourceA(inst, name, RT_BITMAP);
  const void* data = r ? LockResource(LoadResource(inst, r)) : nullptr;
  QImage img;
  if (!data || !qelgdi::ImageFromDib(data, SizeofResource(inst, r), &img) || cx <= 0) return nullptr;
  // The bitmap's height becomes the cell height; only the width is given. A mask of CLR_NONE makes
  // a list without ILC_MASK.
  HIMAGELIST h = ImageList_Create(cx, img.height(), ILC_COLOR24 | (mask != CLR_NONE ? ILC_MASK : 0), 0, grow);
  auto d = Find(h);
  Append(*d, Cells(*d, img, nullptr, mask));
  return h;
}

QImage QelImageListImage(HIMAGELIST h, int i) {
  auto d = Find(h);
  if (!d || i < 0 || i >= static_cast<int>(d->images.size())) return QImage();
  return d->images[static_cast<size_t>(i)];
}

int QelImageListAdd(HIMAGELIST h, const QImage& image) {
  auto d = Find(h);
  if (!d || image.isNull()) return -1;
  d->images.push_back(Fit(*d, image));
  DropInfo(*d);
  return static_cast<int>(d->images.size()) - 1;
}

// ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::CImageList() = default;

// The permanent object takes its list with it. A temporary one only clears the list's pointer, so
// that the list does not delete it a second time.
CImageList::~CImageList() {
  auto d = Find(m_hImageList);
  if (!d) return;
  if (d->permanent == this) {
    d->permanent = nullptr;
    ImageList_Destroy(m_hImageList);
  } else if (d->temporary == this) {
    d->temporary = nullptr;
  }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull-compare"
HIMAGELIST CImageList::GetSafeHandle() const {
  const volatile void* self = this;
  return self ? m_hImageList : nullptr;
}
#pragma GCC diagnostic pop

CImageList* CImageList::FromHandlePermanent(HIMAGELIST h) {
  auto d = Find(h);
  return d ? d->permanent : nullptr;
}

// Repeated calls give the same object. The temporary wrapper gets its handle directly, not through
// Attach, and so never owns the list; it lasts until the list is destroyed, and callers must not
// keep it longer.
CImageList* CImageList::FromHandle(HIMAGELIST h) {
  auto d = Find(h);
  if (!d) return nullptr;
  if (d->permanent) return d->permanent;
  if (!d->temporary) {
    d->temporary = new CImageList;
    d->temporary->m_hImageList = h;
  }
  return d->temporary;
}

// A list has at most one permanent object, and an object that still holds a live list refuses
// another. A null handle fails too, which is how the Create functions report a list that could not
// be made.
BOOL CImageList::Attach(HIMAGELIST h) {
  auto d = Find(h);
  // A handle destroyed behind the object's back (with its list view) counts as none.
  if (!d || (m_hImageList && Find(m_hImageList)) || (d->permanent && d->permanent != this)) return FALSE;
  m_hImageList = h;
  d->permanent = this;
  return TRUE;
}

// Leaves the list alive, so destroying it passes to the caller.
HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  if (auto d = Find(h))
    if (d->permanent == this) d->permanent = nullptr;
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}
BOOL CImageList::Create(UINT id, int cx, int grow, COLORREF mask) {
  return Create(MAKEINTRESOURCE(id), cx, grow, mask);
}
BOOL CImageList::Create(LPCSTR name, int cx, int grow, COLORREF mask) {
  return Attach(ImageList_LoadBitmap(AfxGetResourceHandle(), name, cx, grow, mask));
}
BOOL CImageList::Create(CImageList* other) {
  return other && Attach(ImageList_Duplicate(other->m_hImageList));
}

// On a temporary wrapper ImageList_Destroy deletes this very object, so it must not be used
// afterwards.
BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  return ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::SetImageCount(UINT n) { return ImageList_SetImageCount(m_hImageList, n); }
COLORREF CImageList::SetBkColor(COLORREF c) { return ImageList_SetBkColor(m_hImageList, c); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
BOOL CImageList::GetImageInfo(int i, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, i, info); }
int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return image ? ImageList_Add(m_hImageList, *image, mask ? static_cast<HBITMAP>(*mask) : nullptr) : -1;
}
int CImageList::Add(CBitmap* image, COLORREF mask) {
  return image ? ImageList_AddMasked(m_hImageList, *image, mask) : -1;
}
int CImageList::Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
BOOL CImageList::Remove(int i) { return ImageList_Remove(m_hImageList, i); }
BOOL CImageList::Replace(int i, CBitmap* image, CBitmap* mask) {
  return image && ImageList_Replace(m_hImageList, i, *image, mask ? static_cast<HBITMAP>(*mask) : nullptr);
}
int CImageList::Replace(int i, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, i, icon); }
// Passing the same handle twice meets the one-list condition of ImageList_Copy.
BOOL CImageList::Copy(int dst, int src, UINT flags) { return ImageList_Copy(m_hImageList, dst, m_hImageList, src, flags); }
BOOL CImageList::SetOverlayImage(int image, int overlay) { return ImageList_SetOverlayImage(m_hImageList, image, overlay); }
HICON CImageList::ExtractIcon(int i) { return ImageList_GetIcon(m_hImageList, i, 0); }
BOOL CImageList::Draw(CDC* dc, int i, POINT pt, UINT style) {
  return dc && ImageList_Draw(m_hImageList, i, dc->GetSafeHdc(), pt.x, pt.y, style);
}
// A zero in sz draws the full cell in that direction.
BOOL CImageList::DrawEx(CDC* dc, int i, POINT pt, SIZE sz, COLORREF bk, COLORREF fg, UINT style) {
  return dc && ImageList_DrawEx(m_hImageList, i, dc->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy, bk, fg, style);
}
