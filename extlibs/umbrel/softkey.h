// The utility library's soft keyboard of the login windows: a small window of keys below the
// owner's keyboard button that types into the owner's fields by posted messages, so that a
// password need not go through the keyboard.
// To the keyboard: 10260 (wparam the field that has the focus, 0 password, 1 security, 2 extra;
// lparam 1 when that field takes digits only). From it: 10261 (wparam the character, 8 for
// backspace; lparam the field), lparam 98 when its close key is pressed, lparam 99 (wparam the
// field) for its enter key. The owner's answer to 10261 is not used.
#pragma once

#include "platform/win/wintypes.h"

constexpr UINT kMsgSoftKeyTo = 0x0400 + 9236;     // 10260
constexpr UINT kMsgSoftKeyFrom = 0x0400 + 9237;   // 10261
constexpr LPARAM kSoftKeyClose = 98, kSoftKeyEnter = 99;

// Opens the keyboard below the anchor rectangle (screen coordinates) for the owner, or, when it is
// open for that owner, closes it. Returns the keyboard's window, NULL when it closed or could not
// open.
HWND SoftKey_Switch(HWND owner, const RECT* anchor);
// Closes the keyboard when it is open.
void SoftKey_Close();
// The open keyboard's window (NULL when closed).
HWND SoftKey_Window();
// For tests and the owner: the centre of the key that types `ch` (client coordinates of the
// keyboard), FALSE when no key of the current layout does.
BOOL SoftKey_KeyCentre(char ch, POINT* centre);
