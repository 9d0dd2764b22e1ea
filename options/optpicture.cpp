/*
 * Loads PNG resources into image objects through the module's function pointers and frees them the
 * same way; loading requires both pointers up front, so an object whose picture fails to load can
 * be deleted at once.
 */
#include "options/optpicture.h"

#include "platform/sys/resource.h"
#include "trade/modulehost.h"

IQelImg* NewOptionPicture(WORD id) {
  if (!g_ModuleEntry.pNewQelImg || !g_ModuleEntry.pDeleteQelImg) return nullptr;
  const HMODULE module = AfxGetResourceHandle();
  const HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(id), "PNG");
  if (!res) return nullptr;
  IQelImg* image = g_ModuleEntry.pNewQelImg();
  if (image && !image->LoadResource(res, QELIMG_PNG, module)) {
    g_ModuleEntry.pDeleteQelImg(image);
    image = nullptr;
  }
  return image;
}

void DeleteOptionPicture(IQelImg*& image) {
  if (image && g_ModuleEntry.pDeleteQelImg) g_ModuleEntry.pDeleteQelImg(image);
  image = nullptr;
}
