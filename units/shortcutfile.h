// The user's keyboard shortcuts: short texts typed into the keyboard wizard that stand for one
// security, kept in the ordered map UserShortcuts and in the user folder's "shortcut.dat".
#pragma once

#include <map>
#include <string>

#include "platform/win/wintypes.h"

struct UserShortcut {
  BYTE market = 0;
  char code[9] = {};
};

extern std::map<std::string, UserShortcut> UserShortcuts;

// The user folder's file.
std::string UserShortcutFile();
// Reads the file into the map; a file that cannot be opened leaves the map as it was.
void LoadUserShortcuts(const char* file = nullptr);
// Writes the map in key order through a temporary file and a rename: FALSE (the old file kept)
// when it cannot be written.
BOOL SaveUserShortcuts(const char* file = nullptr);
