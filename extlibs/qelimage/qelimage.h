// The image module QelImage.dll: image objects made by NewQelImg that load a picture from a file
// or from a resource, tell its size, save it and draw it; freed with DeleteQelImg.
#pragma once

#include "platform/sys/module.h"
#include "platform/win/wintypes.h"

// Picture formats of the load and save operations.
enum QelImgFormat {
  QELIMG_ANY = 0,    // loading: by the file's content
  QELIMG_BMP = 1,
  QELIMG_JPG = 2,
  QELIMG_GIF = 3,
  QELIMG_PNG = 4,
};

// The image object; its operations in this order (first to seventh). Results: nonzero on success.
class IQelImg {
 public:
  // 1: the picture file at path (GB-coded, "\" accepted) in the given format.
  virtual int LoadFile(const char* path, int format) = 0;
  // 2: the picture resource found with FindResourceA in module, in the given format.
  virtual int LoadResource(HRSRC resource, int format, HMODULE module) = 0;
  // 3: saves the picture to path in the given format (not QELIMG_ANY).
  virtual int SaveFile(const char* path, int format) = 0;
  // 4: whether a picture is held.
  virtual int IsLoaded() = 0;
  // 5, 6: the picture's size in pixels, 0 without a picture.
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  // 7: draws the picture at x, y (width and height -1: its own size; srcX, srcY: its origin).
  virtual int Draw(HDC dc, int x, int y, int width, int height, int srcX, int srcY) = 0;

 protected:
  ~IQelImg() = default;   // freed through DeleteQelImg
};

QEL_EXPORT IQelImg* NewQelImg();
QEL_EXPORT void DeleteQelImg(IQelImg* image);
// Version and build text (at most size-1 bytes and a zero). Returns 1.
QEL_EXPORT int QelImage_GetVersion(float* version, char* build, int size);
