// The input-method calls of the window layer: a window with its input context takes text from
// the platform's input method; one without it takes plain keys only.
#pragma once

#include "platform/win/wintypes.h"

struct HIMC__ {
  int unused;
};
typedef HIMC__* HIMC;

// Gives the window the input context (null: none, the input method is off while it has the
// focus); returns the context it had before, null when it had none or the window is unknown.
// The layer has one context, which every window has from its creation.
HIMC ImmAssociateContext(HWND hWnd, HIMC hImc);
// The window's input context, null when it has none.
HIMC ImmGetContext(HWND hWnd);
BOOL ImmReleaseContext(HWND hWnd, HIMC hImc);
