// Registry and shell helpers: remembered login values (kept protected per user), one string value
// by full key path, the browser-emulation keys, and desktop shortcuts (freedesktop entries).
#pragma once

#include "platform/sys/cstring.h"
#include "platform/win/wintypes.h"

// Shell change events of NotifyShellChange.
#define SHCNE_CREATE 0x00000002L
#define SHCNE_DELETE 0x00000004L
#define SHCNE_UPDATEDIR 0x00001000L

// Stores a remembered login value under HKEY_CURRENT_USER "Software\Microsoft\RWNode", named by
// the item name followed by the integrated-edition name, protected for the current user (REG_BINARY).
// Never logged. FALSE when it could not be stored.
BOOL RegSaveShifted(const char* name, const char* value);
// Reads it back into `out` (at most outSize - 1 characters, no more than 19); a value of the
// older form (REG_SZ, every byte plus 1) is read and at once stored again in the protected form.
// `out` is left as it was when the key or the value is missing or cannot be read; returns TRUE
// when it was filled.
BOOL RegLoadShifted(const char* name, char* out, int outSize = 20);
// `out` becomes the string value of a full key path that holds "HKEY_LOCAL_MACHINE" or else
// "HKEY_CURRENT_USER" (up to 1023 bytes); empty when neither root occurs, the key cannot be
// opened or the value is missing.
void ReadRegString(const char* keyPath, const char* valueName, CString& out);
// Writes a REG_DWORD into the browser-emulation key (the Wow6432Node one with the flag set).
BOOL SetBrowserEmulation(BOOL redirected, const char* valueName, DWORD value);

// The current user's desktop folder (XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop), in the
// program's path form with a trailing backslash. FALSE when there is no home folder.
BOOL GetDesktopFolder(char* out, int size);
// Creates a desktop entry that starts `target` (a program path) in its own folder. A shortcut path
// ending in ".lnk" is written with ".desktop" in its place. 1 on success, 0 on failure.
int CreateShortcut(const char* target, const char* shortcutPath);
// Deletes "<desktop>\<name>.desktop"; a name that is not a plain file name is refused.
void DeleteDesktopShortcut(const char* name);
// The updater's shortcut: "<desktop>\<name>.desktop" to the running program, the shell told.
// A name that is not a plain file name is refused. 1 on success.
int MakeDesktopShortcutToProgram(const char* name);
// Tells the shell of an event for a path, then of an update of the path's folder. File managers
// here watch folders themselves; the folder's modification time is renewed so they look again.
void NotifyShellChange(LONG event, const char* path);
