// What the frames need from the control layer (menus and accelerator tables): hooks it fills in.
// Until it does, frames have no menu and no accelerators, and nothing pretends otherwise.
#pragma once

#include "platform/win/winuser.h"

struct QelFrameResourceHooks {
  // Loads a menu resource; NULL when there is none.
  HMENU (*loadMenu)(HINSTANCE instance, LPCSTR name) = nullptr;
  // Loads an accelerator table resource; NULL when there is none.
  HACCEL (*loadAccelerators)(HINSTANCE instance, LPCSTR name) = nullptr;
  // Turns a key message into WM_COMMAND through the table; TRUE when it did.
  BOOL (*translateAccelerator)(HWND window, HACCEL table, MSG* msg) = nullptr;
  // Release a menu or an accelerator table that a frame or a template loaded.
  BOOL (*destroyMenu)(HMENU menu) = nullptr;
  BOOL (*destroyAccelerators)(HACCEL table) = nullptr;
  // A frame's menu changed (SetMenu of a frame, MDI child activation): the bar shows hMenu.
  void (*menuChanged)(HWND frame, HMENU menu) = nullptr;
};

void QelSetFrameResourceHooks(const QelFrameResourceHooks& hooks);
const QelFrameResourceHooks& QelGetFrameResourceHooks();
