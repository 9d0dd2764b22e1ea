// Small image lists of icons (see iconlist.h).
#include "toolkit/iconlist.h"

#include "platform/sys/resource.h"
#include "platform/win/commctrl.h"
#include "platform/wnd/winapi.h"

// Builds fixed-size 16 x 16 image lists from icon resources, for one or two icons.
BOOL MakeTwoIconList(CImageList* images, UINT first, UINT second) {
  HICON a = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(first));
  HICON b = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(second));
  if (!images->Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2)) return FALSE;
  // The order of adding sets the indices: with both icons loaded, first is image 0 and second
  // image 1.
  if (a) images->Add(a);
  if (b) images->Add(b);
  return TRUE;
}

BOOL MakeOneIconList(CImageList* images, UINT icon) {
  HICON a = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(icon));
  if (!images->Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1)) return FALSE;
  if (a) images->Add(a);
  return TRUE;
}
