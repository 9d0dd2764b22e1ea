// Umbrel hooks for the layers above it: the window layer hands in its beep, so that the library
// itself needs no window system.
#pragma once

// The beep QELBeep sounds; null returns to the terminal bell.
void QelSetBeepHook(void (*hook)());
