// Small image lists of icons of the resource library.
#pragma once

#include "platform/ctl/imagelist.h"

// A 16 x 16 image list of two icons (plain and marked rows of a list); FALSE when it cannot be
// made.
BOOL MakeTwoIconList(CImageList* images, UINT first, UINT second);
// A 16 x 16 image list of one icon.
BOOL MakeOneIconList(CImageList* images, UINT icon);
