// The user's shortcut strings for securities: the ordered map UserShortcuts (text to market and
// code) that the keyboard wizard resolves, and its file shortcut.dat in the user folder.
#pragma once

#include <map>
#include <string>

#include "platform/win/wintypes.h"

struct UserShortcut {
  BYTE market;
  char code[9];   // at most 8 characters
};
extern std::map<std::string, UserShortcut> UserShortcuts;

// Reads shortcut.dat (a missing file leaves the map as it is; lines of 4 characters or fewer are
// skipped; a later line of the same text wins).
void LoadUserShortcuts();
// Writes "%s,%d,%s\r\n" per entry in key order; nothing when the file cannot be created.
void SaveUserShortcuts();
