// The image module QelImage.dll: image objects made by NewQelImg that load a picture from a file
// or from a resource, tell its size, save it and draw it (freed with DeleteQelImg); and picture
// windows made by NewGP, child windows that show a picture file and play an animated one (freed
// with DeleteGP).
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

// The picture window; its operations in this order (first to eighth).
class IQelGP {
 public:
  // 1: the window, a child of parent at rect (client coordinates) with the child id; FALSE when it
  // cannot be made. WS_VISIBLE in style shows it.
  virtual int Create(HWND parent, const RECT& rect, UINT id, DWORD style) = 0;
  // 2: the picture file at path (GB-coded, "\" accepted); every frame of an animated GIF.
  virtual int LoadFile(const char* path) = 0;
  // 3, 4: the picture's size in pixels, 0 without a picture.
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  // 5: shows the window and plays the frames at their delays, round again after the last.
  virtual int Play() = 0;
  // 6: stops on the frame shown.
  virtual void Stop() = 0;
  // 7: hides the window and stops.
  virtual void Hide() = 0;
  // 8: the window's handle (NULL before Create), to place and size it.
  virtual HWND GetHwnd() = 0;

 protected:
  ~IQelGP() = default;   // freed through DeleteGP
};

QEL_EXPORT IQelImg* NewQelImg();
QEL_EXPORT void DeleteQelImg(IQelImg* image);
QEL_EXPORT IQelGP* NewGP();
// Destroys the window and frees the object.
QEL_EXPORT void DeleteGP(IQelGP* picture);
// Version and build text (at most size-1 bytes and a zero). Returns 1.
QEL_EXPORT int QelImage_GetVersion(float* version, char* build, int size);
