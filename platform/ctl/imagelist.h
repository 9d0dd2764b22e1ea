// Image lists: CImageList and the ImageList_* calls over a handle registry. Images are pictures
// of one cell size (a mask or alpha making parts transparent), added from bitmaps (masked by a
// colour or a mask bitmap), icons or pictures, drawn onto any CDC, extracted as icons.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/win/commctrl.h"
#include "platform/wnd/object.h"

class QImage;

#define ILCF_MOVE 0x00000000u
#define ILCF_SWAP 0x00000001u

// A handle is a number from the registry, refused once the list is destroyed. Lists need no
// window: they may be made and drawn on any thread that owns them, before any window exists.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL ImageList_Destroy(HIMAGELIST himl);
HIMAGELIST ImageList_Duplicate(HIMAGELIST himl);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// Changes the cell size; the list loses its images.
BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
// A bitmap as wide as several cells adds one image a cell; returns the first new index or -1.
// With ILC_MASK the mask bitmap's white pixels (or the bitmap's pixels of crMask) are
// transparent. The bitmaps are left as they are.
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask);
// i -1 appends; returns the index, or -1.
int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
// i -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST himl, int i);
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
BOOL ImageList_Copy(HIMAGELIST himlDst, int iDst, HIMAGELIST himlSrc, int iSrc, UINT uFlags);
BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int iImage, int iOverlay);
// fStyle: ILD_NORMAL (the background colour under transparent parts unless it is CLR_NONE),
// ILD_TRANSPARENT, ILD_MASK, ILD_BLEND25 / ILD_FOCUS and ILD_BLEND50 / ILD_SELECTED (dithered
// with the highlight colour, or rgbFg), INDEXTOOVERLAYMASK(n).
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
                      COLORREF rgbBk, COLORREF rgbFg, UINT fStyle);
// A new icon of image i (the caller destroys it).
HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);
#define ImageList_ExtractIcon(hi, himl, i) ImageList_GetIcon(himl, i, 0)
// The list's images in one bitmap row (and its mask), owned by the list; rcImage is image i's
// part of it.
BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo);
// A bitmap resource (RT_BITMAP) of the module cut into cells cx wide.
HIMAGELIST ImageList_LoadBitmap(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask);

// The layer's own: image i as a picture (alpha 0 where it is transparent), and a picture added
// as one image (scaled to the cell when its size differs).
QImage QelImageListImage(HIMAGELIST himl, int i);
int QelImageListAdd(HIMAGELIST himl, const QImage& image);

class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)
public:
  HIMAGELIST m_hImageList = nullptr;

  CImageList();
  ~CImageList() override;

  operator HIMAGELIST() const { return GetSafeHandle(); }
  HIMAGELIST GetSafeHandle() const;
  static CImageList* FromHandle(HIMAGELIST h);
  static CImageList* FromHandlePermanent(HIMAGELIST h);
  BOOL Attach(HIMAGELIST h);
  HIMAGELIST Detach();

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // A bitmap resource of the current resource module, cut into cells cx wide.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Create(CImageList* pImageList);
  BOOL DeleteImageList();

  int GetImageCount() const;
  BOOL SetImageCount(UINT uNewCount);
  COLORREF SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const;
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;

  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int Add(HICON hIcon);
  BOOL Remove(int nImage);
  BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
  int Replace(int nImage, HICON hIcon);
  BOOL Copy(int iDst, int iSrc, UINT uFlags = ILCF_MOVE);
  BOOL SetOverlayImage(int nImage, int nOverlay);
  HICON ExtractIcon(int nImage);

  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
};
