// The menu images: shared, reference-counted image lists of a tool-bar resource (CNewMenuIcons)
// or of single bitmaps and icons (CNewMenuBitmaps), each image kept as normal, shadow and greyed
// forms (3i, 3i + 1, 3i + 2), and the process-wide registry the menus share them through.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/imagelist.h"

class CNewMenuIcons {
 public:
  CNewMenuIcons() = default;
  virtual ~CNewMenuIcons() = default;
  CNewMenuIcons(const CNewMenuIcons&) = delete;
  CNewMenuIcons& operator=(const CNewMenuIcons&) = delete;

  // The normal image of the command (3i), -1 when the list has none.
  virtual int FindCommandImage(UINT id) const;
  virtual void Reload();
  // The tool-bar resource (type 241: version, width, height, count, the ids; 0 a separator) and
  // its bitmap; nonzero when at least one id was taken.
  virtual BOOL LoadToolBarResource(UINT resource, HINSTANCE module);
  virtual BOOL MatchesResource(UINT resource, HINSTANCE module) const;
  // The normal, shadow and greyed forms of every image, in that order.
  void BuildImageVariants();
  // The shadow (darkened by 50) and greyed (grey, lightened by 100, mixed with the menu colour)
  // forms of a picture.
  static QImage ShadowImage(const QImage& image);
  static QImage GreyedImage(const QImage& image);

  static int AddRef(CNewMenuIcons* icons);
  // The new count; the last release removes the list from the registry and deletes it.
  static int Release(CNewMenuIcons* icons);
  CSize GetIconSize() const;
  int References() const { return m_refs; }
  const std::vector<UINT>& Ids() const { return m_ids; }
  CImageList& List() { return m_list; }

  UINT m_resource = 0;
  HINSTANCE m_module = nullptr;
  int m_colours = 0;
  COLORREF m_mask = static_cast<COLORREF>(-1);

 protected:
  CImageList m_list;
  std::vector<UINT> m_ids;
  int m_refs = 0;
};

class CNewMenuBitmaps : public CNewMenuIcons {
 public:
  // The normal image of the bitmap, -1 when it cannot be loaded or its size is not the list's.
  int AddBitmap(UINT bitmap, COLORREF mask);
  // The normal image of the icon under the key (a command id; 0 none): a key already listed has
  // its three images replaced. -1 when the icon has no picture or its size is not the list's.
  int AddIcon(HICON icon, UINT key);
  void Reload() override;   // the shadow and greyed forms rebuilt in place

 private:
  std::vector<COLORREF> m_masks;
};

// The registry (created on first use).
std::vector<CNewMenuIcons*>& MenuIconRegistry();
// The registered list of the tool bar, else a new one loaded and registered; null when loading
// fails.
CNewMenuIcons* FindToolBarIcons(UINT resource, HINSTANCE module, COLORREF mask);
// The first registered bitmap list that takes the bitmap, else a new one; null and -1 when the
// bitmap cannot be loaded.
CNewMenuBitmaps* FindBitmapImage(int* index, UINT bitmap, COLORREF mask);
// The image of an image list's entry copied into the first registered bitmap list that takes it
// (AddIcon under the command id), else into a new one; null and -1 without a list or with a
// negative index.
CNewMenuBitmaps* CopyListImage(int* index, UINT id, HIMAGELIST list, int image);

// The colours of a bitmap resource's header (device-independent bitmap data): its used-colour
// count, else 2, 16 or 256 for 1, 4 and 8 bits a pixel, else 0.
int BitmapColourCount(const void* dib, size_t size);
// A bitmap from device-independent bitmap data; one of 16 colours has its black, greys and white
// mapped to the button colours (pixels of the mask colour stay, so they remain transparent).
// *colours gets the header's colour count. Null when the data is not a bitmap.
HBITMAP LoadMenuBitmapFromDib(const void* dib, size_t size, COLORREF mask, int* colours);
// The bitmap resource as menus load it (see above); other picture resources unchanged.
HBITMAP LoadMenuBitmap(UINT resource, COLORREF mask, int* colours);

// After the system colours changed: every list rebuilt, at most once in 2000 ms (now in ms).
BOOL RefreshMenuIcons(ULONGLONG now);
