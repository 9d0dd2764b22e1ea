// Opening files and addresses with the shell, and starting outside programs in their own folder.
#pragma once

#include "platform/win/wintypes.h"

// Opens a file or address with the shell (verb may be NULL: the default action; a path may come
// in double quotes); a web address the shell cannot open goes to the default browser. Returns
// TRUE when something was started.
BOOL ShellOpenURL(HWND owner, LPCSTR verb, LPCSTR file, int showCmd);

// Starts a program with its own folder (or the one given) as working folder, its arguments split
// by the platform's rules, never through a shell; an internal command link goes to the internal
// handler. TRUE when started.
BOOL RunExternProgram(LPCSTR path, LPCSTR folder, LPCSTR args, int flag);
