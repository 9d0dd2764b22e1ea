// Qt keys and the platform's virtual keys: the mapping the window layer's input uses.
#pragma once

#include <Qt>

#include "platform/win/winuser.h"

// The virtual key of a Qt key (US layout for the punctuation keys; shifted symbols give the key
// they are on). 0 for keys that have none.
UINT QelVirtualKeyFromQt(int key, Qt::KeyboardModifiers mods);
// Keys that carry the extended-key bit (bit 24) in key messages.
bool QelIsExtendedKey(UINT vk, Qt::KeyboardModifiers mods);
