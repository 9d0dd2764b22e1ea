// The option windows' pictures: PNG resources of the program loaded through the image module.
#pragma once

#include "extlibs/qelimage/qelimage.h"
#include "platform/win/wintypes.h"

// The help button's question-mark picture.
constexpr WORD kOptionHelpPicture = 986;

// A new image object holding PNG resource id of the resource library; null when the image module
// is not loaded or the resource or the image cannot be loaded. The caller frees it with the
// module's DeleteQelImg.
IQelImg* NewOptionPicture(WORD id);
// Frees an image object of NewOptionPicture (null allowed) and clears the pointer.
void DeleteOptionPicture(IQelImg*& image);
